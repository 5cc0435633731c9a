// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/resolved_inputs.h"

#include <cfloat>
#include <cmath>

#include "calc/checked_arithmetic.h"
#include "calc/drive_units.h"
#include "plan/gear_train.h"
#include "plan/input_text.h"
#include "plan/number_text.h"
#include "plan/scales.h"

namespace tovrel::plan {
namespace {

// A worked-out value checked as it will be stored, a double, so that one
// that comes to a limit exactly (5 : 500 is 0.01 : 1) is inside it.
bool InLimit(Extended value, const Limit& limit) {
    // NaN fails both comparisons and so is refused here. The bounds also have to be tested before
    // the cast below, because converting an Extended too large for a double is undefined
    // behaviour.
    if (!(value >= -DBL_MAX && value <= DBL_MAX)) return false;
    return limit.Contains(static_cast<double>(value));
}

// Turns raw inputs into the resolved ones. A value that fails its check is reported to the problem
// list and its resolved field is left as it was, so one bad input doesn't stop the others from
// being handled. The methods share out_, and Wheel reads the scale that Scale put there.
class Resolver {
  public:
    explicit Resolver(ResolvedInputs& out) : out_(out) {}

    // The result lets a caller go on to check its other fields before giving up. The problem is
    // given the limit's address, so pass a limit that outlives the problem list, not a temporary.
    bool Check(double value, const Limit& limit, FieldRef where) {
        if (limit.Contains(value)) return true;
        Report({where, ProblemKind::OutOfRange, &limit});
        return false;
    }

    // For values with no limit of their own yet: zero passes, and positive infinity is reported as
    // TooLarge. The size that matters is checked later, on the model wheel worked out from them.
    bool NotNegative(double value, FieldRef where) {
        if (value >= 0 && std::isfinite(value)) return true;
        Report({where, value >= 0 ? ProblemKind::TooLarge : ProblemKind::Negative});
        return false;
    }

    void Report(Problem problem) { out_.problems.push_back(problem); }

    // The length is counted in code points, not bytes, so a middle dot takes up one character of
    // the allowance and not two. The count goes into the problem along with the limit.
    void Text(std::string_view text, const Limit& length, Field field) {
        const std::size_t characters = CodePoints(text);
        if (length.Contains(static_cast<double>(characters))) return;
        Report({{field}, ProblemKind::TooLong, &length, static_cast<Extended>(characters)});
    }

    void Scale(const ScaleInput& input) {
        if (const auto* listed = std::get_if<ListedScale>(&input)) {
            // SetListed uses the index on kScales unchecked, so it has to be tested first.
            if (listed->index >= kScales.size()) return Report({{Field::Scale}, ProblemKind::NotListed});
            return SetListed(listed->index);
        }
        const double ratio = std::get<CustomScale>(input).ratio;
        if (!Check(ratio, kCustomScale, {Field::ScaleCustom})) return;
        // A custom ratio that matches a listed scale becomes that scale, taking the list's text
        // and size class. Only a ratio with no match is stored without an index, with the nearest
        // size class and a text such as "1:50" for 50.
        if (const auto listed = ListedScaleWithRatio(ratio)) return SetListed(*listed);
        out_.scale = ResolvedScale{std::nullopt, ratio, NearestSizeClass(ratio), "1:" + FormatTrimmed(ratio, 6)};
    }

    void Wheel(const WheelInput& input) {
        if (const auto* model = std::get_if<ModelWheel>(&input)) {
            if (Check(model->mm, kModelWheelMm, {Field::WheelModelMm})) out_.modelWheelMm = model->mm;
            return;
        }
        Extended prototypeMm = 0;
        if (const auto* imperial = std::get_if<PrototypeWheelFeetInches>(&input)) {
            // The feet result is held in ok, not returned at once, so that a problem with the
            // inches is reported in the same pass.
            bool ok = NotNegative(imperial->feet, {Field::WheelPrototypeFeet});
            if (!NotNegative(imperial->inches, {Field::WheelPrototypeInches})) {
                ok = false;
            } else if (imperial->feet > 0 && imperial->inches >= 12) {
                // Most likely a slip of the keyboard; 55 in alone is fine.
                Report({{Field::WheelPrototypeInches}, ProblemKind::InchesWithFeet});
                ok = false;
            }
            if (!ok) return;
            // Feet and inches are joined before the conversion: 4 ft 7 in is 4 * 12 + 7 = 55
            // inches, the same as 55 inches entered alone.
            prototypeMm = (static_cast<Extended>(imperial->feet) * 12 + imperial->inches) * kMmPerInch;
        } else {
            const double mm = std::get<PrototypeWheelMm>(input).mm;
            if (!NotNegative(mm, {Field::WheelPrototypeMm})) return;
            prototypeMm = mm;
        }
        // Stored before the scale is looked at, so the prototype size is kept even when there is
        // no scale or the model size turns out to be out of range.
        out_.prototypeWheelMm = prototypeMm;
        if (!out_.scale) return;  // the model's size needs the scale
        const Extended modelMm = prototypeMm / out_.scale->ratio;
        if (!InLimit(modelMm, kModelWheelMm)) {
            return Report({{Field::Wheel}, ProblemKind::ModelWheelOutOfRange, &kModelWheelMm, modelMm});
        }
        out_.modelWheelMm = checked::Store(modelMm);
    }

