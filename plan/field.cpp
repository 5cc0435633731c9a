// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/field.h"

namespace tovrel::plan {

// Turns a reference to an input into the dotted key that names it in a design file, through one
// switch over the field. The result is the key alone, without the input's value or any problem
// with it. The index counts from 0 and is written as it stands, so StageDriven with index 1 gives
// "gearing.train[1].driven".
std::string FieldPath(FieldRef where) {
    // Built before the field is looked at, so a field without an index, left at -1, makes "[-1]"
    // here and its case leaves it out.
    const std::string index = "[" + std::to_string(where.index) + "]";
    switch (where.field) {
        case Field::Scale: return "scale";
        case Field::ScaleCustom: return "scale.custom";
        case Field::Wheel: return "wheel";
        case Field::WheelModelMm: return "wheel.modelMm";
        case Field::WheelPrototypeFeet: return "wheel.prototypeFeet";
        case Field::WheelPrototypeInches: return "wheel.prototypeInches";
        case Field::WheelPrototypeMm: return "wheel.prototypeMm";
        case Field::TargetValue: return "target.value";
        case Field::Motor: return "motor";
        case Field::MotorTopRpm: return "motor.topRpm";
        case Field::MotorNoLoadRpm: return "motor.noLoadRpm";
        case Field::MotorRatedVolts: return "motor.ratedVolts";
        case Field::MotorSupplyVolts: return "motor.supplyVolts";
        case Field::MotorSharePercent: return "motor.sharePercent";
        case Field::GearingRatio: return "gearing.ratio";
        case Field::GearingTrain: return "gearing.train";
        case Field::StageDriver: return "gearing.train" + index + ".driver";
        case Field::StageDriven: return "gearing.train" + index + ".driven";
        case Field::Offer: return "offers" + index;
        case Field::SearchRatio: return "search.ratio";
        case Field::SearchSpurTeeth: return "search.teeth";
        case Field::SearchWormTeeth: return "search.wormTeeth";
    }
    // Reached only by a number cast to Field that matches no case.
    return "?";
}

}  // namespace tovrel::plan
