// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plan/plan_inputs.h"

namespace tovrel::plan {

// A prototype's speed with its unit: "60mph", "96kmh", "96 km/h"; the unit in
// any case. Empty when the text is not a number followed by one of those.
std::optional<TargetInput> ReadTargetSpeed(std::string_view text, std::string_view separator = ".");

std::string_view SpeedUnitName(SpeedUnit unit);  // "mph", "km/h"

}  // namespace tovrel::plan
