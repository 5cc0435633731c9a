// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/fields.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace tovrel::plan {
namespace {

// One row for each input: what a design file, tovrel-plan and a person call
// it. In the order of the enumeration, which a check below holds it to.
constexpr std::array<FieldNames, 74> kFieldNames{{
    {Field::Name, "name", "--name", "The loco's name"},
    {Field::Notes, "notes", "--notes", "The notes"},
    {Field::Scale, "scale", "--scale", "The scale"},
    {Field::ScaleCustom, "scale.custom", "--scale", "The custom scale"},
    {Field::Wheel, "wheel", "--prototype-wheel", "The prototype wheel"},
    {Field::WheelModelMm, "wheel.modelMm", "--wheel-mm", "The model wheel"},
    {Field::WheelPrototypeFeet, "wheel.prototypeFeet", "--prototype-wheel", "Feet"},
    {Field::WheelPrototypeInches, "wheel.prototypeInches", "--prototype-wheel", "Inches"},
    {Field::WheelPrototypeMm, "wheel.prototypeMm", "--prototype-wheel", "The prototype wheel"},
    {Field::TargetValue, "target.value", "--target", "The prototype's top speed"},
    {Field::Motor, "motor", "the motor", "The motor"},
    {Field::MotorTopRpm, "motor.topRpm", "--motor-rpm", "The motor speed at top speed"},
    {Field::MotorNoLoadRpm, "motor.noLoadRpm", "--no-load", "The no-load speed"},
    {Field::MotorRatedVolts, "motor.ratedVolts", "--rated-volts", "The rated voltage"},
    {Field::MotorSupplyVolts, "motor.supplyVolts", "--volts", "The supply voltage"},
    {Field::MotorSharePercent, "motor.sharePercent", "--share", "The share used"},
    {Field::AsideTopRpm, "motorAside.topRpm", "", "The motor speed at top speed, kept aside"},
    {Field::AsideNoLoadRpm, "motorAside.noLoadRpm", "", "The no-load speed, kept aside"},
    {Field::AsideRatedVolts, "motorAside.ratedVolts", "", "The rated voltage, kept aside"},
    {Field::AsideSupplyVolts, "motorAside.supplyVolts", "", "The supply voltage, kept aside"},
    {Field::AsideSharePercent, "motorAside.sharePercent", "", "The share used, kept aside"},
    {Field::GearingRatio, "gearing.ratio", "--ratio", "The overall ratio"},
    {Field::GearingTrain, "gearing.train", "--train", "The gear train"},
    {Field::StageDriver, "gearing.train[#].driver", "--train: stage # driver", "Stage #'s driver"},
    {Field::StageDriven, "gearing.train[#].driven", "--train: stage # driven gear", "Stage #'s driven gear"},
    {Field::Offer, "offers[#]", "--ratios: ratio #", "Ratio #"},
    {Field::SpeedUnit, "speedUnit", "", "The unit of scale speeds"},
    {Field::SearchRatio, "search.nearRatio", "--near", "The wanted ratio"},
    {Field::SearchSpurTeeth, "search.spurTeeth", "--teeth", "The spur gears"},
    {Field::SearchWormTeeth, "search.wormTeeth", "--worm-teeth", "The worm wheels"},
    {Field::SearchSpurStages, "search.spurStages", "--spur-stages", "The spur stages"},
    {Field::WormModule, "gearSizes.wormModule", "--worm-module", "The worm's module"},
    {Field::WormPitchDiameter, "gearSizes.wormPitchDiameterMm", "--worm-diameter", "The worm's pitch diameter"},
    {Field::SpurModule, "gearSizes.spurModule", "--spur-module", "The spur gears' module"},
    {Field::RailClearance, "gearSizes.railClearanceMm", "--rail-clearance", "The rail clearance"},
    {Field::AxleDiameter, "gearSizes.axleMm", "--axle-mm", "The axle diameter"},
    {Field::RunLength, "measure.forward.runs[#].lengthMm", "--run: run #", "Run #'s length"},
    {Field::RunTime, "measure.forward.runs[#].seconds", "--run: run #", "Run #'s time"},
    {Field::MeasuredSpeed, "measure.forward.speed.value", "--measured", "The measured speed"},
    {Field::ReverseRunLength, "measure.reverse.runs[#].lengthMm", "--reverse-run: run #", "Reverse run #'s length"},
    {Field::ReverseRunTime, "measure.reverse.runs[#].seconds", "--reverse-run: run #", "Reverse run #'s time"},
    {Field::ReverseMeasuredSpeed, "measure.reverse.speed.value", "--reverse-measured", "The measured reverse speed"},
    {Field::MeasuredAtLevel, "measure.measuredAt[#].level", "--measured-at: point #", "Point #'s drive level"},
    {Field::MeasuredAtSpeed, "measure.measuredAt[#].speed.value", "--measured-at: point #", "Point #'s speed"},
    {Field::Cv5InForce, "measure.inForce.cv5", "--cv5-in-force", "CV5 in force"},
    {Field::StartLevel, "measure.inForce.startLevel", "--start-level", "The start level"},
    {Field::ForwardTrimInForce, "measure.inForce.forwardTrim", "--trims-in-force: forward", "CV66 in force"},
    {Field::ReverseTrimInForce, "measure.inForce.reverseTrim", "--trims-in-force: reverse", "CV95 in force"},
    {Field::Cv29InForce, "measure.inForce.cv29", "--cv29-in-force", "CV29 in force"},
    {Field::Step1Speed, "measure.choices.step1.value", "--step1", "The speed at step 1"},
    {Field::MatchSpeed, "measure.choices.match.value", "--match", "The other loco's top speed"},
    {Field::OtherCv5InForce, "measure.choices.otherCv5", "--other-cv5", "The other loco's CV5"},
    {Field::TimingLength, "measure.timingLengthMm", "--timing-card", "The timing card's length"},
    {Field::StallTorque, "traction.stallTorque.value", "--stall-torque", "The stall torque"},
    {Field::StallAmps, "traction.stallAmps", "--stall-amps", "The stall current"},
    {Field::NoLoadAmps, "traction.noLoadAmps", "--no-load-amps", "The no-load current"},
    {Field::DecoderAmps, "traction.decoderAmps", "--decoder-amps", "The decoder's current rating"},
    {Field::GearingEfficiency, "traction.gearingEfficiencyPercent", "--efficiency", "The gearing's efficiency"},
    {Field::SpurEfficiency, "traction.spurEfficiencyPercent", "--spur-efficiency", "A spur stage's efficiency"},
    {Field::WormEfficiency, "traction.wormEfficiencyPercent", "--worm-efficiency", "The worm's efficiency"},
    {Field::WormFriction, "traction.wormFriction", "--worm-friction", "The worm's friction coefficient"},
    {Field::PressureAngle, "traction.pressureAngleDegrees", "--pressure-angle", "The worm's pressure angle"},
    {Field::WeightOnDrivers, "traction.driversGrams", "--weight-on-drivers", "The weight on the drivers"},
    {Field::LocoWeight, "traction.locoGrams", "--loco-weight", "The loco's weight"},
    {Field::Adhesion, "traction.adhesion", "--adhesion", "The adhesion coefficient"},
    {Field::VehicleWeight, "traction.vehicleGrams", "--vehicle-weight", "A vehicle's weight"},
    {Field::RollingResistance, "traction.rollingResistancePercent", "--rolling-resistance", "The rolling resistance"},
    {Field::Grade, "traction.gradePercent", "--grade", "The grade"},
    {Field::CurveRadius, "traction.curveRadiusMm", "--curve-radius", "The curve radius"},
    {Field::Pull, "traction.pullGrams", "--pull", "The pull"},
    {Field::MotorPart, "parts.motor", "--motor", "The motor's name"},
    {Field::GearboxPart, "parts.gearbox", "--gearbox", "The gearbox's name"},
    {Field::OfferNames, "parts.offers", "--offers-from-parts", "The gearboxes on offer"},
    {Field::Variant, "variants[#]", "--variant", "Variant #"},
}};

// Compares each row's field, as a number, with the row's position. The enumerators have no values
// of their own, so they count from 0 and the two must agree. With the first two rows swapped,
// Notes (1) would stand at position 0 and the result would be false. A row left out of the braces
// is caught too: the array's last row would then be filled with zeros, which reads as Field::Name,
// not as its own position.
constexpr bool InEnumerationOrder() {
    for (std::size_t i = 0; i < kFieldNames.size(); ++i) {
        if (static_cast<std::size_t>(kFieldNames[i].field) != i) return false;
    }
    return true;
}
// NamesOf takes a field's number as its row without searching, so a row out of place would give
// one input another's names. This stops the build instead. A new field needs its row at the same
// place as in the enumeration, and the array's size raised with it.
static_assert(InEnumerationOrder(), "kFieldNames has one row per Field, in the enumeration's order");

// The text with each "#" replaced by the number.
std::string WithIndex(std::string_view text, int number) {
    std::string out;
    // A text with no "#" comes back unchanged, so callers may pass the index of a field that has
    // none, -1 by default, without checking first.
    for (const char c : text) {
        if (c == '#') {
            // The whole number goes in, however many digits it has: "Stage #'s driver" with 12
            // becomes "Stage 12's driver".
            out += std::to_string(number);
        } else {
            out += c;
        }
    }
    return out;
}

// A range's end: whole numbers grouped, fractions to as many decimals as
// they were given with (0.1609344).
std::string End(double value, const NumberStyle& style) { return FormatGroupedTrimmed(value, 9, style); }

}  // namespace

