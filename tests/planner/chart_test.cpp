// SPDX-License-Identifier: GPL-3.0-or-later
// The speed chart on its own: the design's curve, the ideal and the ratios
// on offer as lines, the NEM 661 band, the axes, and that it follows the plan.

#include <QApplication>
#include <QAreaSeries>
#include <QComboBox>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QRadioButton>
#include <QTest>
#include <QToolTip>
#include <QValueAxis>

#include "plan/plan.h"
#include "planner/planner_application.h"
#include "planner/speed_chart.h"
#include "tests/planner/planner_test_support.h"

using namespace tovrel::planner;
using namespace tovrel::planner::test;

namespace {

QList<QAbstractSeries*> Visible(QChart* chart, const QString& objectName) {
    QList<QAbstractSeries*> found;
    for (QAbstractSeries* series : chart->series()) {
        if (series->objectName() == objectName && series->isVisible()) found << series;
    }
    return found;
}

QLineSeries* OnlyLine(QChart* chart, const QString& objectName) {
    const QList<QAbstractSeries*> found = Visible(chart, objectName);
    return found.size() == 1 ? qobject_cast<QLineSeries*>(found.first()) : nullptr;
}

QValueAxis* Axis(QChart* chart, Qt::Orientation orientation) {
    return qobject_cast<QValueAxis*>(chart->axes(orientation).value(0));
}

bool InLegend(QChart* chart, QAbstractSeries* series) {
    const QList<QLegendMarker*> markers = chart->legend()->markers(series);
    return !markers.isEmpty() && markers.first()->isVisible();
}

// π × 18.33 mm (1397 mm ÷ 76.2) × 9,800 rpm ÷ 40, at 1:76.2, in mph: 40.088.
constexpr double kGearingTopMph = 40.0879;

using Chart = PanelOnScreen<SpeedChart>;
using tovrel::plan::PlanInputs;

// The chart given the plan of these inputs, as the window gives it: one plan
// an event, which is when the chart's legend catches up.
void Draw(Chart& chart, const PlanInputs& inputs) {
    chart->ShowPlan(tovrel::plan::ComputePlan(inputs), inputs.speedUnit);
    QCoreApplication::processEvents();
}

PlanInputs WithScale(PlanInputs inputs, const char* scale) {
    inputs.scale = tovrel::plan::ListedScale{static_cast<std::size_t>(ScaleIndex(scale))};
    return inputs;
}

}  // namespace

class ChartTest : public QObject {
    Q_OBJECT

  private slots:
    void drawsTheCurveTheIdealTheOffersAndTheBand();
    void bandIsALineWhereNoToleranceIsAllowed();
    void motorWithAVoltagePlotsAgainstVolts();
    void kmhChangesTheAxisAndEveryLine();
    void followsTheInputsWithTheSameSeries();
    void saysWhatItNeedsWhenThereIsNothingToDraw();
    void anAbsurdRatioDoesNotFlattenTheRest();
    void everyLineHasItsOwnDashes();
    void thePointerOnALineNamesIt();
};

