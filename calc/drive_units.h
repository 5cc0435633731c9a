// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/extended.h"

namespace tovrel {

// Millimetres per minute in one mile per hour: 1609.344 m × 1000 ÷ 60.
inline constexpr Extended kMmPerMinutePerMph = 26822.4L;
inline constexpr Extended kTwoPi = 6.283185307179586477L;
// The model speed is shown in metres per minute and worked in millimetres.
inline constexpr Extended kMillimetresPerMetre = 1000;
// Exact by the definition of the international yard (1959): 1 in = 25.4 mm,
// so 1 mile = 1609.344 m and 1 mph = 1.609344 km/h.
inline constexpr Extended kMmPerInch = 25.4L;
inline constexpr Extended kKmhPerMph = 1.609344L;

// Half the diameter times 2π (not diameter × π: the two round differently),
// rounded to double on return.
double WheelCircumference(double diameter);

// Scale speed (full-size mph) to model speed (mm/min) at the given ratio, and
// back; both evaluated left to right in extended precision.
Extended ModelSpeedFromScaleSpeed(Extended mph, Extended ratio);
Extended ScaleSpeedFromModelSpeed(Extended mmPerMinute, Extended ratio);

// The ratio of a scale entry from its whole number of hundredths.
Extended RatioFromHundredths(int hundredths);

// The model's road speed (mm/min) from the wheel's circumference, the motor
// speed and the gear reduction n : 1: circumference × (rpm ÷ gear). The
// circumference comes in worked out, so that its own fault (an overflow) is
// found before the division's.
Extended ModelSpeedFromDrive(Extended circumference, Extended rpm, Extended gear);

// The gear reduction that gives a model speed (mm/min): circumference × rpm ÷
// speed, evaluated left to right.
Extended GearRatioFromDrive(Extended circumference, Extended rpm, Extended mmPerMinute);

}  // namespace tovrel
