// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/plan/measure_fixtures.h"
#include "tests/plan/range_edges.h"

namespace {

using namespace plan_test;

// Checks which measured inputs are refused, at which field and in what words. One table gives the
// range of single inputs, the other gives bad cases, many of them rules between inputs. A row is a
// function that changes a fresh set from Roomy(), so rows cannot affect one another. The whole
// list of problems is compared, order and message included, so an extra problem fails as surely as
// one left out. ComputeMeasureResults must repeat the list of a bad case and give no decoder
// values.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Nothing measured, a 1000 mph target so that every speed fits under it.
MeasureInputs Roomy() {
    MeasureInputs inputs = H0At60Mph();
    // A step-1 speed equal to the target is allowed, so its row in Ranges() can reach 1,000 mph
    // without a problem. At 60 mph the rule between the two would refuse it.
    inputs.target = TargetInput{1000, SpeedUnit::Mph};
    return inputs;
}

// Gives one line per problem for the failure output, with the field as its enum number. An empty
// list gives an empty text.
std::string Describe(const std::vector<MeasureProblem>& problems) {
    std::string text;
    for (const MeasureProblem& p : problems) {
        text +=
            "[" + std::to_string(static_cast<int>(p.field)) + "/" + std::to_string(p.index) + "] " + p.message + "\n";
    }
    return text;
}

// One input set to a value; everything else as Roomy() has it.
struct Range {
    const char* name;
    std::function<void(MeasureInputs&, double)> set;
    double low, high;  // inclusive
    Field field;
    // Counts from 0 within a list of runs or points, so the second reverse run is 1; it is -1
    // where the input stands alone.
    int index;
    bool whole;  // configuration variables and levels
    std::string text;
};

// Rows set only the input in question and what it needs beside it, such as a time for a length, so
// rules between inputs stay out of the way: a measured-at level of 255 passes here because no top
// speed is given. The km/h limits are the mph ones times 1.609344, so 1,000 mph becomes 1,609.344.
std::vector<Range> Ranges() {
    using F = Field;
    // clang-format off
    return {
        {"forward run length", [](MeasureInputs& in, double v) { in.forward = Runs{{v, 2.5}}; }, 1, 100000,
         F::RunLength, 0, false, "from 1 to 100,000 mm"},
        {"forward run time", [](MeasureInputs& in, double v) { in.forward = Runs{{1000, v}}; }, 0.001, 86400,
         F::RunTime, 0, false, "from 0.001 to 86,400 s"},
        {"reverse run length", [](MeasureInputs& in, double v) { in.reverse = Runs{{v, 2.5}}; }, 1, 100000,
         F::ReverseRunLength, 0, false, "from 1 to 100,000 mm"},
        {"second reverse run time", [](MeasureInputs& in, double v) { in.reverse = Runs{{1000, 2.5}, {1000, v}}; },
         0.001, 86400, F::ReverseRunTime, 1, false, "from 0.001 to 86,400 s"},
        {"forward mph", [](MeasureInputs& in, double v) { in.forward = GivenSpeed{v, MeasuredUnit::Mph}; }, 0.001, 1000,
         F::MeasuredSpeed, -1, false, "from 0.001 to 1,000 mph"},
        {"forward km/h", [](MeasureInputs& in, double v) { in.forward = GivenSpeed{v, MeasuredUnit::Kmh}; },
         0.001609344, 1609.344, F::MeasuredSpeed, -1, false, "from 0.001609344 to 1,609.344 km/h (0.001 to 1,000 mph)"},
        {"reverse m/min",
         [](MeasureInputs& in, double v) { in.reverse = GivenSpeed{v, MeasuredUnit::MetresPerMinute}; },
         0.001, 1000, F::ReverseMeasuredSpeed, -1, false, "from 0.001 to 1,000 m/min"},
        {"reverse mm/s",
         [](MeasureInputs& in, double v) { in.reverse = GivenSpeed{v, MeasuredUnit::MillimetresPerSecond}; },
         0.01, 20000, F::ReverseMeasuredSpeed, -1, false, "from 0.01 to 20,000 mm/s"},
        {"measured-at level", [](MeasureInputs& in, double v) { in.measuredAt = {{v, Mph(20)}}; }, 1, 255,
         F::MeasuredAtLevel, 0, true, "from 1 to 255"},
        {"measured-at speed", [](MeasureInputs& in, double v) { in.measuredAt = {{100, Mph(v)}}; }, 0.001, 1000,
         F::MeasuredAtSpeed, 0, false, "from 0.001 to 1,000 mph"},
        {"CV5 in force", [](MeasureInputs& in, double v) { in.inForce.cv5 = v; }, 0, 255, F::Cv5InForce, -1, true,
         "from 0 to 255"},
        {"start level", [](MeasureInputs& in, double v) { in.inForce.startLevel = v; }, 0, 254, F::StartLevel, -1,
         true, "from 0 to 254"},
        {"forward trim", [](MeasureInputs& in, double v) { in.inForce.forwardTrim = v; }, 0, 255,
         F::ForwardTrimInForce, -1, true, "from 0 to 255"},
        {"reverse trim", [](MeasureInputs& in, double v) { in.inForce.reverseTrim = v; }, 0, 255,
         F::ReverseTrimInForce, -1, true, "from 0 to 255"},
        {"CV29 in force", [](MeasureInputs& in, double v) { in.inForce.cv29 = v; }, 0, 255, F::Cv29InForce, -1, true,
         "from 0 to 255"},
        {"step-1 speed", [](MeasureInputs& in, double v) { in.choices.step1 = Mph(v); }, 0.001, 1000, F::Step1Speed,
         -1, false, "from 0.001 to 1,000 mph"},
        {"matched speed", [](MeasureInputs& in, double v) { in.choices.match = Mph(v); }, 0.001, 1000, F::MatchSpeed,
         -1, false, "from 0.001 to 1,000 mph"},
        {"other loco's CV5", [](MeasureInputs& in, double v) { in.choices.otherCv5 = v; }, 0, 255,
         F::OtherCv5InForce, -1, true, "from 0 to 255"},
        {"timing length", [](MeasureInputs& in, double v) { in.timingLengthMm = v; }, 1, 100000, F::TimingLength, -1,
         false, "from 1 to 100,000 mm"},
    };
    // clang-format on
}

TEST(MeasureInputs, EveryInputHasItsRange) {
    for (const Range& range : Ranges()) {
        SCOPED_TRACE(range.name);
        for (const double inside : {range.low, range.high}) {
            MeasureInputs inputs = Roomy();
            range.set(inputs, inside);
            EXPECT_EQ(Checked(inputs), std::vector<MeasureProblem>{}) << inside;
        }
        const std::vector<MeasureProblem> outOfRange{{range.field, range.index, "must be " + range.text}};
        // NaN would slip through a check written as "below low or above high", since both
        // comparisons are false. One problem is expected even where a second rule is broken too:
        // an infinite step-1 speed is also above the target, and NaN is not a whole number, but
        // just the range is reported.
        for (const double outside : {Below(range.low), Above(range.high), -range.high, kNaN, kInfinity}) {
            MeasureInputs inputs = Roomy();
            range.set(inputs, outside);
            const std::vector<MeasureProblem> problems = Checked(inputs);
            EXPECT_EQ(problems, outOfRange) << outside << "\n" << Describe(problems);
        }
        MeasureInputs half = Roomy();
        // This lies inside every range in the table, so no range problem can hide the result: 0.5
        // for CV5 must be refused as not whole, while 1.5 mm for a run length must pass.
        range.set(half, range.low + 0.5);
        const std::vector<MeasureProblem> problems = Checked(half);
        if (range.whole) {
            EXPECT_EQ(problems, (std::vector<MeasureProblem>{{range.field, range.index, "must be a whole number"}}));
        } else {
            EXPECT_EQ(problems, std::vector<MeasureProblem>{}) << Describe(problems);
        }
    }
}

struct BadCase {
    const char* name;
    std::function<void(MeasureInputs&)> set;
    std::vector<MeasureProblem> problems;
};

// Rows that test a rule between inputs keep every value inside its own range, so that no range
// problem joins the one expected.
std::vector<BadCase> BadCases() {
    using F = Field;
    // clang-format off
    return {
        {"a time of zero", [](MeasureInputs& in) { in.forward = Runs{{1000, 0}}; },
         {{F::RunTime, 0, "must be from 0.001 to 86,400 s"}}},
        {"a negative time", [](MeasureInputs& in) { in.forward = Runs{{1000, 2.5}, {1000, -2.5}}; },
         {{F::RunTime, 1, "must be from 0.001 to 86,400 s"}}},
        {"a length of zero", [](MeasureInputs& in) { in.reverse = Runs{{0, 2.5}}; },
         {{F::ReverseRunLength, 0, "must be from 1 to 100,000 mm"}}},
        {"a negative length and a zero time", [](MeasureInputs& in) { in.reverse = Runs{{-1000, 0}}; },
         {{F::ReverseRunLength, 0, "must be from 1 to 100,000 mm"},
          {F::ReverseRunTime, 0, "must be from 0.001 to 86,400 s"}}},
        {"laps over different lengths",
         [](MeasureInputs& in) { in.forward = Runs{{1000, 2.5}, {1000, 2.4}, {914.4, 2.3}}; },
         {{F::RunLength, 2, "must be the same as the first run's, 1,000 mm"}}},
        {"a measured speed of 0", [](MeasureInputs& in) { in.forward = Mph(0); },
         {{F::MeasuredSpeed, -1, "must be from 0.001 to 1,000 mph"}}},
        {"CV5 256", [](MeasureInputs& in) { in.inForce.cv5 = 256; }, {{F::Cv5InForce, -1, "must be from 0 to 255"}}},
        {"start level 255", [](MeasureInputs& in) { in.inForce.startLevel = 255; },
         {{F::StartLevel, -1, "must be from 0 to 254"}}},
        {"start level at the full-throttle level", [](MeasureInputs& in) {
             in.forward = Mph(50);
             in.inForce.cv5 = 20;
             // Equal is already refused: with no trim set, the full-throttle level is CV5 itself,
             // 20.
             in.inForce.startLevel = 20;
         }, {{F::StartLevel, -1, "must be below the forward full-throttle level in force, 20 (CV5 × CV66 ÷ 128)"}}},
        {"start level above the reverse's trimmed full throttle", [](MeasureInputs& in) {
             in.forward = Mph(50);
             in.reverse = Mph(50);
             // CV5 is not set and counts as 255, so 100 is below the forward level of 255 and only
             // the trimmed reverse is reported.
             in.inForce.startLevel = 100;
             in.inForce.reverseTrim = 50;  // 255 × 50 ÷ 128 = 99.6
         },
         {{F::StartLevel, -1, "must be below the reverse full-throttle level in force, 99.609 (CV5 × CV95 ÷ 128)"}}},
        {"a step-1 speed above the target", [](MeasureInputs& in) {
             in.target = TargetInput{60, SpeedUnit::Mph};
             in.choices.step1 = Mph(60.001);
         }, {{F::Step1Speed, -1, "must not be above the target, 60 mph"}}},
        {"a step-1 speed above the target in km/h", [](MeasureInputs& in) {
             in.target = TargetInput{100, SpeedUnit::Kmh};
             // The message gives the limit in the target's own unit, though step 1 is in mph. The
             // target of 100 km/h is 62.14 mph, so 62.2 is just over.
             in.choices.step1 = Mph(62.2);  // 100.1 km/h
         }, {{F::Step1Speed, -1, "must not be above the target, 100 km/h"}}},
        {"a step-1 speed above the speed matched", [](MeasureInputs& in) {
             in.target = TargetInput{60, SpeedUnit::Mph};
             in.forward = Mph(58);
             in.choices.speedTable = true;
             in.choices.match = Mph(56);
             // This is below the target of 60 and the measured 58, so the matched 56 is the one
             // limit it breaks.
             in.choices.step1 = Mph(57);
         }, {{F::Step1Speed, -1, "must not be above the top speed the two locos are matched at, 56 mph"}}},
        {"a measured level at the start level", [](MeasureInputs& in) {
             in.inForce.startLevel = 20;
             // Level 21 passes, being one above the start level. The speeds rise with the levels,
             // 4, 5 and 6 mph at 19, 20 and 21, so the rule on falling speeds adds no problem.
             in.measuredAt = {{20, Mph(5)}, {19, Mph(4)}, {21, Mph(6)}};
         }, {{F::MeasuredAtLevel, 0, "must be above the start level, 20"},
             {F::MeasuredAtLevel, 1, "must be above the start level, 20"}}},
        {"speeds that fall as the level rises", [](MeasureInputs& in) {
             // Points are compared by level, not by place in the list: index 0 has the higher
             // level, 150, so it is the one blamed, with the speed at level 100 as its limit.
             in.measuredAt = {{150, Mph(25)}, {100, Mph(30)}};
         }, {{F::MeasuredAtSpeed, 0, "must be above the speed at the lower level 100, 30 mph"}}},
        {"a speed that stays as the level rises", [](MeasureInputs& in) {
             in.measuredAt = {{100, Mph(30)}, {150, Mph(30)}};
         }, {{F::MeasuredAtSpeed, 1, "must be above the speed at the lower level 100, 30 mph"}}},
        {"a level measured twice", [](MeasureInputs& in) { in.measuredAt = {{100, Mph(30)}, {100, Mph(31)}}; },
         {{F::MeasuredAtLevel, 1, "must differ from the level of point 1"}}},
        {"a point above the top speed", [](MeasureInputs& in) {
             in.forward = Mph(50);
             in.measuredAt = {{200, Mph(55)}};
         }, {{F::MeasuredAtSpeed, 0, "must be below the top speed, 50 mph at the full-throttle level 255"}}},
        {"a point at the level of the top speed", [](MeasureInputs& in) {
             in.forward = Mph(50);
             // The speed is not below the top speed either, but the clash of levels is the only
             // problem reported.
             in.measuredAt = {{255, Mph(50)}};
         }, {{F::MeasuredAtLevel, 0,
              "must differ from the full-throttle level in force, at which the top speed is measured"}}},
        {"points belong to the slower direction", [](MeasureInputs& in) {
             in.forward = Mph(62);
             in.reverse = Mph(58);
             // At 59 mph the point would fit under the forward 62; the reverse 58 sets the limit
             // because it is the slower.
             in.measuredAt = {{200, Mph(59)}};
         }, {{F::MeasuredAtSpeed, 0, "must be below the top speed, 58 mph at the full-throttle level 255"}}},
        {"a whole number for the trims", [](MeasureInputs& in) { in.inForce.forwardTrim = 127.5; },
         {{F::ForwardTrimInForce, -1, "must be a whole number"}}},
        {"several, in the order of the inputs", [](MeasureInputs& in) {
             // The assignments run backwards against the list expected below, so the order can
             // only come from the check itself.
             in.timingLengthMm = 0;
             in.choices.otherCv5 = -1;
             in.inForce.cv29 = 300;
             in.forward = Runs{{1000, kNaN}};
         }, {{F::RunTime, 0, "must be from 0.001 to 86,400 s"},
             {F::Cv29InForce, -1, "must be from 0 to 255"},
             {F::OtherCv5InForce, -1, "must be from 0 to 255"},
             {F::TimingLength, -1, "must be from 1 to 100,000 mm"}}},
    };
    // clang-format on
}

TEST(MeasureInputs, BadInputsNamedWithWhatIsWrong) {
    for (const BadCase& c : BadCases()) {
        SCOPED_TRACE(c.name);
        MeasureInputs inputs = Roomy();
        c.set(inputs);
        const std::vector<MeasureProblem> problems = Checked(inputs);
        EXPECT_EQ(problems, c.problems) << Describe(problems);
        // The results carry the same problems and no decoder values.
        const MeasureResults results = ComputeMeasureResults(inputs);
        EXPECT_EQ(Worded(results.problems), c.problems);
        // This holds for every row, so one problem is enough to withhold the values, even a start
        // level one too high with a good top speed measured.
        EXPECT_FALSE(results.decoder.has_value());
    }
}

TEST(MeasureInputs, GoodCombinationsPass) {
    MeasureInputs inputs = H0At60Mph();
    // Laps may differ in time but not in length.
    inputs.forward = Runs{{1000, 2.5}, {1000, 2.6}};
    // This is about 77.7 mph, above the 60 mph target: a measured speed may exceed it, unlike the
    // step-1 speed.
    inputs.reverse = GivenSpeed{125, MeasuredUnit::Kmh};
    inputs.inForce = {200, 20, 120, 0, 6};
    // Levels may come in any order. Sorted, they are 60, 120 and 180 with 12, 33 and 50 mph, which
    // rise as they must.
    inputs.measuredAt = {{180, Mph(50)}, {60, Mph(12)}, {120, Mph(33)}};
    // The step-1 speed of 10 mph is under both the matched 50 and the target of 60.
    inputs.choices = {true, Mph(10), Mph(50), 1};
    // The timing length need not equal the 1,000 mm of the runs, nor be a whole number.
    inputs.timingLengthMm = 914.4;
    EXPECT_EQ(Checked(inputs), std::vector<MeasureProblem>{});
}

}  // namespace