void ChartTest::drawsTheCurveTheIdealTheOffersAndTheBand() {
    Chart p;
    PlanInputs inputs = WorkedExample();
    inputs.offers = {30, 20};
    Draw(p, inputs);
    QChart* chart = p->chart();

    QLineSeries* gearing = OnlyLine(chart, "gearingSeries");
    QVERIFY(gearing != nullptr);
    QCOMPARE(gearing->count(), 21);  // the plan's curve, every 5 % of throttle
    QCOMPARE(gearing->at(0), QPointF(0, 0));
    QCOMPARE(gearing->at(10).x(), 50.0);
    QVERIFY(qAbs(gearing->at(10).y() - kGearingTopMph / 2) < 1e-3);
    QCOMPARE(gearing->at(20).x(), 100.0);
    QVERIFY(qAbs(gearing->at(20).y() - kGearingTopMph) < 1e-3);
    QCOMPARE(gearing->name(), QStringLiteral("Gearing 40.00 : 1"));

    QLineSeries* ideal = OnlyLine(chart, "idealSeries");
    QVERIFY(ideal != nullptr);
    QCOMPARE(ideal->points(), (QList<QPointF>{{0, 0}, {100, 60}}));  // the ideal reaches the target
    QCOMPARE(ideal->name(), QStringLiteral("Ideal 26.73 : 1"));

    const QList<QAbstractSeries*> offers = Visible(chart, "offerSeries");
    QCOMPARE(offers.size(), 2);
    auto* thirty = qobject_cast<QLineSeries*>(offers[0]);
    QCOMPARE(thirty->name(), QStringLiteral("30.00 : 1 on offer"));
    QVERIFY(qAbs(thirty->at(1).y() - kGearingTopMph * 40 / 30) < 1e-3);
    QCOMPARE(qobject_cast<QLineSeries*>(offers[1])->name(), QStringLiteral("20.00 : 1 on offer"));
    // The design's own curve stands out: the offers are lighter and thinner.
    QVERIFY(thirty->pen().color().lightness() > gearing->pen().color().lightness());
    QVERIFY(thirty->pen().widthF() < gearing->pen().widthF());

    // H0: from 60 mph to 30 % over it, 78 mph, across the whole axis.
    const QList<QAbstractSeries*> bands = Visible(chart, "bandArea");
    QCOMPARE(bands.size(), 1);
    auto* band = qobject_cast<QAreaSeries*>(bands.first());
    QCOMPARE(band->lowerSeries()->at(0).y(), 60.0);
    QCOMPARE(band->upperSeries()->at(0).y(), 78.0);
    QCOMPARE(band->upperSeries()->at(1).x(), Axis(chart, Qt::Horizontal)->max());
    QVERIFY(band->brush().color().alpha() < 255);  // shaded, the lines show through
    QVERIFY(Visible(chart, "bandLine").isEmpty());

    QCOMPARE(Axis(chart, Qt::Horizontal)->titleText(), QStringLiteral("Throttle (%)"));
    QCOMPARE(Axis(chart, Qt::Vertical)->titleText(), QStringLiteral("Scale speed (mph)"));
    QCOMPARE(Axis(chart, Qt::Vertical)->min(), 0.0);
    QVERIFY(Axis(chart, Qt::Vertical)->max() >= 80.2);  // the fastest line, 20 : 1, fits
    QVERIFY(p->accessibleDescription().contains(QStringLiteral("Gearing 40.00 : 1 reaches 40.1 mph")));
}

// Gauge 1 is in class "I and larger": no faster than the target, a line.
void ChartTest::bandIsALineWhereNoToleranceIsAllowed() {
    Chart p;
    Draw(p, WorkedExample());
    Draw(p, WithScale(WorkedExample(), "Gauge 1 (1:32)"));
    QChart* chart = p->chart();
    QVERIFY(Visible(chart, "bandArea").isEmpty());
    QLineSeries* line = OnlyLine(chart, "bandLine");
    QVERIFY(line != nullptr);
    QCOMPARE(line->at(0).y(), 60.0);
    QCOMPARE(line->at(1).y(), 60.0);
    QCOMPARE(line->name(), QStringLiteral("NEM 661: target"));
    QVERIFY(InLegend(chart, line));
    QVERIFY(!InLegend(chart, chart->series().first()));  // the hidden area leaves the legend
}

// 9,800 rpm at 12 V, on 15 V, all of it: the curve runs to 15 V.
void ChartTest::motorWithAVoltagePlotsAgainstVolts() {
    Chart p;
    PlanInputs inputs = WorkedExample();
    inputs.motor = tovrel::plan::NoLoadMotor{9800, 12, 15, 100};
    Draw(p, inputs);
    QChart* chart = p->chart();
    QCOMPARE(Axis(chart, Qt::Horizontal)->titleText(), QStringLiteral("Supply voltage (V)"));
    QLineSeries* gearing = OnlyLine(chart, "gearingSeries");
    QCOMPARE(gearing->at(20).x(), 15.0);
    QVERIFY(qAbs(gearing->at(16).y() - kGearingTopMph) < 1e-3);  // 12 V is the old top speed
    QCOMPARE(OnlyLine(chart, "idealSeries")->at(1).x(), 15.0);
}

