// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/number_input.h"

#include <cfloat>
#include <cmath>

#include "calc/number_text.h"

namespace tovrel::plan {

// Parses at extended precision first, so a magnitude above DBL_MAX gives an empty result instead
// of reaching the narrowing cast to double.
std::optional<double> ReadNumber(std::string_view text, std::string_view separator) {
    const std::optional<Extended> value = ParseNumber(text, separator);
    if (!value || std::fabs(*value) > DBL_MAX) return std::nullopt;
    return static_cast<double>(*value);
}

}  // namespace tovrel::plan
