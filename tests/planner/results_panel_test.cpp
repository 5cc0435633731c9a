// SPDX-License-Identifier: GPL-3.0-or-later
// The results panel on its own: the ideal ratio, the scale's class, what is
// missing, and the table with its verdicts in words and colour.

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QTextDocument>

#include "plan/plan.h"
#include "planner/results_model.h"
#include "planner/results_panel.h"
#include "tests/planner/planner_test_support.h"

using namespace tovrel::planner;
using namespace tovrel::planner::test;
using Col = ResultsModel::Column;
using tovrel::plan::PlanInputs;

namespace {

using Panel = PanelOnScreen<ResultsPanel>;

void Show(Panel& panel, const PlanInputs& inputs, const QStringList& missing = {}) {
    panel->ShowPlan(inputs, tovrel::plan::ComputePlan(inputs), missing);
}

QString Cell(const Panel& panel, int row, int column, int role = Qt::DisplayRole) {
    return panel->Table()->model()->index(row, column).data(role).toString();
}

// A label's rich text as read: the room either side of a coloured verdict
// (no-break spaces) left out.
QString PlainText(const QLabel* label) {
    QTextDocument shown;
    shown.setHtml(label->text());
    return shown.toRawText().remove(QChar(0xA0));
}

QColor Colour(const Panel& panel, int row, int column) {
    return panel->Table()->model()->index(row, column).data(Qt::BackgroundRole).value<QColor>();
}

}  // namespace

class ResultsPanelTest : public QObject {
    Q_OBJECT

  private slots:
    void verdictsAreWordsOnTheirColours();
    void idealClassAndWhatIsMissing();
    void figuresNeverContradictTheirVerdict();
    void theMotorSpeedUsedIsSaid();
    void everyColumnSaysWhatItShows();
    void chosenRowsAreCopiedForASpreadsheet();
    void theGearTrainsSizesAreSaid_data();
    void theGearTrainsSizesAreSaid();
    void sizesStillNeededAreNamed();
};

// Below the target is slow, up to 30 % over it within (H0), more is fast:
// each verdict is its word, on its own colour.
void ResultsPanelTest::verdictsAreWordsOnTheirColours() {
    Panel p;
    PlanInputs inputs = WorkedExample();
    inputs.offers = {30, 26, 20};
    Show(p, inputs);
    const QColor amber(0xff, 0xe0, 0x9e);
    const QColor green(0xb9, 0xe4, 0xbc);
    const QColor red(0xff, 0xb8, 0xb8);
    struct Expected {
        QString ratio;
        QString verdict;
        QColor colour;
    };
    const QList<Expected> rows{{"26.73 : 1", "within", green},
                               {"40.00 : 1", "slow", amber},
                               {"30.00 : 1", "slow", amber},
                               {"26.00 : 1", "within", green},
                               {"20.00 : 1", "fast", red}};
    QCOMPARE(p->Table()->model()->rowCount(), rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        QCOMPARE(Cell(p, row, Col::kRatio), rows[row].ratio);
        QCOMPARE(Cell(p, row, Col::kVerdict), rows[row].verdict);
        QCOMPARE(Colour(p, row, Col::kVerdict), rows[row].colour);
        QVERIFY(!Colour(p, row, Col::kRatio).isValid());  // only the verdict is coloured
    }
    QCOMPARE((QStringList{Cell(p, 0, Col::kKind), Cell(p, 1, Col::kKind), Cell(p, 2, Col::kKind)}),
             (QStringList{"Ideal", "Gearing", "On offer"}));
}

