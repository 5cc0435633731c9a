// SPDX-License-Identifier: GPL-3.0-or-later
// The inputs: typed, picked and clicked, and what the results, the marks at
// the fields and the lines beside them say at once.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "planner/field_marks.h"
#include "planner/planner_application.h"
#include "planner/planner_window.h"
#include "planner/results_model.h"
#include "planner/speed_chart.h"
#include "planner/stage_table.h"
#include "tests/planner/planner_test_support.h"

using namespace tovrel::planner;
using namespace tovrel::planner::test;
using Col = ResultsModel::Column;

namespace {

// A row of the results table as shown: ratio, m/min, scale speed, per cent, verdict.
QStringList RowTexts(const Planner& p, int row) {
    return {p.Result(row, Col::kRatio), p.Result(row, Col::kModelSpeed), p.Result(row, Col::kScaleSpeed),
            p.Result(row, Col::kPercent), p.Result(row, Col::kVerdict)};
}

}  // namespace

class InputsTest : public QObject {
    Q_OBJECT

  private slots:
    void typedWorkedExampleIsPlannedAtOnce();
    void noLoadMotorGivesItsTopSpeed();
    void resultsSayWhatTheyLack_data();
    void resultsSayWhatTheyLack();
    void unusableValueIsMarkedAtItsField_data();
    void unusableValueIsMarkedAtItsField();
    void markGoesWhenTheValueIsCorrected();
    void noNumberInOneInputLeavesTheOthers();
    void stageCellIsMarkedInTheTable();
    void speedUnitChangesEverySpeedShown();
    void targetKeepsItsOwnUnit();
    void presetFillsTheTopSpeed();
    void gearTrainIsEditedInItsTable();
    void customScaleTakesItsRatio();
    void theChartNamesTheInputThatStopsIt();
    void aMessageDoesNotMoveTheFields();
};

void InputsTest::typedWorkedExampleIsPlannedAtOnce() {
    Planner p;
    TypeWorkedExample(p);

    QCOMPARE(p.Label("idealLabel")->text(), QStringLiteral("26.73 : 1"));
    QCOMPARE(p.ResultRows(), 2);
    QCOMPARE(RowTexts(p, p.ResultRow("Ideal")), (QStringList{"26.73 : 1", "21.12", "60.0", "100.0", "within"}));
    QCOMPARE(RowTexts(p, p.ResultRow("Gearing")), (QStringList{"40.00 : 1", "14.11", "40.1", "66.8", "slow"}));
    QCOMPARE(p.Label("wheelInfo")->text(), QStringLiteral("Model wheel 18.33 mm"));
    QCOMPARE(p.Label("classInfo")->text(), QStringLiteral("NEM 661 class H0: up to 30 % over the target"));
    QVERIFY(p.Label("needsLabel")->isHidden());
    QVERIFY(p.dialogs().asked().isEmpty());
    // The chart follows at once too.
    QVERIFY(p.Chart()->accessibleDescription().contains(QStringLiteral("Gearing 40.00 : 1 reaches 40.1 mph")));
}

// 9,800 rpm no-load at 12 V, three quarters used: 7,350 rpm at the top.
void InputsTest::noLoadMotorGivesItsTopSpeed() {
    Planner p;
    p.Open(WorkedExample());
    Click(p.Radio("noLoadRadio"));
    QVERIFY(p.Edit("noLoadRpmEdit")->isEnabled());
    QVERIFY(!p.Edit("topRpmEdit")->isEnabled());
    QCOMPARE(p.Edit("shareEdit")->text(), QStringLiteral("75"));
    Retype(p.Edit("noLoadRpmEdit"), QStringLiteral("9800"));
    Retype(p.Edit("ratedVoltsEdit"), QStringLiteral("12"));
    QCOMPARE(p.Label("motorInfo")->text(), QStringLiteral("Top speed 7,350 rpm"));
    QCOMPARE(RowTexts(p, p.ResultRow("Gearing")), (QStringList{"40.00 : 1", "10.58", "30.1", "50.1", "slow"}));

    // A supply above the rated voltage runs the motor faster, in proportion.
    Retype(p.Edit("supplyVoltsEdit"), QStringLiteral("16"));
    QCOMPARE(p.Label("motorInfo")->text(), QStringLiteral("Top speed 9,800 rpm"));
    QCOMPARE(RowTexts(p, p.ResultRow("Gearing")), (QStringList{"40.00 : 1", "14.11", "40.1", "66.8", "slow"}));
}

