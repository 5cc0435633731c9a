// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plan/number_text.h"
#include "tests/plan/measure_fixtures.h"

namespace {

using namespace plan_test;

DecoderValues Decoder(const MeasureInputs& inputs) {
    const MeasureResults results = ComputeMeasureResults(inputs);
    EXPECT_TRUE(results.problems.empty()) << (results.problems.empty() ? "" : ProblemText(results.problems[0]));
    if (!results.decoder) throw std::logic_error("no decoder values");
    return *results.decoder;
}

const CvOutcome& Cv(const DecoderValues& values, int cv, bool otherLoco = false) {
    const CvOutcome* outcome = values.Find(cv, otherLoco);
    if (outcome == nullptr) throw std::logic_error("no outcome for CV" + std::to_string(cv));
    return *outcome;
}

// A value given, and the same as the exact working rounded half away from zero.
void ExpectValue(const CvOutcome& outcome, const Fraction& exact) {
    ASSERT_TRUE(outcome.value.has_value()) << "CV" << outcome.cv << ": " << outcome.why;
    EXPECT_EQ(*outcome.value, exact.RoundHalfAway()) << "CV" << outcome.cv;
    ASSERT_TRUE(outcome.worked.has_value());
    ExpectNearFraction(*outcome.worked, exact, "worked");
    EXPECT_TRUE(outcome.why.empty()) << outcome.why;
}

void ExpectNoValue(const CvOutcome& outcome, const std::vector<std::string>& saying) {
    EXPECT_FALSE(outcome.value.has_value()) << "CV" << outcome.cv;
    for (const std::string& words : saying) {
        EXPECT_NE(outcome.why.find(words), std::string::npos)
            << "CV" << outcome.cv << ": \"" << outcome.why << "\" does not say \"" << words << '"';
    }
}

bool NotesSay(const DecoderValues& values, const std::string& words) {
    return std::any_of(values.notes.begin(), values.notes.end(),
                       [&](const std::string& note) { return note.find(words) != std::string::npos; });
}

std::vector<int> CvNumbers(const DecoderValues& values, bool otherLoco = false) {
    std::vector<int> numbers;
    for (const CvOutcome& outcome : values.values) {
        if (outcome.otherLoco == otherLoco) numbers.push_back(outcome.cv);
    }
    return numbers;
}

const Fraction k7785(7785, 100);  // 77.85 mph

// NMRA S-9.2.2 CV5 with every trim at 128: s + (CV5 in force − s) × target ÷ measured.
TEST(DecoderCv5, TopSpeedFromAMeasuredTop) {
    struct Case {
        const char* name;
        MeasureInputs inputs;
        Fraction exact;
        int figure;  // as worked by hand, where there is one
    };
    std::vector<Case> cases;
    MeasureInputs base = H0At60Mph();
    base.forward = Mph(77.85);
    // 255 × 60 ÷ 77.85 = 196.53
    cases.push_back({"77.85 mph at CV5 255", base, Fraction(255) * 60 / k7785, 197});
    MeasureInputs start20 = base;
    start20.inForce.startLevel = 20;
    // 20 + 235 × 60 ÷ 77.85 = 201.12
    cases.push_back({"start level 20", start20, Fraction(20) + Fraction(235) * 60 / k7785, 201});
    // The run of 1 m in 2.5 s: 24,000 mm/min is 2,088,000 ÷ 26,822.4 mph.
    MeasureInputs run = H0At60Mph();
    run.forward = Runs{{1000, 2.5}};
    cases.push_back({"one run", run, Fraction(255) * 60 / (Fraction(24000 * 87) / MmPerMinutePerMph()), 197});
    // CV5 0 and 1 are unused: the decoder runs as at 255.
    for (const double unused : {0.0, 1.0}) {
        MeasureInputs in = base;
        in.inForce.cv5 = unused;
        cases.push_back({"CV5 0 or 1 in force", in, Fraction(255) * 60 / k7785, 197});
    }
    MeasureInputs cv5At200 = start20;
    cv5At200.inForce.cv5 = 200;
    cases.push_back({"CV5 200 in force", cv5At200, Fraction(20) + Fraction(180) * 60 / k7785, 0});
    // The same ratio with the target in km/h: 96.56064 km/h is 60 mph.
    MeasureInputs kmh = base;
    kmh.target = TargetInput{96.56064, SpeedUnit::Kmh};
    cases.push_back({"km/h target", kmh, Fraction(255) * 60 / k7785, 197});
    // A trim of 0 in force is unused, i.e. 128.
    MeasureInputs trim0 = start20;
    trim0.inForce.forwardTrim = 0;
    cases.push_back({"forward trim 0", trim0, Fraction(20) + Fraction(235) * 60 / k7785, 201});
    // Halves away from zero: 253 × 60 ÷ 120 = 126.5 → 127.
    MeasureInputs half = base;
    half.inForce.cv5 = 253;
    half.forward = Mph(120);
    cases.push_back({"a half rounds up", half, Fraction(253, 2), 127});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecoderValues values = Decoder(c.inputs);
        EXPECT_EQ(values.basis, Direction::Forward);
        EXPECT_EQ(CvNumbers(values), std::vector<int>{5});
        ExpectValue(Cv(values, 5), c.exact);
        if (c.figure != 0) {
            EXPECT_EQ(Cv(values, 5).value, c.figure);
        }
    }
}

