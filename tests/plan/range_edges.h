// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <limits>

namespace plan_test {

// The doubles just outside a range's ends: the first a range check must refuse.
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();
inline double Below(double value) { return std::nextafter(value, -kInfinity); }
inline double Above(double value) { return std::nextafter(value, kInfinity); }

}  // namespace plan_test