// Inputs given one after the other; the line under the ideal ratio names
// what is still missing, and the table shows what can be worked out so far.
void InputsTest::resultsSayWhatTheyLack_data() {
    QTest::addColumn<int>("given");
    QTest::addColumn<QString>("needs");
    QTest::addColumn<QString>("gearingSpeed");  // m/min of the gearing row, "" when not worked out
    QTest::addColumn<QString>("gearingMph");
    const QString none;
    const QString noMotor = "the motor's no-load speed and the motor's rated voltage.";
    QTest::newRow("nothing") << 0 << "Needs a scale, a driving wheel, a target speed, " + noMotor << none << none;
    QTest::newRow("gearing") << 1 << "Needs a scale, a driving wheel, a target speed, " + noMotor << none << none;
    QTest::newRow("model wheel") << 2 << "Needs a scale, a target speed, " + noMotor << none << none;
    QTest::newRow("motor") << 3 << "Needs a scale and a target speed."
                           << "14.11" << none;
    QTest::newRow("scale") << 4 << "Needs a target speed."
                           << "14.11"
                           << "40.1";
    QTest::newRow("target") << 5 << ""
                            << "14.11"
                            << "40.1";
}

void InputsTest::resultsSayWhatTheyLack() {
    QFETCH(int, given);
    QFETCH(QString, needs);
    QFETCH(QString, gearingSpeed);
    QFETCH(QString, gearingMph);
    Planner p;
    if (given >= 1) {
        Click(p.Radio("ratioRadio"));
        Retype(p.Edit("ratioEdit"), QStringLiteral("40"));
    }
    if (given >= 2) Retype(p.Edit("modelWheelEdit"), QStringLiteral("18.33"));
    if (given >= 3) {
        Click(p.Radio("topRpmRadio"));
        Retype(p.Edit("topRpmEdit"), QStringLiteral("9800"));
    }
    if (given >= 4) Choose(p.Combo("scaleCombo"), ScaleIndex("4mm (1:76.2)"));
    if (given >= 5) Retype(p.Edit("targetEdit"), QStringLiteral("60"));

    QCOMPARE(p.Label("needsLabel")->text(), needs);
    QCOMPARE(p.Label("needsLabel")->isVisible(), !needs.isEmpty());
    // 18.33 mm as typed: 26.72 : 1 (4 ft 7 in at 1:76.2 is 18.333 mm, 26.73 : 1).
    QCOMPARE(p.Label("idealLabel")->text(), given == 5 ? QStringLiteral("26.72 : 1") : QStringLiteral("\u2014"));
    const int gearing = p.ResultRow("Gearing");
    QCOMPARE(gearing >= 0, given >= 1);
    if (gearing >= 0) {
        QCOMPARE(p.Result(gearing, Col::kModelSpeed), gearingSpeed);
        QCOMPARE(p.Result(gearing, Col::kScaleSpeed), gearingMph);
        QCOMPARE(p.Result(gearing, Col::kVerdict), given == 5 ? QStringLiteral("slow") : QString());
    }
}

