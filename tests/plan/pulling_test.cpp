// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "plan/number_text.h"
#include "plan/pulling.h"
#include "tests/plan/range_edges.h"

namespace {

using namespace tovrel::plan;
using tovrel::Extended;
using In = PullingInput;
using plan_test::Above;
using plan_test::Below;
using plan_test::kInfinity;

// Exact fractions for the tests' own working: typed decimals are read digit
// by digit, so 0.23 is 23/100 here, not the double nearest it.
__extension__ typedef __int128 Wide;

Wide Gcd(Wide a, Wide b) {
    if (a < 0) a = -a;
    while (b != 0) {
        const Wide r = a % b;
        a = b;
        b = r < 0 ? -r : r;
    }
    return a;
}

struct Fraction {
    Wide num;
    Wide den;

    Fraction(Wide n = 0, Wide d = 1) : num(n), den(d) {
        if (den < 0) num = -num, den = -den;
        const Wide g = Gcd(num, den);
        if (g > 1) num /= g, den /= g;
    }

    static Fraction Decimal(const std::string& text) {
        Wide n = 0;
        Wide d = 1;
        bool fraction = false;
        for (const char c : text) {
            if (c == '.') {
                fraction = true;
                continue;
            }
            n = n * 10 + (c - '0');
            if (fraction) d *= 10;
        }
        return {n, d};
    }

    friend Fraction operator+(Fraction a, Fraction b) { return {a.num * b.den + b.num * a.den, a.den * b.den}; }
    friend Fraction operator-(Fraction a, Fraction b) { return {a.num * b.den - b.num * a.den, a.den * b.den}; }
    friend Fraction operator*(Fraction a, Fraction b) { return {a.num * b.num, a.den * b.den}; }
    friend Fraction operator/(Fraction a, Fraction b) { return {a.num * b.den, a.den * b.num}; }

