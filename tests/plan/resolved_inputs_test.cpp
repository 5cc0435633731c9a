// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "plan/design_check.h"
#include "plan/resolved_inputs.h"
#include "tests/plan/plan_fixtures.h"
#include "tests/plan/range_edges.h"

namespace {

using namespace plan_test;

// One input set to a value; everything else as in the worked example.
struct Limit {
    // Also steers the tests: a name holding "teeth" or "starts" marks a whole-number input, so
    // renaming a row can change how it is tested.
    const char* name;
    // Must leave the other inputs valid together with the new value, since the tests expect no
    // problem at the ends of the range and exactly one outside it.
    std::function<void(PlanInputs&, double)> set;
    // In the unit of the input itself: the km/h row starts at 0.1609344, which is 0.1 mph ×
    // 1.609344.
    double low, high;  // the range, inclusive
    // The number after the field counts from 0, so {Field::Offer, 1} is the second offer.
    FieldRef field;    // where a value outside it is reported
};

// Each row is built so that only the value under test can fail. With 0.1 rated volts and a 1 V
// supply, 1000 rpm becomes 1000 × 1 ÷ 0.1 = 10,000 rpm, well inside the top speed range. The
// custom scale row also sets a model wheel directly, so that no prototype wheel has to be scaled
// down by the ratio under test.
std::vector<Limit> Limits() {
    // Gives a reference to the no-load motor for a row to overwrite. The rows capture this lambda
    // by copy because they are called after Limits has returned.
    const auto noLoad = [](PlanInputs& in) -> NoLoadMotor& {
        // std::get throws if the variant holds another kind of motor, so one is put in place
        // first. The rows then assign all four members, and these starting values do not reach the
        // checks.
        if (!in.motor || !std::holds_alternative<NoLoadMotor>(*in.motor)) in.motor = NoLoadMotor{9800, 12, 12, 75};
        return std::get<NoLoadMotor>(*in.motor);
    };
    // clang-format off
    return {
        {"model wheel", [](PlanInputs& in, double v) { in.wheel = ModelWheel{v}; }, 0.1, 1000, {Field::WheelModelMm}},
        {"target mph", [](PlanInputs& in, double v) { in.target = TargetInput{v, SpeedUnit::Mph}; }, 0.1, 1000,
         {Field::TargetValue}},
        {"target km/h", [](PlanInputs& in, double v) { in.target = TargetInput{v, SpeedUnit::Kmh}; }, 0.1609344,
         1609.344, {Field::TargetValue}},
        {"top rpm", [](PlanInputs& in, double v) { in.motor = TopRpmMotor{v}; }, 1, 200000, {Field::MotorTopRpm}},
        // The no-load speed and voltages at values whose top speed stays in range.
        {"no-load rpm", [=](PlanInputs& in, double v) { noLoad(in) = {v, 12, 12, 100}; }, 1, 200000,
         {Field::MotorNoLoadRpm}},
        {"rated volts", [=](PlanInputs& in, double v) { noLoad(in) = {1000, v, 1, 100}; }, 0.1, 100,
         {Field::MotorRatedVolts}},
        {"supply volts", [=](PlanInputs& in, double v) { noLoad(in) = {1000, 1, v, 100}; }, 0.1, 100,
         {Field::MotorSupplyVolts}},
        {"share", [=](PlanInputs& in, double v) { noLoad(in) = {1000, 12, 12, v}; }, 1, 100,
         {Field::MotorSharePercent}},
        {"overall ratio", [](PlanInputs& in, double v) { in.gearing = OverallRatio{v}; }, 0.01, 10000,
         {Field::GearingRatio}},
        {"ratio on offer", [](PlanInputs& in, double v) { in.offers = {30, v}; }, 0.01, 10000, {Field::Offer, 1}},
        {"custom scale", [](PlanInputs& in, double v) { in.scale = CustomScale{v}; in.wheel = ModelWheel{10}; }, 1,
         1000, {Field::ScaleCustom}},
        {"spur teeth, driver",
         [](PlanInputs& in, double v) { in.gearing = GearTrain{{static_cast<int>(v), 500, false}}; }, 1, 500,
         {Field::StageDriver, 0}},
        {"spur teeth, driven",
         [](PlanInputs& in, double v) { in.gearing = GearTrain{{1, 1, true}, {10, static_cast<int>(v), false}}; }, 1,
         500, {Field::StageDriven, 1}},
        {"worm starts", [](PlanInputs& in, double v) { in.gearing = GearTrain{{static_cast<int>(v), 38, true}}; }, 1,
         8, {Field::StageDriver, 0}},
        {"worm wheel teeth", [](PlanInputs& in, double v) { in.gearing = GearTrain{{1, static_cast<int>(v), true}}; },
         1, 500, {Field::StageDriven, 0}},
    };
    // clang-format on
}

// Starts from a fresh worked example on each call, so a refused value cannot carry over into the
// next check.
std::vector<Problem> ProblemsWith(const Limit& limit, double value) {
    PlanInputs inputs = WorkedExample();
    limit.set(inputs, value);
    return FindProblems(inputs);
}

TEST(Validation, EveryRangeLimitJustInsideAndJustOutside) {
    for (const Limit& limit : Limits()) {
        SCOPED_TRACE(limit.name);
        // Tooth and start counts are ints in the inputs, and the setters cast the double to int.
        const bool whole = std::string(limit.name).find("teeth") != std::string::npos ||
                           std::string(limit.name).find("starts") != std::string::npos;
        // Whole numbers step by 1, because the cast drops fractions: the double just above 500
        // would become 500 again and be accepted. Other inputs step to the neighbouring double,
        // which catches a limit that is off by the smallest amount.
        const double outsideLow = whole ? limit.low - 1 : Below(limit.low);
        const double outsideHigh = whole ? limit.high + 1 : Above(limit.high);
        // Both ends belong to the range, so they must raise no problem, neither for the field
        // itself nor for a figure worked out from it.
        EXPECT_EQ(ProblemsWith(limit, limit.low), std::vector<Problem>{});
        EXPECT_EQ(ProblemsWith(limit, limit.high), std::vector<Problem>{});
        for (const double outside : {outsideLow, outsideHigh}) {
            const std::vector<Problem> problems = ProblemsWith(limit, outside);
            // One bad value must give one problem. A no-load speed just over 200,000 rpm at 100 %
            // also makes the top speed too high, but that must not be reported a second time.
            // ASSERT stops here on an empty list, before problems[0] is read.
            ASSERT_EQ(problems.size(), 1u) << outside;
            EXPECT_EQ(problems[0].where, limit.field) << outside;
            // rfind with position 0 can match only at the start of the text, so this tests for a
            // prefix.
            EXPECT_EQ(ProblemText(problems[0]).rfind("must be from ", 0), 0u) << ProblemText(problems[0]);
        }
    }
}

TEST(Validation, NotANumberAndInfinityAreRefused) {
    for (const Limit& limit : Limits()) {
        // Casting NaN or infinity to int is undefined behaviour, so the whole-number rows are left
        // out.
        if (std::string(limit.name).find("teeth") != std::string::npos) continue;  // whole numbers
        if (std::string(limit.name).find("starts") != std::string::npos) continue;
        SCOPED_TRACE(limit.name);
        // NaN compares false with everything, so a check of the form "below low or above high"
        // would let it through. The check has to ask whether the value lies inside the range.
        for (const double value : {std::nan(""), kInfinity, -kInfinity}) {
            const std::vector<Problem> problems = ProblemsWith(limit, value);
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems[0].where, limit.field);
        }
    }
}

