// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/pulling.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "calc/drive_units.h"
#include "plan/gear_train.h"
#include "plan/number_text.h"

namespace tovrel::plan {
namespace {

using In = PullingInput;

constexpr Extended kPi = kTwoPi / 2;

// Pulls, weights and currents are compared as shown to a millionth of a
// gram or an ampere, and lead-angle tangents to 12 decimals: the difference
// is rounded to that many decimals before its sign is read. Two figures
// that are equal on paper (typed decimals) differ here by the rounding of
// the doubles they were typed into, some 1e-16 of their size. Figures that
// can meet are at most 100,000 g or 100 A (the grip, a pull asked for, a
// decoder's rating bound them), so that rounding stays below 1e-10 and
// they compare as equal whatever it did; a difference of a millionth or
// more always shows.
constexpr int kGramDecimals = 6;
constexpr int kTangentDecimals = 12;

int SignAsShown(Extended difference, int decimals) {
    const Extended units = DecimalUnits(difference, decimals);
    return (units > 0) - (units < 0);
}

// The design's field for an input, where its problems are shown.
Field FieldOf(In input) {
    switch (input) {
        case In::StallTorque: return Field::StallTorque;
        case In::StallAmps: return Field::StallAmps;
        case In::NoLoadAmps: return Field::NoLoadAmps;
        case In::NoLoadRpm: return Field::MotorNoLoadRpm;
        case In::RatedVolts: return Field::MotorRatedVolts;
        case In::SupplyVolts: return Field::MotorSupplyVolts;
        case In::DecoderAmps: return Field::DecoderAmps;
        case In::Gearing: return Field::GearingTrain;
        case In::StageDriver: return Field::StageDriver;
        case In::StageDriven: return Field::StageDriven;
        case In::GearingEfficiency: return Field::GearingEfficiency;
        case In::SpurEfficiency: return Field::SpurEfficiency;
        case In::WormEfficiency: return Field::WormEfficiency;
        case In::WormModule: return Field::WormModule;
        case In::WormPitchDiameter: return Field::WormPitchDiameter;
        case In::WormFriction: return Field::WormFriction;
        case In::PressureAngle: return Field::PressureAngle;
        case In::ModelWheel: return Field::WheelModelMm;
        case In::Scale: return Field::ScaleCustom;
        case In::WeightOnDrivers: return Field::WeightOnDrivers;
        case In::LocoWeight: return Field::LocoWeight;
        case In::Adhesion: return Field::Adhesion;
        case In::VehicleWeight: return Field::VehicleWeight;
        case In::RollingResistance: return Field::RollingResistance;
        case In::Grade: return Field::Grade;
        case In::CurveRadius: return Field::CurveRadius;
        case In::Pull: return Field::Pull;
    }
    return Field::Pull;
}

Extended Degrees(Extended radians) { return radians * 180 / kPi; }

// A set of inputs still missing, kept in the order of PullingInput.
class NeedSet {
  public:
    void Add(In input) { bits_ |= std::uint64_t{1} << static_cast<unsigned>(input); }
    void Add(const NeedSet& other) { bits_ |= other.bits_; }
    bool Empty() const { return bits_ == 0; }

    std::vector<PullingInput> List() const {
        std::vector<PullingInput> list;
        list.reserve(static_cast<std::size_t>(std::popcount(bits_)));
        for (std::size_t i = 0; i < kPullingInputCount; ++i) {
            if (bits_ & (std::uint64_t{1} << i)) list.push_back(static_cast<In>(i));
        }
        return list;
    }

