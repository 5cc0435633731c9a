// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/extended.h"
#include "plan/fields.h"
#include "plan/inputs.h"
#include "plan/measured_run.h"
#include "plan/resolved_inputs.h"
#include "plan/traction.h"

// What a locomotive can pull: the motor's torque through the gearing to the
// rim, the grip of the driving wheels, the motor's speed and current at a
// pull, and the train it can start on the level, on the ruling grade and on
// the grade in the tightest curve. Weights and pulls are in grams-force (what
// a kitchen scale shows); speeds as model m/min and scale mph and km/h.
namespace tovrel::plan {

// 1 mN·m = 0.001 N·m, and 1 gram-force = 0.001 kg × 9.80665 m/s² (standard
// gravity, exact by definition), so 1 mN·m = 100 ÷ 9.80665 g·cm exactly
// (10.197 g·cm rounded). The two units of a typed torque differ slightly.
inline constexpr Extended kGramCentimetresPerMilliNewtonMetre = 100.0L / 9.80665L;

// What the pulling figures are worked from, unchecked; every one is
// optional. Percentages are held as typed (40 for 40 %). A design's
// (PullingInputsOf) takes the motor, gearing, wheel, scale and worm sizes
// from the design's own inputs, the rest from its Traction.
struct PullingInputs {
    // The motor, as its datasheet gives it at the rated voltage.
    std::optional<StallTorque> stallTorque;
    std::optional<double> stallAmps;
    std::optional<double> noLoadAmps;
    std::optional<double> noLoadRpm;
    std::optional<double> ratedVolts;
    std::optional<double> supplyVolts;  // the rated voltage when not given
    std::optional<double> decoderAmps;  // the decoder's current rating

    std::optional<GearingInput> gearing;
    std::optional<double> gearingEfficiencyPercent;  // the whole gearing's; overrides the stages'
    std::optional<double> spurEfficiencyPercent;
    std::optional<double> wormEfficiencyPercent;  // overrides the one from the worm's sizes
    std::optional<double> wormModuleMm;           // with the pitch diameter: the lead angle
    std::optional<double> wormPitchDiameterMm;    // of every worm stage of a gear train
    std::optional<double> wormFriction;           // μ between worm and wheel
    std::optional<double> pressureAngleDegrees;   // the worm's normal pressure angle αn

    std::optional<double> modelWheelMm;  // the driving wheel's diameter
    std::optional<double> scaleRatio;    // 1 : n, for scale speeds and the curve

    std::optional<double> driversGrams;  // the loco's weight on its driving wheels
    std::optional<double> locoGrams;     // its total weight; the weight on the drivers when not given
    std::optional<double> adhesion;      // coefficient of adhesion μ

    std::optional<double> vehicleGrams;  // one vehicle of the train
    std::optional<double> rollingResistancePercent;
    std::optional<double> gradePercent;   // the ruling grade
    std::optional<double> curveRadiusMm;  // the tightest curve
    std::optional<double> pullGrams;      // a pull to give the speed and current at

