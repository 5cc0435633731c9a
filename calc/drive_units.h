// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/extended.h"

namespace tovrel {

// Millimetres per minute in one mile per hour: 1609.344 m × 1000 ÷ 60.
inline constexpr Extended kMmPerMinutePerMph = 26822.4L;
inline constexpr Extended kTwoPi = 6.283185307179586477L;
// The model speed is shown in metres per minute and worked in millimetres.
inline constexpr Extended kMillimetresPerMetre = 1000;

// Half the diameter times 2π (not diameter × π: the two round differently),
// rounded to double on return.
double WheelCircumference(double diameter);

// Scale speed (full-size mph) to model speed (mm/min) at the given ratio, and
// back; both evaluated left to right in extended precision.
Extended ModelSpeedFromScaleSpeed(Extended mph, Extended ratio);
Extended ScaleSpeedFromModelSpeed(Extended mmPerMinute, Extended ratio);

// The ratio of a scale entry from its whole number of hundredths.
Extended RatioFromHundredths(int hundredths);

}  // namespace tovrel
