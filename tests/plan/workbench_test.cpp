// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plan/design_check.h"
#include "plan/drive_speeds.h"
#include "plan/input_text.h"
#include "plan/parts_library.h"
#include "plan/plan.h"
#include "plan/resolved_inputs.h"
#include "plan/variants.h"
#include "tests/plan/plan_fixtures.h"

namespace {

using namespace plan_test;

// The worked example with a no-load motor: 4mm, 4 ft 7 in, 60 mph, 9,800 rpm
// no-load at 12 V, 75 % used, and a 40 : 1 gearbox.
PlanInputs NoLoadDesign() { return WorkedExampleNoLoad(); }

// Worked by hand: the model wheel is 1397 ÷ 76.2 = 18.3333 mm, its
// circumference π × 18.3333 = 57.5959 mm. A scale mph is 1,609,344 ÷ 60 ÷
// 76.2 = 352 mm/min on the model, so p % of 60 mph is 211.2 × p mm/min; the
// axle turns at that ÷ 57.5959, the motor 40 times as fast.
double MotorRpmAt(int percent) { return 211.2 * percent / (3.14159265358979324 * 1397.0 / 76.2) * 40; }

TEST(MotorHeadroom, AgreesWithAWorkingByHandAtThreeSpeeds) {
    const PlanInputs inputs = NoLoadDesign();
    const Worked<MotorHeadroom> headroom = WorkOutHeadroom(inputs, ComputePlan(inputs));
    ASSERT_TRUE(headroom.value) << headroom.needs.size();
    const MotorHeadroom& table = *headroom.value;
    ASSERT_EQ(table.rows.size(), 12u);
    EXPECT_DOUBLE_EQ(static_cast<double>(table.noLoadAtSupply), 9800);
    struct Expected {
        std::size_t row;
        int percent;
        double mph;
        HeadroomZone zone;
    };
    // 10 %: 1,466.8 rpm, 15.0 % of 9,800 (green); 60 %: 8,800.8 rpm, 89.8 %
    // (amber: over the 75 % used); 120 %: 17,601.6 rpm, 179.6 % (red).
    for (const Expected& e : {Expected{0, 10, 6, HeadroomZone::Green}, Expected{5, 60, 36, HeadroomZone::Amber},
                              Expected{11, 120, 72, HeadroomZone::Red}}) {
        const HeadroomRow& row = table.rows[e.row];
        EXPECT_EQ(row.percentOfTarget, e.percent);
        EXPECT_NEAR(static_cast<double>(row.scaleSpeed), e.mph, 1e-12);
        EXPECT_NEAR(static_cast<double>(row.motorRpm), MotorRpmAt(e.percent), 1e-9);
        EXPECT_NEAR(static_cast<double>(row.percentOfNoLoad), MotorRpmAt(e.percent) / 98, 1e-9);
        EXPECT_EQ(row.zone, e.zone) << e.percent;
    }
}

// The zone's edges as shown: a share that comes to 75 % exactly is green.
// 20 % of the target takes 2,933.6 rpm; with no-load 2,933.6 ÷ 0.75 it is
// 75 % to the last digit shown.
TEST(MotorHeadroom, ZonesChangeAtTheShareAndAtTheNoLoadSpeed) {
    PlanInputs inputs = NoLoadDesign();
    const double at20 = MotorRpmAt(20);
    inputs.motor = NoLoadMotor{at20 / 0.75, 12, std::nullopt, 75};
    Worked<MotorHeadroom> headroom = WorkOutHeadroom(inputs, ComputePlan(inputs));
    ASSERT_TRUE(headroom.value);
    EXPECT_EQ(headroom.value->rows[1].zone, HeadroomZone::Green);
    EXPECT_EQ(headroom.value->rows[2].zone, HeadroomZone::Red);  // 30 % of the target: 112.5 %
    // The same motor planned at 74.99 % of its no-load speed: 75 % is over it.
    inputs.motor = NoLoadMotor{at20 / 0.75, 12, std::nullopt, 74.99};
    headroom = WorkOutHeadroom(inputs, ComputePlan(inputs));
    ASSERT_TRUE(headroom.value);
    EXPECT_EQ(headroom.value->rows[1].zone, HeadroomZone::Amber);
    // No-load exactly the 100 % speed: amber at 100 %, red above.
    inputs.motor = NoLoadMotor{MotorRpmAt(100), 12, std::nullopt, 75};
    headroom = WorkOutHeadroom(inputs, ComputePlan(inputs));
    ASSERT_TRUE(headroom.value);
    EXPECT_EQ(headroom.value->rows[9].zone, HeadroomZone::Amber);
    EXPECT_EQ(headroom.value->rows[10].zone, HeadroomZone::Red);
}

TEST(MotorHeadroom, SaysWhatItNeeds) {
    PlanInputs inputs = WorkedExample();  // its motor is given by its top speed
    Worked<MotorHeadroom> headroom = WorkOutHeadroom(inputs, ComputePlan(inputs));
    EXPECT_FALSE(headroom.value);
    EXPECT_EQ(headroom.needs, std::vector<Field>{Field::Motor});
    inputs = PlanInputs{};
    headroom = WorkOutHeadroom(inputs, ComputePlan(inputs));
    EXPECT_EQ(headroom.needs,
              (std::vector<Field>{Field::Scale, Field::Wheel, Field::TargetValue, Field::Motor, Field::GearingRatio}));
}

// w1:38,12:24 at 60 mph: the axle at 211.2 × 100 ÷ 57.5959 = 366.69 rpm,
// the shaft between the stages twice that, the motor 38 times the shaft.
TEST(ShaftSpeeds, FromTheMotorToTheAxle) {
    PlanInputs inputs = WorkedExample();
    inputs.gearing = GearTrain{{1, 38, true}, {12, 24, false}};
    const Worked<ShaftSpeeds> shafts = WorkOutShaftSpeeds(ComputePlan(inputs));
    ASSERT_TRUE(shafts.value);
    const double axle = MotorRpmAt(100) / 40;
    ASSERT_EQ(shafts.value->rpm.size(), 3u);
    EXPECT_NEAR(static_cast<double>(shafts.value->rpm[2]), axle, 1e-10);
    EXPECT_NEAR(static_cast<double>(shafts.value->rpm[1]), axle * 2, 1e-10);
    EXPECT_NEAR(static_cast<double>(shafts.value->rpm[0]), axle * 76, 1e-9);
    // An overall ratio has no shafts to speak of.
    EXPECT_EQ(WorkOutShaftSpeeds(ComputePlan(WorkedExample())).needs, std::vector<Field>{Field::GearingTrain});
}

TEST(RatioText, NumbersOrFractionsOfTeeth) {
    struct Case {
        const char* text;
        std::optional<double> ratio;
    };
    const Case cases[] = {
        {"26.7", 26.7},        {"9,800", 9800},          {"43/16", 43.0 / 16},      {" 43 / 16 ", 43.0 / 16},
        {"1/3", 1.0 / 3},      {"43/0", std::nullopt},   {"0/16", std::nullopt},    {"43/", std::nullopt},
        {"/16", std::nullopt}, {"4.3/16", std::nullopt}, {"43/16/2", std::nullopt}, {"-43/16", std::nullopt},
        {"x", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadRatio(c.text), c.ratio) << c.text;
    EXPECT_TRUE(IsFractionRatio("43/16"));
    EXPECT_FALSE(IsFractionRatio("26.7"));
    EXPECT_FALSE(IsFractionRatio("43/0"));
}

TEST(Variants, EachReplacesOnlyWhatItGives) {
    PlanInputs design = WorkedExample();
    design.name = "Jinty";
    design.offers = {30};
    Variant can;
    can.name = "can motor, 30:1";
    can.motor = TopRpmMotor{12000};
    can.gearing = OverallRatio{30};
    can.motorPart = "12 V can";
    design.variants = {can};
    const PlanInputs applied = ApplyVariant(design, can);
    EXPECT_EQ(applied.motor, MotorInput(TopRpmMotor{12000}));
    EXPECT_EQ(applied.gearing, GearingInput(OverallRatio{30}));
    EXPECT_EQ(applied.motorPart, "12 V can");
    EXPECT_EQ(applied.scale, design.scale);
    EXPECT_EQ(applied.name, "Jinty");
    EXPECT_EQ(applied.offers, design.offers);
    EXPECT_TRUE(applied.variants.empty());
    EXPECT_EQ(FindVariant(design, "can motor, 30:1"), &design.variants[0]);
    EXPECT_EQ(FindVariant(design, "Can motor, 30:1"), nullptr);

    // Side by side: the design's 40 : 1 at 9,800 rpm, the variant's 30 : 1
    // at 12,000 rpm: 26.725 ÷ 40 × 60 = 40.09 mph and 26.725 × 12,000 ÷
    // 9,800 ÷ 30 × 60 = 65.45 mph.
    const std::vector<VariantSummary> side = CompareVariants(design);
    ASSERT_EQ(side.size(), 2u);
    EXPECT_EQ(side[0].name, "");
    EXPECT_EQ(side[1].name, "can motor, 30:1");
    ASSERT_TRUE(side[0].gearing && side[1].gearing);
    EXPECT_NEAR(static_cast<double>(*side[0].gearing->scaleMph), 26.7253541711631716 / 40 * 60, 1e-9);
    EXPECT_NEAR(static_cast<double>(*side[1].gearing->scaleMph), 26.7253541711631716 * 12000 / 9800 / 30 * 60, 1e-9);
    EXPECT_EQ(side[1].gearing->verdict, Verdict::Within);
    EXPECT_EQ(side[0].gearing->verdict, Verdict::Slow);
}

TEST(Variants, NamesMustBeGivenAndDiffer) {
    PlanInputs design = WorkedExample();
    design.variants = {Variant{}, Variant{}, Variant{}};
    design.variants[1].name = "a";
    design.variants[2].name = "a";
    const std::vector<Problem> problems = VariantNameProblems(design);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].where, (FieldRef{Field::Variant, 0}));
    EXPECT_EQ(ProblemText(problems[0]), "must have a name");
    EXPECT_EQ(problems[1].where, (FieldRef{Field::Variant, 2}));
    EXPECT_EQ(ProblemText(problems[1]), "has the name of an earlier variant");
    // A variant's own inputs are checked as the variant has them.
    design.variants = {Variant{}};
    design.variants[0].name = "bad";
    design.variants[0].motor = TopRpmMotor{0};
    const std::optional<VariantProblem> problem = FirstVariantProblem(design);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->index, 0u);
    EXPECT_EQ(problem->problem.where.field, Field::MotorTopRpm);
}

