// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/pull_chart.h"

#include <algorithm>
#include <cmath>

#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include "desktop/qt_text.h"
#include "planner/chart_axis.h"
#include "planner/form_parts.h"
#include "planner/plan_words.h"

namespace tovrel::planner {
namespace {

// Draws pull against scale speed: the motor's line, the adhesion limit, the train's resistance on
// the level and on the grade, and dots where the train's speed settles. The constructor makes the
// axes and the five series once, and ShowResults refills, hides or shows them for each new set of
// results. Point and Points turn the plan's figures into chart coordinates in the chosen speed
// unit. ShowResults also writes the same findings as text for screen readers.
const QColor kMotorColour(0x1f, 0x5f, 0xbf);
const QColor kAdhesionColour(0xc6, 0x28, 0x28);
const QColor kLevelColour(0x2e, 0x7d, 0x32);
const QColor kGradeColour(0xef, 0x6c, 0x00);

// The range and the tick count come from one RoundAxis result and belong together: changing one
// alone would move the ticks off the values chosen for them.
void SetRoundAxis(QValueAxis* axis, double top) {
    const AxisRange range = RoundAxis(top);
    axis->setRange(0, range.max);
    axis->setTickCount(range.ticks);
}

QPointF Point(const plan::ChartPoint& point, plan::SpeedUnit unit) {
    const Extended speed = unit == plan::SpeedUnit::Mph ? point.scaleMph : point.scaleKmh;
    return {static_cast<double>(speed), static_cast<double>(point.pullGrams)};
}

// Each line is straight and given by its two ends. For the motor, the first is its pull at rest
// and the second the speed at which no pull is left.
QList<QPointF> Points(const plan::ChartLine& line, plan::SpeedUnit unit) {
    return {Point(line[0], unit), Point(line[1], unit)};
}

}  // namespace

PullChart::PullChart(QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    setFocusPolicy(Qt::NoFocus);
    QChart* chart = this->chart();
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    chart->setMargins(QMargins(4, 4, 4, 4));
    xAxis_ = new QValueAxis(chart);
    yAxis_ = new QValueAxis(chart);
    xAxis_->setLabelFormat(QStringLiteral("%g"));
    yAxis_->setLabelFormat(QStringLiteral("%g"));
    yAxis_->setTitleText(tr("Pull, g"));
    // The axes must be in the chart before any series is attached to them, so this comes ahead of
    // the AddLine calls.
    chart->addAxis(xAxis_, Qt::AlignBottom);
    chart->addAxis(yAxis_, Qt::AlignLeft);
    adhesion_ = AddLine(QStringLiteral("adhesionSeries"), QPen(kAdhesionColour, 2, Qt::DashLine));
    level_ = AddLine(QStringLiteral("levelSeries"), QPen(kLevelColour, 2, Qt::DotLine));
    grade_ = AddLine(QStringLiteral("gradeSeries"), QPen(kGradeColour, 2, Qt::DashDotLine));
    motor_ = AddLine(QStringLiteral("motorSeries"), QPen(kMotorColour, 3));
    // The level and grade lines get their names in ShowResults, since those hold the number of
    // vehicles.
    adhesion_->setName(tr("Adhesion limit"));
    motor_->setName(tr("Motor's pull"));
    crossings_ = new QScatterSeries(chart);
    crossings_->setObjectName(QStringLiteral("crossingsSeries"));
    crossings_->setName(tr("Train speed"));
    crossings_->setMarkerSize(10);
    crossings_->setColor(Qt::black);
    chart->addSeries(crossings_);
    crossings_->attachAxis(xAxis_);
    crossings_->attachAxis(yAxis_);
    // Starts in the state without a chart, with a message as the title. The unit plays no part
    // until there are lines to draw.
    ShowResults({}, plan::SpeedUnit::Mph);
}

// The series has to join the chart before it can be attached to the chart's axes. The chart then
// owns it, and the members only point to it.
QLineSeries* PullChart::AddLine(const QString& objectName, const QPen& pen) {
    auto* series = new QLineSeries(chart());
    series->setObjectName(objectName);
    series->setPen(pen);
    chart()->addSeries(series);
    series->attachAxis(xAxis_);
    series->attachAxis(yAxis_);
    return series;
}

// Switches the legend entries along with the series, so that the legend does not name a line that
// is not drawn.
void PullChart::ShowSeries(QAbstractSeries* series, bool visible) {
    series->setVisible(visible);
    for (QLegendMarker* marker : chart()->legend()->markers(series)) marker->setVisible(visible);
}

void PullChart::ShowResults(const plan::PullingResults& results, plan::SpeedUnit unit) {
    // This local is the plan's data and hides the view's chart() function, which is why the calls
    // below write this->chart().
    const auto& chart = results.chart.value;
    const QString unitWords = SpeedUnitWords(unit);
    if (!chart) {
        const QString message = results.chart.needs.empty()
                                    ? tr("The chart needs the motor's stall torque and no-load speed.")
                                    : tr("The chart needs %1.").arg(PullingInputsInWords(results.chart.needs));
        this->chart()->setTitle(message);
        // The casts give the list one element type, as line and scatter series share only a base
        // class.
        for (QXYSeries* series :
             {static_cast<QXYSeries*>(motor_), static_cast<QXYSeries*>(adhesion_), static_cast<QXYSeries*>(level_),
              static_cast<QXYSeries*>(grade_), static_cast<QXYSeries*>(crossings_)}) {
            series->clear();
            ShowSeries(series, false);
        }
        xAxis_->setVisible(false);
        yAxis_->setVisible(false);
        setAccessibleDescription(message);
        return;
    }
    // Removes the message that an earlier call without a chart may have left as the title.
    this->chart()->setTitle(QString());
    xAxis_->setVisible(true);
    yAxis_->setVisible(true);
    xAxis_->setTitleText(tr("Scale speed, %1").arg(unitWords));
    motor_->replace(Points(chart->motor, unit));
    ShowSeries(motor_, true);
    // The height the pull axis must show. The grip may lower it and the resistance lines may then
    // raise it: a motor of 900 g with a grip of 200 g gives 400, and a train needing 500 g at rest
    // makes it 500.
    double topPull = static_cast<double>(chart->motor[0].pullGrams);
    const double topSpeed = Point(chart->motor[1], unit).x();
    ShowSeries(adhesion_, chart->adhesion.has_value());
    if (chart->adhesion) {
        adhesion_->replace(Points(*chart->adhesion, unit));
        // Above twice the grip the wheels only slip: a motor far stronger than
        // its grip would leave the lines that matter flat along the axis.
        topPull = std::min(topPull, 2 * static_cast<double>((*chart->adhesion)[0].pullGrams));
    } else {
        adhesion_->clear();
    }
    QList<QPointF> crossings;
    QStringList described;
    QString vehicles;
    if (chart->trainVehicles) {
        vehicles = *chart->trainVehicles == 1 ? tr("1 vehicle") : tr("%1 vehicles").arg(*chart->trainVehicles);
    }
    // Fills one resistance line and adds to topPull, crossings and described, so both calls must
    // come before the dots, the axes and the description are set. A line without a crossing is
    // still drawn, but gets no dot and no words.
    const auto resistance = [&](QLineSeries* series, const std::optional<plan::ResistanceLine>& line,
                                const QString& where) {
        ShowSeries(series, line.has_value());
        if (!line) {
            series->clear();
            return;
        }
        series->setName(tr("%1 on %2").arg(vehicles, where));
        series->replace(Points(line->line, unit));
        topPull = std::max(topPull, static_cast<double>(line->line[0].pullGrams));
        if (line->crossing) {
            const QPointF crossing = Point(*line->crossing, unit);
            crossings << crossing;
            described << tr("%1 on %2 run at %3 %4 with a pull of %5 g")
                             .arg(vehicles, where, numbers_.Fixed(crossing.x(), 2), unitWords,
                                  numbers_.Grouped(crossing.y(), 0));
        }
    };
    resistance(level_, chart->level, tr("the level"));
    resistance(grade_, chart->grade, tr("the grade"));
    crossings_->replace(crossings);
    ShowSeries(crossings_, !crossings.isEmpty());
    // Leaves room beyond the highest values before rounding: a top speed of 100 is passed on as
    // 105, a pull of 500 g as 550.
    SetRoundAxis(xAxis_, topSpeed * 1.05);
    SetRoundAxis(yAxis_, topPull * 1.1);
    // Gives the motor's full pull at rest, even where the axis was cut short because of the grip.
    QString description =
        tr("The motor's pull falls from %1 g at rest to none at %2 %3.")
            .arg(numbers_.Grouped(chart->motor[0].pullGrams, 0), numbers_.Fixed(topSpeed, 2), unitWords);
    if (chart->adhesion) {
        description += QLatin1Char(' ') +
                       tr("The wheels slip above %1 g.").arg(numbers_.Grouped((*chart->adhesion)[0].pullGrams, 0));
    }
    if (!described.isEmpty()) description += QLatin1Char(' ') + described.join(QStringLiteral("; ")) + '.';
    setAccessibleDescription(description);
}

}  // namespace tovrel::planner
