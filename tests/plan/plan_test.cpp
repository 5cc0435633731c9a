// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "plan/plan.h"
#include "tests/plan/plan_fixtures.h"

namespace {

using namespace plan_test;

// Expected values were worked out independently to 20 digits (mpmath):
// circumference = d × π, model speed = circumference × rpm ÷ ratio,
// mph = mm/min ÷ 26,822.4 × scale, km/h = mph × 1.609344.
constexpr double kRelative = 1e-12;

// The ASSERT ends only this helper, not the test that called it; its job is to keep an empty
// optional from being dereferenced below. The tolerance scales with the expected value: for 60 it
// is 6e-11, and for an expected 0 it shrinks to nothing, so only an exact 0 would pass.
void ExpectClose(const std::optional<tovrel::Extended>& actual, double expected, const char* what) {
    ASSERT_TRUE(actual.has_value()) << what;
    EXPECT_NEAR(static_cast<double>(*actual), expected, std::fabs(expected) * kRelative) << what;
}

// Returns the first matching row, or nullptr when the plan has none, which some tests check for.
// The pointer points into plan.rows, so the plan must outlive it: keep the plan in a named
// variable.
const PlanRow* FindRow(const Plan& plan, RowKind kind, std::size_t offerIndex = 0) {
    for (const PlanRow& row : plan.rows) {
        // offerIndex counts only for offers; for the ideal and the gearing it is ignored, so
        // callers can leave it at 0.
        if (row.kind == kind && (kind != RowKind::Offer || row.offerIndex == offerIndex)) return &row;
    }
    return nullptr;
}

// Filled by position in the tables below, so the order of these fields must not change: five
// doubles in a row would swap without a compile error.
struct Expected {
    double ratio, metresPerMinute, mph, kmh, percent;
    Verdict verdict;
};

// Checks a whole row against hand-worked figures. A null row or a missing model speed ends the
// helper early, while the calling loop goes on to its next case.
void ExpectRow(const PlanRow* row, const Expected& expected) {
    ASSERT_NE(row, nullptr);
    EXPECT_NEAR(static_cast<double>(row->ratio), expected.ratio, expected.ratio * kRelative);
    ASSERT_TRUE(row->modelMmPerMinute.has_value());
    // The plan holds mm/min and the tables give m/min, hence the division by 1000: 14,110.987
    // mm/min is compared with 14.110987.
    ExpectClose(*row->modelMmPerMinute / 1000, expected.metresPerMinute, "m/min");
    ExpectClose(row->scaleMph, expected.mph, "mph");
    ExpectClose(row->scaleKmh, expected.kmh, "km/h");
    ExpectClose(row->percentOfTarget, expected.percent, "per cent of target");
    ASSERT_TRUE(row->verdict.has_value());
    EXPECT_EQ(*row->verdict, expected.verdict);
}

// Holds its own copy of the inputs, so one set can serve two cases, such as a gearing row and the
// ideal row of the same plan.
struct PlanCase {
    const char* name;
    PlanInputs inputs;
    RowKind kind;
    std::size_t offerIndex;
    Expected expected;
};

// Builds the table of inputs and figures. A gearing row and its ideal are tied together: ideal
// ratio = ratio × speed ÷ target, so the worked example gives 40 × 40.088 ÷ 60 = 26.7254.
std::vector<PlanCase> PlanCases() {
    std::vector<PlanCase> cases;
    // clang-format off
    cases.push_back({"worked example, 40 : 1", WorkedExample(), RowKind::Gearing, 0,
                     {40, 14.110987002374154629, 40.088031256744757470, 64.515432574854634966, 66.813385427907929117,
                      Verdict::Slow}});
    cases.push_back({"worked example, ideal", WorkedExample(), RowKind::Ideal, 0,
                     {26.725354171163171647, 21.12, 60, 96.56064, 100, Verdict::Within}});
    // The motor turns at three quarters of the worked example's speed here, so the speeds and the
    // ideal ratio fall by the same factor: 40.088 × 0.75 = 30.066 mph and 26.7254 × 0.75 = 20.044.
    cases.push_back({"no-load motor, 40 : 1", WorkedExampleNoLoad(), RowKind::Gearing, 0,
                     {40, 10.583240251780615972, 30.066023442558568102, 48.386574431140976224,
                      50.110039070930946837, Verdict::Slow}});
    cases.push_back({"no-load motor, ideal", WorkedExampleNoLoad(), RowKind::Ideal, 0,
                     {20.044015628372378735, 21.12, 60, 96.56064, 100, Verdict::Within}});
    // clang-format on

    PlanInputs inches = WorkedExample();
    // 4 ft 7.5 in is 55.5 in, or 1409.7 mm; divided by 76.2 that is a model wheel of 18.5 mm.
    inches.wheel = PrototypeWheelFeetInches{4, 7.5};
    // clang-format off
    cases.push_back({"4 ft 7.5 in prototype wheel", inches, RowKind::Gearing, 0,
                     {40, 14.239268702395737853, 40.452467904533346174, 65.101936507353313465,
                      67.420779840888910290, Verdict::Slow}});
    // clang-format on

    PlanInputs millimetres;
    millimetres.scale = Listed("H0 (1:87)");
    // 1750 ÷ 87 = 20.115 mm on the model. The resulting 122.98 mph against a target of 100 is
    // above the target but still inside the 30 % allowed, so the verdict is within.
    millimetres.wheel = PrototypeWheelMm{1750};
    millimetres.target = TargetInput{100, SpeedUnit::Mph};
    millimetres.motor = TopRpmMotor{12000};
    millimetres.gearing = OverallRatio{20};
    // clang-format off
    cases.push_back({"1750 mm prototype wheel, H0, within 30 %", millimetres, RowKind::Gearing, 0,
                     {20, 37.915773405394056326, 122.98199587916379222, 197.92033717615697402,
                      122.98199587916379222, Verdict::Within}});
    // clang-format on

    // Given in km/h, the target is compared in km/h.
    PlanInputs kmh;
    kmh.scale = Listed("H0 (1:87)");
    kmh.wheel = ModelWheel{14};
    kmh.target = TargetInput{96, SpeedUnit::Kmh};
    kmh.motor = TopRpmMotor{12000};
    // Stage ratios multiply, driven over driver: 38 ÷ 1 for the worm, then 24 ÷ 12 = 2, giving 76.
    kmh.gearing = GearTrain{{1, 38, true}, {12, 24, false}};
    // clang-format off
    cases.push_back({"km/h target, worm then spur train", kmh, RowKind::Gearing, 0,
                     {76, 6.9445732342511218955, 22.525123455762631417, 36.250672282790856295,
                      37.761116961240475307, Verdict::Slow}});
    // The ideal comes from the km/h figures: 76 × 36.2507 ÷ 96 = 28.698. Its mph figure is then 96
    // ÷ 1.609344 = 59.65.
    cases.push_back({"km/h target, ideal", kmh, RowKind::Ideal, 0,
                     {28.698448890542761233, 18.390804597701149425, 59.651634454784061083, 96, 100, Verdict::Within}});
    // clang-format on

    // A custom 1:80 is nearest H0 on a log scale: 30 % allowed.
    PlanInputs custom;
    custom.scale = CustomScale{80};
    custom.wheel = ModelWheel{20};
    custom.target = TargetInput{75, SpeedUnit::Mph};
    custom.motor = TopRpmMotor{15000};
    // With 30 % allowed on 75 mph the limit is 97.5 mph. 25 : 1 gives 112.4 and is too fast, 30 :
    // 1 gives 93.7 and is within.
    custom.offers = {25, 30};
    // clang-format off
    cases.push_back({"custom 1:80, offer 25 : 1 too fast", custom, RowKind::Offer, 0,
                     {25, 37.699111843077518862, 112.4406819466640386, 180.95573684677209054, 149.92090926221871813,
                      Verdict::Fast}});
    cases.push_back({"custom 1:80, offer 30 : 1 within", custom, RowKind::Offer, 1,
                     {30, 31.415926535897932385, 93.700568288886698833, 150.79644737231007545,
                      124.93409105184893178, Verdict::Within}});
    // clang-format on

    // Gauge G, class I and larger, through three stages: 2 × 3 × 30 = 180.
    PlanInputs garden;
    garden.scale = Listed("G (1:22.5)");
    garden.wheel = ModelWheel{45};
    garden.target = TargetInput{50, SpeedUnit::Mph};
    garden.motor = TopRpmMotor{6000};
    garden.gearing = GearTrain{{10, 20, false}, {15, 45, false}, {1, 30, true}};
    // clang-format off
    cases.push_back({"three-stage train, gauge G", garden, RowKind::Gearing, 0,
                     {180, 4.7123889803846898577, 3.952992724687407607, 6.3617251235193313079, 7.905985449374815214,
                      Verdict::Slow}});
    // clang-format on
    return cases;
}

// An unexpected problem in the inputs fails the case too, since a rejected field would leave
// results out. The trace names the case in any failure message.
TEST(Plan, RowsAgreeWithAnIndependentWorking) {
    for (const PlanCase& c : PlanCases()) {
        SCOPED_TRACE(c.name);
        const Plan plan = ComputePlan(c.inputs);
        EXPECT_TRUE(plan.inputs.problems.empty());
        ExpectRow(FindRow(plan, c.kind, c.offerIndex), c.expected);
    }
}

// Checks how the inputs are resolved before any speed is worked out: a prototype wheel of 1397 mm
// (55 in) at 1:76.2 becomes 18.333 mm on the model.
TEST(Plan, WorkedExampleInputsAsUnderstood) {
    const Plan plan = ComputePlan(WorkedExample());
    // These must all be present before the lines below dereference them; the ASSERT leaves the
    // test otherwise.
    ASSERT_TRUE(plan.inputs.modelWheelMm && plan.inputs.prototypeWheelMm && plan.inputs.scale);
    EXPECT_NEAR(*plan.inputs.modelWheelMm, 18.333333333333333, 1e-12);
    EXPECT_EQ(*plan.inputs.prototypeWheelMm, 1397.0L);
    EXPECT_EQ(plan.inputs.scale->sizeClass, SizeClass::H0);
    EXPECT_EQ(plan.inputs.scale->text, "4mm (1:76.2)");
    // Rows in order: the ideal, the gearing, then each offer.
    ASSERT_EQ(plan.rows.size(), 2u);
    EXPECT_EQ(plan.rows[0].kind, RowKind::Ideal);
    EXPECT_EQ(plan.rows[1].kind, RowKind::Gearing);

    const Plan noLoad = ComputePlan(WorkedExampleNoLoad());
    ASSERT_TRUE(noLoad.inputs.motor.has_value());
    // 7,350 is 75 % of 9,800 rpm, with the supply at the rated voltage and so no further change.
    EXPECT_EQ(noLoad.inputs.motor->topRpm, 7350.0L);
    EXPECT_EQ(noLoad.inputs.motor->supplyVolts, 12.0);  // the rated voltage when not given
}

// Covers a supply below the rated voltage, where both factors lower the speed. The motor's values
// are, in order, no-load rpm, rated volts, supply volts and the percentage of no-load speed
// reached.
TEST(Plan, SupplyVoltageAndShareSetTheTopSpeed) {
    PlanInputs inputs = WorkedExample();
    inputs.motor = NoLoadMotor{12000, 12, 9, 80};  // 12,000 × 9 ÷ 12 × 80 % = 7,200
    const Plan plan = ComputePlan(inputs);
    ASSERT_TRUE(plan.inputs.motor.has_value());
    EXPECT_NEAR(static_cast<double>(plan.inputs.motor->topRpm), 7200, 1e-9);
}

// An offer's index is its place in the input list, not among the rows that remain. With the third
// offer dropped, 40 keeps index 3, so a row can still be matched to the field it came from.
TEST(Plan, OffersKeepTheirOrderAndIndex) {
    PlanInputs inputs = WorkedExample();
    inputs.offers = {30, 38, 0, 40};  // the third is out of range and left out
    const Plan plan = ComputePlan(inputs);
    std::vector<std::pair<std::size_t, double>> offers;
    for (const PlanRow& row : plan.rows) {
        if (row.kind == RowKind::Offer) offers.emplace_back(row.offerIndex, static_cast<double>(row.ratio));
    }
    EXPECT_EQ(offers, (std::vector<std::pair<std::size_t, double>>{{0, 30}, {1, 38}, {3, 40}}));
    ASSERT_EQ(plan.inputs.problems.size(), 1u);
    EXPECT_EQ(plan.inputs.problems[0].where, (FieldRef{Field::Offer, 2}));
}

// The ideal ratio's verdict is "within" by definition; a ratio that gives a
// speed shown equal to either boundary is within too, and one step of the
// last shown decimal beyond it is not.
TEST(Plan, VerdictAtTheBoundariesAsShown) {
    // Only the ideal ratio is taken from this plan. Each case then scales it: ideal × 60 ÷ v is
    // the ratio that gives v mph, because the ideal itself gives 60.
    const Plan base = ComputePlan(WorkedExample());
    const tovrel::Extended ideal = FindRow(base, RowKind::Ideal)->ratio;
    struct Case {
        const char* name;
        tovrel::Extended ratio;  // scale speed is inversely proportional to it
        Verdict verdict;
    };
    // clang-format off
    const Case cases[] = {
        {"exactly the target", ideal, Verdict::Within},
        {"0.001 mph under", ideal * 60 / 59.999L, Verdict::Slow},
        {"target + 30 %", ideal * 60 / 78, Verdict::Within},
        {"0.001 mph over target + 30 %", ideal * 60 / 78.001L, Verdict::Fast},
        {"a hair under target + 30 %, shown equal", ideal * 60 / 77.9996L, Verdict::Within},
        {"a hair over target + 30 %, shown equal", ideal * 60 / 78.0004L, Verdict::Within},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanInputs inputs = WorkedExample();
        // Offers are doubles, so the ratio loses some digits here. The verdict does not hang on
        // them, because speeds are compared as rounded to three decimals: 77.9996 and 78.0004 both
        // become 78.000, while 78.001 stays above.
        inputs.offers = {static_cast<double>(c.ratio)};
        const Plan plan = ComputePlan(inputs);
        const PlanRow* row = FindRow(plan, RowKind::Offer);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->verdict.has_value());
        EXPECT_EQ(*row->verdict, c.verdict) << static_cast<double>(*row->scaleMph);
    }
}

