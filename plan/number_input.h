// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

namespace tovrel::plan {

// A typed number (sign, digits, the given decimal separator, an exponent;
// spaces around), stored as a double. Empty when the text is no number or
// its value lies beyond the double range.
std::optional<double> ReadNumber(std::string_view text, std::string_view separator = ".");

}  // namespace tovrel::plan