// Lists its fields by name rather than testing a range of numbers, so reordering the enumeration
// can't change the answer. A new gear size must be added here as well, or it falls to the default
// and counts as none.
bool IsGearSize(Field field) {
    switch (field) {
        case Field::WormModule:
        case Field::WormPitchDiameter:
        case Field::SpurModule:
        case Field::RailClearance:
        case Field::AxleDiameter: return true;
        default: return false;
    }
}

// Gives the row itself, not a copy. The table is constant and lasts as long as the program, so
// callers may keep the reference and the views in it.
const FieldNames& NamesOf(Field field) {
    const auto index = static_cast<std::size_t>(field);
    // Guards against a number cast to Field. A negative one becomes a very large std::size_t, so
    // this one comparison catches both ends.
    if (index >= kFieldNames.size()) throw std::out_of_range("no such field");
    return kFieldNames[index];
}

// A path counts from 0 as design files do, so the index goes in as it is. A field whose text holds
// "#" needs a real index: the default -1 would be written out as "[-1]".
std::string FieldPath(FieldRef where) { return WithIndex(NamesOf(where.field).path, where.index); }
// People count from 1, hence the + 1 here and in FieldName: Offer with index 1 is "offers[1]" as a
// path, but "--ratios: ratio 2" as an option and "Ratio 2" as a name.
std::string FieldOption(FieldRef where) { return WithIndex(NamesOf(where.field).option, where.index + 1); }
std::string FieldName(FieldRef where) { return WithIndex(NamesOf(where.field).name, where.index + 1); }

