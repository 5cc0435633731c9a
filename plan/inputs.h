// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "plan/measurements.h"
#include "plan/traction.h"

namespace tovrel::plan {

// What the builder has entered, unchecked. Values are held as doubles, as
// typed numbers are stored; the arithmetic on them is in extended precision.
// An input not entered yet is an empty optional.

struct ListedScale {
    std::size_t index;  // into kScales (calc/scale_table.h)
    friend bool operator==(const ListedScale&, const ListedScale&) = default;
};
struct CustomScale {
    double ratio;  // 1:ratio
    friend bool operator==(const CustomScale&, const CustomScale&) = default;
};
using ScaleInput = std::variant<ListedScale, CustomScale>;

struct ModelWheel {
    double mm;
    friend bool operator==(const ModelWheel&, const ModelWheel&) = default;
};
// A prototype's wheel in feet and inches; either part may be 0 ("55in", "4ft").
struct PrototypeWheelFeetInches {
    double feet;
    double inches;
    friend bool operator==(const PrototypeWheelFeetInches&, const PrototypeWheelFeetInches&) = default;
};
struct PrototypeWheelMm {
    double mm;
    friend bool operator==(const PrototypeWheelMm&, const PrototypeWheelMm&) = default;
};
using WheelInput = std::variant<ModelWheel, PrototypeWheelFeetInches, PrototypeWheelMm>;

enum class SpeedUnit { Mph, Kmh };

constexpr std::string_view SpeedUnitName(SpeedUnit unit) { return unit == SpeedUnit::Mph ? "mph" : "km/h"; }

struct TargetInput {
    double value;
    SpeedUnit unit;
    friend bool operator==(const TargetInput&, const TargetInput&) = default;
};

struct TopRpmMotor {
    double topRpm;
    friend bool operator==(const TopRpmMotor&, const TopRpmMotor&) = default;
};
// Speed taken as proportional to voltage: top = no-load × supply ÷ rated × share.
struct NoLoadMotor {
    double noLoadRpm;
    double ratedVolts;
    std::optional<double> supplyVolts;  // the rated voltage when not given
    double sharePercent;
    friend bool operator==(const NoLoadMotor&, const NoLoadMotor&) = default;
};
using MotorInput = std::variant<TopRpmMotor, NoLoadMotor>;

// The values of the motor's other form, kept while the motor is given the
// one way, for when the builder goes back to the other; the plan never uses
// them.
struct MotorAside {
    std::optional<double> topRpm;
    std::optional<double> noLoadRpm;
    std::optional<double> ratedVolts;
    std::optional<double> supplyVolts;
    std::optional<double> sharePercent;
    friend bool operator==(const MotorAside&, const MotorAside&) = default;
};

// One reduction: a gear or worm on the motor side driving a gear. A worm's
// driver is its number of starts, a gear's its teeth.
struct GearStage {
    int driver;
    int driven;
    bool worm;
    friend bool operator==(const GearStage&, const GearStage&) = default;
};
using GearTrain = std::vector<GearStage>;  // in order from the motor

struct OverallRatio {
    double ratio;  // n : 1
    friend bool operator==(const OverallRatio&, const OverallRatio&) = default;
};
using GearingInput = std::variant<OverallRatio, GearTrain>;

// The sizes of the design's gears, for what fits between the frames and
// above the rail. Every size but the clearance is optional: what needs one
// that is not given is not worked out. Millimetres throughout.
inline constexpr double kDefaultRailClearanceMm = 1.0;

struct GearSizes {
    std::optional<double> wormModule;                  // the worm and its wheels (axial module)
    std::optional<double> wormPitchDiameterMm;         // the worm's pitch diameter, d₁
    std::optional<double> spurModule;                  // the spur gears
    double railClearanceMm = kDefaultRailClearanceMm;  // wanted between the axle gear and the railhead
    std::optional<double> axleMm;                      // the driving axle, where the axle gear sits
    friend bool operator==(const GearSizes&, const GearSizes&) = default;
};

// A design's variant: another drive for the same loco ("the can motor,
// 30:1"), each input it gives replacing the design's; the others are the
// design's. The loco's name, notes, ratios on offer and unit are the
// design's own.
struct Variant {
    std::string name;
    std::optional<ScaleInput> scale;
    std::optional<WheelInput> wheel;
    std::optional<TargetInput> target;
    std::optional<MotorInput> motor;
    std::optional<GearingInput> gearing;
    std::optional<GearSizes> gearSizes;
    std::optional<Traction> traction;
    std::optional<std::string> motorPart;  // the parts' names the inputs came from
    std::optional<std::string> gearboxPart;
    friend bool operator==(const Variant&, const Variant&) = default;
};

struct PlanInputs {
    std::optional<ScaleInput> scale;
    std::optional<WheelInput> wheel;
    std::optional<TargetInput> target;
    std::optional<MotorInput> motor;
    std::optional<GearingInput> gearing;
    std::vector<double> offers;            // ratios on offer, n : 1
    SpeedUnit speedUnit = SpeedUnit::Mph;  // the unit scale speeds are shown in
    std::string name;                      // the loco, "Jinty 3F 0-6-0T" (UTF-8)
    std::string notes;                     // free text (UTF-8)
    MotorAside motorAside;
    GearSizes gearSizes;
    Measurements measurements;  // what the finished loco did on the track, and its decoder's settings
    Traction traction;          // what it can pull: the motor's torque and currents, weights, the train
    // The parts of the builder's library the inputs were taken from, by name:
    // labels only, the design keeps the values. Empty when typed.
    std::string motorPart;
    std::string gearboxPart;
    std::vector<std::string> offerNames;  // each ratio on offer's gearbox; as many as offers, or none
    std::vector<Variant> variants;
    friend bool operator==(const PlanInputs&, const PlanInputs&) = default;
};

}  // namespace tovrel::plan
