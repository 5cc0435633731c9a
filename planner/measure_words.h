// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "plan/measure_inputs.h"
#include "plan/measured_run.h"

namespace tovrel::planner {

// What was measured on the track, as the window and the design sheet word it.

QString DirectionWords(plan::Direction direction);  // "Forward", "Reverse"

// How many decimals a measured speed's figures are shown with: as many as
// it takes never to contradict its NEM 661 verdict (two for the speeds, one
// for the per cent, more where the verdict needs them).
struct MeasuredDecimals {
    int mph = 2;
    int kmh = 2;
    int percent = 1;
};
MeasuredDecimals MeasuredSpeedDecimals(const plan::DirectionSpeed& speed, const plan::MeasureInputs& inputs);

}  // namespace tovrel::planner
