// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "plan/decoder.h"
#include "plan/measure_inputs.h"

namespace tovrel::plan::cli {

// What the track measurements give, for reading on a terminal: the speed
// of each direction measured with its laps and verdict, the timing card and
// the decoder values with what each assumes or why one cannot be given.
// Empty when there is nothing to say. `inputs` are the ones the results were
// worked from.
std::string WriteMeasureReport(const MeasureInputs& inputs, const MeasureResults& results);

}  // namespace tovrel::plan::cli
