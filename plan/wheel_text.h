// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plan/plan_inputs.h"

namespace tovrel::plan {

// A prototype's driving wheel as written: feet and/or inches ("4ft7in",
// "4ft7.5in", "4 ft 7½ in", "55in", "4ft"; ½ ¼ ¾ after a whole number or
// alone), or millimetres ("1750mm"). Units in any case, spaces between the
// parts. Empty when the text is none of these.
std::optional<WheelInput> ReadPrototypeWheel(std::string_view text, std::string_view separator = ".");

// The same wheel written back the way it is read: "4ft 7.5in", "55in", "1750mm".
std::string WritePrototypeWheel(const WheelInput& wheel);

}  // namespace tovrel::plan
