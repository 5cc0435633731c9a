// SPDX-License-Identifier: GPL-3.0-or-later
// The inputs panel on its own: what is typed becomes the design's inputs,
// checked at once, with each change reported once.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTableWidget>
#include <QTest>

#include "planner/field_marks.h"
#include "planner/inputs_panel.h"
#include "tests/planner/planner_test_support.h"

using namespace tovrel::planner;
using namespace tovrel::planner::test;
using tovrel::plan::PlanInputs;

namespace {

using Panel = PanelOnScreen<InputsPanel>;

}  // namespace

class InputsPanelTest : public QObject {
    Q_OBJECT

  private slots:
    void typedInputsAreTheDesignsInputs();
    void nameAndNotesAreShownAndRead();
    void aNameOrNotesTooLongIsMarked_data();
    void aNameOrNotesTooLongIsMarked();
    void missingForIdealNamesTheEmptyFields();
    void theMotorIsAskedForAsADataSheetGivesIt();
    void theOtherMotorChoiceKeepsItsValues();
    void numbersAreReadWithTheirThousandsGrouped();
    void scalesShowTheirOtherNames();
    void everyInputSaysWhatItIsFor();
    void presetsButtonShowsItsWholeText();
    void gearSizesAreReadAndShown();
    void aGearSizeThatCannotBeUsedIsMarked_data();
    void aGearSizeThatCannotBeUsedIsMarked();
};

void InputsPanelTest::typedInputsAreTheDesignsInputs() {
    Panel p;
    QSignalSpy changed(&*p, &InputsPanel::inputsChanged);
    TypeWorkedExample(&*p);
    QCOMPARE(p->Reading().inputs, WorkedExample());
    QVERIFY(p->Problems().empty());
    QCOMPARE(p->Resolved().modelWheelMm.value_or(0), 18.3333333333333321);  // 1397 ÷ 76.2, stored
    QCOMPARE(p.Find<QLabel>("wheelInfo")->text(), QStringLiteral("Model wheel 18.33 mm"));
    // One report for each key and click that changed something: Home and
    // eight Down keys in the scale list, a radio button, 1 + 1 + 2 digits, a
    // radio button, 4 digits, a radio button, 2 digits.
    QCOMPARE(changed.count(), 22);
}

// The loco's name and notes as a design has them: quotes, line breaks and
// letters beyond ASCII, shown as written and read back the same.
void InputsPanelTest::nameAndNotesAreShownAndRead() {
    Panel p;
    PlanInputs design = WorkedExample();
    design.name = "Jinty \"3F\" 0-6-0T \u00E9\u6A5F";
    design.notes = "First line.\nSecond, \"quoted\".";
    QSignalSpy changed(&*p, &InputsPanel::inputsChanged);
    p->SetInputs(design);
    QCOMPARE(changed.count(), 0);  // a design opened is no change by the user
    QCOMPARE(p.Find<QLineEdit>("nameEdit")->text(), QStringLiteral("Jinty \"3F\" 0-6-0T \u00E9\u6A5F"));
    QCOMPARE(p.Find<QPlainTextEdit>("notesEdit")->toPlainText(), QStringLiteral("First line.\nSecond, \"quoted\"."));
    QCOMPARE(p->Reading().inputs, design);

    Retype(p.Find<QLineEdit>("nameEdit"), QStringLiteral("Jinty"));
    QCOMPARE(p->Reading().inputs.name, "Jinty");
    auto* notes = p.Find<QPlainTextEdit>("notesEdit");
    notes->setFocus(Qt::TabFocusReason);
    const int before = static_cast<int>(changed.count());
    Press(Qt::Key_End, Qt::ControlModifier);
    Type(QStringLiteral("!"));
    QCOMPARE(p->Reading().inputs.notes, "First line.\nSecond, \"quoted\".!");
    QCOMPARE(changed.count(), before + 1);
    // Tab leaves the notes rather than going into them.
    Press(Qt::Key_Tab);
    QVERIFY(!notes->hasFocus());
    QCOMPARE(p->Reading().inputs.notes, "First line.\nSecond, \"quoted\".!");
}

