// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/drive_speeds.h"

#include "calc/checked_arithmetic.h"
#include "calc/drive_units.h"
#include "plan/number_text.h"

namespace tovrel::plan {
namespace {

// The model's speed at this share of the target, and the rpm at the axle
// it takes: speed ÷ the wheel's circumference.
struct AtShare {
    // Kept in mph whatever unit the design shows; WorkOutHeadroom converts it for its rows.
    Extended scaleMph;
    Extended axleRpm;
};

// Dereferences target, scale and modelWheelMm unchecked, so both callers first return early if any
// of them is missing.
AtShare ShareOfTarget(const ResolvedInputs& inputs, Extended percent) {
    const Extended mph = inputs.target->mph * percent / 100;
    const Extended modelMmPerMinute = ModelSpeedFromScaleSpeed(mph, inputs.scale->ratio);
    const Extended circumference = WheelCircumference(*inputs.modelWheelMm);
    return {mph, checked::Divide(modelMmPerMinute, circumference)};
}

// Appends instead of stopping at the first gap, so a caller reports all its missing inputs
// together, in the order of its calls.
void Need(bool given, Field field, std::vector<Field>& needs) {
    if (!given) needs.push_back(field);
}

}  // namespace

std::string_view HeadroomZoneName(HeadroomZone zone) {
    switch (zone) {
        case HeadroomZone::Green: return "green";
        case HeadroomZone::Amber: return "amber";
        case HeadroomZone::Red: return "red";
    }
    // Reached only by a value outside the enumerators, since each case returns.
    return "?";
}

Worked<MotorHeadroom> WorkOutHeadroom(const PlanInputs& inputs, const Plan& plan) {
    const ResolvedInputs& resolved = plan.inputs;
    Worked<MotorHeadroom> out;
    Need(resolved.scale.has_value(), Field::Scale, out.needs);
    Need(resolved.modelWheelMm.has_value(), Field::Wheel, out.needs);
    Need(resolved.target.has_value(), Field::TargetValue, out.needs);
    // Null when no motor is entered, when the plan resolved none, or when the motor is entered in
    // another form; all three are reported as Field::Motor. The pointer refers into inputs.
    const NoLoadMotor* noLoad = inputs.motor && resolved.motor ? std::get_if<NoLoadMotor>(&*inputs.motor) : nullptr;
    Need(noLoad != nullptr, Field::Motor, out.needs);
    Need(resolved.gearing.has_value(), Field::GearingRatio, out.needs);
    if (!out.needs.empty()) return out;

    MotorHeadroom table{inputs.speedUnit, noLoad->sharePercent, 0, {}};
    // The motor turns at its no-load speed scaled by supply ÷ rated, as the
    // plan takes it.
    table.noLoadAtSupply = static_cast<Extended>(noLoad->noLoadRpm) * *resolved.motor->supplyVolts / noLoad->ratedVolts;
    // Starts at one step, not zero, so no row describes a standing model.
    for (int percent = kHeadroomStepPercent; percent <= kHeadroomTopPercent; percent += kHeadroomStepPercent) {
        const AtShare at = ShareOfTarget(resolved, percent);
        HeadroomRow row{percent, 0, at.axleRpm * resolved.gearing->ratio, 0, HeadroomZone::Green};
        row.scaleSpeed = inputs.speedUnit == SpeedUnit::Mph ? at.scaleMph : at.scaleMph * kKmhPerMph;
        row.percentOfNoLoad = row.motorRpm / table.noLoadAtSupply * 100;
        // Both sides of each comparison pass through DecimalUnits with the same 3, so the zone is
        // judged on like figures. The limits are strict: with a share of 75, a row at 75 stays
        // green and one at 100 is amber.
        const Extended shown = DecimalUnits(row.percentOfNoLoad, 3);
        if (shown > DecimalUnits(100, 3)) {
            row.zone = HeadroomZone::Red;
        } else if (shown > DecimalUnits(table.sharePercent, 3)) {
            row.zone = HeadroomZone::Amber;
        }
        table.rows.push_back(row);
    }
    out.value = std::move(table);
    return out;
}

Worked<ShaftSpeeds> WorkOutShaftSpeeds(const Plan& plan) {
    const ResolvedInputs& resolved = plan.inputs;
    Worked<ShaftSpeeds> out;
    Need(resolved.scale.has_value(), Field::Scale, out.needs);
    Need(resolved.modelWheelMm.has_value(), Field::Wheel, out.needs);
    Need(resolved.target.has_value(), Field::TargetValue, out.needs);
    // A gearing given as a bare ratio is not enough here, because the intermediate shafts need the
    // separate stages.
    Need(resolved.gearing && resolved.gearing->train, Field::GearingTrain, out.needs);
    if (!out.needs.empty()) return out;

    const GearTrain& train = *resolved.gearing->train;
    const Extended axleRpm = ShareOfTarget(resolved, 100).axleRpm;
    // From the axle back to the motor, each stage multiplying by its ratio,
    // so that the axle's speed is the target's exactly.
    std::vector<Extended> rpm(train.size() + 1);
    // One entry more than there are stages: the first is the motor, the last the axle.
    rpm.back() = axleRpm;
    // The test decrements i before the body runs, so the unsigned index goes from the last stage
    // to 0 without wrapping.
    for (std::size_t i = train.size(); i-- > 0;) {
        // With an axle at 200 rpm, a stage of driver 1 and driven 38 puts its driving shaft at
        // 7600 rpm.
        rpm[i] = rpm[i + 1] * train[i].driven / train[i].driver;
    }
    out.value = ShaftSpeeds{std::move(rpm)};
    return out;
}

}  // namespace tovrel::plan
