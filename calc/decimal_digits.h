// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "calc/extended.h"

namespace tovrel {

// A non-negative value written as 0.d1 d2 … d18 × 10^exponent, rounded to 18
// significant digits (ties to even). Zero has all digits 0 and exponent 0.
struct DecimalDigits {
    static constexpr int kCount = 18;
    std::array<unsigned char, kCount> digits{};  // each 0–9
    int exponent = 0;
};

DecimalDigits ToDecimalDigits(Extended absValue);

}  // namespace tovrel