TEST(Validation, MessagesSayTheRangeInTheInputsUnit) {
    struct Case {
        const char* name;
        // Changes the worked example so that a single input is out of range.
        std::function<void(PlanInputs&)> change;
        // Compared in full, so the digit grouping, the unit and the ratio notation are all part of
        // what is tested.
        std::string message;
    };
    // clang-format off
    const Case cases[] = {
        {"no-load", [](PlanInputs& in) { in.motor = NoLoadMotor{0, 12, std::nullopt, 75}; },
         "must be from 1 to 200,000 rpm"},
        {"wheel", [](PlanInputs& in) { in.wheel = ModelWheel{0}; }, "must be from 0.1 to 1,000 mm"},
        {"km/h", [](PlanInputs& in) { in.target = TargetInput{2000, SpeedUnit::Kmh}; },
         "must be from 0.1609344 to 1,609.344 km/h (0.1 to 1,000 mph)"},
        {"volts", [](PlanInputs& in) { in.motor = NoLoadMotor{9800, 120, std::nullopt, 75}; },
         "must be from 0.1 to 100 V"},
        {"share", [](PlanInputs& in) { in.motor = NoLoadMotor{9800, 12, std::nullopt, 0}; }, "must be from 1 to 100 %"},
        {"worm", [](PlanInputs& in) { in.gearing = GearTrain{{9, 38, true}}; }, "must be from 1 to 8 starts"},
        {"ratio", [](PlanInputs& in) { in.gearing = OverallRatio{0}; }, "must be from 0.01 : 1 to 10,000 : 1"},
        {"scale", [](PlanInputs& in) { in.scale = CustomScale{1001}; }, "must be from 1:1 to 1:1,000"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanInputs inputs = WorkedExample();
        c.change(inputs);
        const std::vector<Problem> problems = FindProblems(inputs);
        // The no-load row has 0 rpm, which also makes the top speed 0, yet only the input itself
        // may be reported.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(ProblemText(problems[0]), c.message);
    }
}

// The overall ratio is the product of driven ÷ driver over the stages. A worm of 1 start on 38
// teeth followed by 12 on 24 gives 38 × 2 = 76, and a two-start worm on 39 teeth gives 19.5.
TEST(Validation, TrainStagesAndOverallRatio) {
    struct Case {
        const char* name;
        GearTrain train;
        double ratio;  // 0: refused
        // Left empty in the accepted rows, where it is not compared.
        std::string message;
    };
    // Each such stage doubles the ratio, so eight of them give 2 to the power 8, or 256. Nine
    // would give 512, still a valid ratio, so that row can fail only on the number of stages.
    const GearStage half{1, 2, false};
    // clang-format off
    const Case cases[] = {
        {"one worm", {{1, 38, true}}, 38, ""},
        {"worm then spur", {{1, 38, true}, {12, 24, false}}, 76, ""},
        {"two-start worm", {{2, 39, true}}, 19.5, ""},
        {"eight stages", GearTrain(8, half), 256, ""},
        {"no stages", {}, 0, "must have from 1 to 8 stages"},
        {"nine stages", GearTrain(9, half), 0, "must have from 1 to 8 stages"},
        {"just 0.01 : 1", {{500, 5, false}}, 0.01, ""},
        {"under 0.01 : 1", {{500, 4, false}}, 0,
         "comes to 0.008 : 1; the overall ratio must be from 0.01 : 1 to 10,000 : 1"},
        {"just 10,000 : 1", {{1, 100, false}, {1, 100, false}}, 10000, ""},
        {"over 10,000 : 1", {{1, 100, false}, {1, 101, false}}, 0,
         "comes to 10,100 : 1; the overall ratio must be from 0.01 : 1 to 10,000 : 1"},
        {"eight large stages", GearTrain(8, GearStage{1, 500, true}), 0,
         "comes to 3,906,250,000,000,000,000,000 : 1; the overall ratio must be from 0.01 : 1 to 10,000 : 1"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanInputs inputs = WorkedExample();
        inputs.gearing = c.train;
        const ResolvedInputs resolved = ResolveInputs(inputs);
        // An exact comparison is enough, as 0 is a marker written in the table and not a computed
        // ratio.
        if (c.ratio == 0) {
            ASSERT_EQ(resolved.problems.size(), 1u);
            // The problem belongs to the train as a whole and carries no stage index, since no
            // single stage is at fault.
            EXPECT_EQ(resolved.problems[0].where, FieldRef{Field::GearingTrain});
            EXPECT_EQ(ProblemText(resolved.problems[0]), c.message);
            // A refused train leaves the gearing empty, so code that uses the result has to test
            // for it first.
            EXPECT_FALSE(resolved.gearing.has_value());
        } else {
            EXPECT_TRUE(resolved.problems.empty());
            ASSERT_TRUE(resolved.gearing.has_value());
            // The tolerance grows with the ratio, so 0.01 and 10,000 are held to the same relative
            // precision.
            EXPECT_NEAR(static_cast<double>(resolved.gearing->ratio), c.ratio, c.ratio * 1e-15);
            EXPECT_EQ(resolved.gearing->train, c.train);
        }
    }
}

// Each of the four motor values is within its own range here, so only the speed worked out from
// them can fail. That is why the problem points at the motor and not at one of its fields.
TEST(Validation, TopSpeedWorkedFromTheNoLoadSpeedMustBeInRange) {
    PlanInputs inputs = WorkedExample();
    inputs.motor = NoLoadMotor{200000, 50, 100, 50};  // 200,000 × 100 ÷ 50 × 50 % = 200,000
    // A speed exactly on the limit is accepted, so the working must not round it past 200,000.
    EXPECT_TRUE(FindProblems(inputs).empty());
    inputs.motor = NoLoadMotor{200000, 50, 100, 51};  // 204,000
    std::vector<Problem> problems = FindProblems(inputs);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].where, FieldRef{Field::Motor});
    EXPECT_EQ(ProblemText(problems[0]),
              "gives a top speed of 204,000 rpm; the top speed must be from 1 to 200,000 rpm");
    inputs.motor = NoLoadMotor{1, 100, 0.1, 1};  // 0.00001 rpm
    problems = FindProblems(inputs);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].where, FieldRef{Field::Motor});
}