// Each case changes one part of the complete worked example and states which results must survive.
// The scaleSpeed flag covers both mph and km/h, and the verdict flag also covers the percentage,
// since both need a target.
TEST(Plan, ResultsThatNeedAMissingInputAreLeftOut) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*change)(PlanInputs&);
        bool ideal, modelSpeed, scaleSpeed, verdict;
    };
    // clang-format off
    const Case cases[] = {
        {"everything", [](PlanInputs&) {}, true, true, true, true},
        {"no target", [](PlanInputs& in) { in.target.reset(); }, false, true, true, false},
        {"no scale, model wheel", [](PlanInputs& in) { in.scale.reset(); in.wheel = ModelWheel{18}; },
         false, true, false, false},
        {"no scale, prototype wheel", [](PlanInputs& in) { in.scale.reset(); }, false, false, false, false},
        {"no wheel", [](PlanInputs& in) { in.wheel.reset(); }, false, false, false, false},
        {"no motor", [](PlanInputs& in) { in.motor.reset(); }, false, false, false, false},
        {"motor out of range", [](PlanInputs& in) { in.motor = TopRpmMotor{0}; }, false, false, false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanInputs inputs = WorkedExample();
        // Dropping the scale matters more with a prototype wheel: its model size can no longer be
        // found, so even the model speed goes. A wheel given at model size keeps it. A motor out
        // of range counts as no motor.
        c.change(inputs);
        const Plan plan = ComputePlan(inputs);
        EXPECT_EQ(FindRow(plan, RowKind::Ideal) != nullptr, c.ideal);
        const PlanRow* train = FindRow(plan, RowKind::Gearing);
        ASSERT_NE(train, nullptr);  // the gearing's ratio is there whatever else is missing
        EXPECT_EQ(train->ratio, 40.0L);
        EXPECT_EQ(train->modelMmPerMinute.has_value(), c.modelSpeed);
        EXPECT_EQ(train->scaleMph.has_value(), c.scaleSpeed);
        EXPECT_EQ(train->scaleKmh.has_value(), c.scaleSpeed);
        EXPECT_EQ(train->percentOfTarget.has_value(), c.verdict);
        EXPECT_EQ(train->verdict.has_value(), c.verdict);
    }
}

