// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "plan/run_text.h"

namespace {

using namespace tovrel::plan;
// Inside a test body Run is the test's own member function.
using TimedRun = tovrel::plan::Run;

// Units are read in either case, so "1.5M" is metres. "1e308m" has the right form, but 1e308 ×
// 1000 is more than a double can hold, so it must give nullopt and not infinity; "1e300ft" still
// fits.
TEST(RunText, LengthsWithTheirUnits) {
    struct Case {
        const char* text;
        std::optional<double> mm;
    };
    // clang-format off
    const Case cases[] = {
        {"500mm", 500}, {"500 MM", 500}, {" 500 mm ", 500}, {"1m", 1000}, {"1.5M", 1500}, {"0.25 m", 250},
        {"36in", 914.4}, {"36 IN", 914.4}, {"3ft", 914.4}, {"3 Ft", 914.4}, {"1.5ft", 457.2},
        {"1e3mm", 1000}, {"1e308m", std::nullopt}, {"1e300ft", 1e300 * 304.8},
        // Of the form, for the checks to refuse.
        {"0m", 0}, {"-1m", -1000},
        // Not a length.
        {"", std::nullopt}, {"500", std::nullopt}, {"m", std::nullopt}, {"mm", std::nullopt},
        {"500 m m", std::nullopt}, {"1km", std::nullopt}, {"1 yd", std::nullopt}, {"3ft6in", std::nullopt},
        {"1,5m", std::nullopt}, {"m1", std::nullopt}, {"1m1", std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::optional<double> mm = ReadLengthMm(c.text);
        // Checked before either optional is read, and ASSERT ends the test on a mismatch, so the
        // lines below never dereference an empty one.
        ASSERT_EQ(mm.has_value(), c.mm.has_value()) << '"' << c.text << '"';
        if (mm) {
            // The tolerance follows the size of the length, with fabs for negative ones, and does
            // not shrink below that for 1 mm, which keeps it above zero for "0m".
            EXPECT_NEAR(*mm, *c.mm, 1e-15 * std::max(1.0, std::fabs(*c.mm))) << '"' << c.text << '"';
        }
    }
    // Feet through inches: 3 ft and 36 in are one length to the last bit.
    EXPECT_EQ(ReadLengthMm("3ft"), ReadLengthMm("36in"));
    // The table refuses this same text, as the comma counts only when it is given as the
    // separator.
    EXPECT_EQ(ReadLengthMm("1,5m", ","), 1500);
}

TEST(RunText, TimesInSeconds) {
    struct Case {
        const char* text;
        std::optional<double> seconds;
    };
    // clang-format off
    const Case cases[] = {
        {"2.5", 2.5}, {"2.5s", 2.5}, {"2.5 S", 2.5}, {" 2.5 s ", 2.5}, {"12", 12}, {"0", 0}, {"-2.5s", -2.5},
        {"", std::nullopt}, {"s", std::nullopt}, {"2.5ss", std::nullopt}, {"2.5 sec", std::nullopt},
        {"two", std::nullopt}, {"2.5x", std::nullopt}, {"2,5", std::nullopt}, {"1:30", std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(ReadSeconds(c.text), c.seconds) << '"' << c.text << '"';
    EXPECT_EQ(ReadSeconds("2,5s", ","), 2.5);
}

// The length needs its unit while the seconds may go without. "1m/0" is read as a run of 0
// seconds, so code that divides by the time has to check it first.
TEST(RunText, RunsAsLengthOverSeconds) {
    struct Case {
        const char* text;
        std::optional<TimedRun> run;
    };
    // clang-format off
    const Case cases[] = {
        {"1m/2.5s", TimedRun{1000, 2.5}}, {"1m/2.5", TimedRun{1000, 2.5}},
        {" 500 mm / 1.25 s ", TimedRun{500, 1.25}},
        {"1M/2.5S", TimedRun{1000, 2.5}}, {"1m/0", TimedRun{1000, 0}},
        {"1m", std::nullopt}, {"1m/", std::nullopt}, {"/2.5s", std::nullopt}, {"1/2.5s", std::nullopt},
        {"1m/2.5s/3s", std::nullopt}, {"1m/2.5x", std::nullopt}, {"1m/abc", std::nullopt}, {"1m 2.5s", std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(ReadRun(c.text), c.run) << '"' << c.text << '"';
    // Kept out of the table because its rows are compared exactly, and 3 ft worked out in
    // millimetres may differ from the literal 914.4 in the last bit.
    const std::optional<TimedRun> imperial = ReadRun("3ft/2.5s");
    ASSERT_TRUE(imperial.has_value());
    EXPECT_NEAR(imperial->lengthMm, 914.4, 1e-12);
    // The separator applies to both sides of the slash.
    EXPECT_EQ(ReadRun("1,5m/2,5s", ","), (TimedRun{1500, 2.5}));
}

// The speed stays in the unit it was written in: "24m/min" gives 24 with its unit, not a converted
// figure. Spaces may stand around the number and the unit but not inside the unit, so "125 km/ h"
// is refused.
TEST(RunText, SpeedsWithTheirUnits) {
    struct Case {
        const char* text;
        std::optional<GivenSpeed> speed;
    };
    using U = MeasuredUnit;
    // clang-format off
    const Case cases[] = {
        {"77.85mph", GivenSpeed{77.85, U::Mph}}, {"77.85 MPH", GivenSpeed{77.85, U::Mph}},
        {"125kmh", GivenSpeed{125, U::Kmh}}, {"125 km/h", GivenSpeed{125, U::Kmh}},
        {"125KM/H", GivenSpeed{125, U::Kmh}},
        {"24m/min", GivenSpeed{24, U::MetresPerMinute}}, {"24 M/MIN", GivenSpeed{24, U::MetresPerMinute}},
        {"400mm/s", GivenSpeed{400, U::MillimetresPerSecond}}, {" 400 mm/s ", GivenSpeed{400, U::MillimetresPerSecond}},
        {"0mph", GivenSpeed{0, U::Mph}},
        {"", std::nullopt}, {"77.85", std::nullopt}, {"mph", std::nullopt}, {"77.85 m p h", std::nullopt},
        {"400mm/min", std::nullopt}, {"400 m/s", std::nullopt}, {"24m/mins", std::nullopt}, {"1mph2", std::nullopt},
        {"125 km/ h", std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(ReadMeasuredSpeed(c.text), c.speed) << '"' << c.text << '"';
    EXPECT_EQ(ReadMeasuredSpeed("77,85mph", ","), (GivenSpeed{77.85, U::Mph}));
}

// Both forms are split at a colon. The speed after a level must have its unit, so "128:35" is
// refused, while trims are two bare numbers.
TEST(RunText, SpeedsAtLevelsAndTrims) {
    EXPECT_EQ(ReadLevelSpeed("128:35mph"), (LevelSpeed{128, {35, MeasuredUnit::Mph}}));
    EXPECT_EQ(ReadLevelSpeed(" 64 : 12 m/min"), (LevelSpeed{64, {12, MeasuredUnit::MetresPerMinute}}));
    EXPECT_EQ(ReadLevelSpeed("12.5:35mph"), (LevelSpeed{12.5, {35, MeasuredUnit::Mph}}));  // for the checks
    // The separator holds on both sides of the colon, for the level as well as the speed.
    EXPECT_EQ(ReadLevelSpeed("128,5:35,5kmh", ","), (LevelSpeed{128.5, {35.5, MeasuredUnit::Kmh}}));
    // These texts lack a part, have one too many, or use the wrong sign between them. A third part
    // must cause a refusal and not be dropped unnoticed.
    for (const char* text : {"128", "128:35", ":35mph", "128:", "a:35mph", "128:35mph:1", "128-35mph"}) {
        EXPECT_EQ(ReadLevelSpeed(text), std::nullopt) << '"' << text << '"';
    }

    EXPECT_EQ(ReadTrims("120:128"), (TrimsInForce{120, 128}));
    // Spaces around either number are skipped.
    EXPECT_EQ(ReadTrims(" 0 : 255 "), (TrimsInForce{0, 255}));
    EXPECT_EQ(ReadTrims("300:-1"), (TrimsInForce{300, -1}));  // for the checks
    for (const char* text : {"120", "120:", ":128", "120:128:1", "120/128", "a:b", "120:128x"}) {
        EXPECT_EQ(ReadTrims(text), std::nullopt) << '"' << text << '"';
    }
}

}  // namespace
