// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>

#include "calc/errors.h"
#include "calc/extended.h"

// Extended-precision operations that raise the program's arithmetic faults
// instead of producing infinities or NaNs. Faults are found by explicit tests
// rather than the floating-point status flags, so they hold under any
// optimisation level and need no control-word juggling.
namespace tovrel::checked {

inline Extended Divide(Extended dividend, Extended divisor) {
    if (divisor == 0) {
        if (dividend == 0 || std::isnan(dividend)) throw InvalidOperationFault();
        throw DivisionByZeroFault();
    }
    const Extended quotient = dividend / divisor;
    if (std::isinf(quotient)) throw OverflowFault();
    return quotient;
}

inline Extended Multiply(Extended a, Extended b) {
    const Extended product = a * b;
    if (std::isnan(product)) throw InvalidOperationFault();
    if (std::isinf(product)) throw OverflowFault();
    return product;
}

// Rounds an extended result to the double it is stored as. A value beyond the
// double range is an overflow; one too small becomes a denormal or zero.
inline double Store(Extended value) {
    const double stored = static_cast<double>(value);
    if (std::isnan(stored)) throw InvalidOperationFault();
    if (std::isinf(stored)) throw OverflowFault();
    return stored;
}

}  // namespace tovrel::checked
