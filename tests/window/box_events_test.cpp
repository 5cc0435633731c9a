// SPDX-License-Identifier: GPL-3.0-or-later
// Leaving a value box: by Tab, Shift+Tab or a click elsewhere in the window;
// the run that follows, its messages and error boxes; and what is no exit.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include "tests/window/window_test_support.h"
#include "window/application.h"
#include "window/main_form.h"
#include "window/scale_box.h"

using namespace tovrel::test;

namespace {

// How the user leaves the box they typed into.
enum class Leave { Tab, ShiftTab, ClickSpeedBox, ClickModelmphBox, ClickScaleBox };

void LeaveBy(Window& w, Leave how) {
    switch (how) {
        case Leave::Tab: Press(Qt::Key_Tab); break;
        case Leave::ShiftTab: Press(Qt::Key_Backtab, Qt::ShiftModifier); break;
        case Leave::ClickSpeedBox: Click(w.box("SpeedBox")); break;
        case Leave::ClickModelmphBox: Click(w.box("ModelmphBox")); break;
        case Leave::ClickScaleBox: ClickAt(w.scale(), QPoint(10, w.scale()->height() / 2)); break;
    }
}

// How the user enters the next box.
enum class Enter { Tab, ShiftTab, RightClick };

void EnterBy(Window& w, Enter how, const QString& boxName) {
    switch (how) {
        case Enter::Tab: Press(Qt::Key_Tab); break;
        case Enter::ShiftTab: Press(Qt::Key_Backtab, Qt::ShiftModifier); break;
        case Enter::RightClick: Click(w.box(qPrintable(boxName)), Qt::RightButton); break;
    }
}

}  // namespace

Q_DECLARE_METATYPE(Leave)
Q_DECLARE_METATYPE(Enter)

class BoxEventsTest : public QObject {
    Q_OBJECT

  private slots:
    void leavingABoxRuns_data();
    void leavingABoxRuns();
    void errorBoxShowsCaptionStopIconAndOk();
    void plainMessageHasNoIconAndClosesWithEsc();
    void aMessageDuringARunDoesNotStartAnother();
    void focusLeavingTheWindowIsNoExit();
    void clickingTheBoxThatHasTheFocusIsNoExit();
    void scaleSpeedWithNoLockOnlyWritesModelSpeed();
    void leavingABoxWithItsTextUnchangedStillRuns();
    void typingAfterEnteringABoxReplacesItsText_data();
    void typingAfterEnteringABoxReplacesItsText();
    void rightClickSelectsTheWholeTextAndOpensTheMenu();
    void middleClickPastesThePrimarySelectionAtThePointer();
    void aBoxTakesTextOfAnyLength();
};

// From the initial window (speed pair locked), type into one box and leave
// it: the messages shown, in order, and the boxes afterwards.
// clang-format off
void BoxEventsTest::leavingABoxRuns_data() {
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Leave>("leave");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("after");  // RPMBox, GearRatioBox, WheelSizeBox, SpeedBox, ModelmphBox

    QTest::newRow("unchanged motor speed, Tab")
        << "RPMBox" << "16500" << Leave::Tab << QStringList{} << QStringList{"16500", "38", "10", "13.64", "78"};
    QTest::newRow("emptied motor speed becomes 0")
        << "RPMBox" << "" << Leave::Tab << QStringList{} << QStringList{"0", "38", "10", "0.00", "0"};
    QTest::newRow("Mashima speed, Shift+Tab")
        << "RPMBox" << "19200" << Leave::ShiftTab << QStringList{} << QStringList{"19200", "38", "10", "15.87", "90"};
    QTest::newRow("spaces are not empty: unreadable")
        << "RPMBox" << "  " << Leave::Tab << QStringList{kNotANumber} << QStringList{"  ", "38", "10", "0.00", "0"};
    QTest::newRow("unreadable gear divides by zero")
        << "GearRatioBox" << "x" << Leave::Tab
        << QStringList{kNotANumber, kDivisionByZero}
        << QStringList{"16500", "x", "10", "13.64", "78"};
    QTest::newRow("zero times a power beyond the range is unreadable")
        << "GearRatioBox" << "0E4999" << Leave::Tab
        << QStringList{kNotANumber, kDivisionByZero}
        << QStringList{"16500", "0E4999", "10", "13.64", "78"};
    QTest::newRow("gear 0 divides by zero, Shift+Tab")
        << "GearRatioBox" << "0" << Leave::ShiftTab << QStringList{kDivisionByZero}
        << QStringList{"16500", "0", "10", "13.64", "78"};
    QTest::newRow("unreadable wheel counts as 0, Tab")
        << "WheelSizeBox" << "x" << Leave::Tab << QStringList{kNotANumber} << QStringList{"16500", "38", "x", "0.00", "0"};
    QTest::newRow("unreadable wheel counts as 0, click into SpeedBox")
        << "WheelSizeBox" << "x" << Leave::ClickSpeedBox << QStringList{kNotANumber}
        << QStringList{"16500", "38", "x", "0.00", "0"};
    QTest::newRow("motor speed beyond a double overflows")
        << "RPMBox" << "1E400" << Leave::ClickScaleBox << QStringList{kOverflow}
        << QStringList{"1E400", "38", "10", "13.64", "78"};
    QTest::newRow("leaving the locked scale speed overwrites it")
        << "ModelmphBox" << "100" << Leave::Tab << QStringList{} << QStringList{"16500", "38", "10", "13.64", "78"};
    QTest::newRow("locked boxes are not read: no message for them")
        << "SpeedBox" << "abc" << Leave::ClickModelmphBox << QStringList{}
        << QStringList{"16500", "38", "10", "13.64", "78"};
}
// clang-format on

