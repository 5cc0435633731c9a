// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/plan.h"

#include "calc/checked_arithmetic.h"
#include "calc/drive_units.h"
#include "plan/number_text.h"

namespace tovrel::plan {
namespace {

using checked::Store;

// Works out a plan's table of ratios, the speed curve that follows from the gearing, and the
// decimals each row needs when shown. ComputePlan resolves the typed inputs first, then one
// RowMaker bound to the result makes the rows, and Curve scales the gearing row's top speeds down
// to standstill. An absent input leaves the figures that depend on it empty instead of failing, so
// later steps test for a value before going on. ShownDecimals works afterwards on finished rows
// and relies on them having been made from the same inputs.
class RowMaker {
  public:
    explicit RowMaker(const ResolvedInputs& inputs) : inputs_(inputs) {
        if (inputs.modelWheelMm) circumference_ = WheelCircumference(*inputs.modelWheelMm);
    }

    // As the calculator works it: the model speed stored as a double, the
    // scale speed from that.
    PlanRow Row(RowKind kind, Extended ratio) const {
        PlanRow row{kind, 0, ratio, {}, {}, {}, {}, {}};
        if (!circumference_ || !inputs_.motor) return row;
        // Rounding to double here, before the scale speed is taken, keeps the last digits in step
        // with the calculator's; carrying the extended value on could change them.
        const double speed = Store(ModelSpeedFromDrive(*circumference_, inputs_.motor->topRpm, ratio));
        row.modelMmPerMinute = speed;
        if (!inputs_.scale) return row;
        row.scaleMph = ScaleSpeedFromModelSpeed(speed, inputs_.scale->ratio);
        row.scaleKmh = *row.scaleMph * kKmhPerMph;
        // Judge reads the scale and both scale speeds without testing them, so it may run only
        // after the returns above.
        Judge(row);
        return row;
    }

    // The ratio that gives the target at top speed, as the calculator finds
    // a gear ratio: circumference × rpm ÷ model speed.
    std::optional<PlanRow> Ideal() const {
        if (!circumference_ || !inputs_.motor || !inputs_.scale || !inputs_.target) return std::nullopt;
        const ResolvedTarget& target = *inputs_.target;
        const double speed = Store(ModelSpeedFromScaleSpeed(target.mph, inputs_.scale->ratio));
        // For example, a 50 mm circumference at 12,000 rpm and a wanted 20,000 mm per minute gives
        // 50 × 12,000 ÷ 20,000 = 30.
        const Extended ratio = GearRatioFromDrive(*circumference_, inputs_.motor->topRpm, speed);
        // Its speeds are the target's by definition, and so is its verdict.
        return PlanRow{RowKind::Ideal, 0, ratio, speed, target.mph, target.kmh, Extended{100}, Verdict::Within};
    }

  private:
    void Judge(PlanRow& row) const {
        if (!inputs_.target) return;
        const ResolvedTarget& target = *inputs_.target;
        // Compared in the unit the target was given in, so that converting the target cannot tip a
        // speed lying right on a limit. A speed of 55 against a target of 50 is 110 per cent.
        const Extended speed = target.unit == SpeedUnit::Mph ? *row.scaleMph : *row.scaleKmh;
        row.percentOfTarget = speed / target.InGivenUnit() * 100;
        row.verdict = JudgeSpeed(speed, target.InGivenUnit(), TolerancePercent(inputs_.scale->sizeClass));
    }