// Counted in characters, as a design file counts them: 200 "é" are 200,
// though 400 bytes.
void InputsPanelTest::aNameOrNotesTooLongIsMarked_data() {
    QTest::addColumn<bool>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");  // empty: no problem
    QTest::newRow("name of 200") << true << QString(200, QChar(0xE9)) << "";
    QTest::newRow("name of 201") << true << QString(201, QLatin1Char('x'))
                                 << "The loco's name must be at most 200 characters long (it has 201).";
    QTest::newRow("notes of 10,000") << false << QString(10000, QChar(0xE9)) << "";
    QTest::newRow("notes of 10,001") << false << QString(10001, QLatin1Char('n'))
                                     << "The notes must be at most 10,000 characters long (it has 10,001).";
}

void InputsPanelTest::aNameOrNotesTooLongIsMarked() {
    QFETCH(bool, name);
    QFETCH(QString, text);
    QFETCH(QString, reason);
    Panel p;
    auto* nameEdit = p.Find<QLineEdit>("nameEdit");
    auto* notesEdit = p.Find<QPlainTextEdit>("notesEdit");
    if (name) {
        nameEdit->setFocus();
        nameEdit->insert(text);  // as pasted
    } else {
        notesEdit->setFocus();
        notesEdit->insertPlainText(text);
    }
    QWidget* field = name ? static_cast<QWidget*>(nameEdit) : notesEdit;
    QCOMPARE(IsMarked(field), !reason.isEmpty());
    QCOMPARE(field->accessibleDescription(), reason);
    QLabel* label = p.Find<QLabel>("locoReason");
    QCOMPARE(label->text(), reason);
    QCOMPARE(label->isVisible(), !reason.isEmpty());
    QCOMPARE(p->Problems().size(), reason.isEmpty() ? 0u : 1u);
}

void InputsPanelTest::missingForIdealNamesTheEmptyFields() {
    Panel p;
    // The motor starts as a data sheet gives it: no-load speed, rated voltage.
    QCOMPARE(p->MissingForIdeal(), (QStringList{"a scale", "a driving wheel", "a target speed",
                                                "the motor's no-load speed", "the motor's rated voltage"}));
    Click(p.Find<QRadioButton>("topRpmRadio"));
    QCOMPARE(p->MissingForIdeal(),
             (QStringList{"a scale", "a driving wheel", "a target speed", "the motor's top speed"}));
    Click(p.Find<QRadioButton>("noLoadRadio"));
    Retype(p.Find<QLineEdit>("shareEdit"), QString());
    QCOMPARE(p->MissingForIdeal(),
             (QStringList{"a scale", "a driving wheel", "a target speed", "the motor's no-load speed",
                          "the motor's rated voltage", "the share of the motor's speed used"}));
    Retype(p.Find<QLineEdit>("targetEdit"), QStringLiteral("sixty"));  // there, but no number: left to its mark
    QVERIFY(!p->MissingForIdeal().contains(QStringLiteral("a target speed")));
}