TEST(DecoderCv5, TrimInForceCountsInTheFullThrottleLevel) {
    // Forward trim 100, start level 20: L = 255 × 100 ÷ 128 = 199.21875;
    // L₁ = 20 + (L − 20) × 60 ÷ 77.85; CV5 = L₁ × 128 ÷ 100.
    MeasureInputs inputs = H0At60Mph();
    inputs.forward = Mph(77.85);
    inputs.inForce.startLevel = 20;
    inputs.inForce.forwardTrim = 100;
    const Fraction level = Fraction(255 * 100, 128);
    const Fraction newLevel = Fraction(20) + (level - 20) * 60 / k7785;
    ExpectValue(Cv(Decoder(inputs), 5), newLevel * 128 / 100);
    // 20 + 179.21875 × 0.770712… = 158.1261…; × 1.28 = 202.40 → 202.
    EXPECT_EQ(Cv(Decoder(inputs), 5).value, 202);
}

TEST(DecoderCv5, ALocoTooSlowEvenAtFullPower) {
    // CV5 200, start level 10, 38 mph, 55 mph wanted: 10 + 190 × 55 ÷ 38 =
    // 285. At CV5 255 the line through (10, 0) and (200, 38) gives
    // 245 × 38 ÷ 190 = 49 mph.
    MeasureInputs inputs = H0At60Mph();
    inputs.target = TargetInput{55, SpeedUnit::Mph};
    inputs.inForce.cv5 = 200;
    inputs.inForce.startLevel = 10;
    inputs.forward = Mph(38);
    const DecoderValues values = Decoder(inputs);
    const CvOutcome& cv5 = Cv(values, 5);
    ExpectNoValue(cv5, {"285", "reaches only 49 mph", "regear or raise the track voltage"});
    ASSERT_TRUE(cv5.worked.has_value());
    ExpectNearFraction(*cv5.worked, 285);
    // In the design's unit: 49 × 1.609344 = 78.857856 km/h.
    inputs.speedUnit = SpeedUnit::Kmh;
    ExpectNoValue(Cv(Decoder(inputs), 5), {"reaches only 78.858 km/h"});
}