// A value the plan cannot use is marked at its field, with the reason in
// words beside it and as the field's accessible description; the rest of
// the plan goes on, and no message box comes up.
void InputsTest::unusableValueIsMarkedAtItsField_data() {
    QTest::addColumn<QString>("radio");       // chosen first, if any
    QTest::addColumn<QStringList>("typing");  // field, text, field, text …
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<QString>("reasonLabel");
    QTest::addColumn<QString>("reason");
    QTest::newRow("top speed") << "" << QStringList{"topRpmEdit", "0"} << QStringList{"topRpmEdit"} << "motorReason"
                               << "The motor speed at top speed must be from 1 to 200,000 rpm.";
    QTest::newRow("target not a number") << "" << QStringList{"targetEdit", "6O"} << QStringList{"targetEdit"}
                                         << "targetReason"
                                         << "The prototype's top speed is not a number.";
    QTest::newRow("inches with feet") << "prototypeWheelRadio"
                                      << QStringList{"prototypeFeetEdit", "4", "prototypeInchesEdit", "12"}
                                      << QStringList{"prototypeInchesEdit"} << "wheelReason"
                                      << "Inches must be less than 12 when feet are given.";
    QTest::newRow("model wheel") << "modelWheelRadio" << QStringList{"modelWheelEdit", "0.05"}
                                 << QStringList{"modelWheelEdit"} << "wheelReason"
                                 << "The model wheel must be from 0.1 to 1,000 mm.";
    QTest::newRow("tiny prototype wheel")
        << "prototypeMmRadio" << QStringList{"prototypeMmEdit", "1"} << QStringList{"prototypeMmEdit"} << "wheelReason"
        << "The prototype wheel gives a model wheel of 0.013 mm; the model wheel must be from 0.1 to 1,000 mm.";
    QTest::newRow("overall ratio") << "ratioRadio" << QStringList{"ratioEdit", "20000"} << QStringList{"ratioEdit"}
                                   << "gearingReason"
                                   << "The overall ratio must be from 0.01 : 1 to 10,000 : 1.";
    QTest::newRow("offer out of range") << "" << QStringList{"offersEdit", "30, 0"} << QStringList{"offersEdit"}
                                        << "offersReason"
                                        << "Ratio \u201c0\u201d must be from 0.01 : 1 to 10,000 : 1.";
    QTest::newRow("offer not a number") << "" << QStringList{"offersEdit", "30, x3"} << QStringList{"offersEdit"}
                                        << "offersReason"
                                        << "\u201cx3\u201d is not a number.";
    QTest::newRow("motor as a whole")
        << "noLoadRadio"
        << QStringList{"noLoadRpmEdit", "200000", "ratedVoltsEdit", "1", "supplyVoltsEdit", "100", "shareEdit", "100"}
        << QStringList{"noLoadRpmEdit", "ratedVoltsEdit", "supplyVoltsEdit", "shareEdit"} << "motorReason"
        << "The motor gives a top speed of 20,000,000 rpm; the top speed must be from 1 to 200,000 rpm.";
}

void InputsTest::unusableValueIsMarkedAtItsField() {
    QFETCH(QString, radio);
    QFETCH(QStringList, typing);
    QFETCH(QStringList, marked);
    QFETCH(QString, reasonLabel);
    QFETCH(QString, reason);
    Planner p;
    p.Open(WorkedExample());
    if (!radio.isEmpty()) Click(p.Radio(qPrintable(radio)));
    for (int i = 0; i + 1 < typing.size(); i += 2) Retype(p.Edit(qPrintable(typing[i])), typing[i + 1]);

    for (const QString& name : marked) {
        QLineEdit* field = p.Edit(qPrintable(name));
        QVERIFY2(IsMarked(field), qPrintable(name));
        QCOMPARE(field->accessibleDescription(), reason);
        QCOMPARE(field->palette().color(QPalette::Base), ProblemBackground());
    }
    QLabel* label = p.Label(qPrintable(reasonLabel));
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), reason);
    // Only the fields named are marked.
    for (QLineEdit* field : p.window().findChildren<QLineEdit*>()) {
        if (!marked.contains(field->objectName())) QVERIFY2(!IsMarked(field), qPrintable(field->objectName()));
    }
    QVERIFY(p.dialogs().asked().isEmpty());
    QVERIFY(p.ResultRows() >= 1);  // what can be planned still is
}

void InputsTest::markGoesWhenTheValueIsCorrected() {
    Planner p;
    p.Open(WorkedExample());
    QLineEdit* rpm = p.Edit("topRpmEdit");
    const QColor normal = rpm->palette().color(QPalette::Base);
    Retype(rpm, QStringLiteral("0"));
    QVERIFY(IsMarked(rpm));
    QVERIFY(p.Label("motorReason")->isVisible());
    QCOMPARE(p.ResultRow("Ideal"), -1);
    QCOMPARE(p.Label("needsLabel")->text(), QStringLiteral("The marked values need correcting."));

    Press(Qt::Key_Backspace);
    Type(QStringLiteral("9800"));
    QVERIFY(!IsMarked(rpm));
    QVERIFY(rpm->accessibleDescription().isEmpty());
    QCOMPARE(rpm->palette().color(QPalette::Base), normal);
    QVERIFY(p.Label("motorReason")->isHidden());
    QCOMPARE(p.Result(p.ResultRow("Ideal"), Col::kRatio), QStringLiteral("26.73 : 1"));
}