// A data sheet gives a motor's no-load speed at its rated voltage: that is
// the form a new design asks for, with the share it turns at under load
// explained where it is typed.
void InputsPanelTest::theMotorIsAskedForAsADataSheetGivesIt() {
    Panel p;
    QVERIFY(p.Find<QRadioButton>("noLoadRadio")->isChecked());
    QVERIFY(p.Find<QLineEdit>("noLoadRpmEdit")->isEnabled());
    QVERIFY(!p.Find<QLineEdit>("topRpmEdit")->isEnabled());
    QCOMPARE(p.Find<QLineEdit>("shareEdit")->text(), QStringLiteral("75"));
    QCOMPARE(p.Find<QRadioButton>("topRpmRadio")->text().remove(QLatin1Char('&')),
             QStringLiteral("Motor speed at the loco's top speed, under load"));
    QVERIFY(p.Find<QLabel>("shareNote")->text().contains(QStringLiteral("70\u201380 % is usual under load")));
    Retype(p.Find<QLineEdit>("noLoadRpmEdit"), QStringLiteral("9800"));
    Retype(p.Find<QLineEdit>("ratedVoltsEdit"), QStringLiteral("12"));
    QCOMPARE(p->Reading().inputs.motor,
             tovrel::plan::MotorInput(tovrel::plan::NoLoadMotor{9800, 12, std::nullopt, 75}));
    // A message names the field as its label does.
    Click(p.Find<QRadioButton>("topRpmRadio"));
    Retype(p.Find<QLineEdit>("topRpmEdit"), QStringLiteral("x"));
    QCOMPARE(p.Find<QLabel>("motorReason")->text(), QStringLiteral("The motor speed at top speed is not a number."));
    Retype(p.Find<QLineEdit>("targetEdit"), QStringLiteral("y"));
    QCOMPARE(p.Find<QLabel>("targetReason")->text(), QStringLiteral("The prototype's top speed is not a number."));
}

// What was typed for the choice not in use stays, and goes with the design.
void InputsPanelTest::theOtherMotorChoiceKeepsItsValues() {
    Panel p;
    Retype(p.Find<QLineEdit>("noLoadRpmEdit"), QStringLiteral("9800"));
    Retype(p.Find<QLineEdit>("ratedVoltsEdit"), QStringLiteral("12"));
    Retype(p.Find<QLineEdit>("supplyVoltsEdit"), QStringLiteral("x"));  // no number: not kept
    Click(p.Find<QRadioButton>("topRpmRadio"));
    Retype(p.Find<QLineEdit>("topRpmEdit"), QStringLiteral("7000"));
    const tovrel::plan::PlanInputs& inputs = p->Reading().inputs;
    QCOMPARE(inputs.motor, tovrel::plan::MotorInput(tovrel::plan::TopRpmMotor{7000}));
    QCOMPARE(inputs.motorAside, (tovrel::plan::MotorAside{std::nullopt, 9800, 12, std::nullopt, 75}));
    QVERIFY(p->Problems().empty());  // the unused choice is no problem

    // Opened again, both forms are there.
    const tovrel::plan::PlanInputs design = inputs;
    Panel again;
    again->SetInputs(design);
    QVERIFY(again.Find<QRadioButton>("topRpmRadio")->isChecked());
    QCOMPARE(again.Find<QLineEdit>("topRpmEdit")->text(), QStringLiteral("7000"));
    QCOMPARE(again.Find<QLineEdit>("noLoadRpmEdit")->text(), QStringLiteral("9800"));
    QCOMPARE(again.Find<QLineEdit>("ratedVoltsEdit")->text(), QStringLiteral("12"));
    QCOMPARE(again->Reading().inputs, design);
    Click(again.Find<QRadioButton>("noLoadRadio"));
    QCOMPARE(again->Reading().inputs.motor,
             tovrel::plan::MotorInput(tovrel::plan::NoLoadMotor{9800, 12, std::nullopt, 75}));
    QCOMPARE(again->Reading().inputs.motorAside.topRpm, std::optional<double>(7000));
}

// What the planner writes, it reads: "9,800 rpm" typed back as 9,800.
void InputsPanelTest::numbersAreReadWithTheirThousandsGrouped() {
    Panel p;
    Retype(p.Find<QLineEdit>("noLoadRpmEdit"), QStringLiteral("9,800"));
    Retype(p.Find<QLineEdit>("ratedVoltsEdit"), QStringLiteral("12"));
    QCOMPARE(p->Reading().inputs.motor,
             tovrel::plan::MotorInput(tovrel::plan::NoLoadMotor{9800, 12, std::nullopt, 75}));
    Retype(p.Find<QLineEdit>("noLoadRpmEdit"), QStringLiteral("1,5"));  // a comma in English groups, never decimals
    QCOMPARE(p.Find<QLabel>("motorReason")->text(), QStringLiteral("The no-load speed is not a number."));
    Retype(p.Find<QLineEdit>("targetEdit"), QStringLiteral("1,000"));
    QCOMPARE(p->Reading().inputs.target, std::optional(tovrel::plan::TargetInput{1000, tovrel::plan::SpeedUnit::Mph}));
}