TEST(DecoderCv5, RangeAppliesToTheRoundedValue) {
    struct Case {
        double target, measured;
        Fraction exact;
        std::optional<int> value;
        const char* saying;
    };
    // 255 × target ÷ measured, each exact in binary.
    const Case cases[] = {
        {511, 510, Fraction(511, 2), std::nullopt, "would have to be 256"},  // 255.5
        {512, 511.5, Fraction(255 * 512 * 2, 1023), 255, ""},                // 255.249…
        {1, 170, Fraction(3, 2), 2, ""},                                     // 1.5
        // 1.25 → 1: at CV5 2 the loco runs at 2 × 204 ÷ 255 = 1.6 mph.
        {1, 204, Fraction(5, 4), std::nullopt,
         "too fast to be slowed that far by CV5 (at CV5 2, the least that "
         "acts, it still reaches 1.6 mph)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target << " for " << c.measured);
        MeasureInputs inputs = H0At60Mph();
        inputs.target = TargetInput{c.target, SpeedUnit::Mph};
        inputs.forward = Mph(c.measured);
        const DecoderValues values = Decoder(inputs);
        const CvOutcome& cv5 = Cv(values, 5);
        if (c.value) {
            ExpectValue(cv5, c.exact);
            EXPECT_EQ(cv5.value, c.value);
        } else {
            ExpectNoValue(cv5, {c.saying});
            ExpectNearFraction(*cv5.worked, c.exact);
        }
    }
}

// The straight curve from 1 mph at step 1 to 60 mph at step 28 on the
// line through (20, 0) and (255, 77.85 mph): step k runs at
// 1 + (k − 1) × 59 ÷ 27 mph and needs level 20 + speed × 235 ÷ 77.85.
Fraction Figure5Entry(int step) {
    const Fraction speed = Fraction(1) + Fraction(step - 1) * 59 / 27;
    return Fraction(20) + speed * 235 / k7785;
}

MeasureInputs Figure5() {
    MeasureInputs inputs = H0At60Mph();
    inputs.forward = Mph(77.85);
    inputs.inForce.startLevel = 20;
    inputs.choices.speedTable = true;
    return inputs;
}

TEST(DecoderSpeedTable, StraightCurveOnTheMeasuredLine) {
    const DecoderValues values = Decoder(Figure5());
    ASSERT_TRUE(values.table.has_value());
    EXPECT_TRUE(values.table->complete);
    ASSERT_EQ(values.table->steps.size(), 28u);
    for (int step = 1; step <= 28; ++step) {
        SCOPED_TRACE(step);
        ExpectValue(Cv(values, 66 + step), Figure5Entry(step));
        const TableStep& working = values.table->steps[static_cast<std::size_t>(step - 1)];
        EXPECT_EQ(working.step, step);
        ExpectNearFraction(working.speed.mph, Fraction(1) + Fraction(step - 1) * 59 / 27);
        EXPECT_EQ(working.beyondMeasured, false);
    }
    // By hand: 20 + 235 ÷ 77.85 = 23.02; step 2 at 3.185 mph: 29.61;
    // step 14 at 29.41 mph: 108.77; step 28: 201.12.
    EXPECT_EQ(Cv(values, 67).value, 23);
    EXPECT_EQ(Cv(values, 68).value, 30);
    EXPECT_EQ(Cv(values, 80).value, 109);
    EXPECT_EQ(Cv(values, 94).value, 201);
    // Entries never fall.
    for (int cv = 68; cv <= 94; ++cv) EXPECT_LE(*Cv(values, cv - 1).value, *Cv(values, cv).value);
    ExpectNoValue(Cv(values, 5), {"decoders that follow the standard ignore CV5 when the speed table is used"});
    ExpectNoValue(Cv(values, 29), {"set bit 4 of CV29 (add 16 if it is clear)"});
    EXPECT_FALSE(Cv(values, 29).worked.has_value());
    std::vector<int> expected{5, 29};
    for (int cv = 67; cv <= 94; ++cv) expected.push_back(cv);
    EXPECT_EQ(CvNumbers(values), expected);
}

TEST(DecoderSpeedTable, Cv29GainsBit4FromTheValueInForce) {
    struct Case {
        double inForce;
        int value;
    };
    // 6 = 0b110 → 0b10110; a bit already set stays; the other bits are kept.
    const Case cases[] = {{6, 22}, {22, 22}, {0, 16}, {255, 255}, {32 + 2, 32 + 16 + 2}};
    for (const Case& c : cases) {
        MeasureInputs inputs = Figure5();
        inputs.inForce.cv29 = c.inForce;
        EXPECT_EQ(Cv(Decoder(inputs), 29).value, c.value) << c.inForce;
    }
}

TEST(DecoderSpeedTable, TrimInForceScalesTheEntries) {
    // The decoder multiplies an entry by trim ÷ 128, so the entry is the
    // level × 128 ÷ 100 for a forward trim of 100. The line runs through
    // (20, 0) and (255 × 100 ÷ 128, 77.85).
    MeasureInputs inputs = Figure5();
    inputs.inForce.forwardTrim = 100;
    const DecoderValues values = Decoder(inputs);
    const Fraction fullLevel(255 * 100, 128);
    for (int step = 1; step <= 28; ++step) {
        const Fraction speed = Fraction(1) + Fraction(step - 1) * 59 / 27;
        const Fraction level = Fraction(20) + speed * (fullLevel - 20) / k7785;
        ExpectValue(Cv(values, 66 + step), level * 128 / 100);
    }
}

TEST(DecoderSpeedTable, AStepOutOfReachMeansNoTable) {
    struct Case {
        const char* name;
        double measuredMph;
        std::optional<double> step1Mph;
        int step;            // the one that cannot be reached
        const char* saying;  // at it
    };
    const Case cases[] = {
        // 255 × 60 ÷ 58 = 263.79 at step 28; step 27 needs 254.2.
        {"too slow at the top", 58, std::nullopt, 28, "step 28 would need 264; at 255 the loco reaches only 58 mph"},
        // Start level 0: 0.1 × 255 ÷ 77.85 = 0.33 at step 1. At entry 1 the
        // loco runs 77.85 ÷ 255 = 0.305 mph.
        {"too fast at the bottom", 77.85, 0.1, 1, "step 1 would need 0; at 1 the loco already runs at 0.305 mph"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasureInputs inputs = H0At60Mph();
        inputs.forward = Mph(c.measuredMph);
        inputs.choices.speedTable = true;
        if (c.step1Mph) inputs.choices.step1 = Mph(*c.step1Mph);
        inputs.inForce.cv29 = 6;
        const DecoderValues values = Decoder(inputs);
        ASSERT_TRUE(values.table.has_value());
        EXPECT_FALSE(values.table->complete);
        for (int step = 1; step <= 28; ++step) {
            const CvOutcome& entry = Cv(values, 66 + step);
            if (step == c.step) {
                ExpectNoValue(entry, {"cannot be reached", c.saying});
            } else {
                ExpectNoValue(entry, {"no speed table: step " + std::to_string(c.step) + " cannot be reached"});
            }
        }
        ExpectNoValue(Cv(values, 29), {"no speed table"});
        ExpectNoValue(Cv(values, 5), {"ignore CV5"});
    }
}

// Speeds measured at three levels below the top: the model runs in straight
// pieces through (20, 0), (60, 12), (120, 36) and the top, 52 mph at CV5
// 200, and on along the last piece (5 levels a mph) above 52 mph.
MeasureInputs Curved() {
    MeasureInputs inputs = H0At60Mph();
    inputs.forward = Mph(52);
    inputs.inForce.cv5 = 200;
    inputs.inForce.startLevel = 20;
    inputs.measuredAt = {{120, Mph(36)}, {60, Mph(12)}};
    inputs.choices.speedTable = true;
    return inputs;
}

// The model's speed at a level, evaluated forwards (the code inverts it).
Fraction CurvedSpeedAt(const Fraction& level) {
    struct P {
        long long level, speed;
    };
    const P points[] = {{20, 0}, {60, 12}, {120, 36}, {200, 52}};
    std::size_t i = 0;
    while (i + 2 < std::size(points) && points[i + 1].level < level) ++i;
    const P& a = points[i];
    const P& b = points[i + 1];
    return Fraction(a.speed) + (level - a.level) * (b.speed - a.speed) / (b.level - a.level);
}

TEST(DecoderSpeedTable, PiecewiseModelThroughSpeedsMeasuredAtSeveralLevels) {
    const DecoderValues values = Decoder(Curved());
    ASSERT_TRUE(values.table && values.table->complete);
    for (int step = 1; step <= 28; ++step) {
        SCOPED_TRACE(step);
        const Fraction speed = Fraction(1) + Fraction(step - 1) * 59 / 27;
        const CvOutcome& entry = Cv(values, 66 + step);
        ASSERT_TRUE(entry.value.has_value());
        // The rounded entry is the level whose half-level neighbourhood holds
        // the step's speed on the forward model.
        const Fraction low = Fraction(*entry.value) - Fraction(1, 2);
        const Fraction high = Fraction(*entry.value) + Fraction(1, 2);
        EXPECT_TRUE(CurvedSpeedAt(low) <= speed && speed < CurvedSpeedAt(high));
        EXPECT_EQ(values.table->steps[static_cast<std::size_t>(step - 1)].beyondMeasured, speed > Fraction(52));
    }
    // By hand: step 1 at 1 mph on the first piece, 20 + 1 × 40 ÷ 12 = 23.33;
    // step 13 at 1 + 12 × 59 ÷ 27 = 27.22 mph on the second piece,
    // 60 + 15.22 × 60 ÷ 24 = 98.06; step 25 at 53.44 mph beyond the top,
    // 200 + 1.444 × 5 = 207.22; step 28: 200 + 8 × 5 = 240.
    EXPECT_EQ(Cv(values, 67).value, 23);
    EXPECT_EQ(Cv(values, 79).value, 98);
    EXPECT_EQ(Cv(values, 91).value, 207);
    EXPECT_EQ(Cv(values, 94).value, 240);
    EXPECT_TRUE(NotesSay(values, "steps 25, 26, 27 and 28 lie above the fastest speed measured (52 mph at level 200)"));
}

TEST(DecoderSpeedTable, PointsMayBeGivenInAnyOrderAndUnit) {
    MeasureInputs inputs = Curved();
    // 36 mph and 12 mph at 1:87 as model speeds: mph × 26,822.4 ÷ 87 mm/min.
    inputs.measuredAt = {{60, {12 * 26822.4 / 87 / 60, MeasuredUnit::MillimetresPerSecond}},
                         {120, {36 * 26.8224 / 87, MeasuredUnit::MetresPerMinute}}};
    const DecoderValues reordered = Decoder(inputs);
    const DecoderValues original = Decoder(Curved());
    for (int cv = 67; cv <= 94; ++cv) EXPECT_EQ(Cv(reordered, cv).value, Cv(original, cv).value) << cv;
}

TEST(DecoderSpeedTable, PointsServeOnlyTheTable) {
    MeasureInputs inputs = Curved();
    inputs.choices.speedTable = false;
    const DecoderValues values = Decoder(inputs);
    // CV5 on the straight line: (20 + 180 × 60 ÷ 52) = 227.69.
    ExpectValue(Cv(values, 5), Fraction(20) + Fraction(180) * 60 / 52);
    EXPECT_TRUE(NotesSay(values, "used for the speed table only"));
}

TEST(DecoderSpeedTable, Step1SpeedChosen) {
    MeasureInputs inputs = Figure5();
    inputs.choices.step1 = GivenSpeed{8.04672, MeasuredUnit::Kmh};  // 5 mph
    const DecoderValues values = Decoder(inputs);
    for (int step = 1; step <= 28; ++step) {
        const Fraction speed = Fraction(5) + Fraction(step - 1) * 55 / 27;
        ExpectValue(Cv(values, 66 + step), Fraction(20) + speed * 235 / k7785);
    }
}

// NMRA S-9.2.2 CV66/CV95: the faster direction is trimmed to the slower.
// The literal rule: L_f′ = s + (L_s′ − s) × (slower ÷ faster) × (L_f − s) ÷ (L_s − s),
// trim = 128 × L_f′ ÷ CV5.
Fraction TrimRule(const Fraction& s, const Fraction& slowerNewLevel, const Fraction& slower, const Fraction& faster,
                  const Fraction& fasterLevel, const Fraction& slowerLevel, const Fraction& cv5) {
    const Fraction level = s + (slowerNewLevel - s) * (slower / faster) * (fasterLevel - s) / (slowerLevel - s);
    return Fraction(128) * level / cv5;
}

TEST(DecoderTrims, FasterDirectionTrimmedToTheSlower) {
    struct Case {
        const char* name;
        double forward, reverse, start, cv5, forwardTrim, reverseTrim, target;
        int trimmedCv, keptCv;
        int keptValue;
        Fraction exact;
        int figure;
    };
    const auto level = [](double cv5, double trim) { return Fraction(static_cast<long long>(cv5 * trim), 128); };
    // clang-format off
    const Case cases[] = {
        // 60 mph is out of reach for the reverse direction (255 × 60 ÷ 58 =
        // 263.8), so the trim is worked against CV5 255: 128 × 58 ÷ 62 = 119.74.
        {"start level 0", 62, 58, 0, 255, 128, 128, 60, 66, 95, 128,
         TrimRule(0, 255, 58, 62, 255, 255, 255), 120},
        // 40 + 215 × 58 ÷ 62 = 241.13; × 128 ÷ 255 = 121.04.
        {"start level 40", 62, 58, 40, 255, 128, 128, 60, 66, 95, 128,
         TrimRule(40, 255, 58, 62, 255, 255, 255), 121},
        {"reverse the faster", 58, 62, 0, 255, 128, 128, 60, 95, 66, 128,
         TrimRule(0, 255, 58, 62, 255, 255, 255), 120},
        // CV5 written: 255 × 60 ÷ 75 = 204 exactly, and the trim
        // 128 × 204 × 75 ÷ 80 ÷ 204 = 120 exactly.
        {"against the new CV5", 80, 75, 0, 255, 128, 128, 60, 66, 95, 128,
         TrimRule(0, 204, 75, 80, 255, 255, 204), 120},
        // CV5 30 + 225 × 60 ÷ 75 = 210; 30 + 180 × 75 ÷ 80 = 198.75; × 128 ÷ 210 = 121.14.
        {"new CV5 and start level 30", 80, 75, 30, 255, 128, 128, 60, 66, 95, 128,
         TrimRule(30, 210, 75, 80, 255, 255, 210), 121},
        // Trims in force 140 forward and 100 reverse, CV5 240: the reverse
        // (slower) keeps 100; its new CV5 = (10 + (187.5 − 10) × 60 ÷ 70) × 128 ÷ 100
        // = 207.54 → 208, its new level 208 × 100 ÷ 128 = 162.5.
        {"unequal trims in force", 90, 70, 10, 240, 140, 100, 60, 66, 95, 100,
         TrimRule(10, level(208, 100), 70, 90, level(240, 140), level(240, 100), 208), 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasureInputs inputs = H0At60Mph();
        inputs.target = TargetInput{c.target, SpeedUnit::Mph};
        inputs.forward = Mph(c.forward);
        inputs.reverse = Mph(c.reverse);
        inputs.inForce = {c.cv5, c.start, c.forwardTrim, c.reverseTrim, std::nullopt};
        const DecoderValues values = Decoder(inputs);
        EXPECT_EQ(values.basis, c.keptCv == 95 ? Direction::Reverse : Direction::Forward);
        EXPECT_EQ(CvNumbers(values), (std::vector<int>{5, 66, 95}));
        ExpectValue(Cv(values, c.trimmedCv), c.exact);
        if (c.figure != 0) {
            EXPECT_EQ(Cv(values, c.trimmedCv).value, c.figure);
        }
        EXPECT_EQ(Cv(values, c.keptCv).value, c.keptValue);
    }
}

TEST(DecoderTrims, WorkedAgainstTheCv5InForceWhenNoneIsWritten) {
    MeasureInputs inputs = H0At60Mph();
    inputs.forward = Mph(62);
    inputs.reverse = Mph(58);
    const DecoderValues values = Decoder(inputs);
    ExpectNoValue(Cv(values, 5), {"reaches only 58 mph"});
    EXPECT_TRUE(NotesSay(values, "the trims are worked against the CV5 in force, 255"));
    EXPECT_TRUE(NotesSay(values, "worked from the reverse direction, the slower"));
}

TEST(DecoderTrims, OnlyWhenBothDirectionsAreMeasured) {
    MeasureInputs inputs = H0At60Mph();
    inputs.reverse = Mph(62);
    const DecoderValues values = Decoder(inputs);
    EXPECT_EQ(values.basis, Direction::Reverse);
    EXPECT_EQ(CvNumbers(values), std::vector<int>{5});
    ExpectValue(Cv(values, 5), Fraction(255 * 60, 62));
}

TEST(DecoderTrims, WithTheSpeedTableAgainstItsTopEntry) {
    // The reverse (58 mph at 255) is the slower and carries the measured
    // points; the table tops out at 60 mph beyond its last point, at
    // 220 + 8 × 35 ÷ 6 = 266.7 → out of reach. With 56 mph matched instead:
    // step 28 at 220 + 4 × 35 ÷ 6 = 243.33 → 243; at level 243 the reverse
    // runs 52 + 23 × 6 ÷ 35 mph, which the forward line through (20, 0) and
    // (255, 62) reaches at 20 + that × 235 ÷ 62; its trim is 128 × that ÷ 243.
    MeasureInputs inputs = H0At60Mph();
    inputs.forward = Mph(62);
    inputs.reverse = Mph(58);
    inputs.inForce.startLevel = 20;
    inputs.measuredAt = {{80, Mph(15)}, {160, Mph(38)}, {220, Mph(52)}};
    inputs.choices.speedTable = true;
    inputs.choices.match = Mph(56);
    const DecoderValues values = Decoder(inputs);
    ASSERT_TRUE(values.table && values.table->complete);
    EXPECT_EQ(Cv(values, 94).value, 243);
    const Fraction reverseSpeed = Fraction(52) + Fraction(23 * 6, 35);
    const Fraction forwardLevel = Fraction(20) + reverseSpeed * 235 / 62;
    ExpectValue(Cv(values, 66), Fraction(128) * forwardLevel / 243);
    EXPECT_EQ(Cv(values, 66).value, 122);
    EXPECT_EQ(Cv(values, 95).value, 128);

    // Without the match the table cannot be made; the trims fall back on CV5.
    inputs.choices.match.reset();
    const DecoderValues unmatched = Decoder(inputs);
    EXPECT_FALSE(unmatched.table->complete);
    ExpectNoValue(Cv(unmatched, 94), {"step 28 would need 267"});
    ExpectValue(Cv(unmatched, 66), TrimRule(20, 255, 58, 62, 255, 255, 255));
    EXPECT_TRUE(NotesSay(unmatched, "the trims are worked against the CV5 in force, 255, as no new speed table"));
}

TEST(DecoderMatching, TheFasterLocoComesDownToTheSlower) {
    struct Case {
        double thisMph, otherMph, otherCv5;
        bool otherLoco;  // the value is the other loco's CV5
        Fraction exact;
    };
    const Case cases[] = {
        {70, 64, 255, false, Fraction(255 * 64, 70)},  // 233.14 → 233
        {64, 70, 255, true, Fraction(255 * 64, 70)},   // the other's: 233
        {64, 70, 200, true, Fraction(200 * 64, 70)},   // 182.86 → 183
        {64, 70, 1, true, Fraction(255 * 64, 70)},     // 1 means 255
        {64, 64, 255, false, Fraction(255)},           // alike: nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.thisMph << " with " << c.otherMph);
        MeasureInputs inputs = H0At60Mph();
        inputs.forward = Mph(c.thisMph);
        inputs.choices.match = Mph(c.otherMph);
        inputs.choices.otherCv5 = c.otherCv5;
        const DecoderValues values = Decoder(inputs);
        ExpectValue(Cv(values, 5, c.otherLoco), c.exact);
        if (c.otherLoco) {
            ExpectNoValue(Cv(values, 5), {"this loco is the slower"});
            EXPECT_TRUE(NotesSay(values, "starts to move at drive level 0"));
            EXPECT_EQ(values.values.back().otherLoco, true);
        } else {
            EXPECT_EQ(values.Find(5, true), nullptr);
        }
    }
    // By hand: 255 × 64 ÷ 70 = 233.14, whichever loco is this one.
    MeasureInputs faster = H0At60Mph();
    faster.forward = Mph(70);
    faster.choices.match = Mph(64);
    EXPECT_EQ(Cv(Decoder(faster), 5).value, 233);
    MeasureInputs slower = H0At60Mph();
    slower.forward = Mph(64);
    slower.choices.match = Mph(70);
    EXPECT_EQ(Cv(Decoder(slower), 5, true).value, 233);
}

TEST(DecoderMatching, StartLevelAndTrimCountAsForTheTarget) {
    // This loco 70 mph, start level 20, forward trim 100 in force: the
    // other's 64 mph takes the place of the target.
    MeasureInputs inputs = H0At60Mph();
    inputs.forward = Mph(70);
    inputs.inForce.startLevel = 20;
    inputs.inForce.forwardTrim = 100;
    inputs.choices.match = Mph(64);
    const Fraction level(255 * 100, 128);
    ExpectValue(Cv(Decoder(inputs), 5), (Fraction(20) + (level - 20) * 64 / 70) * 128 / 100);
}

TEST(DecoderMatching, AnOtherLocoTooFastForCv5) {
    // 255 × 1 ÷ 200 = 1.275 → 1, below 2.
    MeasureInputs inputs = H0At60Mph();
    inputs.forward = Mph(1);
    inputs.choices.match = Mph(200);
    const DecoderValues values = Decoder(inputs);
    ExpectNoValue(Cv(values, 5, true), {"the other loco's CV5 would have to be 1", "too fast"});
}

TEST(DecoderMatching, NeedsNoTarget) {
    MeasureInputs inputs = H0At60Mph();
    inputs.target.reset();
    inputs.forward = Mph(70);
    inputs.choices.match = Mph(64);
    const MeasureResults results = ComputeMeasureResults(inputs);
    ASSERT_TRUE(results.decoder.has_value());
    EXPECT_EQ(Cv(*results.decoder, 5).value, 233);
}

TEST(DecoderResults, WorkedOutOnlyFromInputsFreeOfProblems) {
    MeasureInputs inputs = H0At60Mph();
    inputs.forward = Mph(77.85);
    inputs.reverse = Runs{{1000, 0}};
    inputs.timingLengthMm = 500;
    MeasureResults results = ComputeMeasureResults(inputs);
    ASSERT_EQ(results.problems.size(), 1u);
    EXPECT_EQ(results.problems[0].where.field, Field::ReverseRunTime);
    ASSERT_EQ(results.speeds.size(), 1u);
    EXPECT_EQ(results.speeds[0].direction, Direction::Forward);
    EXPECT_TRUE(results.timingCard.has_value());
    EXPECT_FALSE(results.decoder.has_value());

    // A bad timing length stops only the timing card.
    inputs.reverse = Runs{};
    inputs.timingLengthMm = 0;
    results = ComputeMeasureResults(inputs);
    ASSERT_EQ(results.problems.size(), 1u);
    EXPECT_FALSE(results.timingCard.has_value());
    ASSERT_TRUE(results.decoder.has_value());
    EXPECT_EQ(Cv(*results.decoder, 5).value, 197);

    // Without the target (missing, or refused with the design's inputs), no
    // verdict, card or decoder values, but the speed.
    inputs.timingLengthMm = 500;
    inputs.target.reset();
    results = ComputeMeasureResults(inputs);
    ASSERT_EQ(results.speeds.size(), 1u);
    EXPECT_FALSE(results.speeds[0].verdict.has_value());
    EXPECT_FALSE(results.timingCard || results.decoder);

    // Without the scale, nothing.
    inputs.target = TargetInput{60, SpeedUnit::Mph};
    inputs.scaleRatio.reset();
    results = ComputeMeasureResults(inputs);
    EXPECT_TRUE(results.speeds.empty());
    EXPECT_FALSE(results.timingCard || results.decoder);
}

TEST(DecoderResults, NothingToWorkWithoutATopSpeed) {
    MeasureInputs inputs = H0At60Mph();
    inputs.choices.speedTable = true;
    const MeasureResults results = ComputeMeasureResults(inputs);
    EXPECT_TRUE(results.problems.empty());
    EXPECT_TRUE(results.speeds.empty());
    EXPECT_FALSE(results.decoder.has_value());
}

// At the ends of every range at once the arithmetic neither throws nor
// gives anything but finite values.
TEST(DecoderResults, ExtremeInputsStayFinite) {
    const double scales[] = {1, 1000};
    const double speeds[] = {0.001, 1000};
    const double levels[] = {0, 254};
    const double settings[] = {0, 1, 2, 255};
    int worked = 0;
    for (const double scale : scales) {
        for (const double fast : speeds) {
            for (const double slow : speeds) {
                for (const double start : levels) {
                    for (const double setting : settings) {
                        MeasureInputs inputs = H0At60Mph();
                        inputs.scaleRatio = scale;
                        inputs.target = TargetInput{1000, SpeedUnit::Mph};
                        inputs.forward = Mph(fast);
                        inputs.reverse = Runs{{1, 86400}};
                        inputs.inForce = {setting, start, setting, 255 - setting, setting};
                        inputs.choices.speedTable = setting > 1;
                        inputs.choices.match = Mph(slow);
                        inputs.choices.otherCv5 = setting;
                        inputs.timingLengthMm = 100000;
                        MeasureResults results;
                        ASSERT_NO_THROW(results = ComputeMeasureResults(inputs));
                        if (!results.decoder) continue;
                        ++worked;
                        for (const CvOutcome& outcome : results.decoder->values) {
                            if (outcome.worked) {
                                EXPECT_TRUE(std::isfinite(*outcome.worked));
                            }
                            EXPECT_TRUE(outcome.value.has_value() != !outcome.why.empty());
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(worked, 0);
}

}  // namespace