// One bad field must not hide another: all four are expected, in this order, and nothing else.
// Stage indexes start at 0, so the second stage's driven count of 0 is reported as StageDriven 1.
TEST(Plan, EveryProblemIsReportedAtItsField) {
    PlanInputs inputs = WorkedExample();
    inputs.target = TargetInput{0, SpeedUnit::Mph};
    inputs.motor = NoLoadMotor{9800, 0, 200, 75};
    inputs.gearing = GearTrain{{1, 38, true}, {12, 0, false}};
    const Plan plan = ComputePlan(inputs);
    std::vector<FieldRef> fields;
    for (const Problem& problem : plan.inputs.problems) fields.push_back(problem.where);
    EXPECT_EQ(fields,
              (std::vector<FieldRef>{
                  {Field::TargetValue}, {Field::MotorRatedVolts}, {Field::MotorSupplyVolts}, {Field::StageDriven, 1}}));
    // The scale and wheel are fine and resolved all the same.
    EXPECT_TRUE(plan.inputs.scale.has_value());
    EXPECT_TRUE(plan.inputs.modelWheelMm.has_value());
}

// The curve has 21 points, so 20 equal steps from 0 to the 15 V supplied, 0.75 V apart. Speed is
// proportional to voltage: point 10 is at 7.5 V and half the gearing row's speed.
TEST(Plan, SpeedCurveAgainstSupplyVoltage) {
    PlanInputs inputs = WorkedExampleNoLoad();
    inputs.motor = NoLoadMotor{9800, 12, 15, 75};
    const Plan plan = ComputePlan(inputs);
    ASSERT_TRUE(plan.curve.has_value());
    EXPECT_EQ(plan.curve->axis, CurveAxis::SupplyVolts);
    ASSERT_EQ(plan.curve->points.size(), 21u);
    const PlanRow* train = FindRow(plan, RowKind::Gearing);
    for (std::size_t i = 0; i < plan.curve->points.size(); ++i) {
        SCOPED_TRACE(i);
        const CurvePoint& point = plan.curve->points[i];
        EXPECT_NEAR(static_cast<double>(point.x), 15.0 * static_cast<double>(i) / 20, 1e-12);
        ASSERT_TRUE(point.scaleMph && point.scaleKmh);
        // The product is evaluated from the left, so i is multiplied into a double before the
        // division. Writing (i / 20) would divide integers and give 0 for every point but the
        // last.
        EXPECT_NEAR(static_cast<double>(*point.scaleMph), static_cast<double>(*train->scaleMph) * i / 20, 1e-12);
        EXPECT_NEAR(static_cast<double>(*point.scaleKmh), static_cast<double>(*train->scaleKmh) * i / 20, 1e-12);
        // The looser bound suits the larger numbers: mm/min run into the thousands, where
        // neighbouring doubles can lie more than 1e-12 apart.
        EXPECT_NEAR(static_cast<double>(point.modelMmPerMinute), static_cast<double>(*train->modelMmPerMinute) * i / 20,
                    1e-9);
    }
    // The two ends are compared exactly, not within a tolerance: standstill at 0 V, and at full
    // supply the very figure shown in the gearing row. An empty optional would fail both.
    EXPECT_EQ(plan.curve->points.front().scaleMph, 0.0L);
    EXPECT_EQ(plan.curve->points.back().scaleMph, train->scaleMph);
}