  private:
    std::uint64_t bits_ = 0;
};
static_assert(kPullingInputCount <= 64);

// A result on its way: its value once nothing it needs is missing.
template <typename T>
struct Partial {
    std::optional<T> value;
    NeedSet needs;
};

template <typename T>
Outcome<T> Finish(const Partial<T>& partial) {
    if (partial.value) return {partial.value, {}};
    return {std::nullopt, partial.needs.List()};
}

// One input after its check: the value in the unit the arithmetic uses (a
// torque in g·cm, percentages as typed), empty when not given or out of
// range.
struct Checked {
    std::optional<Extended> value;
    bool given = false;
};

struct PlainInput {
    In input;
    std::optional<double> PullingInputs::*member;
    const Limit* limit;
};
// clang-format off
constexpr std::array<PlainInput, 23> kPlainInputs{{
    {In::StallAmps, &PullingInputs::stallAmps, &kAmps},
    {In::NoLoadAmps, &PullingInputs::noLoadAmps, &kAmps},
    {In::NoLoadRpm, &PullingInputs::noLoadRpm, &kRpm},
    {In::RatedVolts, &PullingInputs::ratedVolts, &kVolts},
    {In::SupplyVolts, &PullingInputs::supplyVolts, &kVolts},
    {In::DecoderAmps, &PullingInputs::decoderAmps, &kAmps},
    {In::GearingEfficiency, &PullingInputs::gearingEfficiencyPercent, &kEfficiencyPercent},
    {In::SpurEfficiency, &PullingInputs::spurEfficiencyPercent, &kEfficiencyPercent},
    {In::WormEfficiency, &PullingInputs::wormEfficiencyPercent, &kEfficiencyPercent},
    {In::WormModule, &PullingInputs::wormModuleMm, &kModuleMm},
    {In::WormPitchDiameter, &PullingInputs::wormPitchDiameterMm, &kWormPitchDiameterMm},
    {In::WormFriction, &PullingInputs::wormFriction, &kFrictionCoefficient},
    {In::PressureAngle, &PullingInputs::pressureAngleDegrees, &kPressureAngleDegrees},
    {In::ModelWheel, &PullingInputs::modelWheelMm, &kModelWheelMm},
    {In::Scale, &PullingInputs::scaleRatio, &kCustomScale},
    {In::WeightOnDrivers, &PullingInputs::driversGrams, &kWeightGrams},
    {In::LocoWeight, &PullingInputs::locoGrams, &kWeightGrams},
    {In::Adhesion, &PullingInputs::adhesion, &kFrictionCoefficient},
    {In::VehicleWeight, &PullingInputs::vehicleGrams, &kWeightGrams},
    {In::RollingResistance, &PullingInputs::rollingResistancePercent, &kRollingResistancePercent},
    {In::Grade, &PullingInputs::gradePercent, &kGradePercent},
    {In::CurveRadius, &PullingInputs::curveRadiusMm, &kCurveRadiusMm},
    {In::Pull, &PullingInputs::pullGrams, &kPullGrams},
}};
// clang-format on

// Every input checked, alone and against the others, before any figure is
// worked out from them. A value that fails a check is dropped, so that a
// result needing it says so instead of dividing by it.
class CheckedInputs {
  public:
    explicit CheckedInputs(const PullingInputs& inputs) {
        for (const PlainInput& plain : kPlainInputs) {
            if (const std::optional<double>& value = inputs.*plain.member) Plain(plain.input, *value, *plain.limit);
        }
        if (inputs.stallTorque) Torque(*inputs.stallTorque);
        if (inputs.gearing) Gearing(*inputs.gearing);
        LocoAgainstDrivers();
        CurrentsAgainstEachOther();
        WormsThatCanTurn();
        // In the order of the inputs, whatever the order of the checks.
        std::stable_sort(problems_.begin(), problems_.end(),
                         [](const Problem& a, const Problem& b) { return a.where.field < b.where.field; });
    }

    const Checked& operator[](In input) const { return values_[static_cast<std::size_t>(input)]; }
    const GearTrain* Train() const { return train_; }
    std::vector<Problem>& Problems() { return problems_; }

  private:
    Checked& At(In input) { return values_[static_cast<std::size_t>(input)]; }

    void Report(Problem problem) { problems_.push_back(problem); }
    void Report(In input, ProblemKind kind, Extended value = 0, Extended second = 0, int stage = -1) {
        problems_.push_back({{FieldOf(input), stage}, kind, nullptr, value, {}, second});
    }
    void OutOfRange(In input, const Limit& limit, int stage = -1) {
        problems_.push_back({{FieldOf(input), stage}, ProblemKind::OutOfRange, &limit});
    }

    // Drops a value that another check finds wrong.
    void Drop(In input) { At(input).value.reset(); }

    bool Plain(In input, double value, const Limit& limit) {
        At(input).given = true;
        if (!limit.Contains(value)) {
            OutOfRange(input, limit);
            return false;
        }
        At(input).value = value;
        return true;
    }

    void Torque(const StallTorque& torque) {
        const bool newtons = torque.unit == TorqueUnit::MilliNewtonMetres;
        if (!Plain(In::StallTorque, torque.value,
                   newtons ? kStallTorqueMilliNewtonMetres : kStallTorqueGramCentimetres)) {
            return;
        }
        if (newtons) At(In::StallTorque).value = torque.value * kGramCentimetresPerMilliNewtonMetre;
    }

    void Gearing(const GearingInput& gearing) {
        At(In::Gearing).given = true;
        if (const auto* overall = std::get_if<OverallRatio>(&gearing)) {
            if (!kRatio.Contains(overall->ratio))
                return Report({{Field::GearingRatio}, ProblemKind::OutOfRange, &kRatio});
            At(In::Gearing).value = overall->ratio;
            return;
        }
        const GearTrain& train = std::get<GearTrain>(gearing);
        if (!kStages.Contains(static_cast<double>(train.size()))) {
            return Report({{Field::GearingTrain}, ProblemKind::StageCount, &kStages});
        }
        bool ok = true;
        for (std::size_t i = 0; i < train.size(); ++i) {
            const GearStage& stage = train[i];
            const Limit& driver = stage.worm ? kWormStarts : kTeeth;
            if (!driver.Contains(stage.driver)) {
                OutOfRange(In::StageDriver, driver, static_cast<int>(i));
                ok = false;
            }
            if (!kTeeth.Contains(stage.driven)) {
                OutOfRange(In::StageDriven, kTeeth, static_cast<int>(i));
                ok = false;
            }
        }
        if (!ok) return;
        const Extended ratio = TrainRatio(train);
        if (!kRatio.Contains(static_cast<double>(ratio))) {
            return Report({{Field::GearingTrain}, ProblemKind::TrainRatioOutOfRange, &kRatio, ratio});
        }
        At(In::Gearing).value = ratio;
        train_ = &train;
    }

