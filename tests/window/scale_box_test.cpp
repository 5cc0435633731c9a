// SPDX-License-Identifier: GPL-3.0-or-later
// The scale list: choosing with the mouse, the arrow keys, typing with
// completion, Backspace, and the open list's size.

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "tests/window/window_test_support.h"
#include "window/application.h"
#include "window/main_form.h"
#include "window/scale_box.h"

using namespace tovrel::test;

namespace {

// Puts the focus into the scale list with its whole text selected, as Tab
// does (after leaving the last box before it).
void TabIntoScaleList(Window& w) {
    Click(w.box("SpeedBox"));
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.scale()));
    QCOMPARE(w.scale()->lineEdit()->selectedText(), w.scale()->currentText());
}

}  // namespace

class ScaleBoxTest : public QObject {
    Q_OBJECT

  private slots:
    void choosingWithTheMouseRecalculates();
    void choosingWithTheMouseRunsTwice();
    void sourceFiveRunsNeverShowTheNumberMessage();
    void openListShowsEightEntries();
    void closingTheListWithoutChoosingRunsOnce_data();
    void closingTheListWithoutChoosingRunsOnce();
    void arrowKeysWithTheListClosedChange_data();
    void arrowKeysWithTheListClosedChange();
    void typingCompletesToTheFirstMatchingEntry_data();
    void typingCompletesToTheFirstMatchingEntry();
    void typedCompletionRecalculates();
    void backspaceLeavesNoEntryAndTheRunFails();
    void typingAfterBackspaceFailsUntilAnEntryIsSelected();
    void enterAndLeavingTheListRunNothing();
    void wheelOverTheListWithoutTheFocusDoesNothing();
    void wheelStepsLikeTheArrowKeysWhenTheListHasTheFocus_data();
    void wheelStepsLikeTheArrowKeysWhenTheListHasTheFocus();
    void partWheelStepsAddUpToOneStep_data();
    void partWheelStepsAddUpToOneStep();
};

void ScaleBoxTest::choosingWithTheMouseRecalculates() {
    Window w;
    ModalBoxCloser closer;
    ChooseScale(w.scale(), 5);
    QCOMPARE(w.scale()->currentText(), QStringLiteral("4mm (1:76.2)"));
    QCOMPARE(w.text("ModelmphBox"), QStringLiteral("39"));
    QCOMPARE(w.text("SpeedBox"), QStringLiteral("13.64"));
    QVERIFY(closer.boxes().isEmpty());
}

// The change and the close-up each run, and each failing run shows its own
// error box; the first box is from leaving SpeedBox for the list.
void ScaleBoxTest::choosingWithTheMouseRunsTwice() {
    Window w;
    MakeEveryRunFail(w);
    ModalBoxCloser closer;
    ChooseScale(w.scale(), 5);
    QCOMPARE(closer.texts(), (QStringList{kDivisionByZero, kDivisionByZero, kDivisionByZero}));
    QCOMPARE(w.scale()->currentIndex(), 5);
}

// Only the exit of the box left by the click can show the number message.
void ScaleBoxTest::sourceFiveRunsNeverShowTheNumberMessage() {
    Window w;
    Type(QStringLiteral("x"));  // RPMBox
    ModalBoxCloser closer;
    ChooseScale(w.scale(), 5);
    QCOMPARE(closer.texts(), QStringList{kNotANumber});
    QCOMPARE(w.text("SpeedBox"), QStringLiteral("0.00"));
    QCOMPARE(w.text("ModelmphBox"), QStringLiteral("0"));
}

void ScaleBoxTest::openListShowsEightEntries() {
    Window w;
    OpenScaleList(w.scale());
    QAbstractItemView* list = w.scale()->view();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    const QRect viewport = list->viewport()->rect();
    for (int i = 0; i < 8; ++i) {
        QVERIFY2(viewport.contains(list->visualRect(list->model()->index(i, 0))), qPrintable(QString::number(i)));
    }
    QVERIFY(!viewport.contains(list->visualRect(list->model()->index(8, 0))));
    Press(Qt::Key_Escape);
    QTRY_VERIFY(!list->isVisible());
}

// clang-format off
void ScaleBoxTest::closingTheListWithoutChoosingRunsOnce_data() {
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Esc") << true;
    QTest::newRow("click outside the list") << false;
}
// clang-format on

// The close-up runs with or without a new selection; the first error box is
// from leaving SpeedBox for the list.
void ScaleBoxTest::closingTheListWithoutChoosingRunsOnce() {
    QFETCH(bool, byEscape);
    Window w;
    MakeEveryRunFail(w);
    ModalBoxCloser closer;
    OpenScaleList(w.scale());
    QAbstractItemView* list = w.scale()->view();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    QCOMPARE(closer.boxes().size(), 1);
    if (byEscape) {
        Press(Qt::Key_Escape);
    } else {
        ClickAt(w.form().centralWidget(), QPoint(20, 150));
    }
    QTRY_VERIFY(!list->isVisible());
    QTRY_COMPARE(closer.boxes().size(), 2);
    QCOMPARE(closer.texts().last(), kDivisionByZero);
    QCOMPARE(w.scale()->currentIndex(), 1);
}

