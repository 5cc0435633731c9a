// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "plan/inputs.h"

namespace tovrel::planner {

// A gear train as the user reads it, stages in order from the motor: "worm
// 1:38", "12:24, worm 2:45".
QString TrainWords(const plan::GearTrain& train);

}  // namespace tovrel::planner