    void Target(const TargetInput& input) {
        const bool mph = input.unit == SpeedUnit::Mph;
        // The limit is the one for the unit the speed was entered in. Below, that figure is kept
        // unconverted and only the other unit is calculated from it.
        if (!Check(input.value, mph ? kTargetMph : kTargetKmh, {Field::TargetValue})) return;
        const Extended value = input.value;
        out_.target = mph ? ResolvedTarget{value, value * kKmhPerMph, input.unit}
                          : ResolvedTarget{value / kKmhPerMph, value, input.unit};
    }

    void Motor(const MotorInput& input) {
        if (const auto* top = std::get_if<TopRpmMotor>(&input)) {
            if (Check(top->topRpm, kRpm, {Field::MotorTopRpm})) out_.motor = ResolvedMotor{top->topRpm, std::nullopt};
            return;
        }
        const NoLoadMotor& motor = std::get<NoLoadMotor>(input);
        bool ok = Check(motor.noLoadRpm, kRpm, {Field::MotorNoLoadRpm});
        // Check stands before "&& ok" so that it runs even after an earlier failure; the other way
        // round, short-circuiting would hide the later problems.
        ok = Check(motor.ratedVolts, kVolts, {Field::MotorRatedVolts}) && ok;
        if (motor.supplyVolts) ok = Check(*motor.supplyVolts, kVolts, {Field::MotorSupplyVolts}) && ok;
        ok = Check(motor.sharePercent, kSharePercent, {Field::MotorSharePercent}) && ok;
        if (!ok) return;
        // Without a supply voltage the motor is taken to run at its rated one, which leaves the
        // no-load speed unscaled. Otherwise speed goes in proportion to voltage: 10000 rpm at 12
        // V, supplied with 9 V and at an 80 percent share, gives 10000 * 9 / 12 * 80 / 100 = 6000
        // rpm.
        const double supply = motor.supplyVolts.value_or(motor.ratedVolts);
        const Extended top =
            static_cast<Extended>(motor.noLoadRpm) * supply / motor.ratedVolts * motor.sharePercent / 100;
        if (!InLimit(top, kRpm)) {
            return Report({{Field::Motor}, ProblemKind::TopSpeedOutOfRange, &kRpm, top});
        }
        out_.motor = ResolvedMotor{top, supply};
    }

    void Gearing(const GearingInput& input) {
        if (const auto* overall = std::get_if<OverallRatio>(&input)) {
            if (Check(overall->ratio, kRatio, {Field::GearingRatio})) {
                // A ratio given outright has no stages, so its train stays empty.
                out_.gearing = ResolvedGearing{overall->ratio, {}};
            }
            return;
        }
        const GearTrain& train = std::get<GearTrain>(input);
        if (!kStages.Contains(static_cast<double>(train.size()))) {
            return Report({{Field::GearingTrain}, ProblemKind::StageCount, &kStages});
        }
        bool ok = true;
        for (std::size_t i = 0; i < train.size(); ++i) {
            const int index = static_cast<int>(i);
            const GearStage& stage = train[i];
            // A worm's driver is counted in starts, so it has a different limit from a gear's
            // teeth. The zero-based index tells which stage a problem belongs to.
            ok = Check(stage.driver, stage.worm ? kWormStarts : kTeeth, {Field::StageDriver, index}) && ok;
            ok = Check(stage.driven, kTeeth, {Field::StageDriven, index}) && ok;
        }
        if (!ok) return;
        // Worked out only once every stage has passed, so the ratio is never formed from tooth
        // counts outside their limits.
        const Extended ratio = TrainRatio(train);
        if (!InLimit(ratio, kRatio)) {
            return Report({{Field::GearingTrain}, ProblemKind::TrainRatioOutOfRange, &kRatio, ratio});
        }
        out_.gearing = ResolvedGearing{ratio, train};
    }