// A motor given by its top speed alone has no voltage to plot against, so the axis runs from 0 to
// 100 % in steps of 5. Point 10 is half throttle and half the speed, 20.044 mph.
TEST(Plan, SpeedCurveAgainstThrottleForATopRpmMotor) {
    const Plan plan = ComputePlan(WorkedExample());
    ASSERT_TRUE(plan.curve.has_value());
    EXPECT_EQ(plan.curve->axis, CurveAxis::ThrottlePercent);
    ASSERT_EQ(plan.curve->points.size(), 21u);
    EXPECT_EQ(plan.curve->points[10].x, 50.0L);
    EXPECT_EQ(plan.curve->points.back().x, 100.0L);
    ExpectClose(plan.curve->points[10].scaleMph, 40.088031256744757470 / 2, "half throttle");
}

// The curve needs a ratio and a motor speed, so taking away either one removes it altogether
// rather than leaving an empty list of points.
TEST(Plan, NoCurveWithoutGearingOrSpeeds) {
    PlanInputs noGearing = WorkedExample();
    noGearing.gearing.reset();
    EXPECT_FALSE(ComputePlan(noGearing).curve.has_value());
    PlanInputs noMotor = WorkedExample();
    noMotor.motor.reset();
    EXPECT_FALSE(ComputePlan(noMotor).curve.has_value());
    // Without a scale there is still a model speed to plot.
    PlanInputs noScale = WorkedExample();
    noScale.scale.reset();
    // The wheel has to be replaced along with the scale: the worked example's is a prototype size,
    // which gives no model speed without a scale.
    noScale.wheel = ModelWheel{18};
    const Plan plan = ComputePlan(noScale);
    ASSERT_TRUE(plan.curve.has_value());
    EXPECT_FALSE(plan.curve->points.back().scaleMph.has_value());
    EXPECT_GT(plan.curve->points.back().modelMmPerMinute, 0);
}