TEST(PartsInADesign, ValuesCopiedNamesKept) {
    PlanInputs design = WorkedExampleNoLoad();
    std::get<NoLoadMotor>(*design.motor).supplyVolts = 9;
    std::get<NoLoadMotor>(*design.motor).sharePercent = 70;
    MotorPart motor{"1624 can", 14000, 12, 20, 0.8, 0.05};
    UseMotor(design, motor);
    // The design's own supply and share kept; the part's figures taken.
    EXPECT_EQ(design.motor, MotorInput(NoLoadMotor{14000, 12, 9, 70}));
    EXPECT_EQ(design.motorPart, "1624 can");
    EXPECT_EQ(design.traction.stallTorque, (StallTorque{20, TorqueUnit::GramCentimetres}));
    EXPECT_EQ(design.traction.stallAmps, 0.8);

    GearboxPart box{"38:1 two-stage", GearTrain{{1, 19, true}, {10, 20, false}}, GearSizes{0.3, 5, 0.4, 1, 2}};
    UseGearbox(design, box);
    EXPECT_EQ(design.gearing, GearingInput(GearTrain{{1, 19, true}, {10, 20, false}}));
    EXPECT_EQ(design.gearboxPart, "38:1 two-stage");
    EXPECT_EQ(design.gearSizes.spurModule, 0.4);

    PartsLibrary library;
    library.gearboxes = {box, GearboxPart{"30:1", OverallRatio{30}, std::nullopt}};
    OffersFromParts(design, library);
    EXPECT_EQ(design.offers, (std::vector<double>{38, 30}));
    EXPECT_EQ(design.offerNames, (std::vector<std::string>{"38:1 two-stage", "30:1"}));
    const Plan plan = ComputePlan(design);
    ASSERT_EQ(plan.inputs.offers.size(), 2u);
    EXPECT_EQ(plan.inputs.offers[0].name, "38:1 two-stage");

    // Names for the offers come one for each, or not at all.
    design.offerNames.pop_back();
    const std::vector<Problem> problems = FindProblems(design);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].where.field, Field::OfferNames);
}

}  // namespace