void BoxEventsTest::leavingABoxRuns() {
    QFETCH(QString, boxName);
    QFETCH(QString, typed);
    QFETCH(Leave, leave);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, after);

    Window w;
    Click(w.box(qPrintable(boxName)));
    SelectAllAndType(typed);
    ModalBoxCloser closer;
    LeaveBy(w, leave);

    QCOMPARE(closer.texts(), messages);
    for (std::size_t i = 0; i < kValueBoxNames.size(); ++i) {
        QCOMPARE(w.text(kValueBoxNames[i]), after[static_cast<qsizetype>(i)]);
    }
}

void BoxEventsTest::errorBoxShowsCaptionStopIconAndOk() {
    Window w;
    Click(w.box("GearRatioBox"));
    SelectAllAndType(QStringLiteral("0"));
    ModalBoxCloser closer(Qt::Key_Return);
    Press(Qt::Key_Tab);
    QCOMPARE(closer.boxes().size(), 1);
    const SeenBox& box = closer.boxes().first();
    QCOMPARE(box.caption, QStringLiteral("Tovrel"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QStringList{"OK"});
    QCOMPARE(box.text, kDivisionByZero);
    QVERIFY(box.centredOnScreen);
    // The program carries on: the next run works.
    w.Activate();
    Click(w.box("GearRatioBox"));
    SelectAllAndType(QStringLiteral("38"));
    Press(Qt::Key_Tab);
    QCOMPARE(w.text("SpeedBox"), QStringLiteral("13.64"));
}

void BoxEventsTest::plainMessageHasNoIconAndClosesWithEsc() {
    Window w;
    // Moved away from the middle: the message is still centred on the screen.
    w.form().move(0, 0);
    Type(QStringLiteral("x"));
    ModalBoxCloser closer(Qt::Key_Escape);
    Press(Qt::Key_Tab);
    QCOMPARE(closer.boxes().size(), 1);
    const SeenBox& box = closer.boxes().first();
    QCOMPARE(box.caption, QStringLiteral("Tovrel"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, QStringList{"OK"});
    QVERIFY(box.centredOnScreen);
    QCOMPARE(w.text("SpeedBox"), QStringLiteral("0.00"));
}

// The message takes the focus away from the window and gives it back: that
// is no second exit, so the message comes once.
void BoxEventsTest::aMessageDuringARunDoesNotStartAnother() {
    Window w;
    Type(QStringLiteral("abc"));
    ModalBoxCloser closer;
    Press(Qt::Key_Tab);
    w.Activate();
    QTest::qWait(100);
    QCOMPARE(closer.texts(), QStringList{kNotANumber});
    QCOMPARE(QApplication::focusWidget(), w.lock("MotorLocked"));
}

void BoxEventsTest::focusLeavingTheWindowIsNoExit() {
    Window w;
    Type(QStringLiteral("abc"));
    ModalBoxCloser closer;

    // Another window of the desktop takes the focus, then the user comes back.
    QWidget other;
    other.setWindowTitle(QStringLiteral("another program"));
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    w.Activate();

    // The menu bar: a menu opened and closed again.
    auto* bar = w.form().findChild<QMenuBar*>(QStringLiteral("MainMenu1"));
    QMenu* help = w.menu("Help1");
    ClickAt(bar, bar->actionGeometry(help->menuAction()).center());
    QVERIFY(QTest::qWaitForWindowExposed(help));
    Press(Qt::Key_Escape);
    Press(Qt::Key_Escape);
    QTRY_VERIFY(!help->isVisible());
    w.Activate();

    QTest::qWait(100);
    QVERIFY(closer.boxes().isEmpty());
    QCOMPARE(QApplication::focusWidget(), w.box("RPMBox"));
    QCOMPARE(w.text("RPMBox"), QStringLiteral("abc"));
    QCOMPARE(w.text("SpeedBox"), QStringLiteral("13.64"));
}

void BoxEventsTest::clickingTheBoxThatHasTheFocusIsNoExit() {
    Window w;
    Type(QStringLiteral("abc"));
    ModalBoxCloser closer;
    Click(w.box("RPMBox"));
    QTest::qWait(100);
    QVERIFY(closer.boxes().isEmpty());
}

// With no lock checked, leaving the scale speed only turns it into a model
// speed; nothing is solved.
void BoxEventsTest::scaleSpeedWithNoLockOnlyWritesModelSpeed() {
    Window w;
    Click(w.lock("SpeedLocked"));
    QVERIFY(!w.lock("SpeedLocked")->isChecked());
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), w.box("ModelmphBox"));
    SelectAllAndType(QStringLiteral("100"));
    Press(Qt::Key_Tab);
    QCOMPARE(w.text("SpeedBox"), QStringLiteral("17.60"));
    QCOMPARE(w.text("ModelmphBox"), QStringLiteral("100"));
    QCOMPARE(w.text("RPMBox"), QStringLiteral("16500"));
}