// The model wheel is the prototype size divided by the scale: 4 ft 7 in is 55 in × 25.4 = 1397 mm,
// and at 1:76.2 that is about 18.33 mm. With 0 feet the inches may pass 12, so 55 in alone gives
// the same wheel.
TEST(Validation, PrototypeWheels) {
    struct Case {
        const char* name;
        ScaleInput scale;
        WheelInput wheel;
        double modelMm;  // 0: refused
        // Field::Wheel marks a size that fails only after scaling. A prototype size that is wrong
        // in itself is reported at its own field.
        FieldRef field;
        std::string message;
    };
    // clang-format off
    const Case cases[] = {
        {"4 ft 7 in, 4mm", Listed("4mm (1:76.2)"), PrototypeWheelFeetInches{4, 7}, 1397 / 76.2, {}, ""},
        {"55 in alone", Listed("4mm (1:76.2)"), PrototypeWheelFeetInches{0, 55}, 1397 / 76.2, {}, ""},
        {"1750 mm, H0", Listed("H0 (1:87)"), PrototypeWheelMm{1750}, 1750 / 87.0, {}, ""},
        {"4 ft at 1:1 is too big a model", CustomScale{1}, PrototypeWheelFeetInches{4, 0}, 0, {Field::Wheel},
         "gives a model wheel of 1,219 mm; the model wheel must be from 0.1 to 1,000 mm"},
        {"5 mm at 1:100 is too small", CustomScale{100}, PrototypeWheelMm{5}, 0, {Field::Wheel},
         "gives a model wheel of 0.050 mm; the model wheel must be from 0.1 to 1,000 mm"},
        {"a 1E70 mm wheel is told in short", CustomScale{1}, PrototypeWheelMm{1e70}, 0, {Field::Wheel},
         "gives a model wheel of 1E70 mm; the model wheel must be from 0.1 to 1,000 mm"},
        {"12 in beside feet", Listed("4mm (1:76.2)"), PrototypeWheelFeetInches{4, 12}, 0,
         {Field::WheelPrototypeInches}, "must be less than 12 when feet are given"},
        {"negative feet", Listed("4mm (1:76.2)"), PrototypeWheelFeetInches{-1, 7}, 0, {Field::WheelPrototypeFeet},
         "must not be negative"},
        {"negative mm", Listed("4mm (1:76.2)"), PrototypeWheelMm{-1750}, 0, {Field::WheelPrototypeMm},
         "must not be negative"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanInputs inputs = WorkedExample();
        inputs.scale = c.scale;
        inputs.wheel = c.wheel;
        const ResolvedInputs resolved = ResolveInputs(inputs);
        if (c.modelMm == 0) {
            ASSERT_EQ(resolved.problems.size(), 1u);
            EXPECT_EQ(resolved.problems[0].where, c.field);
            // Sizes in the message are rounded for reading: 4 ft is 1219.2 mm and is shown as
            // 1,219.
            EXPECT_EQ(ProblemText(resolved.problems[0]), c.message);
            // No model size is given after a refusal, even where one could be worked out, as for
            // the 0.05 mm wheel.
            EXPECT_FALSE(resolved.modelWheelMm.has_value());
        } else {
            EXPECT_TRUE(resolved.problems.empty());
            ASSERT_TRUE(resolved.modelWheelMm.has_value());
            EXPECT_NEAR(*resolved.modelWheelMm, c.modelMm, 1e-12);
        }
    }
}

TEST(Validation, FieldPathsAsInTheDesignFile) {
    EXPECT_EQ(FieldPath({Field::MotorNoLoadRpm}), "motor.noLoadRpm");
    // The index belongs to the stage, so it stands in the middle of the path, and it counts from
    // 0: this is the second stage.
    EXPECT_EQ(FieldPath({Field::StageDriven, 1}), "gearing.train[1].driven");
    EXPECT_EQ(FieldPath({Field::Offer, 2}), "offers[2]");
    EXPECT_EQ(FieldPath({Field::WheelPrototypeInches}), "wheel.prototypeInches");
    EXPECT_EQ(FieldPath({Field::ScaleCustom}), "scale.custom");
}

}  // namespace