void ResultsPanelTest::idealClassAndWhatIsMissing() {
    Panel p;
    Show(p, WorkedExample());
    QCOMPARE(p.Find<QLabel>("idealLabel")->text(), QStringLiteral("26.73 : 1"));
    QCOMPARE(p.Find<QLabel>("classInfo")->text(), QStringLiteral("NEM 661 class H0: up to 30 % over the target"));
    QVERIFY(p.Find<QLabel>("needsLabel")->isHidden());

    PlanInputs idealOnly = WorkedExample();
    idealOnly.gearing.reset();
    Show(p, idealOnly);
    QCOMPARE(p.Find<QLabel>("needsLabel")->text(),
             QStringLiteral("Give the gearing or ratios on offer to compare them with the ideal."));

    PlanInputs noScale = WorkedExample();
    noScale.scale.reset();
    Show(p, noScale, {QStringLiteral("a scale"), QStringLiteral("a target speed"), QStringLiteral("the motor")});
    QCOMPARE(p.Find<QLabel>("idealLabel")->text(), QStringLiteral("\u2014"));
    QCOMPARE(p.Find<QLabel>("needsLabel")->text(), QStringLiteral("Needs a scale, a target speed and the motor."));
    QCOMPARE(p.Find<QLabel>("idealLabel")->accessibleDescription(), p.Find<QLabel>("needsLabel")->text());
    QVERIFY(p.Find<QLabel>("classInfo")->isHidden());
    Show(p, noScale);  // nothing missing, yet no ideal: an input cannot be used
    QCOMPARE(p.Find<QLabel>("needsLabel")->text(), QStringLiteral("The marked values need correcting."));

    PlanInputs gauge1 = WorkedExample();
    gauge1.scale = tovrel::plan::ListedScale{static_cast<std::size_t>(ScaleIndex("Gauge 1 (1:32)"))};
    gauge1.speedUnit = tovrel::plan::SpeedUnit::Kmh;
    Show(p, gauge1);
    // Only the ideal itself meets a class that allows nothing over the target.
    QCOMPARE(p.Find<QLabel>("classInfo")->text(),
             QStringLiteral("NEM 661 class I and larger: no faster than the target. Only the exact ideal ratio is "
                            "within; the % of target shows how far each ratio is from it."));
    QCOMPARE(p->Table()->model()->headerData(Col::kScaleSpeed, Qt::Horizontal).toString(),
             QStringLiteral("Scale km/h"));
}

// Ideal 26.7254 : 1. Offers of 26.72 and 26.68 read apart from each other
// and from the ideal; at 26.73 : 1 the loco runs 59.9896 mph (99.983 %):
// slow, and shown so, not as 60.0 and 100.0.
void ResultsPanelTest::figuresNeverContradictTheirVerdict() {
    Panel p;
    PlanInputs inputs = WorkedExample();
    inputs.offers = {26.72, 26.68, 26.73};
    Show(p, inputs);
    QCOMPARE(Cell(p, 0, Col::kRatio), QStringLiteral("26.725 : 1"));
    QCOMPARE(Cell(p, 2, Col::kRatio), QStringLiteral("26.720 : 1"));
    QCOMPARE(Cell(p, 3, Col::kRatio), QStringLiteral("26.680 : 1"));
    QCOMPARE((QStringList{Cell(p, 4, Col::kRatio), Cell(p, 4, Col::kScaleSpeed), Cell(p, 4, Col::kPercent),
                          Cell(p, 4, Col::kVerdict)}),
             (QStringList{"26.730 : 1", "59.99", "99.98", "slow"}));
    QCOMPARE(Cell(p, 2, Col::kScaleSpeed), QStringLiteral("60.0"));  // within, and reads so at one decimal
}

void ResultsPanelTest::theMotorSpeedUsedIsSaid() {
    Panel p;
    Show(p, WorkedExampleNoLoad());
    QCOMPARE(p.Find<QLabel>("motorLine")->text(),
             QStringLiteral("Motor at top speed: 7,350 rpm, 75 % of 9,800 rpm no-load at 12 V"));
    PlanInputs onNine = WorkedExampleNoLoad();
    onNine.motor = tovrel::plan::NoLoadMotor{9800, 12, 9, 75};  // 9,800 × 9 ÷ 12 × 75 % = 5,512.5
    Show(p, onNine);
    QCOMPARE(p.Find<QLabel>("motorLine")->text(),
             QStringLiteral("Motor at top speed: 5,513 rpm, 75 % of 9,800 rpm no-load at 12 V, on 9 V"));
    Show(p, WorkedExample());
    QCOMPARE(p.Find<QLabel>("motorLine")->text(), QStringLiteral("Motor at top speed: 9,800 rpm under load, as given"));
    Show(p, {});
    QVERIFY(p.Find<QLabel>("motorLine")->isHidden());
}