// The run comes whenever the box is left, edited or not: here the motor lock,
// set from the keyboard beside the speed lock, takes effect on leaving the
// untouched motor speed box.
void BoxEventsTest::leavingABoxWithItsTextUnchangedStillRuns() {
    Window w;
    Press(Qt::Key_Tab);
    Press(Qt::Key_Space);
    QVERIFY(w.lock("MotorLocked")->isChecked());
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), w.box("RPMBox"));
    QCOMPARE(w.text("RPMBox"), QStringLiteral("16500"));
    Press(Qt::Key_Tab);
    QCOMPARE(w.text("RPMBox"), QStringLiteral("0"));  // solved from the locked (unread) speed pair
}

// A box entered other than by a left press has its whole text selected, so
// what the user types replaces it, also when the run of the box just left
// has written the box being entered.
// clang-format off
void BoxEventsTest::typingAfterEnteringABoxReplacesItsText_data() {
    QTest::addColumn<QString>("lock");      // clicked first; SpeedLocked clears the only lock
    QTest::addColumn<QString>("leftBox");   // clicked into, its text typed over
    QTest::addColumn<QString>("leftText");
    QTest::addColumn<Enter>("enter");
    QTest::addColumn<int>("times");
    QTest::addColumn<QString>("enteredBox");
    QTest::addColumn<QString>("typed");

    QTest::newRow("from the start, Tab seven times to the scale speed")
        << "" << "" << "" << Enter::Tab << 7 << "ModelmphBox" << "5";
    QTest::newRow("speed pair locked, Shift+Tab from the scale speed")
        << "" << "ModelmphBox" << "100" << Enter::ShiftTab << 1 << "SpeedBox" << "12";
    QTest::newRow("no lock, Shift+Tab from the scale speed to the model speed it wrote")
        << "SpeedLocked" << "ModelmphBox" << "78" << Enter::ShiftTab << 1 << "SpeedBox" << "12";
    QTest::newRow("motor locked, right click into the motor speed")
        << "MotorLocked" << "SpeedBox" << "12" << Enter::RightClick << 1 << "RPMBox" << "7";
    QTest::newRow("gear locked, right click into the gear")
        << "GearLocked" << "WheelSizeBox" << "12" << Enter::RightClick << 1 << "GearRatioBox" << "40";
    QTest::newRow("wheel locked, right click into the wheel")
        << "WheelLocked" << "RPMBox" << "19200" << Enter::RightClick << 1 << "WheelSizeBox" << "14";
}
// clang-format on

