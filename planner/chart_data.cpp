// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/chart_data.h"

#include <algorithm>

#include <QStringList>

#include <QCoreApplication>

#include "plan/nem661.h"
#include "planner/plan_words.h"

namespace tovrel::planner {
namespace {

// Turns a computed plan into what a speed chart draws: lines, a target band, axis titles and the
// height, plus a sentence describing them. BuildChartData gathers the lines first and, if there
// are none, returns with only a message to show in their place. Otherwise it picks a reference
// height, clips the gearing and the offers to twice that, and only then takes yMax from what is
// left. DescribeChart reads the finished data, including the names that clipping has changed.
QString TrChart(const char* text) { return QCoreApplication::translate("tovrel::planner::ChartData", text); }

std::optional<Extended> ScaleSpeed(const std::optional<Extended>& mph, const std::optional<Extended>& kmh,
                                   plan::SpeedUnit unit) {
    return unit == plan::SpeedUnit::Mph ? mph : kmh;
}

ChartLine StraightLine(QString name, double xMax, Extended topSpeed) {
    const auto top = static_cast<double>(topSpeed);
    // Two points are enough for a line through zero. The top speed is also kept apart from the
    // points, so it survives clipping.
    return {std::move(name), {QPointF(0, 0), QPointF(xMax, top)}, top};
}

// The line up to where it leaves a chart this high, named for it.
void Clip(ChartLine& line, double ceiling, const LocaleNumbers& numbers, const QString& unit) {
    // A line that just touches the ceiling keeps its points and its name.
    if (line.top <= ceiling) return;
    QList<QPointF> kept;
    for (qsizetype i = 0; i < line.points.size(); ++i) {
        const QPointF& point = line.points[i];
        if (point.y() <= ceiling) {
            kept << point;
            continue;
        }
        // Where the segment from the last point kept crosses the edge.
        const QPointF& before = line.points[i - 1];
        // The divisor is above zero, as the earlier point is within the ceiling and this one
        // beyond it. From (0, 0) to (100, 150) with a ceiling of 120 the share is 0.8, and the
        // line ends at (80, 120).
        const double share = (ceiling - before.y()) / (point.y() - before.y());
        kept << QPointF(before.x() + share * (point.x() - before.x()), ceiling);
        break;
    }
    line.points = kept;
    // line.top is still the speed before the cut, which is the one the name has to give.
    line.name = TrChart("%1 (off the chart: %2 %3)").arg(line.name, numbers.Grouped(line.top, 1), unit);
}

}  // namespace

ChartData BuildChartData(const plan::Plan& plan, plan::SpeedUnit unit, const LocaleNumbers& numbers,
                         const QString& whyNothing) {
    ChartData data;
    const plan::ResolvedInputs& inputs = plan.inputs;
    const bool volts = inputs.motor && inputs.motor->supplyVolts;
    data.xQuantity = volts ? TrChart("supply voltage") : TrChart("throttle");
    data.xTitle = volts ? TrChart("Supply voltage (V)") : TrChart("Throttle (%)");
    data.xMax = volts ? *inputs.motor->supplyVolts : 100;
    data.yUnit = SpeedUnitWords(unit);
    data.yTitle = TrChart("Scale speed (%1)").arg(data.yUnit);

    if (plan.curve) {
        // A plan with a curve must have its gearing too, since it is dereferenced here.
        ChartLine line{TrChart("Gearing %1").arg(numbers.Ratio(inputs.gearing->ratio)), {}};
        for (const plan::CurvePoint& point : plan.curve->points) {
            if (const auto speed = ScaleSpeed(point.scaleMph, point.scaleKmh, unit)) {
                line.points << QPointF(static_cast<double>(point.x), static_cast<double>(*speed));
            }
        }
        // With no speed at any point the gearing stays unset; the code below calls back() on the
        // points of each line that is set.
        if (!line.points.isEmpty()) {
            line.top = line.points.back().y();
            data.gearing = std::move(line);
        }
    }
    for (const plan::PlanRow& row : plan.rows) {
        const auto speed = ScaleSpeed(row.scaleMph, row.scaleKmh, unit);
        // A row without a speed in the chosen unit gives no line.
        if (!speed) continue;
        if (row.kind == plan::RowKind::Ideal) {
            data.ideal = StraightLine(TrChart("Ideal %1").arg(numbers.Ratio(row.ratio)), data.xMax, *speed);
        } else if (row.kind == plan::RowKind::Offer) {
            data.offers.push_back(StraightLine(TrChart("%1 on offer").arg(numbers.Ratio(row.ratio)), data.xMax, *speed));
        }
    }
    // Both are needed: the target gives the lower edge, and the scale's size class the tolerance
    // that sets the upper one.
    if (inputs.target && inputs.scale) {
        const Extended low = unit == plan::SpeedUnit::Mph ? inputs.target->mph : inputs.target->kmh;
        const int tolerance = plan::TolerancePercent(inputs.scale->sizeClass);
        const QString name = tolerance == 0 ? TrChart("NEM 661: target") : TrChart("NEM 661: +%1 %").arg(tolerance);
        data.band =
            ChartBand{name, static_cast<double>(low), static_cast<double>(plan::UpperTargetSpeed(low, tolerance))};
    }

    const bool lines = data.gearing || data.ideal || !data.offers.empty();
    if (!lines) {
        data.band.reset();  // a band alone, on no axis worth the name, says nothing
        data.message =
            whyNothing.isEmpty() ? TrChart("The chart needs a scale, a driving wheel, the motor and a ratio.") : whyNothing;
        return data;
    }
    // What the chart is about sets its height: the band, else the ideal or
    // the design's gearing; a line far above that is cut at twice its height.
    double reference = data.band ? data.band->high : 0;
    if (reference == 0 && data.ideal) reference = data.ideal->top;
    if (reference == 0 && data.gearing) reference = data.gearing->top;
    const double ceiling = reference > 0 ? 2 * reference : 0;
    // Without a reference nothing is clipped; a ceiling of 0 would cut every rising line down to
    // its start.
    if (ceiling > 0) {
        if (data.gearing) Clip(*data.gearing, ceiling, numbers, data.yUnit);
        for (ChartLine& line : data.offers) Clip(line, ceiling, numbers, data.yUnit);
    }
    // Uses the last points after clipping, so a cut line raises the axis to the ceiling and not to
    // its full speed.
    const auto higher = [&](double y) { data.yMax = std::max(data.yMax, y); };
    // A null pointer stands for a line that is absent, so both can go through one loop without
    // being copied.
    for (const ChartLine* line : {data.gearing ? &*data.gearing : nullptr, data.ideal ? &*data.ideal : nullptr}) {
        if (line) higher(line->points.back().y());
    }
    for (const ChartLine& line : data.offers) higher(line.points.back().y());
    if (data.band) higher(data.band->high);
    return data;
}

QString DescribeChart(const ChartData& data, const LocaleNumbers& numbers) {
    // A message is set only when there are no lines, so it is the whole description.
    if (!data.message.isEmpty()) return data.message;
    const QString& unit = data.yUnit;
    QStringList parts;
    const auto describe = [&](const ChartLine& line) {
        // The speed given is the line's full one, even where the drawn line stops at the ceiling.
        parts << TrChart("%1 reaches %2 %3").arg(line.name, numbers.Grouped(line.top, 1), unit);
    };
    if (data.gearing) describe(*data.gearing);
    if (data.ideal) describe(*data.ideal);
    for (const ChartLine& line : data.offers) describe(line);
    if (data.band) {
        parts << TrChart("%1: %2 to %3 %4")
                     .arg(data.band->name, numbers.Fixed(data.band->low, 1), numbers.Fixed(data.band->high, 1), unit);
    }
    return TrChart("Scale speed against %1. %2.").arg(data.xQuantity, parts.join(QStringLiteral("; ")));
}

}  // namespace tovrel::planner
