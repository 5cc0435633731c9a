// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plan/plan_inputs.h"

namespace tovrel::plan {

// A gear train written as "driver:driven" per stage, in order from the
// motor, comma-separated, with "w" before a worm's starts: "w1:38,12:24".
// Spaces around the numbers are allowed. Empty when the text is not of that
// form; the counts themselves are checked later, with the other inputs (a
// count too large to hold reads as the largest int).
std::optional<GearTrain> ReadGearTrain(std::string_view text);

std::string WriteGearTrain(const GearTrain& train);

}  // namespace tovrel::plan