void BoxEventsTest::typingAfterEnteringABoxReplacesItsText() {
    QFETCH(QString, lock);
    QFETCH(QString, leftBox);
    QFETCH(QString, leftText);
    QFETCH(Enter, enter);
    QFETCH(int, times);
    QFETCH(QString, enteredBox);
    QFETCH(QString, typed);

    Window w;
    if (!lock.isEmpty()) Click(w.lock(qPrintable(lock)));
    if (!leftBox.isEmpty()) {
        Click(w.box(qPrintable(leftBox)));
        SelectAllAndType(leftText);
    }
    ModalBoxCloser closer;
    for (int i = 0; i < times; ++i) EnterBy(w, enter, enteredBox);
    QCOMPARE(QApplication::focusWidget(), w.box(qPrintable(enteredBox)));
    if (enter == Enter::RightClick) {
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);  // the box's own menu
        Press(Qt::Key_Escape);
        QTRY_COMPARE(QApplication::activePopupWidget(), nullptr);
    }
    Type(typed);
    QCOMPARE(w.text(qPrintable(enteredBox)), typed);
    QVERIFY(closer.boxes().isEmpty());
}

// A right click into another box is an exit of the box left and selects the
// whole text of the box clicked; its menu opens over the selection.
void BoxEventsTest::rightClickSelectsTheWholeTextAndOpensTheMenu() {
    Window w;
    SelectAllAndType(QStringLiteral("19200"));
    Click(w.box("GearRatioBox"), Qt::RightButton);
    QCOMPARE(w.text("SpeedBox"), QStringLiteral("15.87"));  // the motor speed box was left
    QCOMPARE(QApplication::focusWidget(), w.box("GearRatioBox"));
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
    QCOMPARE(w.box("GearRatioBox")->selectedText(), QStringLiteral("38"));
    Press(Qt::Key_Escape);
    QTRY_COMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(w.box("GearRatioBox")->selectedText(), QStringLiteral("38"));
}

// A middle click keeps the desktop's meaning: the primary selection goes in
// where the pointer is, nothing selected first; the box left still runs.
void BoxEventsTest::middleClickPastesThePrimarySelectionAtThePointer() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection()) QSKIP("this display has no primary selection");
    Window w;
    SelectAllAndType(QStringLiteral("19200"));
    clipboard->setText(QStringLiteral("7"), QClipboard::Selection);
    QLineEdit* gear = w.box("GearRatioBox");
    ClickAt(gear, QPoint(gear->width() - 4, gear->height() / 2), Qt::MiddleButton);
    QCOMPARE(w.text("SpeedBox"), QStringLiteral("15.87"));
    QCOMPARE(QApplication::focusWidget(), gear);
    QTRY_COMPARE(gear->text(), QStringLiteral("387"));
    QVERIFY(!gear->hasSelectedText());
}

// Any length is taken: forty thousand spaces and a digit read as the digit.
void BoxEventsTest::aBoxTakesTextOfAnyLength() {
    Window w;
    const QString text = QString(40000, QLatin1Char(' ')) + QLatin1Char('5');
    QGuiApplication::clipboard()->setText(text);
    Click(w.box("GearRatioBox"));
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.text("GearRatioBox"), text);
    ModalBoxCloser closer;
    Press(Qt::Key_Tab);
    QVERIFY(closer.boxes().isEmpty());
    QCOMPARE(w.text("SpeedBox"), QStringLiteral("103.67"));  // 16500 rpm / 5 x 31.416 mm
    QCOMPARE(w.text("ModelmphBox"), QStringLiteral("589"));
}

TOVREL_WINDOW_TEST_MAIN(BoxEventsTest)
#include "box_events_test.moc"