// The largest and smallest values the ranges allow compute without a fault.
TEST(Plan, ExtremesOfEveryRangeComputeFinitely) {
    // Runs all 32 combinations of the range ends. The fastest, a 1000 mm wheel at 200,000 rpm
    // through 0.01 : 1 at 1:1000, comes to about 2.3 thousand million mph.
    for (const double wheel : {0.1, 1000.0}) {
        for (const double scale : {1.0, 1000.0}) {
            for (const double rpm : {1.0, 200000.0}) {
                for (const double ratio : {0.01, 10000.0}) {
                    for (const double target : {0.1, 1000.0}) {
                        PlanInputs inputs;
                        inputs.scale = CustomScale{scale};
                        inputs.wheel = ModelWheel{wheel};
                        inputs.target = TargetInput{target, SpeedUnit::Mph};
                        inputs.motor = TopRpmMotor{rpm};
                        inputs.gearing = OverallRatio{ratio};
                        Plan plan;
                        // The plan is declared beforehand because the macro wraps its statement in
                        // a block of its own; a plan declared inside would be gone by the next
                        // line.
                        ASSERT_NO_THROW(plan = ComputePlan(inputs));
                        // The ideal row must be there even when its ratio lies far outside the
                        // range allowed for input: a 0.1 mm wheel at 1 rpm and 1:1 needs about
                        // 1.2e-8 : 1 to reach 1000 mph.
                        ASSERT_EQ(plan.rows.size(), 2u);
                        for (const PlanRow& row : plan.rows) {
                            EXPECT_TRUE(std::isfinite(row.ratio) && row.ratio > 0);
                            EXPECT_TRUE(std::isfinite(*row.scaleKmh) && std::isfinite(*row.percentOfTarget));
                        }
                    }
                }
            }
        }
    }
}