    // Held by reference: the inputs must outlive the RowMaker and keep their wheel, since the
    // circumference is worked out once, in the constructor.
    const ResolvedInputs& inputs_;
    std::optional<double> circumference_;
};

std::optional<SpeedCurve> Curve(const ResolvedInputs& inputs, const std::optional<PlanRow>& gearingRow) {
    if (!gearingRow || !gearingRow->modelMmPerMinute) return std::nullopt;
    // The motor needs no test here, because Row fills the model speed only when there is one.
    const std::optional<double> volts = inputs.motor->supplyVolts;
    SpeedCurve curve{volts ? CurveAxis::SupplyVolts : CurveAxis::ThrottlePercent, {}};
    curve.points.reserve(kCurvePoints);
    const Extended full = volts ? *volts : 100;
    for (int i = 0; i < kCurvePoints; ++i) {
        // Dividing by one less than the number of points puts the first at 0 and the last at
        // exactly full speed: with 21 points and 12 V, point 10 is at 6 V. Without the cast,
        // integer division would give 0 for all but the last.
        const Extended share = static_cast<Extended>(i) / (kCurvePoints - 1);
        CurvePoint point{full * share, *gearingRow->modelMmPerMinute * share, {}, {}};
        if (gearingRow->scaleMph) {
            point.scaleMph = *gearingRow->scaleMph * share;
            point.scaleKmh = *gearingRow->scaleKmh * share;
        }
        curve.points.push_back(point);
    }
    return curve;
}

}  // namespace

Side SideOf(Verdict verdict) {
    switch (verdict) {
        case Verdict::Slow: return Side::Below;
        case Verdict::Within: return Side::Within;
        case Verdict::Fast: return Side::Above;
    }
    return Side::Within;
}

std::vector<RowDecimals> ShownDecimals(const Plan& plan, SpeedUnit unit) {
    return ShownDecimals(plan.inputs, plan.rows, unit);
}

std::vector<RowDecimals> ShownDecimals(const ResolvedInputs& inputs, const std::vector<PlanRow>& rows, SpeedUnit unit) {
    constexpr int kFewest = 1;
    std::vector<Extended> ratios;
    for (const PlanRow& row : rows) ratios.push_back(row.ratio);
    const int ratioDecimals = RatioDecimals(ratios);
    std::vector<RowDecimals> decimals;
    decimals.reserve(rows.size());
    for (const PlanRow& row : rows) {
        RowDecimals row_decimals{ratioDecimals, kFewest, kFewest};
        // A row with a verdict also has its scale speeds and percentage, which are read below
        // unchecked. Other rows keep one decimal.
        if (row.verdict && inputs.target && inputs.scale) {
            const ResolvedTarget& target = *inputs.target;
            const int tolerance = TolerancePercent(inputs.scale->sizeClass);
            // The band in the unit shown: the target, and the class's limit
            // above it, each converted exactly as the plan converts speeds.
            const Extended inGiven = target.InGivenUnit();
            const Extended upperGiven = UpperTargetSpeed(inGiven, tolerance);
            const bool same = unit == target.unit;
            const Extended low = unit == SpeedUnit::Mph ? target.mph : target.kmh;
            // The limit is found in the target's own unit and only then converted: 55 mph shown in
            // km/h becomes 55 × 1.609344 = 88.51392.
            const Extended high =
                same ? upperGiven : (unit == SpeedUnit::Mph ? upperGiven / kKmhPerMph : upperGiven * kKmhPerMph);
            const Extended speed = unit == SpeedUnit::Mph ? *row.scaleMph : *row.scaleKmh;
            const Side side = SideOf(*row.verdict);
            row_decimals.speed = DecimalsToShowSide(speed, side, low, high, kFewest);
            row_decimals.percent =
                DecimalsToShowSide(*row.percentOfTarget, side, 100, UpperTargetSpeed(100, tolerance), kFewest);
        }
        decimals.push_back(row_decimals);
    }
    return decimals;
}

PlanRow RatioRow(const ResolvedInputs& inputs, Extended ratio) { return RowMaker(inputs).Row(RowKind::Gearing, ratio); }

Plan ComputePlan(const PlanInputs& inputs) {
    Plan plan;
    // Must come before the RowMaker, which reads the wheel as it is constructed.
    plan.inputs = ResolveInputs(inputs);
    const RowMaker maker(plan.inputs);

    plan.rows.reserve(2 + plan.inputs.offers.size());
    if (std::optional<PlanRow> ideal = maker.Ideal()) plan.rows.push_back(*ideal);
    // Kept apart for the curve, as the gearing's place in the rows depends on whether there is an
    // ideal row.
    std::optional<PlanRow> gearingRow;
    if (plan.inputs.gearing) {
        gearingRow = maker.Row(RowKind::Gearing, plan.inputs.gearing->ratio);
        plan.rows.push_back(*gearingRow);
    }
    for (const ResolvedOffer& offer : plan.inputs.offers) {
        PlanRow row = maker.Row(RowKind::Offer, offer.ratio);
        row.offerIndex = offer.index;
        plan.rows.push_back(row);
    }
    plan.curve = Curve(plan.inputs, gearingRow);
    if (plan.inputs.gearing && plan.inputs.gearing->train && SizesGiven(plan.inputs.gearSizes)) {
        plan.trainGeometry = MeasureTrain(*plan.inputs.gearing->train, plan.inputs.gearSizes, plan.inputs.modelWheelMm);
    }
    return plan;
}

}  // namespace tovrel::plan