void ChartTest::kmhChangesTheAxisAndEveryLine() {
    Chart p;
    Draw(p, WorkedExample());
    PlanInputs kmh = WorkedExample();
    kmh.speedUnit = tovrel::plan::SpeedUnit::Kmh;
    Draw(p, kmh);
    QChart* chart = p->chart();
    QCOMPARE(Axis(chart, Qt::Vertical)->titleText(), QStringLiteral("Scale speed (km/h)"));
    QVERIFY(qAbs(OnlyLine(chart, "gearingSeries")->at(20).y() - kGearingTopMph * 1.609344) < 1e-3);
    QVERIFY(qAbs(OnlyLine(chart, "idealSeries")->at(1).y() - 96.56064) < 1e-9);
    auto* band = qobject_cast<QAreaSeries*>(Visible(chart, "bandArea").first());
    QVERIFY(qAbs(band->lowerSeries()->at(0).y() - 96.56064) < 1e-9);
    QVERIFY(qAbs(band->upperSeries()->at(0).y() - 96.56064 * 1.3) < 1e-9);
}

// Redrawing replaces points: the chart keeps its series and axes while the
// user types, and lines no longer wanted are hidden, legend and all.
void ChartTest::followsTheInputsWithTheSameSeries() {
    Chart p;
    PlanInputs inputs = WorkedExample();
    inputs.offers = {30, 26, 20};
    Draw(p, inputs);
    QChart* chart = p->chart();
    const QList<QAbstractSeries*> before = chart->series();
    const QList<QAbstractAxis*> axes = chart->axes();

    inputs.target->value = 75;
    Draw(p, inputs);
    QCOMPARE(OnlyLine(chart, "idealSeries")->at(1).y(), 75.0);
    inputs.gearing = tovrel::plan::OverallRatio{20};
    Draw(p, inputs);
    QVERIFY(qAbs(OnlyLine(chart, "gearingSeries")->at(20).y() - kGearingTopMph * 2) < 1e-3);
    inputs.offers = {35};
    Draw(p, inputs);
    QCOMPARE(Visible(chart, "offerSeries").size(), 1);
    QCOMPARE(chart->series(), before);
    QCOMPARE(chart->axes(), axes);
    int listed = 0;
    for (QAbstractSeries* series : chart->series()) {
        if (series->objectName() == QLatin1String("offerSeries")) {
            QCOMPARE(InLegend(chart, series), series->isVisible());
            listed += InLegend(chart, series);
        }
    }
    QCOMPARE(listed, 1);

    inputs.gearing.reset();
    Draw(p, inputs);
    QVERIFY(Visible(chart, "gearingSeries").isEmpty());
    QVERIFY(OnlyLine(chart, "idealSeries") != nullptr);
}

void ChartTest::saysWhatItNeedsWhenThereIsNothingToDraw() {
    Chart p;
    Draw(p, {});
    QChart* chart = p->chart();
    QCOMPARE(chart->title(), QStringLiteral("The chart needs a scale, a driving wheel, the motor and a ratio."));
    for (QAbstractSeries* series : chart->series()) QVERIFY2(!series->isVisible(), qPrintable(series->objectName()));
    QVERIFY(!Axis(chart, Qt::Horizontal)->isVisible());

    Draw(p, WorkedExample());
    QVERIFY(chart->title().isEmpty());
    QVERIFY(Axis(chart, Qt::Horizontal)->isVisible());
}