    void LocoAgainstDrivers() {
        const std::optional<Extended>& drivers = (*this)[In::WeightOnDrivers].value;
        const std::optional<Extended>& loco = (*this)[In::LocoWeight].value;
        if (!drivers || !loco || *loco >= *drivers) return;
        Report(In::LocoWeight, ProblemKind::LessThanDrivers, *drivers);
        Drop(In::LocoWeight);
    }

    // The straight current line runs from the no-load current up to the
    // stall current; at a supply below the rated voltage the stall current
    // falls with it, and must still lie above the no-load current.
    void CurrentsAgainstEachOther() {
        const std::optional<Extended>& stall = (*this)[In::StallAmps].value;
        const std::optional<Extended>& noLoad = (*this)[In::NoLoadAmps].value;
        if (!stall || !noLoad) return;
        if (*noLoad >= *stall) {
            Report(In::NoLoadAmps, ProblemKind::NotBelowStallAmps, *stall);
            return Drop(In::NoLoadAmps);
        }
        const std::optional<Extended>& supply = (*this)[In::SupplyVolts].value;
        const std::optional<Extended>& rated = (*this)[In::RatedVolts].value;
        if (!supply || !rated) return;
        const Extended stallAtSupply = *stall * *supply / *rated;
        if (SignAsShown(stallAtSupply - *noLoad, kGramDecimals) > 0) return;
        Report(In::SupplyVolts, ProblemKind::StallAmpsAtSupply, stallAtSupply, *noLoad);
        Drop(In::SupplyVolts);
    }

    // A worm whose lead is so steep that friction takes all the drive
    // cannot turn its wheel: no efficiency, no pull.
    void WormsThatCanTurn() {
        const std::optional<Extended>& module = (*this)[In::WormModule].value;
        const std::optional<Extended>& diameter = (*this)[In::WormPitchDiameter].value;
        const Checked& friction = (*this)[In::WormFriction];
        const Checked& angle = (*this)[In::PressureAngle];
        if (!train_ || !module || !diameter || (friction.given && !friction.value) || (angle.given && !angle.value)) {
            return;
        }
        const Extended mu = friction.value.value_or(kDefaultWormFriction);
        for (std::size_t i = 0; i < train_->size(); ++i) {
            const GearStage& stage = (*train_)[i];
            if (!stage.worm) continue;
            const WormMesh mesh = WorkOutWormMesh(stage.driver, *module, *diameter, mu,
                                                  angle.value.value_or(kDefaultPressureAngleDegrees));
            if (mesh.efficiency > 0) continue;
            Report(In::Gearing, ProblemKind::WormCannotTurn, mesh.leadDegrees, mu);
            Drop(In::Gearing);
            train_ = nullptr;
            return;
        }
    }

    std::array<Checked, kPullingInputCount> values_{};
    const GearTrain* train_ = nullptr;
    std::vector<Problem> problems_;
};

// The arithmetic, on checked inputs only.
class Worker {
  public:
    Worker(const PullingInputs& typed, const CheckedInputs& in) : typed_(typed), in_(in) {
        factor_ = VoltageFactor();
        gearing_ = Gearing();
        stallPull_ = StallPull();
        adhesion_ = AdhesionLimit();
        noLoadMmPerMinute_ = NoLoadSpeed();
        stallAmps_ = StallAmps();
        curve_ = Curve();
    }

    void Fill(PullingResults& results) const {
        results.gearing = Finish(gearing_);
        results.stallPullGrams = Finish(stallPull_);
        results.adhesionLimitGrams = Finish(adhesion_);
        results.firstLimit = Finish(First());
        results.motorLine = Finish(Line());
        results.atPull = Finish(AtAskedPull());
        results.stallAmps = Finish(stallAmps_);
        results.stallAmpsAboveDecoder = Finish(AboveDecoder());
        results.ampsAtAdhesionLimit = Finish(AmpsAtAdhesionLimit());
        results.curve = Finish(curve_);
        const Partial<TrainLength> level = Length(Route::Level);
        const Partial<TrainLength> grade = Length(Route::Grade);
        results.onLevel = Finish(level);
        results.onGrade = Finish(grade);
        results.onGradeInCurve = Finish(Length(Route::GradeInCurve));
        results.chart = Finish(Chart(level, grade));
    }

  private:
    // A value the result cannot do without.
    std::optional<Extended> Required(In input, NeedSet& needs) const {
        const std::optional<Extended>& value = in_[input].value;
        if (!value) needs.Add(input);
        return value;
    }