// Figures beside a verdict never contradict it, and ratios that differ
// read apart. Worked example, ideal 26.7254 : 1; at 26.73 : 1 the loco runs
// 60 × 26.7254 ÷ 26.73 = 59.9896 mph (99.983 %): slow, which 60.0 and 100.0
// would deny; 26.75 : 1 gives 59.945 mph, "59.9", slow already at one decimal.
TEST(Plan, FiguresAreShownAsPreciselyAsTheyDecide) {
    PlanInputs inputs = WorkedExample();
    inputs.offers = {26.72, 26.68, 26.75, 26.73};
    const Plan plan = ComputePlan(inputs);
    ASSERT_EQ(plan.rows.size(), 6u);
    // The entries run parallel to plan.rows: the ideal, the 40 : 1 gearing, then the four offers,
    // which puts 26.73 : 1 at index 5.
    const std::vector<RowDecimals> shown = ShownDecimals(plan, SpeedUnit::Mph);
    // 26.7254 and 26.73 read alike at two decimals: every ratio gets three.
    for (const RowDecimals& row : shown) EXPECT_EQ(row.ratio, 3);
    // Hides the file's other Expected inside this test; here it holds numbers of decimals, not
    // results.
    struct Expected {
        int speed;
        int percent;
    };
    // Only the last row needs a second decimal. 26.72 : 1 runs at 60.012 mph, and its 60.0 agrees
    // with a verdict of within.
    const Expected expected[] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {2, 2}};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].speed, expected[i].speed);
        EXPECT_EQ(shown[i].percent, expected[i].percent);
    }
    EXPECT_EQ(FormatFixed(*plan.rows[5].scaleMph, shown[5].speed), "59.99");
    EXPECT_EQ(FormatFixed(*plan.rows[5].percentOfTarget, shown[5].percent), "99.98");

    // Gauge 1 allows nothing over the target: 75 mph wanted, a ratio a hair
    // too high is slow, and shows so.
    PlanInputs gauge1 = WorkedExample();
    gauge1.scale = Listed("Gauge 1 (1:32)");
    gauge1.target = TargetInput{75, SpeedUnit::Mph};
    gauge1.gearing.reset();
    // A first pass without gearing or offers, only to learn the ideal ratio, which is rows[0]. In
    // the second plan the offer follows it as rows[1].
    const Plan first = ComputePlan(gauge1);
    gauge1.offers = {static_cast<double>(first.rows[0].ratio) * 1.0001};  // 0.01 % slower
    const Plan g1 = ComputePlan(gauge1);
    ASSERT_EQ(g1.rows.size(), 2u);
    ASSERT_EQ(g1.rows[1].verdict, Verdict::Slow);
    const RowDecimals offer = ShownDecimals(g1, SpeedUnit::Mph)[1];
    // Both speeds are taken at the offer's own number of decimals, as a reader would compare them.
    // One decimal would turn 74.9925 into 75.0, equal to the target and at odds with slow; two
    // give 74.99 against 75.00.
    EXPECT_LT(DecimalUnits(*g1.rows[1].scaleMph, offer.speed), DecimalUnits(75, offer.speed));
    EXPECT_EQ(FormatFixed(*g1.rows[1].scaleMph, offer.speed), "74.99");  // 75 ÷ 1.0001 = 74.9925
    EXPECT_EQ(FormatFixed(*g1.rows[1].percentOfTarget, offer.percent), "99.99");
}

