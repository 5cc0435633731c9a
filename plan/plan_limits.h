// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace tovrel::plan {

// The range an input must lie in, inclusive, with the words a message uses
// for it. Every input is checked against its range before any arithmetic,
// so no result divides by zero or overflows.
struct Limit {
    double min;
    double max;
    std::string_view text;  // "from 1 to 200,000 rpm"

    bool Contains(double value) const { return value >= min && value <= max; }  // false for NaN
};

inline constexpr Limit kModelWheelMm{0.1, 1000, "from 0.1 to 1,000 mm"};
inline constexpr Limit kTargetMph{0.1, 1000, "from 0.1 to 1,000 mph"};
// The same range in km/h (1 mph = 1.609344 km/h exactly), so a target given
// in km/h is checked without a rounding step.
inline constexpr Limit kTargetKmh{0.1609344, 1609.344, "from 0.1609344 to 1,609.344 km/h (0.1 to 1,000 mph)"};
inline constexpr Limit kRpm{1, 200000, "from 1 to 200,000 rpm"};
inline constexpr Limit kVolts{0.1, 100, "from 0.1 to 100 V"};
inline constexpr Limit kSharePercent{1, 100, "from 1 to 100 %"};
inline constexpr Limit kTeeth{1, 500, "from 1 to 500 teeth"};
inline constexpr Limit kWormStarts{1, 8, "from 1 to 8 starts"};
inline constexpr Limit kRatio{0.01, 10000, "from 0.01 : 1 to 10,000 : 1"};
inline constexpr Limit kCustomScale{1, 1000, "from 1:1 to 1:1,000"};

inline constexpr int kMaxStages = 8;
inline constexpr double kDefaultSharePercent = 75;

}  // namespace tovrel::plan