    Wide Floor() const { return num >= 0 ? num / den : -((-num + den - 1) / den); }
    long double Value() const { return static_cast<long double>(num) / static_cast<long double>(den); }
};

// Figures from hand-worked constants (20 digits, mpmath) or exact fractions
// agree to this share of their size: the inputs are doubles, some 1e-16
// from the decimals typed.
constexpr long double kRelativeExtended = 1e-15L;

void ExpectNear(Extended actual, long double expected, const char* what) {
    EXPECT_NEAR(static_cast<double>(actual), static_cast<double>(expected),
                std::fabs(static_cast<double>(expected)) * static_cast<double>(kRelativeExtended) + 1e-300)
        << what;
}

std::string NeedsText(const std::vector<PullingInput>& needs) {
    std::string text;
    for (const PullingInput input : needs) text += std::string(PullingInputName(input)) + "; ";
    return text;
}

// The motor of the worked figures: 150 g·cm stall torque, 30 : 1 at 40 %,
// a 40 mm wheel (2 cm radius), 12,000 rpm no-load at 12 V, 1.20 A stall and
// 0.10 A no-load current, in 7mm scale (1:43.5).
PullingInputs FigureMotor() {
    PullingInputs in;
    in.stallTorque = StallTorque{150, TorqueUnit::GramCentimetres};
    in.gearing = OverallRatio{30};
    in.gearingEfficiencyPercent = 40;
    in.modelWheelMm = 40;
    in.noLoadRpm = 12000;
    in.ratedVolts = 12;
    in.stallAmps = 1.2;
    in.noLoadAmps = 0.1;
    in.scaleRatio = 43.5;
    in.driversGrams = 2000;
    in.adhesion = 0.23;
    return in;
}

// The no-load speed of that motor at the rim: 40 mm × π × 12,000 rpm ÷ 30
// = 16,000π mm/min = 50.265482457436691815 m/min; ÷ 26,822.4 (mm/min per
// mph) × 43.5 = 81.519494411331427984 mph; × 1.609344 =
// 131.19290921390976564 km/h.
constexpr long double kFigureNoLoadMph = 81.519494411331427984L;
constexpr long double kFigureNoLoadKmh = 131.19290921390976564L;
constexpr long double kFigureNoLoadMetresPerMinute = 50.265482457436691815L;

TEST(PullingFigures, StallPullAtTheRimAndTheAdhesionLimit) {
    // 150 g·cm × 30 × 40/100 ÷ 2 cm = 900 g; 2,000 g × 23/100 = 460 g.
    const Fraction stall = Fraction(150) * Fraction(30) * Fraction(40, 100) / Fraction(2);
    const Fraction adhesion = Fraction(2000) * Fraction::Decimal("0.23");
    ASSERT_EQ(stall.num, 900);
    ASSERT_EQ(adhesion.num, 460);

    PullingInputs typed = FigureMotor();
    PullingInputs byDefault = FigureMotor();
    byDefault.gearingEfficiencyPercent.reset();  // the whole gearing's default is 40 % too
    for (const PullingInputs& in : {typed, byDefault}) {
        const PullingResults out = WorkOutPulling(in);
        EXPECT_TRUE(out.problems.empty());
        ASSERT_TRUE(out.stallPullGrams.value) << NeedsText(out.stallPullGrams.needs);
        ExpectNear(*out.stallPullGrams.value, stall.Value(), "stall pull");
        ASSERT_TRUE(out.adhesionLimitGrams.value);
        ExpectNear(*out.adhesionLimitGrams.value, adhesion.Value(), "adhesion limit");
        ASSERT_TRUE(out.firstLimit.value);
        EXPECT_EQ(*out.firstLimit.value, FirstLimit::WheelsSlip);
        EXPECT_EQ(FirstLimitText(*out.firstLimit.value), "the wheels slip before the motor stalls");
    }
}

TEST(PullingFigures, SpeedsOnTheMotorLine) {
    PullingInputs in = FigureMotor();
    in.pullGrams = 300;
    const PullingResults out = WorkOutPulling(in);
    ASSERT_TRUE(out.motorLine.value) << NeedsText(out.motorLine.needs);
    const MotorLine& line = *out.motorLine.value;
    ExpectNear(line.stallPullGrams, 900, "stall pull");
    ExpectNear(line.noLoad.modelMetresPerMinute, kFigureNoLoadMetresPerMinute, "no-load m/min");
    ASSERT_TRUE(line.noLoad.scale.value);
    ExpectNear(line.noLoad.scale.value->mph, kFigureNoLoadMph, "no-load mph");
    ExpectNear(line.noLoad.scale.value->kmh, kFigureNoLoadKmh, "no-load km/h");
    EXPECT_EQ(FormatFixed(line.noLoad.scale.value->mph, 2), "81.52");

    // 300 g of 900 leaves 600/900 = 2/3 of the no-load speed:
    // 54.346329607554285323 mph, 33.510321638291127877 m/min.
    ASSERT_TRUE(out.atPull.value);
    const AtPull& at = *out.atPull.value;
    EXPECT_FALSE(at.passes.Any());
    ASSERT_TRUE(at.speed.value) << NeedsText(at.speed.needs);
    ExpectNear(at.speed.value->modelMetresPerMinute, 33.510321638291127877L, "m/min at 300 g");
    ASSERT_TRUE(at.speed.value->scale.value);
    ExpectNear(at.speed.value->scale.value->mph, 54.346329607554285323L, "mph at 300 g");
    ExpectNear(at.speed.value->scale.value->kmh, kFigureNoLoadKmh * 2 / 3, "km/h at 300 g");
    EXPECT_EQ(FormatFixed(at.speed.value->scale.value->mph, 2), "54.35");
}

TEST(PullingFigures, CurrentAtAPullAndAtTheAdhesionLimit) {
    PullingInputs in = FigureMotor();
    in.pullGrams = 300;
    const PullingResults out = WorkOutPulling(in);
    // 0.10 + (1.20 − 0.10) × 460/900 = 0.1 + 506/900 = 596/900 = 149/225.
    const Fraction atAdhesion = Fraction(1, 10) + Fraction(11, 10) * Fraction(460, 900);
    ASSERT_EQ(atAdhesion.num, 149);
    ASSERT_EQ(atAdhesion.den, 225);
    ASSERT_TRUE(out.ampsAtAdhesionLimit.value) << NeedsText(out.ampsAtAdhesionLimit.needs);
    ExpectNear(*out.ampsAtAdhesionLimit.value, atAdhesion.Value(), "amps at the adhesion limit");
    EXPECT_EQ(FormatFixed(*out.ampsAtAdhesionLimit.value, 3), "0.662");
    // At 300 g: 0.1 + 1.1 × 1/3 = 14/30.
    ASSERT_TRUE(out.atPull.value);
    ASSERT_TRUE(out.atPull.value->amps.value) << NeedsText(out.atPull.value->amps.needs);
    ExpectNear(*out.atPull.value->amps.value, (Fraction(1, 10) + Fraction(11, 30)).Value(), "amps at 300 g");
}

TEST(PullingFigures, OnALowerSupplyTorqueStallCurrentAndSpeedScaleButNotTheNoLoadCurrent) {
    PullingInputs in = FigureMotor();
    in.supplyVolts = 9;
    const PullingResults out = WorkOutPulling(in);
    // 9/12 = 3/4 of 900 g, of 1.20 A and of the no-load speed.
    ASSERT_TRUE(out.stallPullGrams.value);
    ExpectNear(*out.stallPullGrams.value, 675, "stall pull at 9 V");
    ASSERT_TRUE(out.stallAmps.value);
    ExpectNear(*out.stallAmps.value, 0.9L, "stall current at 9 V");
    ASSERT_TRUE(out.motorLine.value);
    ASSERT_TRUE(out.motorLine.value->noLoad.scale.value);
    // 81.519494411331427984 × 3/4 = 61.139620808498570988 mph.
    ExpectNear(out.motorLine.value->noLoad.scale.value->mph, 61.139620808498570988L, "no-load mph at 9 V");
    EXPECT_EQ(FormatFixed(out.motorLine.value->noLoad.scale.value->mph, 2), "61.14");
    // 0.10 + (0.90 − 0.10) × 460/675 = 0.1 + 368/675 = 871/1350; the
    // no-load current stays 0.10 A.
    const Fraction atAdhesion = Fraction(1, 10) + Fraction(8, 10) * Fraction(460, 675);
    ASSERT_EQ(atAdhesion.num, 871);
    ASSERT_EQ(atAdhesion.den, 1350);
    ASSERT_TRUE(out.ampsAtAdhesionLimit.value);
    ExpectNear(*out.ampsAtAdhesionLimit.value, atAdhesion.Value(), "amps at the adhesion limit at 9 V");
    EXPECT_EQ(FormatFixed(*out.ampsAtAdhesionLimit.value, 3), "0.645");
}

// One train length figure: the inputs as typed decimals, so that the test
// works the count out exactly from the same text the code reads.
struct TrainCase {
    const char* name;
    std::string drivers, loco, adhesion, vehicle, rolling, grade;
    std::string scale, radius;  // for the curved route; empty for none
};

PullingInputs TrainInputs(const TrainCase& c) {
    PullingInputs in;
    in.driversGrams = std::stod(c.drivers);
    if (!c.loco.empty()) in.locoGrams = std::stod(c.loco);
    if (!c.adhesion.empty()) in.adhesion = std::stod(c.adhesion);
    in.vehicleGrams = std::stod(c.vehicle);
    if (!c.rolling.empty()) in.rollingResistancePercent = std::stod(c.rolling);
    if (!c.grade.empty()) in.gradePercent = std::stod(c.grade);
    if (!c.scale.empty()) in.scaleRatio = std::stod(c.scale);
    if (!c.radius.empty()) in.curveRadiusMm = std::stod(c.radius);
    return in;
}

// The curve's equivalent grade in per cent, exactly: 0.04 × 5730 ÷ (radius
// × scale ÷ 304.8).
Fraction CurveGrade(const TrainCase& c) {
    return Fraction(4, 100) * Fraction(5730) * Fraction::Decimal("304.8") /
           (Fraction::Decimal(c.radius) * Fraction::Decimal(c.scale));
}

// The count worked exactly: the spare pull once the loco is hauled, over one
// vehicle's resistance, both in hundredths of grams.
struct ExactCount {
    Wide vehicles;
    bool locoCannotMoveItself;
};

ExactCount CountExactly(const TrainCase& c, Fraction gradePercent) {
    const Fraction drivers = Fraction::Decimal(c.drivers);
    const Fraction loco = c.loco.empty() ? drivers : Fraction::Decimal(c.loco);
    const Fraction mu = c.adhesion.empty() ? Fraction(25, 100) : Fraction::Decimal(c.adhesion);
    const Fraction rolling = c.rolling.empty() ? Fraction(3) : Fraction::Decimal(c.rolling);
    const Fraction spare = mu * drivers * Fraction(100) - loco * gradePercent - (loco - drivers) * rolling;
    if (spare.num <= 0) return {0, true};
    return {(spare / (Fraction::Decimal(c.vehicle) * (rolling + gradePercent))).Floor(), false};
}

void ExpectCount(const Outcome<TrainLength>& length, const ExactCount& expected, const char* route) {
    ASSERT_TRUE(length.value) << route << ": " << NeedsText(length.needs);
    EXPECT_EQ(length.value->vehicles, static_cast<std::int64_t>(expected.vehicles)) << route;
    EXPECT_EQ(length.value->locoCannotMoveItself, expected.locoCannotMoveItself) << route;
}

TEST(PullingFigures, TrainLengthsInH0) {
    // 400 g all on the drivers at μ 0.25 gives 100 g; 100 g vehicles at 4 %:
    // level 100 ÷ 4 = 25; on 2 %, (100 − 8) ÷ 6 = 15⅓; in a 609.6 mm curve
    // (174 ft in 1:87: D = 5730/174 = 955/29 = 32.931°, +38.2/29 = 1.317 %),
    // (100 − 400 × 96.2/2900) ÷ (100 × 212.2/2900) = 11.85.
    const TrainCase h0{"H0", "400", "", "0.25", "100", "4", "2", "87", "609.6"};
    const PullingResults out = WorkOutPulling(TrainInputs(h0));
    ExpectCount(out.onLevel, {25, false}, "level");
    ExpectCount(out.onGrade, {15, false}, "grade");
    ExpectCount(out.onGradeInCurve, {11, false}, "grade in curve");
    EXPECT_EQ(CountExactly(h0, Fraction(0)).vehicles, 25);
    EXPECT_EQ(CountExactly(h0, Fraction(2)).vehicles, 15);
    EXPECT_EQ(CountExactly(h0, Fraction(2) + CurveGrade(h0)).vehicles, 11);

    ASSERT_TRUE(out.curve.value) << NeedsText(out.curve.needs);
    ExpectNear(out.curve.value->degrees, Fraction(955, 29).Value(), "degree of curve");
    ExpectNear(out.curve.value->equivalentGradePercent, CurveGrade(h0).Value(), "equivalent grade");
    EXPECT_EQ(FormatFixed(out.curve.value->degrees, 2), "32.93");
    EXPECT_EQ(FormatFixed(out.curve.value->equivalentGradePercent, 3), "1.317");
    // No motor torque given: the adhesion limit alone is the usable pull.
    ExpectNear(out.onLevel.value->usablePullGrams, 100, "usable pull");
}

TEST(PullingFigures, TheLocosWeightOffTheDriversRollsToo) {
    // 300 g on the drivers of a 400 g loco: 75 g of grip; the other 100 g
    // rolls at the default 3 %: (75 − 3) ÷ 3 = 24 on the level; on 2 %,
    // (75 − 8 − 3) ÷ 5 = 12.8.
    const TrainCase tender{"tender", "300", "400", "", "100", "", "2", "", ""};
    const PullingResults out = WorkOutPulling(TrainInputs(tender));
    ExpectCount(out.onLevel, {24, false}, "level");
    ExpectCount(out.onGrade, {12, false}, "grade");
    EXPECT_EQ(CountExactly(tender, Fraction(0)).vehicles, 24);
    EXPECT_EQ(CountExactly(tender, Fraction(2)).vehicles, 12);
    ExpectNear(out.onGrade.value->locoResistanceGrams, 11, "the loco's own resistance on 2 %");
    ExpectNear(out.onGrade.value->vehicleResistanceGrams, 5, "one vehicle on 2 %");
}

// The worm figures: module 0.5, pitch diameter 6 mm, μ 0.10, αn 20°.
// One start: tan λ = 0.5/6 = 1/12, λ = 4.7636416907261775813°, η = (cos 20°
// − 0.1/12) ÷ (cos 20° + 0.1 × 12) = 0.43527714140103315209. Two starts:
// tan λ = 1/6, λ = 9.4623222080256173911°, η = 0.59948715844861277144.
// The locking limit: tan = 0.1 ÷ cos 20° = 0.10641777724759121408,
// 6.0744278964670831551°.
struct WormFigure {
    int starts;
    long double tanLead, leadDegrees, efficiency;
    bool selfLocking;
    const char* shownLead;
    const char* shownPercent;
};
constexpr WormFigure kWormFigures[] = {
    {1, 1.0L / 12, 4.7636416907261775813L, 0.43527714140103315209L, true, "4.764", "43.5"},
    {2, 1.0L / 6, 9.4623222080256173911L, 0.59948715844861277144L, false, "9.462", "59.9"},
};

void ExpectWormFigure(const WormMesh& mesh, const WormFigure& figure) {
    ExpectNear(mesh.tanLead, figure.tanLead, "tan λ");
    ExpectNear(mesh.leadDegrees, figure.leadDegrees, "λ");
    ExpectNear(mesh.efficiency, figure.efficiency, "η");
    ExpectNear(mesh.tanLockingLimit, 0.10641777724759121408L, "locking limit tan");
    ExpectNear(mesh.lockingLimitDegrees, 6.0744278964670831551L, "locking limit");
    EXPECT_EQ(mesh.selfLocking, figure.selfLocking);
    EXPECT_EQ(FormatFixed(mesh.leadDegrees, 3), figure.shownLead);
    EXPECT_EQ(FormatFixed(mesh.efficiency * 100, 1), figure.shownPercent);
    EXPECT_EQ(FormatFixed(mesh.lockingLimitDegrees, 2), "6.07");
}

TEST(PullingFigures, WormLeadAngleEfficiencyAndSelfLocking) {
    for (const WormFigure& figure : kWormFigures) {
        SCOPED_TRACE(figure.starts);
        ExpectWormFigure(WorkOutWormMesh(figure.starts, 0.5L, 6, 0.1L, 20), figure);

        // The same from a design's inputs, the friction and angle by default.
        PullingInputs in;
        in.gearing = GearTrain{{figure.starts, 30, true}};
        in.wormModuleMm = 0.5;
        in.wormPitchDiameterMm = 6;
        const PullingResults out = WorkOutPulling(in);
        ASSERT_TRUE(out.gearing.value) << NeedsText(out.gearing.needs);
        ASSERT_EQ(out.gearing.value->worms.size(), 1u);
        const WormStage& worm = out.gearing.value->worms[0];
        EXPECT_EQ(worm.stage, 0);
        ASSERT_TRUE(worm.mesh.value) << NeedsText(worm.mesh.needs);
        ExpectWormFigure(*worm.mesh.value, figure);
        ASSERT_TRUE(worm.efficiency.value);
        ExpectNear(*worm.efficiency.value, figure.efficiency, "worm efficiency used");
        ExpectNear(out.gearing.value->efficiency, figure.efficiency, "whole gearing");
        ExpectNear(out.gearing.value->ratio, 30.0L / figure.starts, "ratio");
    }
}

TEST(PullingTorque, MilliNewtonMetresAreConvertedByStandardGravity) {
    // 14.7 mN·m = 14.7 × 100 ÷ 9.80665 = 149.89828330775545166 g·cm, just
    // under 150 g·cm; at the rim through 30 : 1 at 40 % on a 2 cm radius:
    // × 6 = 899.38969984653270995 g.
    PullingInputs in = FigureMotor();
    in.stallTorque = StallTorque{14.7, TorqueUnit::MilliNewtonMetres};
    const PullingResults out = WorkOutPulling(in);
    ASSERT_TRUE(out.stallPullGrams.value);
    ExpectNear(*out.stallPullGrams.value, 899.38969984653270995L, "stall pull from mN·m");
    ExpectNear(kGramCentimetresPerMilliNewtonMetre, 10.197162129779282426L, "g·cm per mN·m");
    EXPECT_EQ(FormatFixed(kGramCentimetresPerMilliNewtonMetre, 3), "10.197");
}

TEST(PullingGearing, TheWholeGearingsEfficiency) {
    // A worm of module 0.5 on a 6 mm pitch diameter, then a spur pair.
    const GearTrain train{{1, 30, true}, {12, 24, false}};
    constexpr long double kWorm = 0.43527714140103315209L;  // as in the worm figures
    struct Case {
        const char* name;
        std::function<void(PullingInputs&)> set;
        long double efficiency;
        bool mesh;  // the worm's mesh figures are given
    };
    // clang-format off
    const Case cases[] = {
        // 0.43527714140103315209 × 0.95
        {"worm from its sizes, spur by default", [](PullingInputs&) {}, 0.41351328433098149449L, true},
        {"worm and spur by default", [](PullingInputs& in) { in.wormModuleMm.reset(); }, 0.38L, false},
        {"typed spur efficiency", [](PullingInputs& in) { in.spurEfficiencyPercent = 90; }, kWorm * 0.9L, true},
        {"typed worm efficiency wins over the sizes", [](PullingInputs& in) { in.wormEfficiencyPercent = 60; },
         0.57L, true},
        {"typed whole gearing wins over the stages", [](PullingInputs& in) { in.gearingEfficiencyPercent = 50; },
         0.5L, true},
        {"worm friction and pressure angle typed",
         [](PullingInputs& in) { in.wormFriction = 0.05; in.pressureAngleDegrees = 14.5; },
         // (cos 14.5° − 0.05/12) ÷ (cos 14.5° + 0.05 × 12) × 0.95
         0.58398960751237558333L, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PullingInputs in;
        in.gearing = train;
        in.wormModuleMm = 0.5;
        in.wormPitchDiameterMm = 6;
        c.set(in);
        const PullingResults out = WorkOutPulling(in);
        EXPECT_TRUE(out.problems.empty());
        ASSERT_TRUE(out.gearing.value) << NeedsText(out.gearing.needs);
        ExpectNear(out.gearing.value->ratio, 60, "ratio");
        ExpectNear(out.gearing.value->efficiency, c.efficiency, "efficiency");
        ASSERT_EQ(out.gearing.value->worms.size(), 1u);
        const WormStage& worm = out.gearing.value->worms[0];
        EXPECT_EQ(worm.mesh.value.has_value(), c.mesh);
        if (!c.mesh) {
            EXPECT_EQ(worm.mesh.needs, std::vector<PullingInput>{In::WormModule});
        }
    }
}

TEST(PullingGearing, AnOverallRatioUsesTheWholeGearingsEfficiencyOnly) {
    PullingInputs in;
    in.gearing = OverallRatio{30};
    in.spurEfficiencyPercent = 95;
    in.wormEfficiencyPercent = 70;
    PullingResults out = WorkOutPulling(in);
    ASSERT_TRUE(out.gearing.value);
    ExpectNear(out.gearing.value->efficiency, 0.4L, "default");
    EXPECT_TRUE(out.gearing.value->worms.empty());
    in.gearingEfficiencyPercent = 65;
    out = WorkOutPulling(in);
    ExpectNear(out.gearing.value->efficiency, 0.65L, "typed");
}

// Exactly on the locking limit, tan λ = μ ÷ cos αn: only a pressure angle
// of 0° makes the limit a decimal, and then m·z₁ ÷ d₁ = μ. Typed decimals
// that meet it are self-locking whatever their doubles round to (0.9 is
// stored a little above and 0.3 a little below: 0.9 ÷ 3 > 0.3 in binary).
TEST(PullingSelfLocking, AWormOnTheLimitIsSelfLockingWhereverItIsJudged) {
    struct Case {
        double module;
        int starts;
        double diameter, friction, angle;
        bool selfLocking;
    };
    const Case cases[] = {
        {0.5, 1, 5, 0.1, 0, true},
        {0.9, 1, 3, 0.3, 0, true},
        {0.3, 1, 3, 0.1, 0, true},
        {0.7, 1, 7, 0.1, 0, true},
        {0.25, 3, 7.5, 0.1, 0, true},
        {1.5, 2, 10, 0.3, 0, true},
        {0.6, 2, 12, 0.1, 0, true},
        // A real difference either side, however small a builder could type.
        {0.5, 1, 5, 0.0999999, 0, false},
        {0.5, 1, 5.000001, 0.1, 0, true},
        {0.5, 1, 4.999999, 0.1, 0, false},
        // At 20°: the limit's tangent is 0.10641777724759121408.
        {1.064177, 1, 10, 0.1, 20, true},
        {1.064178, 1, 10, 0.1, 20, false},
        // No friction: never self-locking.
        {0.1, 1, 100, 0, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.module) + " × " + std::to_string(c.starts) + " ÷ " + std::to_string(c.diameter) +
                     " against μ " + std::to_string(c.friction));
        EXPECT_EQ(WorkOutWormMesh(c.starts, c.module, c.diameter, c.friction, c.angle).selfLocking, c.selfLocking);

        // And the same in a whole design.
        PullingInputs in;
        in.gearing = GearTrain{{c.starts, 40, true}};
        in.wormModuleMm = c.module;
        in.wormPitchDiameterMm = c.diameter;
        in.wormFriction = c.friction;
        in.pressureAngleDegrees = c.angle;
        const PullingResults out = WorkOutPulling(in);
        ASSERT_TRUE(out.gearing.value) << NeedsText(out.gearing.needs);
        ASSERT_TRUE(out.gearing.value->worms.at(0).mesh.value);
        EXPECT_EQ(out.gearing.value->worms[0].mesh.value->selfLocking, c.selfLocking);
    }
}

// Typed decimals whose train comes to a whole number of vehicles on paper;
// in binary most of these come to a hair under it (0.3 is stored below
// 0.3, so 210 g × 0.3 is a little under 63 g).
std::vector<TrainCase> ExactTrainCases() {
    // clang-format off
    return {
        {"figure: 400 g × 0.25 ÷ (100 g × 4 %)", "400", "", "0.25", "100", "4", "2", "87", "609.6"},
        {"210 g × 0.3 ÷ (84 g × 3 %) = 25", "210", "", "0.3", "84", "3", "2", "", ""},
        {"210 g × 0.3 ÷ (21 g × 3 %) = 100", "210", "", "0.3", "21", "3", "0", "", ""},
        {"on 2 %: (63 − 4.2) ÷ (47.04 × 5 %) = 25", "210", "", "0.3", "47.04", "3", "2", "", ""},
        {"on 1.1 %: (63 − 2.31) ÷ (28.9 × 2.1 %) = 100", "210", "", "0.3", "28.9", "1", "1.1", "", ""},
        {"on 3 %: (63 − 6.3) ÷ (56.7 × 4 %) = 25", "210", "", "0.3", "56.7", "1", "3", "", ""},
        {"2.3 % rolling on 1.1 %: (63 − 2.31) ÷ (71.4 × 3.4 %) = 25", "210", "", "0.3", "71.4", "2.3", "1.1", "", ""},
        {"70 g × 0.1 ÷ (7 g × 1 %) = 100", "70", "", "0.1", "7", "1", "", "", ""},
        {"a tender: (63 − 90 × 0.7 %) ÷ (22.68 × 2.5 %) = 100",
         "210", "300", "0.3", "22.68", "0.7", "1.8", "", ""},
        // 1:48 and 3638.55 mm: 174,650.4 mm is 573 ft, 10°, +0.4 %; on 1.6 %
        // the curve makes 2 %: (30 − 2) ÷ (28 × 5 %) = 20.
        {"in a 10° curve: (30 − 2) ÷ (28 g × 5 %) = 20", "100", "", "0.3", "28", "3", "1.6", "48", "3638.55"},
        // Just short of a whole number: one vehicle fewer.
        {"100 ÷ (100.004 × 4 %) = 24.999", "400", "", "0.25", "100.004", "4", "", "", ""},
        {"63 ÷ (21.00001 × 3 %) = 99.99995", "210", "", "0.3", "21.00001", "3", "", "", ""},
    };
    // clang-format on
}

TEST(PullingCounts, TypedDecimalsLoseNoVehicleToRounding) {
    for (const TrainCase& c : ExactTrainCases()) {
        SCOPED_TRACE(c.name);
        const PullingResults out = WorkOutPulling(TrainInputs(c));
        const Fraction grade = c.grade.empty() ? Fraction(0) : Fraction::Decimal(c.grade);
        ExpectCount(out.onLevel, CountExactly(c, Fraction(0)), "level");
        if (!c.grade.empty()) ExpectCount(out.onGrade, CountExactly(c, grade), "grade");
        if (!c.radius.empty()) ExpectCount(out.onGradeInCurve, CountExactly(c, grade + CurveGrade(c)), "curve");
    }
    // The cases above that name a whole number do come to one exactly.
    const std::vector<TrainCase> cases = ExactTrainCases();
    EXPECT_EQ(CountExactly(cases[1], Fraction(0)).vehicles, 25);
    EXPECT_EQ(CountExactly(cases[1], Fraction(2)).vehicles, 14);  // 58.8 ÷ 4.2
    EXPECT_EQ(CurveGrade(cases[9]).num, 2);
    EXPECT_EQ(CurveGrade(cases[9]).den, 5);
    EXPECT_EQ(CountExactly(cases[9], Fraction::Decimal("1.6") + CurveGrade(cases[9])).vehicles, 20);
    EXPECT_EQ(CountExactly(cases[10], Fraction(0)).vehicles, 24);
    EXPECT_EQ(CountExactly(cases[11], Fraction(0)).vehicles, 99);
}

// A sweep of typed decimals built to come to exactly k vehicles, and
// vehicles a gram-thousandth heavier that come to just under k, against
// the exact working.
TEST(PullingCounts, ASweepOfExactWholeCounts) {
    const char* const drivers[] = {"210", "70", "33.3", "190", "0.7", "2000"};
    const char* const mus[] = {"0.3", "0.1", "0.23", "0.29", "0.17", "0.7"};
    const char* const rollings[] = {"3", "1", "2.3", "0.7", "1.1", "3.3"};
    const char* const grades[] = {"0", "2", "0.3", "1.1", "3"};
    const int counts[] = {1, 3, 7, 24, 25, 100};
    int tried = 0;
    for (const char* d : drivers) {
        for (const char* mu : mus) {
            for (const char* rolling : rollings) {
                for (const char* grade : grades) {
                    for (const int k : counts) {
                        // The vehicle weight that makes exactly k: spare ÷ (k × (rolling + grade)).
                        const Fraction spare = Fraction::Decimal(mu) * Fraction::Decimal(d) * Fraction(100) -
                                               Fraction::Decimal(d) * Fraction::Decimal(grade);
                        if (spare.num <= 0) continue;
                        const Fraction vehicle =
                            spare / (Fraction(k) * (Fraction::Decimal(rolling) + Fraction::Decimal(grade)));
                        // Only weights that are short decimals, as a builder types them.
                        const std::string text = FormatTrimmed(vehicle.Value(), 6);
                        if (!(Fraction::Decimal(text).num == vehicle.num &&
                              Fraction::Decimal(text).den == vehicle.den)) {
                            continue;
                        }
                        if (vehicle.Value() < kWeightGrams.min || vehicle.Value() > kWeightGrams.max) continue;
                        const TrainCase exact{"", d, "", mu, text, rolling, grade, "", ""};
                        const PullingResults out = WorkOutPulling(TrainInputs(exact));
                        SCOPED_TRACE(std::string(d) + " g × " + mu + " with " + text + " g vehicles at " + rolling +
                                     " % on " + grade + " %");
                        ExpectCount(out.onGrade, {k, false}, "exact");
                        // A gram-thousandth more per vehicle: a train of k is
                        // short by more than a millionth of a gram.
                        const TrainCase heavier{"",      d,     "", mu, FormatTrimmed(vehicle.Value() + 0.001L, 6),
                                                rolling, grade, "", ""};
                        const ExactCount short_ = CountExactly(heavier, Fraction::Decimal(grade));
                        EXPECT_EQ(short_.vehicles, k - 1);
                        ExpectCount(WorkOutPulling(TrainInputs(heavier)).onGrade, short_, "heavier");
                        ++tried;
                    }
                }
            }
        }
    }
    EXPECT_GT(tried, 100);  // the sweep found enough typed cases to mean something
}

TEST(PullingCounts, ALocoThatCannotMoveItself) {
    struct Case {
        const char* name;
        TrainCase train;
        bool levelFails, gradeFails;
        int onGrade;
    };
    // clang-format off
    const Case cases[] = {
        // 100 g × 0.2 = 20 g; 100 g × 20 % = 20 g: nothing left.
        {"exactly all its grip on the grade", {"", "100", "", "0.2", "10", "3", "20", "", ""}, false, true, 0},
        // 20 g − 19.9 g leaves 0.1 g, less than a vehicle's 2.3 g: none, but it climbs.
        {"less than one vehicle left", {"", "100", "", "0.2", "10", "3", "19.9", "", ""}, false, false, 0},
        // 100 g × 0.1 = 10 g; its 1,000 g tender rolls at 1 %: 10 g.
        {"a tender that takes all its grip", {"", "100", "1100", "0.1", "10", "1", "0", "", ""}, true, true, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PullingResults out = WorkOutPulling(TrainInputs(c.train));
        ASSERT_TRUE(out.onLevel.value && out.onGrade.value);
        EXPECT_EQ(out.onLevel.value->locoCannotMoveItself, c.levelFails);
        EXPECT_EQ(out.onGrade.value->locoCannotMoveItself, c.gradeFails);
        EXPECT_EQ(out.onGrade.value->vehicles, c.onGrade);
        EXPECT_EQ(CountExactly(c.train, Fraction::Decimal(c.train.grade)).locoCannotMoveItself, c.gradeFails);
        EXPECT_EQ(TrainLengthNote(*out.onGrade.value, Route::Grade),
                  c.gradeFails ? "the loco cannot climb the grade by itself" : "");
        EXPECT_EQ(TrainLengthNote(*out.onLevel.value, Route::Level),
                  c.levelFails ? "the loco cannot start itself on the level" : "");
    }
}

TEST(PullingCounts, TheStallPullLimitsTheTrainWhenItIsTheLesser) {
    // 50 g·cm × 30 × 40 % ÷ 2 cm = 300 g, under 2,000 g × 0.25 = 500 g of
    // grip: 300 ÷ (100 g × 3 %) = 100 vehicles.
    PullingInputs in = FigureMotor();
    in.stallTorque = StallTorque{50, TorqueUnit::GramCentimetres};
    in.adhesion.reset();
    in.vehicleGrams = 100;
    PullingResults out = WorkOutPulling(in);
    ASSERT_TRUE(out.onLevel.value) << NeedsText(out.onLevel.needs);
    EXPECT_EQ(out.onLevel.value->vehicles, 100);
    ExpectNear(out.onLevel.value->usablePullGrams, 300, "usable pull");
    ASSERT_TRUE(out.firstLimit.value);
    EXPECT_EQ(*out.firstLimit.value, FirstLimit::MotorStalls);
    EXPECT_EQ(FirstLimitText(FirstLimit::MotorStalls), "the motor stalls before the wheels slip");
    // The motor stalls first: at the adhesion limit it draws its stall current.
    ASSERT_TRUE(out.ampsAtAdhesionLimit.value);
    ExpectNear(*out.ampsAtAdhesionLimit.value, 1.2L, "stall current");

    // With a torque given, the train needs the stall pull's inputs too.
    in.gearing.reset();
    out = WorkOutPulling(in);
    EXPECT_EQ(out.onLevel.needs, (std::vector<PullingInput>{In::Gearing}));
}

TEST(PullingCounts, ATieBetweenStallPullAndAdhesion) {
    // 900 g of stall pull and 3,600 g × 0.25 = 900 g of grip.
    PullingInputs in = FigureMotor();
    in.driversGrams = 3600;
    in.adhesion = 0.25;
    const PullingResults out = WorkOutPulling(in);
    ASSERT_TRUE(out.firstLimit.value);
    EXPECT_EQ(*out.firstLimit.value, FirstLimit::Together);
    EXPECT_EQ(FirstLimitText(FirstLimit::Together), "the wheels slip as the motor stalls");
    ASSERT_TRUE(out.ampsAtAdhesionLimit.value);
    ExpectNear(*out.ampsAtAdhesionLimit.value, 1.2L, "stall current");
}

TEST(PullingAtPull, APullAboveALimitGetsNoSpeedAndSaysWhichLimit) {
    struct Case {
        double pull;
        bool stallPull, adhesionLimit;
        const char* text;
    };
    // The figure motor: 900 g of stall pull, 460 g of grip.
    const Case cases[] = {
        {460, false, false, ""},
        {460.001, false, true, "above the adhesion limit"},
        {900, false, true, "above the adhesion limit"},
        {900.001, true, true, "above the stall pull and the adhesion limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pull);
        PullingInputs in = FigureMotor();
        in.pullGrams = c.pull;
        const PullingResults out = WorkOutPulling(in);
        ASSERT_TRUE(out.atPull.value);
        const AtPull& at = *out.atPull.value;
        EXPECT_EQ(at.passes.stallPull, c.stallPull);
        EXPECT_EQ(at.passes.adhesionLimit, c.adhesionLimit);
        EXPECT_EQ(PassedLimitsText(at.passes), c.text);
        EXPECT_EQ(at.speed.value.has_value(), !at.passes.Any());
        EXPECT_EQ(at.amps.value.has_value(), !at.passes.Any());
        EXPECT_TRUE(at.speed.needs.empty());
        EXPECT_TRUE(at.amps.needs.empty());
    }
    // Above the stall pull alone, where the grip is not known.
    PullingInputs in = FigureMotor();
    in.driversGrams.reset();
    in.pullGrams = 901;
    const PullingResults out = WorkOutPulling(in);
    ASSERT_TRUE(out.atPull.value);
    EXPECT_EQ(PassedLimitsText(out.atPull.value->passes), "above the stall pull");
}

TEST(PullingAtPull, TheEndsOfTheMotorLine) {
    PullingInputs in = FigureMotor();
    in.driversGrams = 4000;  // 920 g of grip, above the stall pull
    // At the stall pull exactly: at rest, drawing the stall current.
    in.pullGrams = 900;
    PullingResults out = WorkOutPulling(in);
    ASSERT_TRUE(out.atPull.value && out.atPull.value->speed.value && out.atPull.value->amps.value);
    EXPECT_NEAR(static_cast<double>(out.atPull.value->speed.value->modelMetresPerMinute), 0, 1e-12);
    ExpectNear(*out.atPull.value->amps.value, 1.2L, "stall current");
    // No pull: the no-load speed and the no-load current.
    in.pullGrams = 0;
    out = WorkOutPulling(in);
    ASSERT_TRUE(out.atPull.value && out.atPull.value->speed.value && out.atPull.value->amps.value);
    ExpectNear(out.atPull.value->speed.value->modelMetresPerMinute, kFigureNoLoadMetresPerMinute, "no-load");
    ExpectNear(*out.atPull.value->amps.value, 0.1L, "no-load current");
}

TEST(PullingCurrents, AStallCurrentAboveTheDecodersRatingIsWarnedOf) {
    struct Case {
        std::optional<double> supply;
        double decoder;
        bool above;
    };
    const Case cases[] = {
        {std::nullopt, 1.0, true},   // 1.2 A
        {std::nullopt, 1.2, false},  // equal is not above
        {9, 1.0, false},             // 0.9 A at 9 V
        {9, 0.9, false},             // 1.2 × 9/12, equal as typed
        {9, 0.899, true},
        {12, 1.19, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decoder);
        PullingInputs in = FigureMotor();
        in.supplyVolts = c.supply;
        in.decoderAmps = c.decoder;
        const PullingResults out = WorkOutPulling(in);
        ASSERT_TRUE(out.stallAmpsAboveDecoder.value) << NeedsText(out.stallAmpsAboveDecoder.needs);
        EXPECT_EQ(*out.stallAmpsAboveDecoder.value, c.above);
    }
}

TEST(PullingChart, PullAgainstScaleSpeedWithTheTrainsResistance) {
    // The figure motor (900 g stall, 460 g of grip, 81.519 mph at no load)
    // with 100 g vehicles at 3 % on 2 %: on the grade (460 − 40) ÷ 5 = 84
    // vehicles; that train's resistance is 84 × 3 = 252 g on the level and
    // 40 + 84 × 5 = 460 g on the grade, which just meets the adhesion limit.
    // The motor line meets 252 g at 648/900 of the no-load speed,
    // 58.694035976158628149 mph, and 460 g at 440/900, 39.853975045539809237.
    PullingInputs in = FigureMotor();
    in.vehicleGrams = 100;
    in.gradePercent = 2;
    const PullingResults out = WorkOutPulling(in);
    ASSERT_TRUE(out.chart.value) << NeedsText(out.chart.needs);
    const PullChart& chart = *out.chart.value;

    ExpectNear(chart.motor[0].pullGrams, 900, "stall pull");
    EXPECT_EQ(chart.motor[0].scaleMph, 0);
    ExpectNear(chart.motor[1].scaleMph, kFigureNoLoadMph, "no-load mph");
    ExpectNear(chart.motor[1].scaleKmh, kFigureNoLoadKmh, "no-load km/h");
    EXPECT_EQ(chart.motor[1].pullGrams, 0);

    ASSERT_TRUE(chart.adhesion);
    for (const ChartPoint& point : *chart.adhesion) ExpectNear(point.pullGrams, 460, "adhesion line");
    ExpectNear((*chart.adhesion)[1].scaleMph, kFigureNoLoadMph, "adhesion line's end");

    ASSERT_TRUE(chart.trainVehicles);
    EXPECT_EQ(*chart.trainVehicles, (Fraction(460 - 40) / Fraction(5)).Floor());
    ASSERT_TRUE(chart.level && chart.grade);
    for (const ChartPoint& point : chart.level->line) ExpectNear(point.pullGrams, 252, "level line");
    for (const ChartPoint& point : chart.grade->line) ExpectNear(point.pullGrams, 460, "grade line");
    ASSERT_TRUE(chart.level->crossing);
    ExpectNear(chart.level->crossing->scaleMph, 58.694035976158628149L, "level speed");
    ExpectNear(chart.level->crossing->scaleKmh, kFigureNoLoadKmh * 648 / 900, "level speed km/h");
    ASSERT_TRUE(chart.grade->crossing);
    ExpectNear(chart.grade->crossing->scaleMph, 39.853975045539809237L, "climbing speed");
    ExpectNear(chart.grade->crossing->pullGrams, 460, "climbing pull");
}

TEST(PullingChart, NoCrossingAboveTheGripAndOnTheLevelAlone) {
    // No grade given: the train is the longest on the level, 460 ÷ 3 = 153
    // vehicles at 459 g; no grade line.
    PullingInputs in = FigureMotor();
    in.vehicleGrams = 100;
    PullingResults out = WorkOutPulling(in);
    ASSERT_TRUE(out.chart.value);
    EXPECT_EQ(out.chart.value->trainVehicles, 153);
    ASSERT_TRUE(out.chart.value->level);
    ExpectNear(out.chart.value->level->line[0].pullGrams, 459, "level line");
    EXPECT_TRUE(out.chart.value->level->crossing);
    EXPECT_FALSE(out.chart.value->grade);

    // A loco that cannot climb 25 % alone: 2,000 g × 25 % = 500 g > 460 g.
    in.gradePercent = 25;
    out = WorkOutPulling(in);
    ASSERT_TRUE(out.chart.value && out.chart.value->grade);
    EXPECT_EQ(out.chart.value->trainVehicles, 0);
    ExpectNear(out.chart.value->grade->line[0].pullGrams, 500, "grade line");
    EXPECT_FALSE(out.chart.value->grade->crossing);
    ASSERT_TRUE(out.chart.value->level);
    EXPECT_EQ(out.chart.value->level->line[0].pullGrams, 0);

    // No train at all: the motor and the grip only.
    in.vehicleGrams.reset();
    out = WorkOutPulling(in);
    ASSERT_TRUE(out.chart.value);
    EXPECT_TRUE(out.chart.value->adhesion);
    EXPECT_FALSE(out.chart.value->trainVehicles || out.chart.value->level || out.chart.value->grade);
}

// What each result still needs, from a given set of inputs.
TEST(PullingNeeds, EachResultSaysWhatItStillNeeds) {
    using V = std::vector<PullingInput>;
    const PullingResults none = WorkOutPulling({});
    EXPECT_TRUE(none.problems.empty());
    EXPECT_EQ(none.gearing.needs, V{In::Gearing});
    EXPECT_EQ(none.stallPullGrams.needs, (V{In::StallTorque, In::Gearing, In::ModelWheel}));
    EXPECT_EQ(none.adhesionLimitGrams.needs, V{In::WeightOnDrivers});
    EXPECT_EQ(none.firstLimit.needs, (V{In::StallTorque, In::Gearing, In::ModelWheel, In::WeightOnDrivers}));
    EXPECT_EQ(none.motorLine.needs, (V{In::StallTorque, In::NoLoadRpm, In::Gearing, In::ModelWheel}));
    EXPECT_EQ(none.atPull.needs, V{In::Pull});
    EXPECT_EQ(none.stallAmps.needs, V{In::StallAmps});
    EXPECT_EQ(none.stallAmpsAboveDecoder.needs, (V{In::StallAmps, In::DecoderAmps}));
    EXPECT_EQ(none.ampsAtAdhesionLimit.needs,
              (V{In::StallTorque, In::StallAmps, In::NoLoadAmps, In::Gearing, In::ModelWheel, In::WeightOnDrivers}));
    EXPECT_EQ(none.curve.needs, (V{In::Scale, In::CurveRadius}));
    EXPECT_EQ(none.onLevel.needs, (V{In::WeightOnDrivers, In::VehicleWeight}));
    EXPECT_EQ(none.onGrade.needs, (V{In::WeightOnDrivers, In::VehicleWeight, In::Grade}));
    EXPECT_EQ(none.onGradeInCurve.needs,
              (V{In::Scale, In::WeightOnDrivers, In::VehicleWeight, In::Grade, In::CurveRadius}));
    EXPECT_EQ(none.chart.needs, (V{In::StallTorque, In::NoLoadRpm, In::Gearing, In::ModelWheel, In::Scale}));
    for (const auto* outcome : {&none.stallPullGrams, &none.adhesionLimitGrams, &none.stallAmps}) {
        EXPECT_FALSE(outcome->value);
    }

    // A supply voltage without the rated one: every figure that scales with
    // it needs the rated voltage.
    PullingInputs in = FigureMotor();
    in.ratedVolts.reset();
    in.supplyVolts = 9;
    in.pullGrams = 100;
    const PullingResults supply = WorkOutPulling(in);
    EXPECT_EQ(supply.stallPullGrams.needs, V{In::RatedVolts});
    EXPECT_EQ(supply.motorLine.needs, V{In::RatedVolts});
    EXPECT_EQ(supply.stallAmps.needs, V{In::RatedVolts});
    ASSERT_TRUE(supply.atPull.value);
    EXPECT_EQ(supply.atPull.value->speed.needs, V{In::RatedVolts});
    EXPECT_EQ(supply.atPull.value->amps.needs, V{In::RatedVolts});
    ASSERT_TRUE(supply.adhesionLimitGrams.value);  // the grip does not care

    // A motor given by its top speed alone: the line needs the no-load speed.
    in = FigureMotor();
    in.noLoadRpm.reset();
    in.pullGrams = 100;
    const PullingResults top = WorkOutPulling(in);
    EXPECT_TRUE(top.stallPullGrams.value);
    EXPECT_EQ(top.motorLine.needs, V{In::NoLoadRpm});
    EXPECT_EQ(top.atPull.value->speed.needs, V{In::NoLoadRpm});
    EXPECT_TRUE(top.atPull.value->amps.value);
    EXPECT_EQ(top.chart.needs, V{In::NoLoadRpm});

    // No scale: model speeds, and scale speeds that say they need it.
    in = FigureMotor();
    in.scaleRatio.reset();
    const PullingResults model = WorkOutPulling(in);
    ASSERT_TRUE(model.motorLine.value);
    EXPECT_FALSE(model.motorLine.value->noLoad.scale.value);
    EXPECT_EQ(model.motorLine.value->noLoad.scale.needs, V{In::Scale});
    EXPECT_EQ(model.chart.needs, V{In::Scale});

    // Worm sizes half given: the default worm efficiency, and a mesh that
    // needs the other size.
    PullingInputs worm;
    worm.gearing = GearTrain{{1, 30, true}};
    worm.wormPitchDiameterMm = 6;
    const PullingResults half = WorkOutPulling(worm);
    ASSERT_TRUE(half.gearing.value);
    ExpectNear(half.gearing.value->efficiency, 0.4L, "default worm");
    EXPECT_EQ(half.gearing.value->worms.at(0).mesh.needs, V{In::WormModule});
}

TEST(PullingNeeds, ABadInputCountsAsMissing) {
    using V = std::vector<PullingInput>;
    PullingInputs in = FigureMotor();
    in.vehicleGrams = 100;
    in.gradePercent = 26;
    in.spurEfficiencyPercent = 0;  // unused: the gearing is an overall ratio
    PullingResults out = WorkOutPulling(in);
    EXPECT_EQ(out.onGrade.needs, V{In::Grade});
    EXPECT_TRUE(out.onLevel.value);
    EXPECT_TRUE(out.stallPullGrams.value);
    EXPECT_EQ(out.problems.size(), 2u);

    // A bad default-able input is missing too, not replaced by its default.
    in = FigureMotor();
    in.adhesion = 1.5;
    out = WorkOutPulling(in);
    EXPECT_EQ(out.adhesionLimitGrams.needs, V{In::Adhesion});
    in = FigureMotor();
    in.gearing = GearTrain{{1, 30, true}, {12, 24, false}};
    in.gearingEfficiencyPercent.reset();
    in.spurEfficiencyPercent = 101;
    out = WorkOutPulling(in);
    EXPECT_EQ(out.gearing.needs, V{In::SpurEfficiency});
    EXPECT_EQ(out.stallPullGrams.needs, V{In::SpurEfficiency});
    in.gearingEfficiencyPercent = 50;  // the whole gearing's, typed, needs no stage
    out = WorkOutPulling(in);
    EXPECT_TRUE(out.gearing.value);
}

// One input set to a value; all others as in the figures.
struct Span {
    double min;
    double max;
    std::string text;  // as a problem quotes it
};

struct Range {
    const char* name;
    std::function<void(PullingInputs&, double)> set;
    Span limit;
    PullingInput input;
    int stage = -1;
};

std::vector<Range> Ranges() {
    const auto torque = [](TorqueUnit unit) {
        return [unit](PullingInputs& in, double v) { in.stallTorque = StallTorque{v, unit}; };
    };
    const auto member = [](std::optional<double> PullingInputs::*field) {
        return [field](PullingInputs& in, double v) { in.*field = v; };
    };
    // clang-format off
    return {
        {"stall torque g·cm", torque(TorqueUnit::GramCentimetres), {0.01, 100000, "from 0.01 to 100,000 g·cm"},
         In::StallTorque},
        {"stall torque mN·m", torque(TorqueUnit::MilliNewtonMetres), {0.001, 10000, "from 0.001 to 10,000 mN·m"},
         In::StallTorque},
        // The stall current above the no-load current's range, and back.
        {"stall current", [](PullingInputs& in, double v) { in.stallAmps = v; in.noLoadAmps.reset(); },
         {0.001, 100, "from 0.001 to 100 A"}, In::StallAmps},
        {"no-load current", [](PullingInputs& in, double v) { in.noLoadAmps = v; in.stallAmps.reset(); },
         {0.001, 100, "from 0.001 to 100 A"}, In::NoLoadAmps},
        {"decoder rating", member(&PullingInputs::decoderAmps), {0.001, 100, "from 0.001 to 100 A"}, In::DecoderAmps},
        {"no-load speed", member(&PullingInputs::noLoadRpm), {1, 200000, "from 1 to 200,000 rpm"}, In::NoLoadRpm},
        {"rated voltage", [](PullingInputs& in, double v) { in.ratedVolts = v; in.stallAmps.reset(); },
         {0.1, 100, "from 0.1 to 100 V"}, In::RatedVolts},
        {"supply voltage", [](PullingInputs& in, double v) { in.supplyVolts = v; in.stallAmps.reset(); },
         {0.1, 100, "from 0.1 to 100 V"}, In::SupplyVolts},
        {"overall ratio", [](PullingInputs& in, double v) { in.gearing = OverallRatio{v}; },
         {0.01, 10000, "from 0.01 : 1 to 10,000 : 1"}, In::Gearing},
        {"gearing efficiency", member(&PullingInputs::gearingEfficiencyPercent), {1, 100, "from 1 to 100 %"},
         In::GearingEfficiency},
        {"spur efficiency", member(&PullingInputs::spurEfficiencyPercent), {1, 100, "from 1 to 100 %"},
         In::SpurEfficiency},
        {"worm efficiency", member(&PullingInputs::wormEfficiencyPercent), {1, 100, "from 1 to 100 %"},
         In::WormEfficiency},
        {"worm module", member(&PullingInputs::wormModuleMm), {0.1, 5, "from 0.1 to 5 mm"}, In::WormModule},
        {"worm pitch diameter", member(&PullingInputs::wormPitchDiameterMm), {1, 100, "from 1 to 100 mm"},
         In::WormPitchDiameter},
        {"worm friction", member(&PullingInputs::wormFriction), {0, 1, "from 0 to 1"}, In::WormFriction},
        {"pressure angle", member(&PullingInputs::pressureAngleDegrees), {0, 45, "from 0 to 45 degrees"},
         In::PressureAngle},
        {"wheel", member(&PullingInputs::modelWheelMm), {0.1, 1000, "from 0.1 to 1,000 mm"}, In::ModelWheel},
        {"scale", member(&PullingInputs::scaleRatio), {1, 1000, "from 1:1 to 1:1,000"}, In::Scale},
        {"weight on drivers", [](PullingInputs& in, double v) { in.driversGrams = v; in.locoGrams.reset(); },
         {0.1, 100000, "from 0.1 to 100,000 g"}, In::WeightOnDrivers},
        {"loco weight", [](PullingInputs& in, double v) { in.locoGrams = v; in.driversGrams = 0.1; },
         {0.1, 100000, "from 0.1 to 100,000 g"}, In::LocoWeight},
        {"adhesion", member(&PullingInputs::adhesion), {0, 1, "from 0 to 1"}, In::Adhesion},
        {"vehicle weight", member(&PullingInputs::vehicleGrams), {0.1, 100000, "from 0.1 to 100,000 g"},
         In::VehicleWeight},
        {"rolling resistance", member(&PullingInputs::rollingResistancePercent),
         {0.1, 100, "from 0.1 to 100 %"}, In::RollingResistance},
        {"grade", member(&PullingInputs::gradePercent), {0, 25, "from 0 to 25 %"}, In::Grade},
        {"curve radius", member(&PullingInputs::curveRadiusMm), {1, 100000, "from 1 to 100,000 mm"},
         In::CurveRadius},
        {"pull", member(&PullingInputs::pullGrams), {0, 100000, "from 0 to 100,000 g"}, In::Pull},
        {"worm starts", [](PullingInputs& in, double v) { in.gearing = GearTrain{{static_cast<int>(v), 40, true}}; },
         {1, 8, "from 1 to 8 starts"}, In::StageDriver, 0},
        {"spur driver", [](PullingInputs& in, double v) {
             in.gearing = GearTrain{{1, 10, true}, {static_cast<int>(v), 500, false}}; },
         {1, 500, "from 1 to 500 teeth"}, In::StageDriver, 1},
        {"driven teeth", [](PullingInputs& in, double v) {
             in.gearing = GearTrain{{1, 1, true}, {10, static_cast<int>(v), false}}; },
         {1, 500, "from 1 to 500 teeth"}, In::StageDriven, 1},
    };
    // clang-format on
}

// A design with every input given, inside its range.
PullingInputs EveryInput() {
    PullingInputs in = FigureMotor();
    in.supplyVolts = 12;
    in.decoderAmps = 1.5;
    in.spurEfficiencyPercent = 95;
    in.wormEfficiencyPercent = 40;
    in.wormModuleMm = 0.5;
    in.wormPitchDiameterMm = 6;
    in.wormFriction = 0.1;
    in.pressureAngleDegrees = 20;
    in.locoGrams = 2500;
    in.vehicleGrams = 100;
    in.rollingResistancePercent = 3;
    in.gradePercent = 2;
    in.curveRadiusMm = 900;
    in.pullGrams = 300;
    return in;
}

TEST(PullingNeeds, EveryInputGivesEveryResult) {
    PullingInputs in = EveryInput();
    in.gearing = GearTrain{{1, 30, true}, {12, 24, false}};
    in.gearingEfficiencyPercent.reset();
    in.wormEfficiencyPercent.reset();
    const PullingResults out = WorkOutPulling(in);
    EXPECT_TRUE(out.problems.empty());
    EXPECT_TRUE(out.gearing.value && out.stallPullGrams.value && out.adhesionLimitGrams.value && out.firstLimit.value &&
                out.motorLine.value && out.stallAmps.value && out.stallAmpsAboveDecoder.value &&
                out.ampsAtAdhesionLimit.value && out.curve.value && out.onLevel.value && out.onGrade.value &&
                out.onGradeInCurve.value && out.chart.value);
    ASSERT_TRUE(out.atPull.value);
    EXPECT_TRUE(out.atPull.value->speed.value && out.atPull.value->amps.value);
    ASSERT_TRUE(out.gearing.value && out.gearing.value->worms.size() == 1);
    EXPECT_TRUE(out.gearing.value->worms[0].mesh.value);
    ASSERT_TRUE(out.chart.value);
    EXPECT_TRUE(out.chart.value->adhesion && out.chart.value->level && out.chart.value->grade);
}

std::vector<Problem> ProblemsWith(const Range& range, double value) {
    PullingInputs in = EveryInput();
    range.set(in, value);
    return CheckPullingInputs(in);
}

TEST(PullingChecks, EveryRangeJustInsideAndJustOutside) {
    EXPECT_TRUE(CheckPullingInputs(EveryInput()).empty());
    for (const Range& range : Ranges()) {
        SCOPED_TRACE(range.name);
        const bool whole = range.stage >= 0;
        const double low = range.limit.min;
        const double high = range.limit.max;
        for (const double inside : {low, high}) EXPECT_TRUE(ProblemsWith(range, inside).empty()) << inside;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const std::vector<double> outside =
            whole ? std::vector<double>{low - 1, high + 1}
                  : std::vector<double>{Below(low), Above(high), -1, 0 < low ? 0 : -kInfinity, kInfinity, nan};
        for (const double value : outside) {
            const std::vector<Problem> problems = ProblemsWith(range, value);
            ASSERT_EQ(problems.size(), 1u) << value;
            // An overall ratio is entered at its own field.
            const Field field = range.input == In::Gearing ? Field::GearingRatio : PullingInputField(range.input);
            EXPECT_EQ(problems[0].where.field, field) << value;
            EXPECT_EQ(problems[0].where.index, range.stage) << value;
            EXPECT_EQ(ProblemText(problems[0]), "must be " + range.limit.text) << value;
        }
    }
}

TEST(PullingChecks, TheLimitsAreTheOnesTheProblemsQuote) {
    // The header's constants are the ranges the table above checks.
    EXPECT_EQ(LimitText(kGradePercent), "from 0 to 25 %");
    EXPECT_EQ(LimitText(kFrictionCoefficient), "from 0 to 1");
    EXPECT_EQ(LimitText(kEfficiencyPercent), "from 1 to 100 %");
    EXPECT_EQ(LimitText(kPressureAngleDegrees), "from 0 to 45 degrees");
    EXPECT_EQ(LimitText(kWeightGrams), "from 0.1 to 100,000 g");
}

// A problem as the command line words it, at its field.
struct Worded {
    Field field;
    int index;
    std::string message;
    friend bool operator==(const Worded&, const Worded&) = default;
};

TEST(PullingChecks, InputsAgainstEachOther) {
    using F = Field;
    struct Case {
        const char* name;
        std::function<void(PullingInputs&)> set;
        Worded problem;
    };
    // clang-format off
    const Case cases[] = {
        {"total weight below the weight on the drivers",
         [](PullingInputs& in) { in.driversGrams = 300; in.locoGrams = 299.5; },
         {F::LocoWeight, -1, "must not be less than the weight on the drivers, 300 g"}},
        {"no-load current equal to the stall current",
         [](PullingInputs& in) { in.noLoadAmps = 1.2; },
         {F::NoLoadAmps, -1, "must be less than the stall current, 1.2 A"}},
        {"no-load current above the stall current",
         [](PullingInputs& in) { in.noLoadAmps = 2; },
         {F::NoLoadAmps, -1, "must be less than the stall current, 1.2 A"}},
        // 1.2 A × 1 V ÷ 12 V = 0.1 A, no more than the no-load current.
        {"a supply that leaves no current for a load",
         [](PullingInputs& in) { in.supplyVolts = 1; },
         {F::MotorSupplyVolts, -1,
          "gives a stall current of 0.1 A, which must be more than the no-load current of 0.1 A"}},
        // tan λ = 1 × 8 ÷ 6 = 4/3 (53.130°): at μ 0.8, cos 20° − 0.8 × 4/3 < 0.
        {"a worm too steep to turn its wheel",
         [](PullingInputs& in) {
             in.gearing = GearTrain{{12, 24, false}, {8, 40, true}};
             in.wormModuleMm = 1; in.wormFriction = 0.8; },
         {F::GearingTrain, -1,
          "has a worm whose lead angle of 53.130° leaves no efficiency at μ 0.8: it cannot turn its wheel"}},
        {"a train without stages", [](PullingInputs& in) { in.gearing = GearTrain{}; },
         {F::GearingTrain, -1, "must have from 1 to 8 stages"}},
        {"a train of nine stages", [](PullingInputs& in) { in.gearing = GearTrain(9, GearStage{10, 20, false}); },
         {F::GearingTrain, -1, "must have from 1 to 8 stages"}},
        // 500⁴ ÷ 1 is 62,500,000,000 : 1.
        {"a train beyond the ratio's range",
         [](PullingInputs& in) { in.gearing = GearTrain(4, GearStage{1, 500, true}); },
         {F::GearingTrain, -1,
          "comes to 62,500,000,000 : 1; the overall ratio must be from 0.01 : 1 to 10,000 : 1"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PullingInputs in = EveryInput();
        c.set(in);
        const std::vector<Problem> problems = CheckPullingInputs(in);
        ASSERT_EQ(problems.size(), 1u);
        const Problem& problem = problems[0];
        EXPECT_EQ((Worded{problem.where.field, problem.where.index, ProblemText(problem)}), c.problem);
        // The input found wrong is dropped: what needs it says so.
        const PullingResults out = WorkOutPulling(in);
        EXPECT_EQ(out.problems, problems);
        switch (c.problem.field) {
            case F::LocoWeight: EXPECT_EQ(out.onLevel.needs, std::vector<PullingInput>{In::LocoWeight}); break;
            case F::NoLoadAmps:
                EXPECT_EQ(out.atPull.value->amps.needs, std::vector<PullingInput>{In::NoLoadAmps});
                break;
            case F::MotorSupplyVolts:
                EXPECT_EQ(out.stallPullGrams.needs, std::vector<PullingInput>{In::SupplyVolts});
                break;
            default: EXPECT_EQ(out.stallPullGrams.needs, std::vector<PullingInput>{In::Gearing}); break;
        }
    }
    // Equal weights are fine: all of the loco on its drivers.
    PullingInputs in = EveryInput();
    in.locoGrams = in.driversGrams;
    EXPECT_TRUE(CheckPullingInputs(in).empty());
}

TEST(PullingChecks, ProblemsComeInTheOrderOfTheInputs) {
    PullingInputs in = EveryInput();
    in.pullGrams = -1;
    in.gradePercent = 30;
    in.stallTorque = StallTorque{0, TorqueUnit::GramCentimetres};
    in.gearing = OverallRatio{0};
    in.adhesion = 2;
    const std::vector<Problem> problems = CheckPullingInputs(in);
    std::vector<Field> fields;
    for (const Problem& problem : problems) fields.push_back(problem.where.field);
    // In the order of the design's fields: the gearing comes before the
    // pulling inputs of their own.
    EXPECT_EQ(fields, (std::vector<Field>{Field::GearingRatio, Field::StallTorque, Field::Adhesion, Field::Grade,
                                          Field::Pull}));
}

TEST(PullingChecks, EveryInputHasItsOwnName) {
    std::vector<std::string_view> names;
    for (std::size_t i = 0; i < kPullingInputCount; ++i) {
        const std::string_view name = PullingInputName(static_cast<PullingInput>(i));
        EXPECT_NE(name, "?") << i;
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name;
        names.push_back(name);
    }
}

}  // namespace
