// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChartView>

#include "plan/inputs.h"
#include "plan/pulling.h"
#include "planner/locale_numbers.h"

class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace tovrel::planner {

// Pull (grams-force) against scale speed: the motor's straight torque line
// at the rim, the adhesion limit, the train's resistance on the level and on
// the grade, and where the motor's line crosses them (the speed the train
// runs and climbs at). Its series are made once; a new design replaces
// their points.
class PullChart : public QChartView {
    Q_OBJECT

  public:
    explicit PullChart(QWidget* parent = nullptr);

    // The chart of these results in the unit; when there is none, what it
    // still needs, in words.
    void ShowResults(const plan::PullingResults& results, plan::SpeedUnit unit);

  private:
    QLineSeries* AddLine(const QString& objectName, const QPen& pen);
    void ShowSeries(QAbstractSeries* series, bool visible);

    QValueAxis* xAxis_;
    QValueAxis* yAxis_;
    QLineSeries* motor_;
    QLineSeries* adhesion_;
    QLineSeries* level_;
    QLineSeries* grade_;
    QScatterSeries* crossings_;
    LocaleNumbers numbers_;
};

}  // namespace tovrel::planner