// clang-format off
void ScaleBoxTest::arrowKeysWithTheListClosedChange_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QString>("mph");
    QTest::newRow("down") << Qt::Key_Down << "N (1:148)" << "75";
    QTest::newRow("up") << Qt::Key_Up << "1.9mm (1:160)" << "81";
}
// clang-format on

void ScaleBoxTest::arrowKeysWithTheListClosedChange() {
    QFETCH(Qt::Key, key);
    QFETCH(QString, scale);
    QFETCH(QString, mph);
    Window w;
    TabIntoScaleList(w);
    Press(key);
    QCOMPARE(w.scale()->currentText(), scale);
    QCOMPARE(w.text("ModelmphBox"), mph);
    QVERIFY(!w.scale()->view()->isVisible());
}

// From the initial entry with the whole text selected: what the field shows,
// which part is selected, which entry is selected, and how many runs the keys
// started (each fails with an error box).
// clang-format off
void ScaleBoxTest::typingCompletesToTheFirstMatchingEntry_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("runs");

    QTest::newRow("4 selects 4mm") << "4" << "4mm (1:76.2)" << "mm (1:76.2)" << 5 << 1;
    QTest::newRow("2 keeps 2mm: no change") << "2" << "2mm (1:152.4)" << "mm (1:152.4)" << 1 << 0;
    QTest::newRow("9 matches nothing: typed as is") << "9" << "9" << "" << 1 << 1;
    QTest::newRow("lower-case n finds N") << "n" << "n (1:148)" << " (1:148)" << 2 << 1;
    QTest::newRow("3 then . finds 3.5mm") << "3." << "3.5mm (1:87.1)" << "5mm (1:87.1)" << 4 << 2;
    QTest::newRow("1 then 0 finds 10mm") << "10" << "10mm (1:30.5)" << "mm (1:30.5)" << 8 << 2;
    QTest::newRow("whole entry typed") << "s (1:64)" << "s (1:64)" << "" << 6 << 1;
    QTest::newRow("a character beyond the entry") << "s (1:64)x" << "s (1:64)x" << "" << 6 << 2;
}
// clang-format on

void ScaleBoxTest::typingCompletesToTheFirstMatchingEntry() {
    QFETCH(QString, keys);
    QFETCH(QString, field);
    QFETCH(QString, selected);
    QFETCH(int, entry);
    QFETCH(int, runs);

    Window w;
    MakeEveryRunFail(w);
    ModalBoxCloser closer;
    TabIntoScaleList(w);
    w.Activate();
    const qsizetype before = closer.boxes().size();
    for (const QChar key : keys) {
        Type(key);
        w.Activate();
    }
    QCOMPARE(w.scale()->lineEdit()->text(), field);
    QCOMPARE(w.scale()->lineEdit()->selectedText(), selected);
    QCOMPARE(w.scale()->currentIndex(), entry);
    QCOMPARE(closer.boxes().size() - before, runs);
}

void ScaleBoxTest::typedCompletionRecalculates() {
    Window w;
    TabIntoScaleList(w);
    Type(QStringLiteral("4"));
    QCOMPARE(w.text("ModelmphBox"), QStringLiteral("39"));
    QCOMPARE(w.text("SpeedBox"), QStringLiteral("13.64"));
}

// Backspace deletes the selected part (or the character before the caret),
// leaves no entry selected, and its run ends with the list error, shown
// without a full stop.
void ScaleBoxTest::backspaceLeavesNoEntryAndTheRunFails() {
    Window w;
    TabIntoScaleList(w);
    Type(QStringLiteral("4"));
    ModalBoxCloser closer;
    Press(Qt::Key_Backspace);
    QCOMPARE(w.scale()->lineEdit()->text(), QStringLiteral("4"));
    QCOMPARE(w.scale()->lineEdit()->cursorPosition(), 1);
    QCOMPARE(w.scale()->currentIndex(), -1);
    QCOMPARE(closer.texts(), QStringList{kNoEntry});
    QCOMPARE(closer.boxes().first().icon, QMessageBox::Critical);
    w.Activate();

    Press(Qt::Key_Backspace);  // the character before the caret
    QCOMPARE(w.scale()->lineEdit()->text(), QString());
    w.Activate();
    Press(Qt::Key_Backspace);  // nothing left to delete: still a run
    QCOMPARE(closer.texts(), (QStringList{kNoEntry, kNoEntry, kNoEntry}));
    QCOMPARE(w.text("ModelmphBox"), QStringLiteral("39"));
}