void ResultsPanelTest::everyColumnSaysWhatItShows() {
    Panel p;
    Show(p, WorkedExample());
    const QAbstractItemModel* model = p->Table()->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        QVERIFY2(!model->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString().isEmpty(),
                 qPrintable(QString::number(column)));
    }
}

// Ctrl+A, Ctrl+C: every row with the header, tab-separated, ready to paste.
void ResultsPanelTest::chosenRowsAreCopiedForASpreadsheet() {
    Panel p;
    PlanInputs inputs = WorkedExample();
    inputs.offers = {30};
    Show(p, inputs);
    p->Table()->setFocus();
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("\tRatio\tModel m/min\tScale mph\t% of target\tNEM 661\n"
                            "Ideal\t26.73 : 1\t21.12\t60.0\t100.0\twithin\n"
                            "Gearing\t40.00 : 1\t14.11\t40.1\t66.8\tslow\n"
                            "On offer\t30.00 : 1\t18.81\t53.5\t89.1\tslow\n"));
    // One row chosen: that row alone.
    p->Table()->clearSelection();
    p->Table()->selectRow(1);
    Press(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("\tRatio\tModel m/min\tScale mph\t% of target\tNEM 661\n"
                            "Gearing\t40.00 : 1\t14.11\t40.1\t66.8\tslow\n"));
}

// The design's own train with its sizes: each stage's centre distance, spur
// m(z₁ + z₂) ÷ 2, worm (d₁ + m·z₂) ÷ 2; the gear on the axle m(z + 2) across,
// which clears the rail when it is at most the model wheel, 1397 ÷ 76.2 =
// 18.333 mm, less twice the 1 mm clearance: 16.333 mm. Worked by hand:
// - w1:26, 0.3 module, worm 5 mm: (5 + 7.8) ÷ 2 = 6.40; 0.3 × 28 = 8.40 mm.
// - w2:53: (5 + 15.9) ÷ 2 = 10.45; 0.3 × 55 = 16.50 mm, over 16.333.
// - w1:26 on a 7 mm axle: its root, 0.3 × (26 − 2.5) = 7.05 mm, is less
//   than the axle and 1 mm more (8 mm).
// - w1:20,12:26, spur module 0.4: (5 + 6) ÷ 2 = 5.50 and 0.4 × 38 ÷ 2 =
//   7.60; 0.4 × 28 = 11.20 mm.
// - 0.5 module spur gears, 12:32: 0.5 × 34 = 17.00 mm, over 16.333, though
//   a 1.5 mm axle leaves it room: 0.5 × 29.5 = 14.75 mm.
void ResultsPanelTest::theGearTrainsSizesAreSaid_data() {
    using tovrel::plan::GearTrain;
    QTest::addColumn<GearTrain>("train");
    QTest::addColumn<double>("spurModule");  // 0: not given
    QTest::addColumn<double>("axleMm");      // 0: not given
    QTest::addColumn<QString>("line");
    QTest::addColumn<QColor>("colour");
    const QColor green(0xb9, 0xe4, 0xbc);
    const QColor red(0xff, 0xb8, 0xb8);
    QTest::newRow("worm that clears")
        << GearTrain{{1, 26, true}} << 0.0 << 0.0
        << "Gear train: centre distance 6.40 mm, axle gear 8.40 mm across: clears the rail" << green;
    QTest::newRow("worm wheel that fouls")
        << GearTrain{{2, 53, true}} << 0.0 << 0.0
        << "Gear train: centre distance 10.45 mm, axle gear 16.50 mm across: fouls the rail" << red;
    QTest::newRow("too small for the axle")
        << GearTrain{{1, 26, true}} << 0.0 << 7.0
        << "Gear train: centre distance 6.40 mm, axle gear 8.40 mm across: too small for the axle" << red;
    QTest::newRow("worm then spur") << GearTrain{{1, 20, true}, {12, 26, false}} << 0.4 << 0.0
                                    << "Gear train: centre distances 5.50 and 7.60 mm from the motor, axle gear "
                                       "11.20 mm across: clears the rail"
                                    << green;
    QTest::newRow("spur gear that fouls") << GearTrain{{12, 32, false}} << 0.5 << 1.5
                                          << "Gear train: centre distance 11.00 mm, axle gear 17.00 mm across: "
                                             "fouls the rail"
                                          << red;
    // The spur gears' module not given: the worm stage's centre distance
    // alone is no answer, the gear on the axle unknown; the line says what
    // they need.
    QTest::newRow("spur module missing") << GearTrain{{1, 20, true}, {12, 26, false}} << 0.0 << 0.0
                                         << "Gear train: its sizes need the spur gears' module." << QColor();
}

