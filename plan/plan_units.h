// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/extended.h"

namespace tovrel::plan {

// Exact by the definition of the international yard (1959): 1 in = 25.4 mm,
// so 1 mile = 1609.344 m and 1 mph = 1.609344 km/h.
inline constexpr Extended kMmPerInch = 25.4L;
inline constexpr Extended kKmhPerMph = 1.609344L;

}  // namespace tovrel::plan