// Text that is no number takes its own input out, and no other.
void InputsTest::noNumberInOneInputLeavesTheOthers() {
    Planner p;
    tovrel::plan::PlanInputs inputs = WorkedExample();
    inputs.motor = tovrel::plan::NoLoadMotor{9800, 12, std::nullopt, 75};
    p.Open(inputs);
    Click(p.Radio("modelWheelRadio"));
    Retype(p.Edit("modelWheelEdit"), QStringLiteral("18,33"));
    QCOMPARE(p.Label("wheelReason")->text(), QStringLiteral("The model wheel is not a number."));
    QCOMPARE(p.Label("motorInfo")->text(), QStringLiteral("Top speed 7,350 rpm"));
    QCOMPARE(p.Label("needsLabel")->text(), QStringLiteral("The marked values need correcting."));
    Retype(p.Edit("targetEdit"), QStringLiteral("sixty"));
    QCOMPARE(p.Label("motorInfo")->text(), QStringLiteral("Top speed 7,350 rpm"));
    QCOMPARE(p.Result(p.ResultRow("Gearing"), Col::kRatio), QStringLiteral("40.00 : 1"));
}

// A worm of 9 starts: the driver's cell is marked, and the gearing drops out
// of the results until it is put right.
void InputsTest::stageCellIsMarkedInTheTable() {
    Planner p;
    p.Open(WorkedExample());
    Click(p.Radio("trainRadio"));
    Click(p.Find<QPushButton>("addStageButton"));
    auto* table = p.Find<StageTable>("stageTable");
    QCOMPARE(table->rowCount(), 1);
    table->setFocus();
    table->setCurrentCell(0, StageTable::kDriver);
    Type(QStringLiteral("9"));
    Press(Qt::Key_Return);

    const QString reason = QStringLiteral("Stage 1's driver must be from 1 to 8 starts.");
    QTableWidgetItem* driver = table->item(0, StageTable::kDriver);
    QCOMPARE(driver->data(Qt::EditRole).toInt(), 9);
    QCOMPARE(driver->background().color(), ProblemBackground());
    QCOMPARE(driver->toolTip(), reason);
    QVERIFY(!table->item(0, StageTable::kDriven)->background().color().isValid() ||
            table->item(0, StageTable::kDriven)->background().color() != ProblemBackground());
    QCOMPARE(p.Label("gearingReason")->text(), reason);
    QCOMPARE(p.ResultRow("Gearing"), -1);

    table->setCurrentCell(0, StageTable::kDriver);
    Type(QStringLiteral("2"));
    Press(Qt::Key_Return);
    QVERIFY(p.Label("gearingReason")->isHidden());
    QCOMPARE(p.Result(p.ResultRow("Gearing"), Col::kRatio), QStringLiteral("15.00 : 1"));  // worm 2:30
}

// km/h changes the table's speeds, its heading and the chart; the target
// keeps the unit it was typed in; the choice is part of the design.
void InputsTest::speedUnitChangesEverySpeedShown() {
    Planner p;
    p.Open(WorkedExample());
    QVERIFY(!p.window().isWindowModified());
    Choose(p.Combo("speedUnitCombo"), 1);
    auto* header = p.Results()->model();
    QCOMPARE(header->headerData(Col::kScaleSpeed, Qt::Horizontal).toString(), QStringLiteral("Scale km/h"));
    QCOMPARE(p.Result(p.ResultRow("Ideal"), Col::kScaleSpeed), QStringLiteral("96.6"));
    QCOMPARE(p.Result(p.ResultRow("Gearing"), Col::kScaleSpeed), QStringLiteral("64.5"));
    QCOMPARE(p.Result(p.ResultRow("Gearing"), Col::kPercent), QStringLiteral("66.8"));
    QCOMPARE(p.Edit("targetEdit")->text(), QStringLiteral("60"));
    QCOMPARE(p.Combo("targetUnitCombo")->currentText(), QStringLiteral("mph"));
    QVERIFY(p.window().isWindowModified());

    Choose(p.Combo("speedUnitCombo"), 0);
    QCOMPARE(header->headerData(Col::kScaleSpeed, Qt::Horizontal).toString(), QStringLiteral("Scale mph"));
    QCOMPARE(p.Result(p.ResultRow("Gearing"), Col::kScaleSpeed), QStringLiteral("40.1"));
    QVERIFY(!p.window().isWindowModified());  // back as saved
}