    // A value with a default, missing only when it was given out of range.
    std::optional<Extended> OrDefault(In input, Extended fallback, NeedSet& needs) const {
        const Checked& checked = in_[input];
        if (checked.given && !checked.value) {
            needs.Add(input);
            return std::nullopt;
        }
        return checked.value.value_or(fallback);
    }

    // Stall torque, stall current and no-load speed are the datasheet's at
    // the rated voltage, and scale with the supply: torque and stall current
    // with the current the winding's resistance lets through, the no-load
    // speed with the back-EMF that balances the supply.
    Partial<Extended> VoltageFactor() const {
        Partial<Extended> out;
        if (!in_[In::SupplyVolts].given) {
            out.value = 1;
            return out;
        }
        const std::optional<Extended> supply = Required(In::SupplyVolts, out.needs);
        const std::optional<Extended> rated = Required(In::RatedVolts, out.needs);
        if (supply && rated) out.value = *supply / *rated;
        return out;
    }

    Partial<WormMesh> Mesh(int starts) const {
        Partial<WormMesh> mesh;
        const std::optional<Extended> module = Required(In::WormModule, mesh.needs);
        const std::optional<Extended> diameter = Required(In::WormPitchDiameter, mesh.needs);
        const std::optional<Extended> friction = OrDefault(In::WormFriction, kDefaultWormFriction, mesh.needs);
        const std::optional<Extended> angle = OrDefault(In::PressureAngle, kDefaultPressureAngleDegrees, mesh.needs);
        if (mesh.needs.Empty()) mesh.value = WorkOutWormMesh(starts, *module, *diameter, *friction, *angle);
        return mesh;
    }

    // A typed worm efficiency first; else the one from the worm's sizes
    // when both are given; else the default.
    WormStage Worm(int stage, int starts, NeedSet& needs) const {
        const Partial<WormMesh> mesh = Mesh(starts);
        Partial<Extended> efficiency;
        if (in_[In::WormEfficiency].given) {
            if (const auto typed = Required(In::WormEfficiency, efficiency.needs)) efficiency.value = *typed / 100;
        } else if (in_[In::WormModule].given && in_[In::WormPitchDiameter].given) {
            efficiency.needs.Add(mesh.needs);
            if (mesh.value) efficiency.value = mesh.value->efficiency;
        } else {
            efficiency.value = kDefaultWormEfficiencyPercent / 100.0L;
        }
        needs.Add(efficiency.needs);
        return WormStage{stage, Finish(efficiency), Finish(mesh)};
    }

    Partial<GearingFigures> Gearing() const {
        Partial<GearingFigures> out;
        const std::optional<Extended> ratio = Required(In::Gearing, out.needs);
        GearingFigures figures{ratio.value_or(0), 0, {}};
        // The product of the stages', in order from the motor.
        NeedSet stageNeeds;
        Extended product = 1;
        if (const GearTrain* train = in_.Train()) {
            for (std::size_t i = 0; i < train->size(); ++i) {
                const GearStage& stage = (*train)[i];
                if (stage.worm) {
                    figures.worms.push_back(Worm(static_cast<int>(i), stage.driver, stageNeeds));
                    if (const std::optional<Extended>& worm = figures.worms.back().efficiency.value) product *= *worm;
                } else if (const auto spur = OrDefault(In::SpurEfficiency, kDefaultSpurEfficiencyPercent, stageNeeds)) {
                    product *= *spur / 100;
                }
            }
        }
        if (in_[In::GearingEfficiency].given) {
            if (const auto whole = Required(In::GearingEfficiency, out.needs)) figures.efficiency = *whole / 100;
        } else if (in_.Train()) {
            out.needs.Add(stageNeeds);
            figures.efficiency = product;
        } else {
            figures.efficiency = kDefaultGearingEfficiencyPercent / 100.0L;
        }
        if (out.needs.Empty()) out.value = std::move(figures);
        return out;
    }

    // Torque × ratio × efficiency ÷ wheel radius: g·cm over cm gives grams.
    Partial<Extended> StallPull() const {
        Partial<Extended> out;
        const std::optional<Extended> torque = Required(In::StallTorque, out.needs);
        out.needs.Add(factor_.needs);
        out.needs.Add(gearing_.needs);
        const std::optional<Extended> wheel = Required(In::ModelWheel, out.needs);
        if (!out.needs.Empty()) return out;
        const Extended radiusCm = *wheel / 20;
        out.value = *torque * *factor_.value * gearing_.value->ratio * gearing_.value->efficiency / radiusCm;
        return out;
    }

    Partial<Extended> AdhesionLimit() const {
        Partial<Extended> out;
        const std::optional<Extended> mu = OrDefault(In::Adhesion, kDefaultAdhesion, out.needs);
        const std::optional<Extended> drivers = Required(In::WeightOnDrivers, out.needs);
        if (out.needs.Empty()) out.value = *mu * *drivers;
        return out;
    }

