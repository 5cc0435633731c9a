// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <vector>

#include <QList>
#include <QPointF>
#include <QString>

#include "plan/plan.h"
#include "planner/locale_numbers.h"

namespace tovrel::planner {

struct ChartLine {
    QString name;
    QList<QPointF> points;  // (volts or throttle %, scale speed), up to the top of the chart
    double top = 0;         // the speed at full, which may lie above the chart
};

// NEM 661's band: from the target to the target plus the class's tolerance,
// one speed when the tolerance is 0 %.
struct ChartBand {
    QString name;
    double low;
    double high;
};

// What the speed chart draws for a plan, in the chosen unit: the plan's
// speed curve for the design's gearing, the ideal ratio and each ratio on
// offer as straight lines from standstill (speed is taken as proportional
// to voltage), and the band. The speed axis reaches twice the band's top (or
// the ideal's, or the gearing's) at most, so that one absurd ratio does not
// flatten the rest: a line beyond it runs to the edge and says so in its
// name. With nothing to draw, `message` says why: `whyNothing` when the
// window knows, else what the chart needs.
struct ChartData {
    QString message;
    QString xQuantity;  // "supply voltage", "throttle"
    QString xTitle;
    double xMax = 100;
    QString yUnit;  // "mph"
    QString yTitle;
    double yMax = 1;  // the highest speed drawn
    std::optional<ChartLine> gearing;
    std::optional<ChartLine> ideal;
    std::vector<ChartLine> offers;
    std::optional<ChartBand> band;
};

ChartData BuildChartData(const plan::Plan& plan, plan::SpeedUnit unit, const LocaleNumbers& numbers,
                         const QString& whyNothing = {});

// The chart in words, for a screen reader: each line's speed at full.
QString DescribeChart(const ChartData& data, const LocaleNumbers& numbers);

}  // namespace tovrel::planner
