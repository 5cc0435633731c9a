// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "calc/drive_units.h"
#include "calc/errors.h"

namespace {

using tovrel::WheelCircumference;

// The ratio is cast to double before the conversions use it: 15240 hundredths give 152.4.
double StoredRatio(int hundredths) { return static_cast<double>(tovrel::RatioFromHundredths(hundredths)); }

TEST(WheelCircumference, HalfDiameterTimesTwoPiRoundedToDouble) {
    EXPECT_EQ(WheelCircumference(10), 31.41592653589793);
    EXPECT_EQ(WheelCircumference(0), 0.0);
    EXPECT_EQ(WheelCircumference(-10), -31.41592653589793);
    EXPECT_EQ(WheelCircumference(2), 6.283185307179586);
    EXPECT_EQ(WheelCircumference(1), 3.141592653589793);
}

TEST(WheelCircumference, TinyDiameterUnderflowsSilently) {
    const double denormal = std::numeric_limits<double>::denorm_min();
    // Starts at -1 so that a call that assigned nothing would fail the check for at least zero.
    // Zero and a denormal are both accepted.
    double circumference = -1;
    EXPECT_NO_THROW(circumference = WheelCircumference(denormal));
    EXPECT_GE(circumference, 0.0);
    EXPECT_LT(circumference, DBL_MIN);
}

TEST(WheelCircumference, DiameterTooLargeOverflows) {
    // 1e308 × π is about 3.14e308, past the largest double at about 1.8e308.
    EXPECT_THROW(WheelCircumference(1e308), tovrel::OverflowFault);
    EXPECT_THROW(WheelCircumference(-1e308), tovrel::OverflowFault);
    // Just inside: a quarter of the largest double times π still fits.
    EXPECT_NO_THROW(WheelCircumference(DBL_MAX / 4));
}

TEST(SpeedConversion, ScaleSpeedToModelSpeed) {
    // 78 × 26822.4 / 152.4 = 13728. Half the speed at half the ratio gives the same result.
    EXPECT_EQ(static_cast<double>(tovrel::ModelSpeedFromScaleSpeed(78, StoredRatio(15240))), 13728.0);
    EXPECT_EQ(static_cast<double>(tovrel::ModelSpeedFromScaleSpeed(39, StoredRatio(7620))), 13728.0);
    EXPECT_EQ(static_cast<double>(tovrel::ModelSpeedFromScaleSpeed(0, StoredRatio(15240))), 0.0);
}

TEST(SpeedConversion, ModelSpeedToScaleSpeed) {
    EXPECT_EQ(static_cast<double>(tovrel::ScaleSpeedFromModelSpeed(13641.125995850418, StoredRatio(15240))),
              77.50639770369555);
    // Half the ratio halves the scale speed: 77.506 / 2 = 38.753.
    EXPECT_NEAR(static_cast<double>(tovrel::ScaleSpeedFromModelSpeed(13641.125995850418, StoredRatio(7620))), 38.753,
                5e-4);
    EXPECT_EQ(static_cast<double>(tovrel::ScaleSpeedFromModelSpeed(-13728, StoredRatio(15240))), -78.0);
}

TEST(SpeedConversion, RoundTripAtEveryScale) {
    for (int hundredths : {16000, 15240, 14800, 10160, 8710, 7620, 6400, 4350, 3050}) {
        SCOPED_TRACE(hundredths);
        const double ratio = StoredRatio(hundredths);
        const double speed = static_cast<double>(tovrel::ModelSpeedFromScaleSpeed(60, ratio));
        // The model speed was cast to double on the way, so the return trip is held to a tolerance
        // and not to equality.
        EXPECT_NEAR(static_cast<double>(tovrel::ScaleSpeedFromModelSpeed(speed, ratio)), 60.0, 1e-12);
        // Checks the forward conversion by itself, since matching errors in both directions would
        // cancel in the round trip. At 16000 hundredths it is 26822.4 × 60 / 160 = 10058.4.
        EXPECT_NEAR(speed, 26822.4 * 60 / (hundredths / 100.0), 1e-9);
    }
}

}  // namespace