    friend bool operator==(const PullingInputs&, const PullingInputs&) = default;
};

// The inputs, as problems and missing inputs name them; the order is the
// one lists of missing inputs are given in.
enum class PullingInput {
    StallTorque,
    StallAmps,
    NoLoadAmps,
    NoLoadRpm,
    RatedVolts,
    SupplyVolts,
    DecoderAmps,
    Gearing,      // the overall ratio or the gear train as a whole
    StageDriver,  // problems only, with the stage's index from 0 at the motor
    StageDriven,
    GearingEfficiency,
    SpurEfficiency,
    WormEfficiency,
    WormModule,
    WormPitchDiameter,
    WormFriction,
    PressureAngle,
    ModelWheel,
    Scale,
    WeightOnDrivers,
    LocoWeight,
    Adhesion,
    VehicleWeight,
    RollingResistance,
    Grade,
    CurveRadius,
    Pull,
};
inline constexpr std::size_t kPullingInputCount = static_cast<std::size_t>(PullingInput::Pull) + 1;

// "stall torque", "weight on the drivers", … for messages.
std::string_view PullingInputName(PullingInput input);

// The design's field an input is entered at (an overall ratio's problems
// are at Field::GearingRatio, the gearing's others at Field::GearingTrain).
Field PullingInputField(PullingInput input);

// The range of every input; outside it, a problem naming the input.
inline constexpr Limit kStallTorqueGramCentimetres{0.01, 100000, "g·cm"};
inline constexpr Limit kStallTorqueMilliNewtonMetres{0.001, 10000, "mN·m"};
inline constexpr Limit kAmps{0.001, 100, "A"};
inline constexpr Limit kEfficiencyPercent{1, 100, "%"};
inline constexpr Limit kFrictionCoefficient{0, 1, ""};
inline constexpr Limit kPressureAngleDegrees{0, 45, "degrees"};
inline constexpr Limit kWeightGrams{0.1, 100000, "g"};
inline constexpr Limit kRollingResistancePercent{0.1, 100, "%"};
inline constexpr Limit kGradePercent{0, 25, "%"};
inline constexpr Limit kCurveRadiusMm{1, 100000, "mm"};
inline constexpr Limit kPullGrams{0, 100000, "g"};
// The no-load speed, voltages, ratio, wheel, scale and worm sizes use the
// design's limits (plan/fields.h): kRpm, kVolts, kRatio, kModelWheelMm,
// kCustomScale, kModuleMm and kWormPitchDiameterMm; a gear train's stages
// kTeeth and kWormStarts, at most kStages of them.

// What an input that is not given stands for.
inline constexpr double kDefaultGearingEfficiencyPercent = 40;
inline constexpr double kDefaultSpurEfficiencyPercent = 95;
inline constexpr double kDefaultWormEfficiencyPercent = 40;
inline constexpr double kDefaultWormFriction = 0.10;
inline constexpr double kDefaultPressureAngleDegrees = 20;
inline constexpr double kDefaultAdhesion = 0.25;
inline constexpr double kDefaultRollingResistancePercent = 3;

// Every input checked against its range and against the others (the total
// weight against the weight on the drivers, the currents against each
// other, a worm that can turn its wheel at all), before any result is
// worked out from them.
// Each problem is at the design's field for its input.
std::vector<Problem> CheckPullingInputs(const PullingInputs& inputs);

// The pulling figures' inputs of a design: its Traction with its motor (a
// no-load motor's speed and voltages), gearing, model wheel, scale and
// worm sizes as resolved (one with a problem is left out, so a figure that
// needs it says so).
PullingInputs PullingInputsOf(const PlanInputs& inputs, const ResolvedInputs& resolved);

// Whether the design holds any of the pulling inputs of its own: what makes
// the pulling figures worth working out.
bool HasTraction(const Traction& traction);

// A result, or what it still needs: the inputs missing or out of range, in
// the order of PullingInput. A required value is never made up.
template <typename T>
struct Outcome {
    std::optional<T> value;
    std::vector<PullingInput> needs;  // empty when there is a value
};

// A worm and its wheel, from the worm's sizes: tan λ = m·z₁ ÷ d₁.
struct WormMesh {
    Extended tanLead;
    Extended leadDegrees;
    Extended tanLockingLimit;  // μ ÷ cos αn
    Extended lockingLimitDegrees;
    Extended efficiency;  // as a fraction; at most 0 for a worm that cannot turn its wheel
    bool selfLocking;     // it will not coast or be pushed
};

// The worm's figures for checked sizes (module and pitch diameter in mm,
// the pressure angle in degrees).
WormMesh WorkOutWormMesh(int starts, Extended moduleMm, Extended pitchDiameterMm, Extended friction,
                         Extended pressureAngleDegrees);

struct WormStage {
    int stage;                     // from 0 at the motor
    Outcome<Extended> efficiency;  // the one used, as a fraction: typed, from the mesh, or the default
    Outcome<WormMesh> mesh;        // needs the worm's module and pitch diameter
};

struct GearingFigures {
    Extended ratio;       // n : 1
    Extended efficiency;  // the whole gearing's, as a fraction
    std::vector<WormStage> worms;
};

struct Speed {
    Extended modelMetresPerMinute;
    Outcome<ScaleSpeed> scale;  // needs the scale
};

// A DC motor's straight torque line at the rim: the stall pull at rest, no
// pull at the no-load speed.
struct MotorLine {
    Extended stallPullGrams;
    Speed noLoad;
};

enum class FirstLimit { WheelsSlip, MotorStalls, Together };

// "the wheels slip before the motor stalls", "the motor stalls before the
// wheels slip", "the wheels slip as the motor stalls".
std::string_view FirstLimitText(FirstLimit limit);

// The limits a pull is above, of those known.
struct PassedLimits {
    bool stallPull = false;
    bool adhesionLimit = false;
    bool Any() const { return stallPull || adhesionLimit; }
};

// "above the stall pull", "above the adhesion limit", "above the stall pull
// and the adhesion limit"; empty when none.
std::string PassedLimitsText(PassedLimits passes);

// The speed and current at the pull asked for. Above a limit, neither has a
// value and neither needs anything: the passed limits say why.
struct AtPull {
    Extended pullGrams;
    PassedLimits passes;
    Outcome<Speed> speed;
    Outcome<Extended> amps;
};

// The tightest curve as the prototype's degree of curve and the grade it
// costs.
struct CurveFigures {
    Extended degrees;
    Extended equivalentGradePercent;
};

enum class Route { Level, Grade, GradeInCurve };

struct TrainLength {
    std::int64_t vehicles;
    bool locoCannotMoveItself;  // its own resistance takes all the usable pull
    Extended usablePullGrams;   // the lesser of the adhesion limit and the stall pull
    Extended locoResistanceGrams;
    Extended vehicleResistanceGrams;  // one vehicle's
    Extended gradePercent;            // with the curve's equivalent grade on the curved route
};

// Why a train has no vehicles: "the loco cannot climb the grade by itself"
// (… "start itself on the level", … "climb the grade in the curve by
// itself"); empty when the loco can move itself.
std::string_view TrainLengthNote(const TrainLength& length, Route route);

struct ChartPoint {
    Extended scaleMph;
    Extended scaleKmh;
    Extended pullGrams;
};
using ChartLine = std::array<ChartPoint, 2>;  // from standstill to the no-load speed

// A train's resistance as a level line, and where the motor line meets it:
// the speed the train runs at. No crossing when the resistance is above
// the stall pull or the adhesion limit.
struct ResistanceLine {
    ChartLine line;
    std::optional<ChartPoint> crossing;
};

// Pull against scale speed. The resistance lines are for the longest train
// the loco can start on the grade (on the level when no grade is given).
struct PullChart {
    ChartLine motor;
    std::optional<ChartLine> adhesion;
    std::optional<std::int64_t> trainVehicles;
    std::optional<ResistanceLine> level;
    std::optional<ResistanceLine> grade;
};

struct PullingResults {
    std::vector<Problem> problems;  // as CheckPullingInputs; a bad input counts as missing
    Outcome<GearingFigures> gearing;
    Outcome<Extended> stallPullGrams;  // at the rim, at the supply voltage
    Outcome<Extended> adhesionLimitGrams;
    Outcome<FirstLimit> firstLimit;
    Outcome<MotorLine> motorLine;
    Outcome<AtPull> atPull;
    Outcome<Extended> stallAmps;            // at the supply voltage
    Outcome<bool> stallAmpsAboveDecoder;    // warn when true
    Outcome<Extended> ampsAtAdhesionLimit;  // the stall current when the motor stalls first
    Outcome<CurveFigures> curve;
    Outcome<TrainLength> onLevel;
    Outcome<TrainLength> onGrade;
    Outcome<TrainLength> onGradeInCurve;
    Outcome<PullChart> chart;  // needs the motor line in scale speeds
};

// Every pulling figure that the inputs allow; each of the others says what
// it still needs. Never throws for any inputs: the checks keep every
// quotient finite.
PullingResults WorkOutPulling(const PullingInputs& inputs);

}  // namespace tovrel::plan