    Partial<FirstLimit> First() const {
        Partial<FirstLimit> out;
        out.needs.Add(stallPull_.needs);
        out.needs.Add(adhesion_.needs);
        if (!out.needs.Empty()) return out;
        const int sign = SignAsShown(*stallPull_.value - *adhesion_.value, kGramDecimals);
        out.value = sign > 0 ? FirstLimit::WheelsSlip : sign < 0 ? FirstLimit::MotorStalls : FirstLimit::Together;
        return out;
    }

    // The speed at the rim with no load: wheel circumference × the wheel's
    // rpm, as the drive calculator works a model speed.
    Partial<Extended> NoLoadSpeed() const {
        Partial<Extended> out;
        const std::optional<Extended> rpm = Required(In::NoLoadRpm, out.needs);
        out.needs.Add(factor_.needs);
        out.needs.Add(gearing_.needs);
        const std::optional<Extended> wheel = Required(In::ModelWheel, out.needs);
        if (!out.needs.Empty()) return out;
        const double circumference = WheelCircumference(static_cast<double>(*wheel));
        out.value = circumference * (*rpm * *factor_.value / gearing_.value->ratio);
        return out;
    }

    Speed SpeedAt(Extended mmPerMinute) const {
        Speed speed{mmPerMinute / kMillimetresPerMetre, {}};
        Partial<ScaleSpeed> scale;
        if (const std::optional<Extended> ratio = Required(In::Scale, scale.needs)) {
            const Extended mph = ScaleSpeedFromModelSpeed(mmPerMinute, *ratio);
            scale.value = ScaleSpeed{mph, mph * kKmhPerMph};
        }
        speed.scale = Finish(scale);
        return speed;
    }

    // The speed on the motor line at a pull, as the share of the no-load
    // speed left: (stall pull − pull) ÷ stall pull. A permanent-magnet DC
    // motor's torque falls in a straight line from stall to none at its
    // no-load speed, as a society's locomotive performance method draws it;
    // through fixed gearing the pull at the rim does the same. A pull that
    // is the stall pull as shown but a rounding above it is at rest.
    Extended ShareOfNoLoadSpeed(Extended pull) const {
        const Extended stall = *stallPull_.value;
        return std::max<Extended>(0, (stall - pull) / stall);
    }

    Partial<MotorLine> Line() const {
        Partial<MotorLine> out;
        out.needs.Add(stallPull_.needs);
        out.needs.Add(noLoadMmPerMinute_.needs);
        if (out.needs.Empty()) out.value = MotorLine{*stallPull_.value, SpeedAt(*noLoadMmPerMinute_.value)};
        return out;
    }

    PassedLimits Passes(Extended pull) const {
        PassedLimits passes;
        if (stallPull_.value) passes.stallPull = SignAsShown(pull - *stallPull_.value, kGramDecimals) > 0;
        if (adhesion_.value) passes.adhesionLimit = SignAsShown(pull - *adhesion_.value, kGramDecimals) > 0;
        return passes;
    }

    // The motor current on its straight line from the no-load current at no
    // pull to the stall current at the stall pull, as a society's locomotive
    // performance method takes a permanent-magnet DC motor's current to rise
    // with its torque. A pull a rounding above the stall pull draws the
    // stall current.
    Extended AmpsAt(Extended pull) const {
        const Extended noLoad = *in_[In::NoLoadAmps].value;
        const Extended share = std::min<Extended>(1, pull / *stallPull_.value);
        return noLoad + (*stallAmps_.value - noLoad) * share;
    }

    Partial<AtPull> AtAskedPull() const {
        Partial<AtPull> out;
        const std::optional<Extended> pull = Required(In::Pull, out.needs);
        if (!pull) return out;
        AtPull at{*pull, Passes(*pull), {}, {}};
        if (!at.passes.Any()) {
            Partial<Speed> speed;
            speed.needs.Add(stallPull_.needs);
            speed.needs.Add(noLoadMmPerMinute_.needs);
            if (speed.needs.Empty()) speed.value = SpeedAt(*noLoadMmPerMinute_.value * ShareOfNoLoadSpeed(*pull));
            at.speed = Finish(speed);

            Partial<Extended> amps;
            amps.needs.Add(stallAmps_.needs);
            Required(In::NoLoadAmps, amps.needs);
            amps.needs.Add(stallPull_.needs);
            if (amps.needs.Empty()) amps.value = AmpsAt(*pull);
            at.amps = Finish(amps);
        }
        out.value = std::move(at);
        return out;
    }

    Partial<Extended> StallAmps() const {
        Partial<Extended> out;
        const std::optional<Extended> amps = Required(In::StallAmps, out.needs);
        out.needs.Add(factor_.needs);
        if (out.needs.Empty()) out.value = *amps * *factor_.value;
        return out;
    }

