// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/drive_units.h"

#include "calc/checked_arithmetic.h"

namespace tovrel {

// A diameter near the double maximum still fits in extended precision, so its overflow is raised
// by Store.
double WheelCircumference(double diameter) { return checked::Store(static_cast<Extended>(diameter) / 2 * kTwoPi); }

Extended ModelSpeedFromScaleSpeed(Extended mph, Extended ratio) {
    // 60 mph at ratio 76.2 gives 1609344 ÷ 76.2 = 21120 mm/min.
    return checked::Divide(checked::Multiply(kMmPerMinutePerMph, mph), ratio);
}

Extended ScaleSpeedFromModelSpeed(Extended mmPerMinute, Extended ratio) {
    return checked::Multiply(checked::Divide(mmPerMinute, kMmPerMinutePerMph), ratio);
}

// Both ints become Extended in the call, so 7620 gives 76.2, not a truncated 76.
Extended RatioFromHundredths(int hundredths) { return checked::Divide(hundredths, 100); }

Extended ModelSpeedFromDrive(Extended circumference, Extended rpm, Extended gear) {
    return checked::Multiply(circumference, checked::Divide(rpm, gear));
}

Extended GearRatioFromDrive(Extended circumference, Extended rpm, Extended mmPerMinute) {
    // A zero speed raises division by zero, or invalid operation when the product is 0 too.
    return checked::Divide(checked::Multiply(circumference, rpm), mmPerMinute);
}

}  // namespace tovrel
