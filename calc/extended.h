// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <limits>

namespace tovrel {

// Every formula is evaluated in x87 extended precision (64-bit mantissa) and
// rounded to double only when a result is stored.
using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64, "Tovrel needs an 80-bit long double (x86-64)");

}  // namespace tovrel