// Writes both ends first, then frames them by the limit's form, and last adds the same range in
// the other unit if there is one. In the default style kTargetKmh gives "from 0.1609344 to
// 1,609.344 km/h (0.1 to 1,000 mph)".
std::string LimitText(const Limit& limit, const NumberStyle& style) {
    const std::string min = End(limit.min, style);
    const std::string max = End(limit.max, style);
    std::string text;
    switch (limit.form) {
        case LimitForm::Plain:
            // The space belongs to the unit, so a plain range without a unit doesn't end in a
            // stray one.
            text = "from " + min + " to " + max + (limit.unit.empty() ? "" : " " + std::string(limit.unit));
            break;
        case LimitForm::Ratio: text = "from " + min + " : 1 to " + max + " : 1"; break;
        case LimitForm::Scale: text = "from 1:" + min + " to 1:" + max; break;
    }
    // Only the other limit's ends and unit are used: its form and its own sameIn are not followed,
    // so it should be a plain range with a unit.
    if (limit.sameIn != nullptr) {
        text += " (" + End(limit.sameIn->min, style) + " to " + End(limit.sameIn->max, style) + " " +
                std::string(limit.sameIn->unit) + ")";
    }
    return text;
}

std::string ProblemText(const Problem& problem, const NumberStyle& style) {
    // A lambda, so that the limit is followed only in the cases that use it. For many kinds the
    // pointer is null, and reading it up here would be undefined behaviour.
    const auto mustBe = [&] { return "must be " + LimitText(*problem.limit, style); };
    const std::string value = FormatMessageValue(problem.value, style);
    // At most three decimals, enough for levels that come from a division by 128: 255 × 100 ÷ 128
    // = 199.21875 is shown as 199.219.
    const auto trimmed = [&](Extended number) { return FormatGroupedTrimmed(number, 3, style); };
    // The unit is the problem's own, not the limit's, so the value must already be in that unit;
    // nothing is converted here.
    const auto speed = [&] { return trimmed(problem.value) + " " + std::string(problem.unit); };
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new kind that has no wording yet.
    switch (problem.kind) {
        case ProblemKind::OutOfRange: return mustBe();
        case ProblemKind::TooLong:
            // Only the upper end is named. A name of 201 characters checked against kNameLength
            // reads "must be at most 200 characters long (it has 201)".
            return "must be at most " + End(problem.limit->max, style) + " " + std::string(problem.limit->unit) +
                   " long (it has " + FormatGrouped(problem.value, 0, style) + ")";
        case ProblemKind::NotListed: return "is not in the scale list";
        case ProblemKind::Negative: return "must not be negative";
        case ProblemKind::TooLarge: return "is too large";
        case ProblemKind::InchesWithFeet: return "must be less than 12 when feet are given";
        case ProblemKind::ModelWheelOutOfRange:
            // The value and the limit both belong to the model wheel, while the problem sits at
            // the prototype wheel the user typed. The message therefore names the derived size
            // before its range.
            return "gives a model wheel of " + value + " mm; the model wheel " + mustBe();
        case ProblemKind::TopSpeedOutOfRange:
            return "gives a top speed of " + value + " rpm; the top speed " + mustBe();
        case ProblemKind::TrainRatioOutOfRange: return "comes to " + value + " : 1; the overall ratio " + mustBe();
        case ProblemKind::StageCount:
            // The word "stages" is written here rather than taken from the limit's unit; with
            // kStages this reads "must have from 1 to 8 stages".
            return "must have from " + End(problem.limit->min, style) + " to " + End(problem.limit->max, style) +
                   " stages";
        case ProblemKind::RangeReversed: return "must give the fewest teeth first, as MIN-MAX";
        case ProblemKind::NoGears: return "must name at least one gear";
        case ProblemKind::TooManyGears:
            return "must hold at most " + End(problem.limit->max, style) + " " + std::string(problem.limit->unit) +
                   " (it has " + FormatGrouped(problem.value, 0, style) + ")";
        case ProblemKind::NeededForBand: return "is needed for the NEM 661 band (or search near a ratio)";
        case ProblemKind::NotWhole: return "must be a whole number";
        case ProblemKind::RunLengthDiffers:
            // The value is the first run's length, the one to match, not the length of the run at
            // fault.
            return "must be the same as the first run's, " + trimmed(problem.value) + " mm";
        case ProblemKind::StartNotBelowForward:
            // The value is the finished product, which this function doesn't work out: CV5 at 200
            // and CV66 at 96 give 200 × 96 ÷ 128 = 150. The formula is there to tell the user
            // which settings the level came from.
            return "must be below the forward full-throttle level in force, " + trimmed(problem.value) +
                   " (CV5 × CV66 ÷ 128)";
        case ProblemKind::StartNotBelowReverse:
            return "must be below the reverse full-throttle level in force, " + trimmed(problem.value) +
                   " (CV5 × CV95 ÷ 128)";
        case ProblemKind::AboveTarget: return "must not be above the target, " + speed();
        case ProblemKind::AboveMatchedTop:
            return "must not be above the top speed the two locos are matched at, " + speed();
        case ProblemKind::NotAboveStart: return "must be above the start level, " + trimmed(problem.value);
        case ProblemKind::SameLevelAsPoint:
            // The value is already counted from 1, so nothing is added, unlike the indexes in
            // FieldName.
            return "must differ from the level of point " + FormatFixed(problem.value, 0, style);
        case ProblemKind::SameLevelAsTop:
            return "must differ from the full-throttle level in force, at which the top speed is measured";
        case ProblemKind::NotAboveLowerSpeed:
            // Here `second` is the drive level and `value` the speed, so they appear in reverse
            // order: level 40 and 12.5 mph give "the lower level 40, 12.5 mph".
            return "must be above the speed at the lower level " + trimmed(problem.second) + ", " + speed();
        case ProblemKind::LessThanDrivers:
            return "must not be less than the weight on the drivers, " + trimmed(problem.value) + " g";
        case ProblemKind::NotBelowStallAmps:
            return "must be less than the stall current, " + trimmed(problem.value) + " A";
        case ProblemKind::StallAmpsAtSupply:
            return "gives a stall current of " + trimmed(problem.value) +
                   " A, which must be more than the no-load current of " + trimmed(problem.second) + " A";
        case ProblemKind::WormCannotTurn:
            // FormatFixed keeps all three decimals of the angle, where the friction coefficient
            // after it is trimmed.
            return "has a worm whose lead angle of " + FormatFixed(problem.value, 3, style) +
                   "° leaves no efficiency at μ " + trimmed(problem.second) + ": it cannot turn its wheel";
        case ProblemKind::CountDiffers:
            // The wording speaks of gearboxes and ratios on offer, so this kind suits only that
            // list; another list with a fixed count would need a kind of its own.
            return "must name " + FormatGrouped(problem.value, 0, style) + " gearboxes, one for each ratio on offer";
        case ProblemKind::NameRepeated: return "has the name of an earlier variant";
        case ProblemKind::EmptyName: return "must have a name";
        case ProblemKind::NotBelowTopSpeed:
            return "must be below the top speed, " + speed() + " at the full-throttle level " + trimmed(problem.second);
    }
    // Reached only by a number cast to ProblemKind that matches no case; the text still reads on
    // from the input's name.
    return "is wrong";
}

}  // namespace tovrel::plan