// 0.5 : 1 would run at 80 × 40.0879 = 3,207.0 mph: the axis stops at twice the
// band's top (156 mph), the line runs to the edge and says where it goes.
void ChartTest::anAbsurdRatioDoesNotFlattenTheRest() {
    Chart p;
    PlanInputs inputs = WorkedExample();
    inputs.offers = {0.5, 30};
    Draw(p, inputs);
    QChart* chart = p->chart();
    QVERIFY(Axis(chart, Qt::Vertical)->max() <= 200);  // 156 and a little room, to a round step
    QVERIFY(Axis(chart, Qt::Vertical)->max() >= 78);
    const QList<QAbstractSeries*> offers = Visible(chart, "offerSeries");
    QCOMPARE(offers.size(), 2);
    auto* absurd = qobject_cast<QLineSeries*>(offers[0]);
    QCOMPARE(absurd->name(), QStringLiteral("0.500 : 1 on offer (off the chart: 3,207.0 mph)"));
    QCOMPARE(absurd->at(absurd->count() - 1).y(), 156.0);  // the edge
    QVERIFY(qAbs(absurd->at(absurd->count() - 1).x() - 100 * 156 / (kGearingTopMph * 80)) < 1e-3);
    // The sensible line is drawn whole, and the description tells the truth.
    QCOMPARE(qobject_cast<QLineSeries*>(offers[1])->name(), QStringLiteral("30.00 : 1 on offer"));
    QVERIFY(p->accessibleDescription().contains(QStringLiteral("reaches 3,207.0 mph")));
}

// The ratios on offer share a colour: each has a dash pattern no other line
// has, however many there are, and the legend draws each entry as its line.
void ChartTest::everyLineHasItsOwnDashes() {
    Chart p;
    PlanInputs inputs = WorkedExample();
    inputs.offers = {20, 22, 24, 26, 28, 30, 32, 34, 36, 38};
    Draw(p, inputs);
    QChart* chart = p->chart();
    QList<QLineSeries*> lines{OnlyLine(chart, "gearingSeries"), OnlyLine(chart, "idealSeries")};
    for (QAbstractSeries* offer : Visible(chart, "offerSeries")) lines << qobject_cast<QLineSeries*>(offer);
    QCOMPARE(lines.size(), 12);
    QList<QPair<Qt::PenStyle, QList<qreal>>> looks;
    for (const QLineSeries* line : lines) {
        QVERIFY(line != nullptr);
        const QPen pen = line->pen();
        const QPair<Qt::PenStyle, QList<qreal>> look{pen.style(),
                                                     pen.style() == Qt::SolidLine ? QList<qreal>{} : pen.dashPattern()};
        QVERIFY2(!looks.contains(look), qPrintable(line->name()));
        looks << look;
    }
    QCOMPARE(looks.first().first, Qt::SolidLine);  // the design's own gearing
    for (int i = 2; i < looks.size(); ++i) QVERIFY(looks[i].first != Qt::SolidLine);
    QCOMPARE(chart->legend()->markerShape(), QLegend::MarkerShapeFromSeries);
}

// The pointer resting on a line names it in a tool tip, its ratio as the
// table writes it. At 90 % throttle 30 : 1 runs 0.9 × 40.0879 × 40 ÷ 30 =
// 48.1 mph, 5.9 mph from the ideal's line and 12 from the gearing's.
void ChartTest::thePointerOnALineNamesIt() {
    Chart p;
    PlanInputs inputs = WorkedExample();
    inputs.offers = {30};
    Draw(p, inputs);
    QChart* chart = p->chart();
    auto* offer = qobject_cast<QLineSeries*>(Visible(chart, "offerSeries").first());
    const QPointF onLine = chart->mapToPosition(QPointF(90, 0.9 * kGearingTopMph * 40 / 30), offer);
    const QPoint where = p->mapFromScene(chart->mapToScene(onLine));
    QTest::mouseMove(p->viewport(), where + QPoint(0, 20));  // off the line first
    QTest::mouseMove(p->viewport(), where);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("30.00 : 1 on offer"));

    const QPointF onIdeal = chart->mapToPosition(QPointF(50, 30), OnlyLine(chart, "idealSeries"));
    QTest::mouseMove(p->viewport(), p->mapFromScene(chart->mapToScene(onIdeal)));
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("Ideal 26.73 : 1"));
}

TOVREL_PLANNER_TEST_MAIN(ChartTest)
#include "chart_test.moc"
