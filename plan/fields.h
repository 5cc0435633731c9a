// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "calc/extended.h"
#include "plan/number_text.h"

namespace tovrel::plan {

// An input a problem belongs to, so that a window can show the problem at
// that input, a design file's reader can name its key and the command line
// its option. Whole inputs (Wheel, Motor, GearingTrain) carry problems that
// involve several values.
enum class Field {
    Name,
    Notes,
    Scale,
    ScaleCustom,
    Wheel,
    WheelModelMm,
    WheelPrototypeFeet,
    WheelPrototypeInches,
    WheelPrototypeMm,
    TargetValue,
    Motor,
    MotorTopRpm,
    MotorNoLoadRpm,
    MotorRatedVolts,
    MotorSupplyVolts,
    MotorSharePercent,
    AsideTopRpm,  // the motor's other form, kept aside
    AsideNoLoadRpm,
    AsideRatedVolts,
    AsideSupplyVolts,
    AsideSharePercent,
    GearingRatio,
    GearingTrain,
    StageDriver,  // index: the stage, from 0 at the motor
    StageDriven,
    Offer,        // index: the ratio on offer
    SpeedUnit,    // the unit scale speeds are shown in
    SearchRatio,  // the gear search's wanted ratio, tooth sets and spur stages
    SearchSpurTeeth,
    SearchWormTeeth,
    SearchSpurStages,
    WormModule,  // the gear sizes
    WormPitchDiameter,
    SpurModule,
    RailClearance,
    AxleDiameter,
    RunLength,  // index: the run, from 0; forward
    RunTime,
    MeasuredSpeed,  // a forward top speed given instead of runs
    ReverseRunLength,
    ReverseRunTime,
    ReverseMeasuredSpeed,
    MeasuredAtLevel,  // index: the point, from 0
    MeasuredAtSpeed,
    Cv5InForce,
    StartLevel,
    ForwardTrimInForce,
    ReverseTrimInForce,
    Cv29InForce,
    Step1Speed,
    MatchSpeed,
    OtherCv5InForce,
    TimingLength,
    StallTorque,  // what the loco can pull
    StallAmps,
    NoLoadAmps,
    DecoderAmps,
    GearingEfficiency,
    SpurEfficiency,
    WormEfficiency,
    WormFriction,
    PressureAngle,
    WeightOnDrivers,
    LocoWeight,
    Adhesion,
    VehicleWeight,
    RollingResistance,
    Grade,
    CurveRadius,
    Pull,
    MotorPart,  // the parts the inputs came from
    GearboxPart,
    OfferNames,
    Variant,  // index: the variant, from 0
};

// Whether the field is one of the gear sizes (the worm's and spur gears'
// modules, the worm's diameter, the rail clearance, the axle).
bool IsGearSize(Field field);

struct FieldRef {
    Field field;
    int index = -1;
    friend bool operator==(const FieldRef&, const FieldRef&) = default;
};

// What the three places that name an input call it. In each text "#" stands
// for the index: counted from 0 in a path ("gearing.train[1].driver"), from 1
// for people ("--train: stage 2 driver", "Stage 2's driver").
struct FieldNames {
    Field field;
    std::string_view path;    // the key in a design file
    std::string_view option;  // tovrel-plan's option, or the words for a whole input ("the motor")
    std::string_view name;    // as a sentence about it begins: "The no-load speed"
};

const FieldNames& NamesOf(Field field);

std::string FieldPath(FieldRef where);    // "motor.noLoadRpm", "gearing.train[1].driven", "offers[2]"
std::string FieldOption(FieldRef where);  // "--no-load", "--train: stage 2 driven gear"
std::string FieldName(FieldRef where);    // "The no-load speed", "Stage 2's driven gear"

// How a range's ends are written.
enum class LimitForm {
    Plain,  // "from 1 to 200,000 rpm"
    Ratio,  // "from 0.01 : 1 to 10,000 : 1"
    Scale,  // "from 1:1 to 1:1,000"
};

// The range an input must lie in, inclusive. Every input is checked against
// its range before any arithmetic, so no result divides by zero or overflows.
struct Limit {
    double min;
    double max;
    std::string_view unit;  // "rpm"; none for ratios and scales
    LimitForm form = LimitForm::Plain;
    const Limit* sameIn = nullptr;  // the same range in the unit people know it by, said after it