// OO, EM, P4 and S4 are 4mm scale to a builder, HO is H0; and a custom scale
// that is a listed one says so.
void InputsPanelTest::scalesShowTheirOtherNames() {
    Panel p;
    auto* scale = p.Find<QComboBox>("scaleCombo");
    QCOMPARE(scale->itemText(ScaleIndex("4mm (1:76.2)")), QStringLiteral("4mm / OO, EM, P4, S4 (1:76.2)"));
    QCOMPARE(scale->itemText(ScaleIndex("H0 (1:87)")), QStringLiteral("H0 / HO (1:87)"));
    QCOMPARE(scale->itemText(ScaleIndex("S (1:64)")), QStringLiteral("S (1:64)"));
    Choose(scale, scale->count() - 1);
    Retype(p.Find<QLineEdit>("customScaleEdit"), QStringLiteral("76.2"));
    QCOMPARE(p.Find<QLabel>("scaleInfo")->text(), QStringLiteral("= 4mm / OO, EM, P4, S4 (1:76.2)"));
    QCOMPARE(p->Resolved().scale->listedIndex, std::optional<std::size_t>(ScaleIndex("4mm (1:76.2)")));
    Retype(p.Find<QLineEdit>("customScaleEdit"), QStringLiteral("80"));
    QVERIFY(p.Find<QLabel>("scaleInfo")->text().isEmpty());
}

void InputsPanelTest::everyInputSaysWhatItIsFor() {
    Panel p;
    int inputs = 0;
    for (QWidget* widget : p->findChildren<QWidget*>()) {
        const bool input = qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) ||
                           qobject_cast<QAbstractButton*>(widget) || qobject_cast<QPlainTextEdit*>(widget) ||
                           qobject_cast<QTableWidget*>(widget);
        const bool inner = widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_"));
        if (!input || inner) continue;
        ++inputs;
        QVERIFY2(!widget->toolTip().isEmpty(), qPrintable(widget->objectName()));
    }
    QVERIFY(inputs >= 25);
    // A problem comes first in the tool tip; put right, the field's own is back.
    auto* rpm = p.Find<QLineEdit>("noLoadRpmEdit");
    const QString own = rpm->toolTip();
    Retype(rpm, QStringLiteral("x"));
    QVERIFY(rpm->toolTip().startsWith(QStringLiteral("The no-load speed is not a number.")));
    QVERIFY(rpm->toolTip().endsWith(own));
    Retype(rpm, QStringLiteral("9800"));
    QCOMPARE(rpm->toolTip(), own);
}

// The button's menu arrow has room of its own beside the text.
void InputsPanelTest::presetsButtonShowsItsWholeText() {
    Panel p;
    auto* presets = p.Find<QPushButton>("presetsButton");
    QVERIFY(presets->menu() != nullptr);
    const int text = presets->fontMetrics().horizontalAdvance(presets->text());
    const int arrow = presets->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, presets);
    QVERIFY2(presets->width() >= text + arrow,
             qPrintable(QString("%1 < %2 + %3").arg(presets->width()).arg(text).arg(arrow)));
}