    Partial<bool> AboveDecoder() const {
        Partial<bool> out;
        out.needs.Add(stallAmps_.needs);
        const std::optional<Extended> decoder = Required(In::DecoderAmps, out.needs);
        if (out.needs.Empty()) out.value = SignAsShown(*stallAmps_.value - *decoder, kGramDecimals) > 0;
        return out;
    }

    Partial<Extended> AmpsAtAdhesionLimit() const {
        Partial<Extended> out;
        out.needs.Add(stallAmps_.needs);
        Required(In::NoLoadAmps, out.needs);
        out.needs.Add(stallPull_.needs);
        out.needs.Add(adhesion_.needs);
        if (!out.needs.Empty()) return out;
        const bool motorStallsFirst = SignAsShown(*stallPull_.value - *adhesion_.value, kGramDecimals) <= 0;
        out.value = motorStallsFirst ? *stallAmps_.value : AmpsAt(*adhesion_.value);
        return out;
    }

    // The prototype's degree of curve by the arc definition, the angle a
    // 100 ft arc subtends: D = 5730 ÷ radius in feet (5730 ≈ 100 × 180 ÷ π,
    // as the rule writes it). The curve's drag is taken by the prototype
    // railways' rule of thumb of 0.8 lb per ton per degree of curve; with
    // 1 % of grade costing 20 lb per short ton, that is 0.04 % of grade per
    // degree. Model curves are far sharper than those it was taken from.
    Partial<CurveFigures> Curve() const {
        Partial<CurveFigures> out;
        const std::optional<Extended> radius = Required(In::CurveRadius, out.needs);
        const std::optional<Extended> scale = Required(In::Scale, out.needs);
        if (!out.needs.Empty()) return out;
        const Extended degrees = 5730 / (*radius * *scale / 304.8L);
        out.value = CurveFigures{degrees, 0.04L * degrees};
        return out;
    }

    Partial<TrainLength> Length(Route route) const {
        Partial<TrainLength> out;
        // The lesser of the adhesion limit and the stall pull; the adhesion
        // limit alone when no motor torque is given.
        out.needs.Add(adhesion_.needs);
        std::optional<Extended> usable = adhesion_.value;
        if (typed_.stallTorque) {
            out.needs.Add(stallPull_.needs);
            if (usable && stallPull_.value) usable = std::min(*usable, *stallPull_.value);
        }
        const std::optional<Extended> drivers = Required(In::WeightOnDrivers, out.needs);
        const std::optional<Extended> loco = in_[In::LocoWeight].given ? Required(In::LocoWeight, out.needs) : drivers;
        const std::optional<Extended> vehicle = Required(In::VehicleWeight, out.needs);
        const std::optional<Extended> rolling =
            OrDefault(In::RollingResistance, kDefaultRollingResistancePercent, out.needs);
        std::optional<Extended> grade = 0;
        if (route != Route::Level) grade = Required(In::Grade, out.needs);
        if (route == Route::GradeInCurve) {
            out.needs.Add(curve_.needs);
            if (grade && curve_.value) *grade += curve_.value->equivalentGradePercent;
        }
        if (out.needs.Empty()) out.value = CountVehicles(*usable, *drivers, *loco, *vehicle, *rolling, *grade);
        return out;
    }

    // ⌊(usable pull − loco × grade − (loco − drivers) × rolling resistance)
    //  ÷ (vehicle × (rolling resistance + grade))⌋, the grade in its small-
    // angle form (weight × grade). The loco's weight off the drivers (a
    // tender, carrying wheels) rolls as a vehicle does.
    //
    // Counted without losing a vehicle to rounding: typed decimals that come
    // to a whole number of vehicles on paper (400 g × 0.25 ÷ (100 g × 4 %)
    // is 25) may come to 24.999… in binary. So the quotient is only a first
    // guess, and each whole number k near it is tried by the sign of the
    // pull left over once the loco and k vehicles are hauled, shown to a
    // millionth of a gram (see SignAsShown): exactly enough pull leaves
    // nothing, and nothing is enough. Rounding errors are some 1e-16 of the
    // pulls, less than 1e-10 g for any the ranges allow, so a train that
    // fits on paper always fits here, and one short by a millionth of a gram
    // or more is always short.
    static TrainLength CountVehicles(Extended usable, Extended drivers, Extended loco, Extended vehicle,
                                     Extended rollingPercent, Extended gradePercent) {
        TrainLength length{0, false, usable, 0, 0, gradePercent};
        length.locoResistanceGrams = (loco * gradePercent + (loco - drivers) * rollingPercent) / 100;
        length.vehicleResistanceGrams = vehicle * (rollingPercent + gradePercent) / 100;
        const Extended spare = usable - length.locoResistanceGrams;
        if (SignAsShown(spare, kGramDecimals) <= 0) {
            length.locoCannotMoveItself = true;
            return length;
        }
        const Extended each = length.vehicleResistanceGrams;
        // The ranges keep the guess below 1e9 vehicles (100,000 g of grip
        // over 0.1 g vehicles rolling at 0.1 %), well inside the count's range.
        auto vehicles = static_cast<std::int64_t>(std::floor(spare / each));
        const auto fits = [&](std::int64_t count) {
            return SignAsShown(spare - static_cast<Extended>(count) * each, kGramDecimals) >= 0;
        };
        while (fits(vehicles + 1)) ++vehicles;
        while (vehicles > 0 && !fits(vehicles)) --vehicles;
        length.vehicles = vehicles;
        return length;
    }

