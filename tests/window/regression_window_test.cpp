// SPDX-License-Identifier: GPL-3.0-or-later
// Faults the random-user soak found in the window, each kept here as the
// short sequence of keys and clicks that shows it.

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "tests/window/window_test_support.h"
#include "window/application.h"
#include "window/main_form.h"
#include "window/scale_box.h"

using namespace tovrel::test;

namespace {

// Leaves the scale list's field holding exactly the text of entry 1 with no
// entry selected: a character typed at the end that no entry begins with,
// then Backspace. The error box of Backspace's run takes the focus from the
// field and gives it back; the entry must stay unselected all the same.
void LeaveEntryTextWithNoEntrySelected(Window& w, ModalBoxCloser& closer) {
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.scale()));
    w.Activate();
    const qsizetype before = closer.boxes().size();
    Press(Qt::Key_End);
    Type(QStringLiteral("x"));
    w.Activate();
    Press(Qt::Key_Backspace);
    w.Activate();
    QCOMPARE(w.scale()->lineEdit()->text(), QStringLiteral("2mm (1:152.4)"));
    QCOMPARE(w.scale()->currentIndex(), -1);
    QCOMPARE(closer.texts().mid(before), (QStringList{kDivisionByZero, kNoEntry}));
}

}  // namespace

class RegressionWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void leavingTheScaleListSelectsNothingAndRunsNothing_data();
    void leavingTheScaleListSelectsNothingAndRunsNothing();
    void openingTheScaleListSelectsNothing();
    void bothRunsOfAChoiceInTheListSeeTheNewEntry_data();
    void bothRunsOfAChoiceInTheListSeeTheNewEntry();
};

// The field's text matching an entry is no selection: leaving the list, or
// Enter in its field, neither selects that entry nor starts a run.
// clang-format off
void RegressionWindowTest::leavingTheScaleListSelectsNothingAndRunsNothing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Tab") << "Tab";
    QTest::newRow("Shift+Tab") << "Shift+Tab";
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("click into a value box") << "click";
}
// clang-format on

void RegressionWindowTest::leavingTheScaleListSelectsNothingAndRunsNothing() {
    QFETCH(QString, how);
    Window w;
    MakeEveryRunFail(w);
    ModalBoxCloser closer;
    LeaveEntryTextWithNoEntrySelected(w, closer);
    if (QTest::currentTestFailed()) return;
    const qsizetype before = closer.boxes().size();

    if (how == QLatin1String("Tab")) {
        Press(Qt::Key_Tab);
    } else if (how == QLatin1String("Shift+Tab")) {
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
    } else if (how == QLatin1String("Enter")) {
        Press(Qt::Key_Return);
    } else {
        Click(w.box("RPMBox"));
    }
    QTest::qWait(100);
    QCOMPARE(closer.texts().mid(before), QStringList{});
    QCOMPARE(w.scale()->currentIndex(), -1);
    QCOMPARE(w.scale()->lineEdit()->text(), QStringLiteral("2mm (1:152.4)"));
}

// Opening the list moves the keyboard into it; that selects nothing either,
// so closing it again runs once and finds no entry.
void RegressionWindowTest::openingTheScaleListSelectsNothing() {
    Window w;
    MakeEveryRunFail(w);
    ModalBoxCloser closer;
    LeaveEntryTextWithNoEntrySelected(w, closer);
    if (QTest::currentTestFailed()) return;
    const qsizetype before = closer.boxes().size();

    Press(Qt::Key_F4);
    QAbstractItemView* list = w.scale()->view();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    Press(Qt::Key_Escape);
    QTRY_VERIFY(!list->isVisible());
    QTRY_COMPARE(closer.boxes().size(), before + 1);
    QTest::qWait(100);
    QCOMPARE(closer.texts().mid(before), QStringList{kNoEntry});
    QCOMPARE(w.scale()->currentIndex(), -1);
}

// A choice in the open list raises a change and a close-up; both runs see the
// entry just chosen, so after a Backspace has left no entry selected neither
// of them ends with the list error.
// clang-format off
void RegressionWindowTest::bothRunsOfAChoiceInTheListSeeTheNewEntry_data() {
    QTest::addColumn<bool>("withTheMouse");
    QTest::newRow("mouse") << true;
    QTest::newRow("keys") << false;
}
// clang-format on

void RegressionWindowTest::bothRunsOfAChoiceInTheListSeeTheNewEntry() {
    QFETCH(bool, withTheMouse);
    Window w;
    MakeEveryRunFail(w);
    ModalBoxCloser closer;
    LeaveEntryTextWithNoEntrySelected(w, closer);
    if (QTest::currentTestFailed()) return;
    const qsizetype before = closer.boxes().size();

    QAbstractItemView* list = w.scale()->view();
    int chosen = 5;
    if (withTheMouse) {
        ChooseScale(w.scale(), chosen);
    } else {
        Press(Qt::Key_F4);
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
        for (int i = 0; i < 5; ++i) Press(Qt::Key_Down);
        chosen = list->currentIndex().row();
        QVERIFY(chosen >= 0);
        Press(Qt::Key_Return);
    }
    QTRY_VERIFY(!list->isVisible());
    QTRY_COMPARE(closer.boxes().size(), before + 2);
    QTest::qWait(100);
    QCOMPARE(closer.texts().mid(before), (QStringList{kDivisionByZero, kDivisionByZero}));
    QCOMPARE(w.scale()->currentIndex(), chosen);
}

TOVREL_WINDOW_TEST_MAIN(RegressionWindowTest)
#include "regression_window_test.moc"