// 96.56 km/h is a hair above 60 mph: the per cent is taken in the unit typed.
void InputsTest::targetKeepsItsOwnUnit() {
    Planner p;
    p.Open(WorkedExample());
    Retype(p.Edit("targetEdit"), QStringLiteral("96.56"));
    Choose(p.Combo("targetUnitCombo"), 1);
    QCOMPARE(p.Edit("targetEdit")->text(), QStringLiteral("96.56"));
    QCOMPARE(p.Result(p.ResultRow("Ideal"), Col::kScaleSpeed), QStringLiteral("60.0"));  // shown in mph
    QCOMPARE(p.Result(p.ResultRow("Gearing"), Col::kPercent), QStringLiteral("66.8"));
    QCOMPARE(p.Result(p.ResultRow("Gearing"), Col::kVerdict), QStringLiteral("slow"));
    QCOMPARE(p.Label("idealLabel")->text(), QStringLiteral("26.73 : 1"));
}

// From the keyboard: the presets button opens its menu with Space; the
// preset chosen becomes the known top speed.
void InputsTest::presetFillsTheTopSpeed() {
    Planner p;
    p.Open(WorkedExample());
    Click(p.Radio("noLoadRadio"));
    auto* presets = p.Find<QPushButton>("presetsButton");
    presets->setFocus(Qt::TabFocusReason);
    // The menu runs its own event loop: what it shows is noted there, once it
    // is open, and compared once it has closed.
    QStringList shown;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        watch.stop();
        for (const QAction* action : menu->actions()) shown << action->text();
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    watch.start();
    Press(Qt::Key_Space);
    QTRY_COMPARE(p.Edit("topRpmEdit")->text(), QStringLiteral("19200"));
    QCOMPARE(shown.size(), 6);
    QCOMPARE(shown.at(2), QStringLiteral("Mashima 9/16  \u2014  19,200 rpm"));
    QVERIFY(p.Radio("topRpmRadio")->isChecked());
    QCOMPARE(p.Result(p.ResultRow("Gearing"), Col::kModelSpeed), QStringLiteral("27.65"));
}

void InputsTest::gearTrainIsEditedInItsTable() {
    Planner p;
    p.Open(WorkedExample());
    auto* table = p.Find<StageTable>("stageTable");
    auto* add = p.Find<QPushButton>("addStageButton");
    QVERIFY(!table->isEnabled() && !add->isEnabled());
    Click(p.Radio("trainRadio"));
    QVERIFY(table->isEnabled() && add->isEnabled());
    QCOMPARE(p.ResultRow("Gearing"), -1);  // a train of no stages is none yet

    Click(add);
    QCOMPARE(p.Label("gearingInfo")->text(), QStringLiteral("= 30.00 : 1"));
    QCOMPARE(table->item(0, StageTable::kWorm)->checkState(), Qt::Checked);
    table->setCurrentCell(0, StageTable::kDriven);
    Click(add);  // after the chosen stage: a spur pair 12 : 24
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(p.Label("gearingInfo")->text(), QStringLiteral("= 60.00 : 1"));

    table->setFocus();
    table->setCurrentCell(0, StageTable::kDriven);
    Type(QStringLiteral("38"));
    Press(Qt::Key_Return);
    QCOMPARE(p.Label("gearingInfo")->text(), QStringLiteral("= 76.00 : 1"));
    table->setCurrentCell(1, StageTable::kWorm);
    Press(Qt::Key_Space);  // the second stage a worm of 12 starts: out of range
    QCOMPARE(table->item(1, StageTable::kWorm)->checkState(), Qt::Checked);
    QCOMPARE(p.Label("gearingReason")->text(), QStringLiteral("Stage 2's driver must be from 1 to 8 starts."));
    Press(Qt::Key_Space);
    QCOMPARE(p.Label("gearingInfo")->text(), QStringLiteral("= 76.00 : 1"));

    Click(p.Find<QPushButton>("removeStageButton"));
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(p.Label("gearingInfo")->text(), QStringLiteral("= 38.00 : 1"));
    QCOMPARE(p.Result(p.ResultRow("Gearing"), Col::kRatio), QStringLiteral("38.00 : 1"));
    QVERIFY(p.window().isWindowModified());
}

