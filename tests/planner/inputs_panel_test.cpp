// SPDX-License-Identifier: GPL-3.0-or-later
// The inputs panel on its own: what is typed becomes the design's inputs,
// checked at once, with each change reported once.

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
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

TOVREL_PLANNER_TEST_MAIN(InputsPanelTest)
#include "inputs_panel_test.moc"