    bool Contains(double value) const { return value >= min && value <= max; }  // false for NaN
};

inline constexpr Limit kModelWheelMm{0.1, 1000, "mm"};
inline constexpr Limit kTargetMph{0.1, 1000, "mph"};
// The same range in km/h (1 mph = 1.609344 km/h exactly), so a target given
// in km/h is checked without a rounding step.
inline constexpr Limit kTargetKmh{0.1609344, 1609.344, "km/h", LimitForm::Plain, &kTargetMph};
inline constexpr Limit kRpm{1, 200000, "rpm"};
inline constexpr Limit kVolts{0.1, 100, "V"};
inline constexpr Limit kSharePercent{1, 100, "%"};
inline constexpr Limit kTeeth{1, 500, "teeth"};
inline constexpr Limit kWormStarts{1, 8, "starts"};
inline constexpr Limit kStages{1, 8, "stages"};
inline constexpr Limit kRatio{0.01, 10000, "", LimitForm::Ratio};
inline constexpr Limit kCustomScale{1, 1000, "", LimitForm::Scale};
inline constexpr Limit kModuleMm{0.1, 5, "mm"};
inline constexpr Limit kWormPitchDiameterMm{1, 100, "mm"};
inline constexpr Limit kRailClearanceMm{0, 20, "mm"};
inline constexpr Limit kAxleMm{0.5, 50, "mm"};
// Lengths of texts, in characters (Unicode code points).
inline constexpr Limit kNameLength{0, 200, "characters"};
inline constexpr Limit kNotesLength{0, 10000, "characters"};

inline constexpr double kDefaultSharePercent = 75;

// "from 1 to 200,000 rpm"
std::string LimitText(const Limit& limit, const NumberStyle& style = {});

// What is wrong with an input. The values a message needs travel with it, so
// that each place words it in its own language and numbers.
enum class ProblemKind {
    OutOfRange,            // the value lies outside `limit`
    TooLong,               // a text longer than `limit` allows; `value` its length
    NotListed,             // a scale not in the list
    Negative,              // a prototype size below zero
    TooLarge,              // a prototype size beyond any number
    InchesWithFeet,        // 12 inches or more beside feet
    ModelWheelOutOfRange,  // the prototype wheel at the scale gives `value` mm, outside `limit`
    TopSpeedOutOfRange,    // the no-load motor gives `value` rpm at top speed, outside `limit`
    TrainRatioOutOfRange,  // the train comes to `value` : 1, outside `limit`
    StageCount,            // a train with no stages or more than `limit` allows
    RangeReversed,         // a range of teeth written largest first
    NoGears,               // a list of teeth with nothing in it
    TooManyGears,          // a set of teeth holding more than `limit`'s max; `value` how many
    NeededForBand,         // missing, and the search for NEM 661's band needs it
    NotWhole,              // a configuration variable or drive level with a fraction
    RunLengthDiffers,      // a run not as long as the first, `value` mm
    StartNotBelowForward,  // the start level at or above the forward full-throttle level, `value`
    StartNotBelowReverse,  // … the reverse one
    AboveTarget,           // the step-1 speed above the target, `value` `unit`
    AboveMatchedTop,       // … above the speed two matched locos top out at, `value` `unit`
    NotAboveStart,         // a measured level at or below the start level, `value`
    SameLevelAsPoint,      // a measured level equal to point `value`'s (counted from 1)
    SameLevelAsTop,        // a measured level equal to the full-throttle level in force
    NotAboveLowerSpeed,    // a speed not above the one at the lower level `second` (a level), `value` `unit`
    NotBelowTopSpeed,      // a speed not below the top speed, `value` `unit` at level `second`
    LessThanDrivers,       // a loco's weight below the weight on its drivers, `value` g
    NotBelowStallAmps,     // the no-load current not below the stall current, `value` A
    StallAmpsAtSupply,     // the supply makes the stall current `value` A, not above the no-load `second` A
    WormCannotTurn,        // a worm whose lead angle `value`° leaves no efficiency at μ `second`
    CountDiffers,          // a list that must have `value` entries, one per ratio on offer
    NameRepeated,          // a variant's name that an earlier one has
    EmptyName,             // a name that must be given
};

struct Problem {
    FieldRef where;
    ProblemKind kind;
    const Limit* limit = nullptr;
    Extended value = 0;
    std::string_view unit = {};  // `value`'s, where it is a speed
    Extended second = 0;         // a second value it names: a drive level, a current
    friend bool operator==(const Problem&, const Problem&) = default;
};

// The problem in English, as the command line and a design file's reader
// say it after naming the input: "must be from 1 to 200,000 rpm".
std::string ProblemText(const Problem& problem, const NumberStyle& style = {});

}  // namespace tovrel::plan