    // Kept, not used: only checked, so that a design never holds a value out
    // of its range.
    void Aside(const MotorAside& aside) {
        const auto check = [&](const std::optional<double>& value, const Limit& limit, Field field) {
            if (value) Check(*value, limit, {field});
        };
        check(aside.topRpm, kRpm, Field::AsideTopRpm);
        check(aside.noLoadRpm, kRpm, Field::AsideNoLoadRpm);
        check(aside.ratedVolts, kVolts, Field::AsideRatedVolts);
        check(aside.supplyVolts, kVolts, Field::AsideSupplyVolts);
        check(aside.sharePercent, kSharePercent, Field::AsideSharePercent);
    }

    void Sizes(const GearSizes& sizes) {
        GearSizes& out = out_.gearSizes;
        const auto check = [&](const std::optional<double>& value, const Limit& limit, Field field,
                               std::optional<double>& kept) {
            // An absent value is no problem, and a refused one leaves the resolved size at its
            // default.
            if (value && Check(*value, limit, {field})) kept = value;
        };
        check(sizes.wormModule, kModuleMm, Field::WormModule, out.wormModule);
        check(sizes.wormPitchDiameterMm, kWormPitchDiameterMm, Field::WormPitchDiameter, out.wormPitchDiameterMm);
        check(sizes.spurModule, kModuleMm, Field::SpurModule, out.spurModule);
        if (Check(sizes.railClearanceMm, kRailClearanceMm, {Field::RailClearance})) {
            out.railClearanceMm = sizes.railClearanceMm;
        }
        check(sizes.axleMm, kAxleMm, Field::AxleDiameter, out.axleMm);
    }

    void Offers(const std::vector<double>& offers, const std::vector<std::string>& names) {
        // Names may be left out altogether. A differing count is reported, but the offers are
        // still resolved, and those beyond the last name get an empty one.
        if (!names.empty() && names.size() != offers.size()) {
            Report({{Field::OfferNames}, ProblemKind::CountDiffers, nullptr, static_cast<Extended>(offers.size())});
        }
        for (std::size_t i = 0; i < offers.size(); ++i) {
            if (!Check(offers[i], kRatio, {Field::Offer, static_cast<int>(i)})) continue;
            // The original position is stored because refused offers are skipped: if the second of
            // three fails, the two kept have positions 0 and 2.
            out_.offers.push_back({i, offers[i], i < names.size() ? names[i] : std::string()});
        }
    }

  private:
    // The index must already be known to lie within kScales.
    void SetListed(std::size_t index) {
        out_.scale =
            ResolvedScale{index, ListedScaleRatio(index), kScales[index].sizeClass, std::string(kScales[index].text)};
    }

    ResolvedInputs& out_;
};

}  // namespace

// Scale has to be resolved before Wheel, which divides a prototype wheel by the scale's ratio; in
// the other order the model size would stay unset. Problems are listed in the order of these
// calls.
ResolvedInputs ResolveInputs(const PlanInputs& inputs) {
    ResolvedInputs out;
    Resolver resolver(out);
    resolver.Text(inputs.name, kNameLength, Field::Name);
    resolver.Text(inputs.notes, kNotesLength, Field::Notes);
    if (inputs.scale) resolver.Scale(*inputs.scale);
    if (inputs.wheel) resolver.Wheel(*inputs.wheel);
    if (inputs.target) resolver.Target(*inputs.target);
    if (inputs.motor) resolver.Motor(*inputs.motor);
    resolver.Aside(inputs.motorAside);
    if (inputs.gearing) resolver.Gearing(*inputs.gearing);
    resolver.Offers(inputs.offers, inputs.offerNames);
    resolver.Text(inputs.motorPart, kNameLength, Field::MotorPart);
    resolver.Text(inputs.gearboxPart, kNameLength, Field::GearboxPart);
    // Goes through all the names, including any beyond the number of offers.
    for (std::size_t i = 0; i < inputs.offerNames.size(); ++i) {
        resolver.Text(inputs.offerNames[i], kNameLength, Field::OfferNames);
    }
    resolver.Sizes(inputs.gearSizes);
    return out;
}

}  // namespace tovrel::plan
