// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tovrel::plan {

// An input a problem belongs to, so that a window can show the problem at
// that input and a design file's reader can name it. Whole inputs
// (Wheel, Motor, GearingTrain) carry problems that involve several values.
enum class Field {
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
    GearingRatio,
    GearingTrain,
    StageDriver,  // index: the stage, from 0 at the motor
    StageDriven,
    Offer,        // index: the ratio on offer
    SearchRatio,  // the gear search's wanted ratio and tooth ranges
    SearchSpurTeeth,
    SearchWormTeeth,
};

struct FieldRef {
    Field field;
    int index = -1;
    friend bool operator==(const FieldRef&, const FieldRef&) = default;
};

// The field's place in a design file: "motor.noLoadRpm", "gearing.train[1].driven", "offers[2]".
std::string FieldPath(FieldRef where);

struct Problem {
    FieldRef where;
    std::string message;  // "must be from 1 to 200,000 rpm"
    friend bool operator==(const Problem&, const Problem&) = default;
};

}  // namespace tovrel::plan
