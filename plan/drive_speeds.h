// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <vector>

#include "calc/extended.h"
#include "plan/fields.h"
#include "plan/inputs.h"
#include "plan/plan.h"

namespace tovrel::plan {

// How hard the motor works and how fast each shaft turns, through the
// design's gearing, at shares of the target scale speed.

// Where a motor speed stands against the motor's no-load speed at the
// supply: green up to the design's share of it (the share a builder plans
// to use), amber up to all of it, red beyond: out of the motor's reach.
enum class HeadroomZone { Green, Amber, Red };

std::string_view HeadroomZoneName(HeadroomZone zone);  // "green", "amber", "red"

struct HeadroomRow {
    int percentOfTarget;       // 10, 20, … 120
    Extended scaleSpeed;       // in the design's unit of scale speeds
    Extended motorRpm;         // needed for it through the gearing
    Extended percentOfNoLoad;  // of the no-load speed at the supply voltage
    HeadroomZone zone;
};

inline constexpr int kHeadroomStepPercent = 10;
inline constexpr int kHeadroomTopPercent = 120;

struct MotorHeadroom {
    SpeedUnit unit;
    Extended sharePercent;          // the design's: green up to it
    Extended noLoadAtSupply;        // rpm: no-load × supply ÷ rated
    std::vector<HeadroomRow> rows;  // 10 % … 120 % of the target
};

// The inputs a result is missing, by their fields (Field::Motor for a motor
// given only by its top speed: the table needs its no-load speed).
template <typename T>
struct Worked {
    std::optional<T> value;
    std::vector<Field> needs;
};

// The motor headroom of the design's gearing. Needs the scale, wheel,
// target, gearing and a motor given by its no-load speed. Zones are judged
// on the share as shown to three decimals, as NEM 661's verdicts are.
Worked<MotorHeadroom> WorkOutHeadroom(const PlanInputs& inputs, const Plan& plan);

// Each shaft's speed with the loco at the target speed: the motor's, then
// the shaft after each stage, the last the driving axle. Needs the scale,
// wheel, target and a gear train (not the motor: the speeds are the ones
// the target asks for).
struct ShaftSpeeds {
    std::vector<Extended> rpm;  // motor first, axle last: one more than the stages
};
Worked<ShaftSpeeds> WorkOutShaftSpeeds(const Plan& plan);

}  // namespace tovrel::plan
