// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include <QChartView>

#include "planner/chart_data.h"

class QAreaSeries;
class QLineSeries;
class QValueAxis;

namespace tovrel::planner {

// The speed chart. Its series and axes are made once and reused: a new plan
// only replaces their points, names and ranges, so that redrawing stays
// cheap while the user types.
class SpeedChart : public QChartView {
    Q_OBJECT

  public:
    explicit SpeedChart(QWidget* parent = nullptr);

    // The plan drawn in the unit, and said in words for a screen reader.
    // `whyNothing` is what the chart says when it has no line to draw (the
    // input that stops it); empty for what it needs in general.
    void ShowPlan(const plan::Plan& plan, plan::SpeedUnit unit, const QString& whyNothing = {});
    void SetData(const ChartData& data);

  private:
    QLineSeries* AddLine(const QString& objectName, const QPen& pen);
    // A series and its legend entry shown or hidden together.
    void ShowSeries(QAbstractSeries* series, bool visible);

    QValueAxis* xAxis_;
    QValueAxis* yAxis_;
    QLineSeries* gearing_;
    QLineSeries* ideal_;
    QLineSeries* bandLow_;  // the band's edges, drawn by bandArea_
    QLineSeries* bandHigh_;
    QAreaSeries* bandArea_;
    QLineSeries* bandLine_;  // the band at 0 %
    std::vector<QLineSeries*> offers_;
    LocaleNumbers numbers_;
};

}  // namespace tovrel::planner
