// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plan/measured_run.h"
#include "plan/number_text.h"
#include "tests/plan/measure_fixtures.h"

namespace {

using namespace plan_test;

// The speeds a model speed stands for at 1:ratio, worked exactly:
// mph = mm/min × ratio ÷ 26,822.4, km/h = mph × 1.609344.
struct ExactSpeed {
    // The speed of the model itself over the track. The other two fields are the full-size speeds
    // it stands for, so they depend on the scale ratio and this one does not.
    Fraction mmPerMinute;
    Fraction mph;
    Fraction kmh;
};

// Takes a whole-number ratio only; the test at 1:76.2 works its fractions itself. At 1:160, a
// model doing 26,822.4 mm/min stands for 160 mph, which is 257.49504 km/h.
ExactSpeed FromModel(const Fraction& mmPerMinute, long long ratio) {
    const Fraction mph = mmPerMinute * ratio / MmPerMinutePerMph();
    return {mmPerMinute, mph, mph * KmhPerMph()};
}

// Checks the two derived readings as well as the stored ones, so a wrong divisor shows even when
// modelMmPerMinute is right: 24,000 mm/min has to read as 24 m/min and 400 mm/s.
void ExpectSpeed(const TrackSpeed& actual, const ExactSpeed& expected) {
    ExpectNearFraction(actual.modelMmPerMinute, expected.mmPerMinute, "mm/min");
    ExpectNearFraction(actual.MetresPerMinute(), expected.mmPerMinute / 1000, "m/min");
    ExpectNearFraction(actual.MmPerSecond(), expected.mmPerMinute / 60, "mm/s");
    ExpectNearFraction(actual.scale.mph, expected.mph, "mph");
    ExpectNearFraction(actual.scale.kmh, expected.kmh, "km/h");
}

TEST(TrackSpeed, OneMetreInTwoAndAHalfSecondsInH0) {
    MeasureInputs inputs = H0At60Mph();
    // Each run is a length in millimetres and a time in seconds. With only the forward direction
    // filled in, the results hold a single entry.
    inputs.forward = Runs{{1000, 2.5}};
    const MeasureResults results = ComputeMeasureResults(inputs);
    ASSERT_TRUE(results.problems.empty());
    // An ASSERT, since speeds[0] on the next line would read past the end of an empty vector.
    ASSERT_EQ(results.speeds.size(), 1u);
    const DirectionSpeed& forward = results.speeds[0];
    EXPECT_EQ(forward.direction, Direction::Forward);
    EXPECT_EQ(forward.laps, 1);
    // 1000 mm in 5/2 s is 400 mm/s, 24,000 mm/min; at 1:87 that is
    // 24,000 × 87 ÷ 26,822.4 = 77.8453… mph and 125.2799… km/h.
    const ExactSpeed expected = FromModel(Fraction(1000 * 60) / Fraction(25, 10), 87);
    ExpectSpeed(forward.speed, expected);
    EXPECT_EQ(FormatFixed(forward.speed.MetresPerMinute(), 1), "24.0");
    EXPECT_EQ(FormatFixed(forward.speed.MmPerSecond(), 0), "400");
    EXPECT_EQ(FormatFixed(forward.speed.scale.mph, 2), "77.85");
    EXPECT_EQ(FormatFixed(forward.speed.scale.kmh, 2), "125.28");
    // One lap is its own slowest and fastest.
    ASSERT_TRUE(forward.slowestLap && forward.fastestLap);
    ExpectSpeed(*forward.slowestLap, expected);
    ExpectSpeed(*forward.fastestLap, expected);
    ASSERT_TRUE(forward.percentOfTarget.has_value());
    // 77.8453 ÷ 60 × 100 is about 129.74 per cent, just under the 130 per cent that H0 allows,
    // which is why the verdict below is Within.
    ExpectNearFraction(*forward.percentOfTarget, expected.mph / 60 * 100, "per cent");
    EXPECT_EQ(forward.verdict, Verdict::Within);
}

TEST(TrackSpeed, SeveralLapsGiveTheSpeedOfTheirMeanTime) {
    MeasureInputs inputs = H0At60Mph();
    // Only reverse is timed, so its entry is at index 0. An entry has to be told by its direction
    // field, not by its place in the list.
    inputs.reverse = Runs{{914.4, 2.65}, {914.4, 2.4}, {914.4, 2.5}};
    const MeasureResults results = ComputeMeasureResults(inputs);
    ASSERT_EQ(results.speeds.size(), 1u);
    const DirectionSpeed& reverse = results.speeds[0];
    EXPECT_EQ(reverse.direction, Direction::Reverse);
    EXPECT_EQ(reverse.laps, 3);
    // Mean time (2.65 + 2.4 + 2.5) ÷ 3 = 7.55 ÷ 3 s; 914.4 mm over it.
    const Fraction length(9144, 10);
    // 7.55 ÷ 3 is 2.51667 s, so the mean speed is 914.4 × 60 ÷ 2.51667, about 21,800.3 mm/min.
    const Fraction meanSeconds = Fraction(755, 100) / 3;
    ExpectSpeed(reverse.speed, FromModel(length * 60 / meanSeconds, 87));
    // Not the mean of the lap speeds, which is higher.
    const Fraction meanOfSpeeds =
        (length * 60 / Fraction(265, 100) + length * 60 / Fraction(24, 10) + length * 60 / Fraction(25, 10)) / 3;
    // The laps run at about 20,703, 22,860 and 21,946 mm/min, whose mean is 21,836.3. That is some
    // 36 mm/min above the speed of the mean time, so a margin of 1 tells the two methods apart
    // well clear of rounding.
    EXPECT_GT(meanOfSpeeds.Value() - reverse.speed.modelMmPerMinute, 1);
    ExpectSpeed(*reverse.slowestLap, FromModel(length * 60 / Fraction(265, 100), 87));
    ExpectSpeed(*reverse.fastestLap, FromModel(length * 60 / Fraction(24, 10), 87));
    // Lap speeds stay in the order the laps were entered. The times 2.65, 2.4 and 2.5 are sorted
    // neither way, so a list put in order of speed would fail here.
    ASSERT_EQ(reverse.lapSpeeds.size(), 3u);
    ExpectSpeed(reverse.lapSpeeds[0], FromModel(length * 60 / Fraction(265, 100), 87));
    ExpectSpeed(reverse.lapSpeeds[1], FromModel(length * 60 / Fraction(24, 10), 87));
    ExpectSpeed(reverse.lapSpeeds[2], FromModel(length * 60 / Fraction(25, 10), 87));
}

TEST(TrackSpeed, SpeedsGivenInEachUnitKeepTheirOwnValueExact) {
    struct Case {
        GivenSpeed given;
        ExactSpeed expected;  // at 1:76.2
    };
    // Held as 762 ÷ 10 because the double 76.2 has no exact binary form, and the expected values
    // must not share the rounding of the code under test.
    const Fraction ratio(762, 10);
    // Works backwards from the scale speed to the model's: 77.85 × 26,822.4 ÷ 76.2 is 27,403.2
    // mm/min.
    const auto fromMph = [&](const Fraction& mph) {
        return ExactSpeed{mph * MmPerMinutePerMph() / ratio, mph, mph * KmhPerMph()};
    };
    // Works forwards from the model's speed. The last two cases below, 24 m/min and 400 mm/s, are
    // both 24,000 mm/min, which at 1:76.2 is about 68.18 mph.
    const auto fromModel = [&](const Fraction& mmPerMinute) {
        const Fraction mph = mmPerMinute * ratio / MmPerMinutePerMph();
        return ExactSpeed{mmPerMinute, mph, mph * KmhPerMph()};
    };
    const Case cases[] = {
        {{77.85, MeasuredUnit::Mph}, fromMph(Fraction(7785, 100))},
        {{125, MeasuredUnit::Kmh}, fromMph(Fraction(125) / KmhPerMph())},
        {{24, MeasuredUnit::MetresPerMinute}, fromModel(24000)},
        {{400, MeasuredUnit::MillimetresPerSecond}, fromModel(400 * 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(MeasuredUnitName(c.given.unit)));
        MeasureInputs inputs = H0At60Mph();
        inputs.scaleRatio = 76.2;
        inputs.forward = c.given;
        const MeasureResults results = ComputeMeasureResults(inputs);
        ASSERT_EQ(results.speeds.size(), 1u);
        const DirectionSpeed& speed = results.speeds[0];
        ExpectSpeed(speed.speed, c.expected);
        // A speed that was given and not timed has no laps, so there is no slowest or fastest lap
        // to report either.
        EXPECT_EQ(speed.laps, 0);
        EXPECT_FALSE(speed.slowestLap || speed.fastestLap);
        // The unit the speed was given in has to come back exactly, not converted to mm/min and
        // back with a rounding error. The cast widens the double 77.85; the literal 77.85L would
        // be a slightly different number.
        if (c.given.unit == MeasuredUnit::Mph) {
            EXPECT_EQ(speed.speed.scale.mph, static_cast<tovrel::Extended>(77.85));
        }
        if (c.given.unit == MeasuredUnit::Kmh) {
            EXPECT_EQ(speed.speed.scale.kmh, 125.0L);
        }
    }
}

// The verdict goes by the speed rounded to three decimals, so it agrees with the figure a user
// reads. The lower edge of the band is the target itself and gets the same rounding as the upper
// edge.
TEST(TrackSpeed, Nem661VerdictOnTheSpeedAsShown) {
    struct Case {
        MeasureInputs inputs;
        GivenSpeed measured;
        Verdict verdict;
    };
    MeasureInputs kmh = H0At60Mph();
    kmh.target = TargetInput{96.56064, SpeedUnit::Kmh};  // 60 mph
    // This class has no tolerance, so the band shrinks to the target alone: 60 mph is within it
    // and 60.001 mph is already fast.
    MeasureInputs gauge1 = H0At60Mph();
    gauge1.scaleRatio = 32;
    gauge1.sizeClass = SizeClass::IAndLarger;
    // H0 allows 30 % over 60 mph: up to 78.000 mph as shown, 125.529 km/h
    // (96.56064 × 1.3 = 125.528832).
    const Case cases[] = {
        {H0At60Mph(), Mph(77.85), Verdict::Within},
        {H0At60Mph(), Mph(78.1), Verdict::Fast},
        {H0At60Mph(), Mph(78), Verdict::Within},
        {H0At60Mph(), Mph(78.0004), Verdict::Within},  // shown as 78.000
        {H0At60Mph(), Mph(78.0006), Verdict::Fast},    // 78.001
        {H0At60Mph(), Mph(59.9996), Verdict::Within},  // 60.000
        {H0At60Mph(), Mph(59.9994), Verdict::Slow},    // 59.999
        {kmh, {125.528, MeasuredUnit::Kmh}, Verdict::Within},
        {kmh, {125.53, MeasuredUnit::Kmh}, Verdict::Fast},
        {gauge1, Mph(60), Verdict::Within},
        {gauge1, Mph(60.001), Verdict::Fast},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.measured.value << " " << MeasuredUnitName(c.measured.unit));
        MeasureInputs inputs = c.inputs;
        inputs.forward = c.measured;
        const MeasureResults results = ComputeMeasureResults(inputs);
        ASSERT_EQ(results.speeds.size(), 1u);
        EXPECT_EQ(results.speeds[0].verdict, c.verdict);
    }
}

TEST(TrackSpeed, PerCentOfTargetInTheTargetsUnit) {
    MeasureInputs inputs = H0At60Mph();
    inputs.target = TargetInput{100, SpeedUnit::Kmh};
    inputs.forward = GivenSpeed{125, MeasuredUnit::Kmh};
    const MeasureResults results = ComputeMeasureResults(inputs);
    ASSERT_EQ(results.speeds.size(), 1u);
    ASSERT_TRUE(results.speeds[0].percentOfTarget.has_value());
    EXPECT_EQ(*results.speeds[0].percentOfTarget, 125.0L);  // 125 ÷ 100 × 100, exact in binary
}

TEST(TrackSpeed, OnlyTheScaleIsNeeded) {
    MeasureInputs inputs = H0At60Mph();
    // Without a target there is nothing to take a percentage of or to judge against, but the speed
    // itself needs only the run and the ratio.
    inputs.target.reset();
    inputs.forward = Runs{{1000, 2.5}};
    const MeasureResults results = ComputeMeasureResults(inputs);
    ASSERT_EQ(results.speeds.size(), 1u);
    EXPECT_FALSE(results.speeds[0].percentOfTarget || results.speeds[0].verdict);
    EXPECT_FALSE(results.decoder.has_value());
    ExpectSpeed(results.speeds[0].speed, FromModel(24000, 87));
}

// Seconds over `lengthMm` at p % of `target` mph, exactly:
// length × 60 ÷ (target × p ÷ 100 × 26,822.4 ÷ ratio).
Fraction SecondsAt(const Fraction& lengthMm, const Fraction& targetMph, const Fraction& percent, long long ratio) {
    // The bracket is the model's speed in mm/min. For 1000 mm at all of 60 mph in 1:87 it is 60 ×
    // 26,822.4 ÷ 87, about 18,498.2, and 60,000 divided by that gives 3.2436 s.
    return lengthMm * 60 / (targetMph * percent / 100 * MmPerMinutePerMph() / ratio);
}

TEST(TimingCard, H0At60MphOverOneMetre) {
    MeasureInputs inputs = H0At60Mph();
    inputs.timingLengthMm = 1000;
    const MeasureResults results = ComputeMeasureResults(inputs);
    ASSERT_TRUE(results.timingCard.has_value());
    const TimingCard& card = *results.timingCard;
    // Ten rows from 10 to 100 per cent of the target, then one row for the speed limit.
    ASSERT_EQ(card.rows.size(), 11u);
    for (int i = 0; i < 10; ++i) {
        const TimingRow& row = card.rows[static_cast<std::size_t>(i)];
        const int percent = 10 * (i + 1);
        SCOPED_TRACE(percent);
        EXPECT_EQ(row.percentOfTarget, percent);
        EXPECT_FALSE(row.nem661Limit);
        ExpectNearFraction(row.speed.mph, Fraction(60 * percent, 100));
        ExpectNearFraction(row.speed.kmh, Fraction(60 * percent, 100) * KmhPerMph());
        ExpectNearFraction(row.seconds, SecondsAt(1000, 60, percent, 87));
    }
    const TimingRow& limit = card.rows.back();
    EXPECT_TRUE(limit.nem661Limit);
    EXPECT_EQ(limit.percentOfTarget, 130);
    ExpectNearFraction(limit.speed.mph, 78);
    ExpectNearFraction(limit.seconds, SecondsAt(1000, 60, 130, 87));
    // 1000 × 60 × 87 ÷ (60 × 26,822.4) = 3.24356… s; ÷ 1.3 = 2.49505… s.
    EXPECT_EQ(FormatFixed(card.rows[9].seconds, 3), "3.244");
    EXPECT_EQ(FormatFixed(limit.seconds, 3), "2.495");
    ASSERT_TRUE(card.window.has_value());
    // The window is rounded inwards, its start up and its end down, so that each whole millisecond
    // in it is within the tolerance. 2495.05 becomes 2496 and 3243.56 becomes 3243, while the row
    // texts above, 2.495 and 3.244, both fall just outside.
    EXPECT_EQ(card.window->fromMilliseconds, (SecondsAt(1000, 60, 130, 87) * 1000).Ceil());
    EXPECT_EQ(card.window->toMilliseconds, (SecondsAt(1000, 60, 100, 87) * 1000).Floor());
    EXPECT_EQ(card.window->fromMilliseconds, 2496);
    EXPECT_EQ(card.window->toMilliseconds, 3243);
}

TEST(TimingCard, HalfAMetreTakesHalfTheTime) {
    MeasureInputs inputs = H0At60Mph();
    inputs.timingLengthMm = 500;
    const MeasureResults results = ComputeMeasureResults(inputs);
    ASSERT_TRUE(results.timingCard.has_value());
    ExpectNearFraction(results.timingCard->rows[9].seconds, SecondsAt(500, 60, 100, 87));
    EXPECT_EQ(FormatFixed(results.timingCard->rows[9].seconds, 3), "1.622");
}

TEST(TimingCard, TargetInKmhKeepsItsRowsInKmh) {
    MeasureInputs inputs = H0At60Mph();
    inputs.scaleRatio = 160;
    inputs.sizeClass = SizeClass::N;
    inputs.target = TargetInput{120, SpeedUnit::Kmh};
    inputs.timingLengthMm = 3 * 304.8;
    const MeasureResults results = ComputeMeasureResults(inputs);
    ASSERT_TRUE(results.timingCard.has_value());
    const TimingCard& card = *results.timingCard;
    ASSERT_EQ(card.rows.size(), 11u);
    // SecondsAt takes mph, so the 120 km/h target is converted first, as a fraction that loses
    // nothing: about 74.565 mph.
    const Fraction targetMph = Fraction(120) / KmhPerMph();
    const Fraction length(9144, 10);
    for (std::size_t i = 0; i < 10; ++i) {
        // Exact equality, because rows for a km/h target are multiples of 12 km/h and must not
        // pick up an error by way of mph.
        EXPECT_EQ(card.rows[i].speed.kmh, static_cast<tovrel::Extended>(12 * (i + 1)));
        ExpectNearFraction(card.rows[i].seconds, SecondsAt(length, targetMph, Fraction(10 * (i + 1)), 160));
    }
    // N allows 50 %: 180 km/h.
    EXPECT_EQ(card.rows.back().percentOfTarget, 150);
    EXPECT_EQ(card.rows.back().speed.kmh, 180.0L);
    ASSERT_TRUE(card.window.has_value());
    // At 1:160 the target is 12,500 mm/min, so 914.4 mm takes 4389.12 ms at the target and 2926.08
    // ms at the limit: the window runs from 2927 to 4389.
    EXPECT_EQ(card.window->fromMilliseconds, (SecondsAt(length, targetMph, 150, 160) * 1000).Ceil());
    EXPECT_EQ(card.window->toMilliseconds, (SecondsAt(length, targetMph, 100, 160) * 1000).Floor());
}

TEST(TimingCard, NoLimitRowNorWindowForAClassWithNoTolerance) {
    MeasureInputs inputs = H0At60Mph();
    inputs.scaleRatio = 32;
    inputs.sizeClass = SizeClass::IAndLarger;
    inputs.timingLengthMm = 2000;
    const MeasureResults results = ComputeMeasureResults(inputs);
    ASSERT_TRUE(results.timingCard.has_value());
    // The limit would be the same speed as the 100 per cent row, so the card ends with that row.
    EXPECT_EQ(results.timingCard->rows.size(), 10u);
    for (const TimingRow& row : results.timingCard->rows) EXPECT_FALSE(row.nem661Limit);
    ExpectNearFraction(results.timingCard->rows.back().seconds, SecondsAt(2000, 60, 100, 32));
    EXPECT_FALSE(results.timingCard->window.has_value());
}

TEST(TimingCard, NoWindowWhenNoWholeMillisecondLiesBetweenTheTimes) {
    // 53 mph at 1:45 is 31,590.4 mm/min: 1 mm takes 1.8993 ms at the
    // target and 1.7267 ms at the class-0 limit (+10 %), so no whole
    // millisecond passes.
    MeasureInputs inputs = H0At60Mph();
    inputs.scaleRatio = 45;
    inputs.sizeClass = SizeClass::Zero;
    inputs.target = TargetInput{53, SpeedUnit::Mph};
    inputs.timingLengthMm = 1;
    const Fraction limitMs = SecondsAt(1, 53, 110, 45) * 1000;
    const Fraction targetMs = SecondsAt(1, 53, 100, 45) * 1000;
    // Guards the premise of the test: 1.7267 rounds up to 2 and 1.8993 rounds down to 1, so the
    // window would end before it starts.
    ASSERT_GT(limitMs.Ceil(), targetMs.Floor());
    const MeasureResults results = ComputeMeasureResults(inputs);
    ASSERT_TRUE(results.timingCard.has_value());
    EXPECT_EQ(results.timingCard->rows.size(), 11u);
    EXPECT_FALSE(results.timingCard->window.has_value());
    // Four millimetres leave one: 6.9066 … 7.5972 ms.
    inputs.timingLengthMm = 4;
    const MeasureResults longer = ComputeMeasureResults(inputs);
    ASSERT_TRUE(longer.timingCard && longer.timingCard->window);
    EXPECT_EQ(longer.timingCard->window->fromMilliseconds, (SecondsAt(4, 53, 110, 45) * 1000).Ceil());
    EXPECT_EQ(longer.timingCard->window->toMilliseconds, (SecondsAt(4, 53, 100, 45) * 1000).Floor());
    // A window of a single millisecond still counts; only one whose start comes after its end is
    // left out.
    EXPECT_EQ(longer.timingCard->window->fromMilliseconds, 7);
    EXPECT_EQ(longer.timingCard->window->toMilliseconds, 7);
}

TEST(TimingCard, NeedsTheTargetAndItsLength) {
    MeasureInputs inputs = H0At60Mph();
    // The length is missing here and the target is missing below, so each is shown to be needed by
    // itself.
    EXPECT_FALSE(ComputeMeasureResults(inputs).timingCard.has_value());
    inputs.timingLengthMm = 1000;
    inputs.target.reset();
    EXPECT_FALSE(ComputeMeasureResults(inputs).timingCard.has_value());
}

}  // namespace
