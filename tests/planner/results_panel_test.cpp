// SPDX-License-Identifier: GPL-3.0-or-later
// The results panel on its own: the ideal ratio, the scale's class, what is
// missing, and the table with its verdicts in words and colour.

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTableView>
#include <QTest>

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

TOVREL_PLANNER_TEST_MAIN(ResultsPanelTest)
#include "results_panel_test.moc"