void ResultsPanelTest::theGearTrainsSizesAreSaid() {
    QFETCH(tovrel::plan::GearTrain, train);
    QFETCH(double, spurModule);
    QFETCH(double, axleMm);
    QFETCH(QString, line);
    QFETCH(QColor, colour);
    Panel p;
    PlanInputs inputs = WorkedExample();
    inputs.gearing = train;
    inputs.gearSizes.wormModule = 0.3;
    inputs.gearSizes.wormPitchDiameterMm = 5;
    if (spurModule > 0) inputs.gearSizes.spurModule = spurModule;
    if (spurModule > 0 && !train.front().worm) inputs.gearSizes.wormPitchDiameterMm.reset();  // no worm to need it
    if (axleMm > 0) inputs.gearSizes.axleMm = axleMm;
    Show(p, inputs);
    auto* label = p.Find<QLabel>("trainSizesLabel");
    QCOMPARE(PlainText(label), line);
    QCOMPARE(label->isVisible(), !line.isEmpty());
    // The verdict's words on its colour, black on it in any theme.
    if (colour.isValid()) {
        QVERIFY(label->text().contains(QStringLiteral("background-color:%1").arg(colour.name())));
        QVERIFY(label->text().contains(QStringLiteral("color:#000000")));
    }

    // An overall ratio has no gears to measure.
    inputs.gearing = tovrel::plan::OverallRatio{26};
    Show(p, inputs);
    QVERIFY(label->isHidden());
}

// Sizes that leave some of the train unmeasured say which are wanted: with
// only the worm's module, w1:20,12:26's axle gear (a spur gear) and centre
// distances are unknown; with its pitch diameter too the worm stage's is
// known, (5 + 6) ÷ 2 = 5.50 mm, but the train's are not without the spur
// gears' module.
void ResultsPanelTest::sizesStillNeededAreNamed() {
    Panel p;
    PlanInputs inputs = WorkedExample();
    inputs.gearing = tovrel::plan::GearTrain{{1, 20, true}, {12, 26, false}};
    inputs.gearSizes.wormModule = 0.3;
    Show(p, inputs);
    auto* label = p.Find<QLabel>("trainSizesLabel");
    QCOMPARE(PlainText(label),
             QStringLiteral("Gear train: its sizes need the worm's pitch diameter and the spur gears' module."));
    // A worm alone, its wheel known but not its worm: the wheel clears the
    // rail (0.3 × 28 = 8.4 mm) and the centre distance waits for the worm.
    inputs.gearing = tovrel::plan::GearTrain{{1, 26, true}};
    Show(p, inputs);
    QCOMPARE(PlainText(label),
             QStringLiteral("Gear train: axle gear 8.40 mm across: clears the rail; the rest need the worm's pitch "
                            "diameter."));
}

TOVREL_PLANNER_TEST_MAIN(ResultsPanelTest)
#include "results_panel_test.moc"