// The sizes of the gears: modules, the worm's pitch diameter, the room over
// the rail (1 mm unless typed, and shown so) and the axle, each optional.
void InputsPanelTest::gearSizesAreReadAndShown() {
    Panel p;
    QSignalSpy changed(&*p, &InputsPanel::inputsChanged);
    auto* clearance = p.Find<QLineEdit>("railClearanceEdit");
    QCOMPARE(clearance->text(), QStringLiteral("1"));
    QCOMPARE(p->Reading().inputs.gearSizes, tovrel::plan::GearSizes{});
    Retype(p.Find<QLineEdit>("wormModuleEdit"), QStringLiteral("0.3"));
    Retype(p.Find<QLineEdit>("wormDiameterEdit"), QStringLiteral("5"));
    Retype(p.Find<QLineEdit>("spurModuleEdit"), QStringLiteral("0.4"));
    Retype(clearance, QStringLiteral("1.5"));
    Retype(p.Find<QLineEdit>("axleEdit"), QStringLiteral("3"));
    const tovrel::plan::GearSizes typed{0.3, 5, 0.4, 1.5, 3};
    QCOMPARE(p->Reading().inputs.gearSizes, typed);
    QVERIFY(p->Problems().empty());
    QCOMPARE(changed.count(), 3 + 1 + 3 + 3 + 1);  // a report for each key that changed something

    // Ctrl+Z takes a value back as it does in any field.
    Press(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!p->Reading().inputs.gearSizes.axleMm);
    // An empty clearance is the default, which the field then shows.
    Retype(clearance, QString());
    QCOMPARE(p->Reading().inputs.gearSizes.railClearanceMm, 1.0);
    QCOMPARE(clearance->placeholderText(), QStringLiteral("1"));

    PlanInputs design = WorkedExample();
    design.gearSizes = typed;
    Panel again;
    again->SetInputs(design);
    QCOMPARE(
        (QStringList{again.Find<QLineEdit>("wormModuleEdit")->text(), again.Find<QLineEdit>("wormDiameterEdit")->text(),
                     again.Find<QLineEdit>("spurModuleEdit")->text(),
                     again.Find<QLineEdit>("railClearanceEdit")->text(), again.Find<QLineEdit>("axleEdit")->text()}),
        (QStringList{"0.3", "5", "0.4", "1.5", "3"}));
    QCOMPARE(again->Reading().inputs, design);
}

void InputsPanelTest::aGearSizeThatCannotBeUsedIsMarked_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reason");
    QTest::newRow("module too large") << "wormModuleEdit"
                                      << "6"
                                      << "The worm's module must be from 0.1 to 5 mm.";
    QTest::newRow("module too small") << "spurModuleEdit"
                                      << "0.05"
                                      << "The spur gears' module must be from 0.1 to 5 mm.";
    QTest::newRow("pitch diameter no number") << "wormDiameterEdit"
                                              << "5mm"
                                              << "The worm's pitch diameter is not a number.";
    QTest::newRow("pitch diameter too large") << "wormDiameterEdit"
                                              << "101"
                                              << "The worm's pitch diameter must be from 1 to 100 mm.";
    QTest::newRow("clearance below nothing") << "railClearanceEdit"
                                             << "-0.5"
                                             << "The rail clearance must be from 0 to 20 mm.";
    QTest::newRow("axle too thin") << "axleEdit"
                                   << "0.4"
                                   << "The axle diameter must be from 0.5 to 50 mm.";
}

void InputsPanelTest::aGearSizeThatCannotBeUsedIsMarked() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, reason);
    Panel p;
    auto* edit = p.Find<QLineEdit>(qPrintable(field));
    Retype(edit, typed);
    QVERIFY(IsMarked(edit));
    QCOMPARE(edit->accessibleDescription(), reason);
    QCOMPARE(p.Find<QLabel>("sizesReason")->text(), reason);
    QVERIFY(p.Find<QLabel>("sizesReason")->isVisible());
    for (const char* other :
         {"wormModuleEdit", "wormDiameterEdit", "spurModuleEdit", "railClearanceEdit", "axleEdit"}) {
        if (field != QLatin1String(other)) QVERIFY2(!IsMarked(p.Find<QLineEdit>(other)), other);
    }
    QCOMPARE(p->Problems().size(), 1u);
    Retype(edit, QStringLiteral("1"));
    QVERIFY(!IsMarked(edit));
    QVERIFY(p.Find<QLabel>("sizesReason")->isHidden());
}

TOVREL_PLANNER_TEST_MAIN(InputsPanelTest)
#include "inputs_panel_test.moc"