    // A level line of resistance across the chart, and where the motor
    // line falls to it.
    ResistanceLine Resistance(Extended grams, const ScaleSpeed& noLoad) const {
        ResistanceLine line{{{{0, 0, grams}, {noLoad.mph, noLoad.kmh, grams}}}, std::nullopt};
        if (Passes(grams).Any()) return line;
        const Extended share = ShareOfNoLoadSpeed(grams);
        line.crossing = ChartPoint{noLoad.mph * share, noLoad.kmh * share, grams};
        return line;
    }

    Partial<PullChart> Chart(const Partial<TrainLength>& level, const Partial<TrainLength>& grade) const {
        Partial<PullChart> out;
        out.needs.Add(stallPull_.needs);
        out.needs.Add(noLoadMmPerMinute_.needs);
        Required(In::Scale, out.needs);
        if (!out.needs.Empty()) return out;
        const Outcome<ScaleSpeed> scale = SpeedAt(*noLoadMmPerMinute_.value).scale;
        const ScaleSpeed& noLoad = *scale.value;
        const Extended stall = *stallPull_.value;
        PullChart chart{
            {{{0, 0, stall}, {noLoad.mph, noLoad.kmh, 0}}}, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
        if (const std::optional<Extended>& adhesion = adhesion_.value) {
            chart.adhesion = ChartLine{{{0, 0, *adhesion}, {noLoad.mph, noLoad.kmh, *adhesion}}};
        }
        // The train: the longest the loco can start on the grade, else on
        // the level. The grade's needs include the level's.
        const std::optional<TrainLength>& train = grade.value ? grade.value : level.value;
        if (train) {
            const auto vehicles = static_cast<Extended>(train->vehicles);
            chart.trainVehicles = train->vehicles;
            const TrainLength& flat = *level.value;
            chart.level = Resistance(flat.locoResistanceGrams + vehicles * flat.vehicleResistanceGrams, noLoad);
            if (grade.value) {
                const TrainLength& up = *grade.value;
                chart.grade = Resistance(up.locoResistanceGrams + vehicles * up.vehicleResistanceGrams, noLoad);
            }
        }
        out.value = chart;
        return out;
    }

    const PullingInputs& typed_;
    const CheckedInputs& in_;
    Partial<Extended> factor_;
    Partial<GearingFigures> gearing_;
    Partial<Extended> stallPull_;
    Partial<Extended> adhesion_;
    Partial<Extended> noLoadMmPerMinute_;
    Partial<Extended> stallAmps_;
    Partial<CurveFigures> curve_;
};

}  // namespace

std::string_view PullingInputName(PullingInput input) {
    switch (input) {
        case In::StallTorque: return "stall torque";
        case In::StallAmps: return "stall current";
        case In::NoLoadAmps: return "no-load current";
        case In::NoLoadRpm: return "no-load speed";
        case In::RatedVolts: return "rated voltage";
        case In::SupplyVolts: return "supply voltage";
        case In::DecoderAmps: return "decoder current rating";
        case In::Gearing: return "gearing";
        case In::StageDriver: return "stage driver";
        case In::StageDriven: return "stage driven gear";
        case In::GearingEfficiency: return "gearing efficiency";
        case In::SpurEfficiency: return "spur stage efficiency";
        case In::WormEfficiency: return "worm efficiency";
        case In::WormModule: return "worm module";
        case In::WormPitchDiameter: return "worm pitch diameter";
        case In::WormFriction: return "worm friction coefficient";
        case In::PressureAngle: return "pressure angle";
        case In::ModelWheel: return "wheel diameter";
        case In::Scale: return "scale";
        case In::WeightOnDrivers: return "weight on the drivers";
        case In::LocoWeight: return "loco weight";
        case In::Adhesion: return "adhesion coefficient";
        case In::VehicleWeight: return "vehicle weight";
        case In::RollingResistance: return "rolling resistance";
        case In::Grade: return "grade";
        case In::CurveRadius: return "curve radius";
        case In::Pull: return "pull";
    }
    return "?";
}

Field PullingInputField(PullingInput input) { return FieldOf(input); }

std::vector<Problem> CheckPullingInputs(const PullingInputs& inputs) {
    CheckedInputs checked(inputs);
    return std::move(checked.Problems());
}

PullingInputs PullingInputsOf(const PlanInputs& inputs, const ResolvedInputs& resolved) {
    const Traction& traction = inputs.traction;
    PullingInputs pulling;
    pulling.stallTorque = traction.stallTorque;
    pulling.stallAmps = traction.stallAmps;
    pulling.noLoadAmps = traction.noLoadAmps;
    pulling.decoderAmps = traction.decoderAmps;
    // The pull against speed needs the motor's no-load speed: a motor given
    // by its top speed alone leaves those figures saying so.
    if (resolved.motor && inputs.motor) {
        if (const auto* noLoad = std::get_if<NoLoadMotor>(&*inputs.motor)) {
            pulling.noLoadRpm = noLoad->noLoadRpm;
            pulling.ratedVolts = noLoad->ratedVolts;
            pulling.supplyVolts = noLoad->supplyVolts;
        }
    }
    if (resolved.gearing) {
        if (resolved.gearing->train) {
            pulling.gearing = *resolved.gearing->train;
        } else {
            pulling.gearing = OverallRatio{static_cast<double>(resolved.gearing->ratio)};
        }
    }
    pulling.gearingEfficiencyPercent = traction.gearingEfficiencyPercent;
    pulling.spurEfficiencyPercent = traction.spurEfficiencyPercent;
    pulling.wormEfficiencyPercent = traction.wormEfficiencyPercent;
    pulling.wormModuleMm = resolved.gearSizes.wormModule;
    pulling.wormPitchDiameterMm = resolved.gearSizes.wormPitchDiameterMm;
    pulling.wormFriction = traction.wormFriction;
    pulling.pressureAngleDegrees = traction.pressureAngleDegrees;
    pulling.modelWheelMm = resolved.modelWheelMm;
    if (resolved.scale) pulling.scaleRatio = resolved.scale->ratio;
    pulling.driversGrams = traction.driversGrams;
    pulling.locoGrams = traction.locoGrams;
    pulling.adhesion = traction.adhesion;
    pulling.vehicleGrams = traction.vehicleGrams;
    pulling.rollingResistancePercent = traction.rollingResistancePercent;
    pulling.gradePercent = traction.gradePercent;
    pulling.curveRadiusMm = traction.curveRadiusMm;
    pulling.pullGrams = traction.pullGrams;
    return pulling;
}

bool HasTraction(const Traction& traction) { return traction != Traction{}; }

// Gear engineering practice for a worm driving its wheel (the formula of
// Shigley's "Mechanical Engineering Design" for worm gearing): the lead
// angle from the worm's lead over its pitch circumference, tan λ = m·z₁ ÷ d₁;
// the efficiency η = (cos αn − μ·tan λ) ÷ (cos αn + μ·cot λ); the wheel can
// drive the worm back only while tan λ > μ ÷ cos αn, so at or below that
// the pair is self-locking. The tangents are compared, not the angles, so a
// worm exactly on the limit is self-locking wherever it is judged.
WormMesh WorkOutWormMesh(int starts, Extended moduleMm, Extended pitchDiameterMm, Extended friction,
                         Extended pressureAngleDegrees) {
    const Extended cosPressure = std::cos(pressureAngleDegrees * kPi / 180);
    const Extended tanLead = moduleMm * starts / pitchDiameterMm;
    const Extended tanLimit = friction / cosPressure;
    WormMesh mesh{};
    mesh.tanLead = tanLead;
    mesh.leadDegrees = Degrees(std::atan(tanLead));
    mesh.tanLockingLimit = tanLimit;
    mesh.lockingLimitDegrees = Degrees(std::atan(tanLimit));
    mesh.efficiency = (cosPressure - friction * tanLead) / (cosPressure + friction / tanLead);
    mesh.selfLocking = SignAsShown(tanLead - tanLimit, kTangentDecimals) <= 0;
    return mesh;
}

std::string_view FirstLimitText(FirstLimit limit) {
    switch (limit) {
        case FirstLimit::WheelsSlip: return "the wheels slip before the motor stalls";
        case FirstLimit::MotorStalls: return "the motor stalls before the wheels slip";
        case FirstLimit::Together: return "the wheels slip as the motor stalls";
    }
    return "?";
}

std::string PassedLimitsText(PassedLimits passes) {
    if (passes.stallPull && passes.adhesionLimit) return "above the stall pull and the adhesion limit";
    if (passes.stallPull) return "above the stall pull";
    if (passes.adhesionLimit) return "above the adhesion limit";
    return "";
}

std::string_view TrainLengthNote(const TrainLength& length, Route route) {
    if (!length.locoCannotMoveItself) return "";
    switch (route) {
        case Route::Level: return "the loco cannot start itself on the level";
        case Route::Grade: return "the loco cannot climb the grade by itself";
        case Route::GradeInCurve: return "the loco cannot climb the grade in the curve by itself";
    }
    return "";
}

PullingResults WorkOutPulling(const PullingInputs& inputs) {
    CheckedInputs checked(inputs);
    PullingResults results;
    Worker(inputs, checked).Fill(results);
    results.problems = std::move(checked.Problems());
    return results;
}

}  // namespace tovrel::plan