// 1:80 lies nearest H0 on NEM 010's scale: H0's tolerance applies.
void InputsTest::customScaleTakesItsRatio() {
    Planner p;
    p.Open(WorkedExample());
    QLineEdit* custom = p.Edit("customScaleEdit");
    QVERIFY(!custom->isEnabled());
    QComboBox* scale = p.Combo("scaleCombo");
    Choose(scale, scale->count() - 1);
    QCOMPARE(scale->currentText(), QStringLiteral("Custom\u2026"));
    QVERIFY(custom->isEnabled());
    QCOMPARE(p.Label("needsLabel")->text(), QStringLiteral("Needs the custom scale."));
    Retype(custom, QStringLiteral("80"));
    QCOMPARE(p.Label("classInfo")->text(), QStringLiteral("NEM 661 class H0: up to 30 % over the target"));
    QCOMPARE(p.Label("wheelInfo")->text(), QStringLiteral("Model wheel 17.46 mm"));
    Retype(custom, QStringLiteral("32"));
    QVERIFY(p.Label("classInfo")->text().startsWith(
        QStringLiteral("NEM 661 class I and larger: no faster than the target. Only the exact ideal ratio is within")));
}

// With nothing to draw, the chart says which input is in the way.
void InputsTest::theChartNamesTheInputThatStopsIt() {
    Planner p;
    p.Open(WorkedExampleNoLoad());
    QVERIFY(p.Chart()->chart()->title().isEmpty());
    Retype(p.Edit("noLoadRpmEdit"), QStringLiteral("9800x"));
    QCOMPARE(p.Chart()->chart()->title(), QStringLiteral("The no-load speed is not a number."));
    // The loco's name too long is no reason the chart cannot be drawn.
    Retype(p.Edit("noLoadRpmEdit"), QStringLiteral("9800"));
    Retype(p.Edit("ratedVoltsEdit"), QString());
    Retype(p.Edit("nameEdit"), QString(201, QLatin1Char('x')));
    QCOMPARE(p.Chart()->chart()->title(), QStringLiteral("The chart needs a scale, a driving wheel, the motor and a ratio."));
    // Nor is a gear size it does not draw from.
    Retype(p.Edit("wormModuleEdit"), QStringLiteral("9"));
    QVERIFY(IsMarked(p.Edit("wormModuleEdit")));
    QCOMPARE(p.Chart()->chart()->title(), QStringLiteral("The chart needs a scale, a driving wheel, the motor and a ratio."));
}

// A message at a field wraps under it: the inputs' column keeps its width and
// no field moves sideways, also when the message makes the inputs taller
// than the window (in a window tall enough for them all until then).
void InputsTest::aMessageDoesNotMoveTheFields() {
    Planner p;
    p.Open(WorkedExample());
    p.window().resize(p.window().width(), p.Find<QWidget>("inputsPanel")->sizeHint().height() + 120);
    QCoreApplication::processEvents();
    QWidget* inputs = p.Find<QWidget>("inputsPanel");
    const int width = inputs->width();
    const QPoint target = p.Edit("targetEdit")->mapTo(&p.window(), QPoint(0, 0));
    Retype(p.Edit("targetEdit"), QStringLiteral("2000"));
    Choose(p.Combo("targetUnitCombo"), 1);  // a long message: a range in km/h and mph
    QVERIFY(p.Label("targetReason")->isVisible());
    QVERIFY(p.Label("targetReason")->text().size() > 60);
    QCOMPARE(inputs->width(), width);
    QCOMPARE(p.Edit("targetEdit")->mapTo(&p.window(), QPoint(0, 0)).x(), target.x());
    // A message quoting a long typed text, with nowhere to break a line.
    Retype(p.Edit("offersEdit"), QString(80, QLatin1Char('x')));
    QVERIFY(p.Label("offersReason")->isVisible());
    QCOMPARE(inputs->width(), width);
    QCOMPARE(p.Edit("targetEdit")->mapTo(&p.window(), QPoint(0, 0)).x(), target.x());
}

TOVREL_PLANNER_TEST_MAIN(InputsTest)
#include "inputs_test.moc"