void ScaleBoxTest::typingAfterBackspaceFailsUntilAnEntryIsSelected() {
    Window w;
    TabIntoScaleList(w);
    ModalBoxCloser closer;
    Press(Qt::Key_Backspace);
    w.Activate();
    Type(QStringLiteral("x"));  // no entry begins with it
    w.Activate();
    QCOMPARE(closer.texts(), (QStringList{kNoEntry, kNoEntry}));
    Press(Qt::Key_Backspace);
    w.Activate();
    Type(QStringLiteral("s"));
    QCOMPARE(w.scale()->currentText(), QStringLiteral("s (1:64)"));
    QCOMPARE(closer.boxes().size(), 3);
    QCOMPARE(w.text("ModelmphBox"), QStringLiteral("33"));
}

// Enter in the field and leaving the list raise no change of their own.
void ScaleBoxTest::enterAndLeavingTheListRunNothing() {
    Window w;
    MakeEveryRunFail(w);
    ModalBoxCloser closer;
    TabIntoScaleList(w);
    w.Activate();
    const qsizetype before = closer.boxes().size();
    Press(Qt::Key_Return);
    Press(Qt::Key_Tab);
    QTest::qWait(100);
    QCOMPARE(closer.boxes().size(), before);
    QCOMPARE(w.scale()->count(), 9);
    QCOMPARE(w.scale()->currentIndex(), 1);
}

// A wheel turned over the list on its way elsewhere neither takes the focus
// (no exit of the box being edited) nor changes the scale.
void ScaleBoxTest::wheelOverTheListWithoutTheFocusDoesNothing() {
    Window w;
    SelectAllAndType(QStringLiteral("abc"));
    QSignalSpy changes(w.scale(), &tovrel::ScaleBox::changed);
    ModalBoxCloser closer;
    TurnWheelOver(w.scale(), -1);
    TurnWheelOver(w.scale(), 2);
    QTest::qWait(100);
    QVERIFY(closer.boxes().isEmpty());
    QCOMPARE(QApplication::focusWidget(), w.box("RPMBox"));
    QCOMPARE(w.scale()->currentIndex(), 1);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(w.text("RPMBox"), QStringLiteral("abc"));
}

// Each notch is one arrow key: one change and one run; nothing past either
// end of the list.
// clang-format off
void ScaleBoxTest::wheelStepsLikeTheArrowKeysWhenTheListHasTheFocus_data() {
    QTest::addColumn<int>("notches");  // up when positive
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("runs");
    QTest::addColumn<QString>("mph");
    QTest::newRow("one down") << -1 << 2 << 1 << "75";
    QTest::newRow("one up") << 1 << 0 << 1 << "81";
    QTest::newRow("four down") << -4 << 5 << 4 << "39";
    QTest::newRow("past the top") << 3 << 0 << 1 << "81";
    QTest::newRow("past the bottom") << -9 << 8 << 7 << "16";
}
// clang-format on

void ScaleBoxTest::wheelStepsLikeTheArrowKeysWhenTheListHasTheFocus() {
    QFETCH(int, notches);
    QFETCH(int, entry);
    QFETCH(int, runs);
    QFETCH(QString, mph);
    Window w;
    TabIntoScaleList(w);
    QSignalSpy changes(w.scale(), &tovrel::ScaleBox::changed);
    TurnWheelOver(w.scale(), notches);
    QCOMPARE(w.scale()->currentIndex(), entry);
    QCOMPARE(changes.count(), runs);
    QCOMPARE(w.text("ModelmphBox"), mph);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.scale()));
    QVERIFY(!w.scale()->view()->isVisible());
}

// clang-format off
void ScaleBoxTest::partWheelStepsAddUpToOneStep_data() {
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("runs");
    QTest::newRow("three thirds down") << QList<int>{-40, -40, -40} << 2 << 1;
    QTest::newRow("two thirds: nothing yet") << QList<int>{-40, -40} << 1 << 0;
    QTest::newRow("a step and a half up") << QList<int>{60, 60, 60} << 0 << 1;
    QTest::newRow("two notches at once") << QList<int>{-240} << 3 << 2;
    QTest::newRow("turned back before a notch") << QList<int>{-80, 80, -80} << 1 << 0;
}
// clang-format on

void ScaleBoxTest::partWheelStepsAddUpToOneStep() {
    QFETCH(QList<int>, deltas);
    QFETCH(int, entry);
    QFETCH(int, runs);
    Window w;
    TabIntoScaleList(w);
    QSignalSpy changes(w.scale(), &tovrel::ScaleBox::changed);
    for (int delta : deltas) SendWheelDelta(w.scale(), delta);
    QCOMPARE(w.scale()->currentIndex(), entry);
    QCOMPARE(changes.count(), runs);
}

TOVREL_WINDOW_TEST_MAIN(ScaleBoxTest)
#include "scale_box_test.moc"