// The arguments are the value, its side, the lower and upper bounds, and the fewest decimals to
// use. Decimals are added until the rounded value falls on the same side of the bound as the
// verdict.
TEST(NumberTextSides, DecimalsUntilTheSideShows) {
    // Below 60: 59.96 needs two decimals, 59.9996 four.
    EXPECT_EQ(DecimalsToShowSide(59.96L, Side::Below, 60, 78, 1), 2);
    // 59.9996 rounds to 60.0, 60.00 and 60.000 in turn, and only the fourth decimal shows it below
    // 60.
    EXPECT_EQ(DecimalsToShowSide(59.9996L, Side::Below, 60, 78, 1), 4);
    EXPECT_EQ(DecimalsToShowSide(59.94L, Side::Below, 60, 78, 1), 1);
    // Above 78: 78.04 needs two.
    EXPECT_EQ(DecimalsToShowSide(78.04L, Side::Above, 60, 78, 1), 2);
    // Within reads within at once.
    EXPECT_EQ(DecimalsToShowSide(77.96L, Side::Within, 60, 78, 1), 1);
    // Ratios: 26.72 and 26.68 already apart at two; 26.725 and 26.73 need three.
    EXPECT_EQ(RatioDecimals({26.72L, 26.68L}), 2);
    // At two decimals 26.725354 rounds to 26.73 and matches the other ratio; at three they read
    // 26.725 and 26.730.
    EXPECT_EQ(RatioDecimals({26.725354L, 26.73L}), 3);
    EXPECT_EQ(RatioDecimals({40, 40}), 2);  // equal ratios may read alike
    // A lone ratio has nothing to be told apart from, yet 0.5 gets three decimals where 40 gets
    // two.
    EXPECT_EQ(RatioDecimals({0.5L}), 3);
}

}  // namespace
