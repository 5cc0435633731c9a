// SPDX-License-Identifier: GPL-3.0-or-later
// Lock boxes: left, right and middle clicks, a press released elsewhere, the
// space bar, and the order of a value box's run and the lock click that left
// it.

#include <QApplication>
#include <QCheckBox>
#include <QTest>

#include "tests/window/window_test_support.h"
#include "window/application.h"
#include "window/main_form.h"

using namespace tovrel::test;

namespace {

QString CheckedLocks(const Window& w) {
    QStringList checked;
    for (const char* name : kLockNames) {
        if (w.lock(name)->isChecked()) checked << QLatin1String(name);
    }
    return checked.join(QLatin1Char(','));
}

}  // namespace

class LockEventsTest : public QObject {
    Q_OBJECT

  private slots:
    void leftClickOnMotorLockAfterStartUp();
    void leftClickSetsExactlyThatLock_data();
    void leftClickSetsExactlyThatLock();
    void leftClickOnTheCheckedLockLeavesNoLock();
    void rightAndMiddleClicksClearTheOthersOnly_data();
    void rightAndMiddleClicksClearTheOthersOnly();
    void pressReleasedOutsideTogglesNothingButClearsTheOthers();
    void spaceBarTogglesWithoutClearingOthers();
    void aMessageFromTheExitRunSpendsTheLockClick();
};

// The run of the box left by the click sees the locks as they were before the
// click: with the speed pair locked it solves the speed from 19200 rpm. Only
// then does the motor lock take over.
void LockEventsTest::leftClickOnMotorLockAfterStartUp() {
    Window w;
    Type(QStringLiteral("19200"));
    ModalBoxCloser closer;
    Click(w.lock("MotorLocked"));
    QCOMPARE(w.text("SpeedBox"), QStringLiteral("15.87"));
    QCOMPARE(w.text("ModelmphBox"), QStringLiteral("90"));
    QCOMPARE(w.text("RPMBox"), QStringLiteral("19200"));
    QCOMPARE(CheckedLocks(w), QStringLiteral("MotorLocked"));
    QCOMPARE(QApplication::focusWidget(), w.lock("MotorLocked"));

    Click(w.box("SpeedBox"));
    SelectAllAndType(QStringLiteral("12"));
    Press(Qt::Key_Tab);
    QCOMPARE(w.text("RPMBox"), QStringLiteral("14515"));
    QCOMPARE(w.text("ModelmphBox"), QStringLiteral("90"));
    QVERIFY(closer.boxes().isEmpty());
}

// clang-format off
void LockEventsTest::leftClickSetsExactlyThatLock_data() {
    QTest::addColumn<QString>("lock");
    QTest::addColumn<QString>("solvedBox");
    QTest::addColumn<QString>("solved");  // after leaving WheelSizeBox/GearRatioBox unchanged
    QTest::newRow("motor") << "MotorLocked" << "RPMBox" << "16499";
    QTest::newRow("gear") << "GearLocked" << "GearRatioBox" << "38";
    QTest::newRow("wheel") << "WheelLocked" << "WheelSizeBox" << "10";
}
// clang-format on

// After the click only that lock is set, and the next run solves for it
// (the initial texts round to the same values).
void LockEventsTest::leftClickSetsExactlyThatLock() {
    QFETCH(QString, lock);
    QFETCH(QString, solvedBox);
    QFETCH(QString, solved);
    Window w;
    Click(w.lock(qPrintable(lock)));
    QCOMPARE(CheckedLocks(w), lock);
    // Type into the solved box, then leave a box: the solved box is overwritten.
    Click(w.box(qPrintable(solvedBox)));
    SelectAllAndType(QStringLiteral("777"));
    Click(w.box("SpeedBox"));
    QCOMPARE(w.text(qPrintable(solvedBox)), solved);
}

void LockEventsTest::leftClickOnTheCheckedLockLeavesNoLock() {
    Window w;
    Click(w.lock("SpeedLocked"));
    QCOMPARE(CheckedLocks(w), QString());
    Click(w.box("RPMBox"));
    SelectAllAndType(QStringLiteral("19200"));
    Press(Qt::Key_Tab);
    QCOMPARE(w.text("SpeedBox"), QStringLiteral("13.64"));
    QCOMPARE(w.text("ModelmphBox"), QStringLiteral("78"));
}

// clang-format off
void LockEventsTest::rightAndMiddleClicksClearTheOthersOnly_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}
// clang-format on

// The box keeps its state and the focus stays where it was, so the box
// being edited is not left and nothing runs.
void LockEventsTest::rightAndMiddleClicksClearTheOthersOnly() {
    QFETCH(Qt::MouseButton, button);
    Window w;
    Type(QStringLiteral("19200"));
    Click(w.lock("MotorLocked"), button);
    QCOMPARE(CheckedLocks(w), QString());  // speed cleared, motor left clear
    QCOMPARE(QApplication::focusWidget(), w.box("RPMBox"));
    QCOMPARE(w.text("SpeedBox"), QStringLiteral("13.64"));

    // On a checked box: it stays checked, the others are cleared.
    Click(w.lock("GearLocked"));
    Press(Qt::Key_Tab);  // GearLocked -> WheelSizeBox -> ... the keyboard toggle keeps others
    Press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.lock("WheelLocked"));
    Press(Qt::Key_Space);
    QCOMPARE(CheckedLocks(w), QStringLiteral("GearLocked,WheelLocked"));
    Click(w.lock("WheelLocked"), button);
    QCOMPARE(CheckedLocks(w), QStringLiteral("WheelLocked"));
}

void LockEventsTest::pressReleasedOutsideTogglesNothingButClearsTheOthers() {
    Window w;
    QCheckBox* motor = w.lock("MotorLocked");
    QTest::mousePress(motor, Qt::LeftButton, Qt::NoModifier, motor->rect().center());
    QTest::mouseRelease(motor, Qt::LeftButton, Qt::NoModifier, QPoint(motor->width() + 30, motor->height() + 30));
    QCOMPARE(CheckedLocks(w), QString());
    QCOMPARE(QApplication::focusWidget(), motor);
}

// Two locks at once: the motor is solved first, from a speed of 0, and the
// speed pair is neither read nor written.
void LockEventsTest::spaceBarTogglesWithoutClearingOthers() {
    Window w;
    Press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.lock("MotorLocked"));
    Press(Qt::Key_Space);
    QCOMPARE(CheckedLocks(w), QStringLiteral("MotorLocked,SpeedLocked"));
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);  // leaves GearRatioBox
    QCOMPARE(w.text("RPMBox"), QStringLiteral("0"));
    QCOMPARE(w.text("SpeedBox"), QStringLiteral("13.64"));
    QCOMPARE(w.text("ModelmphBox"), QStringLiteral("78"));
    Press(Qt::Key_Space);  // GearLocked by keyboard, still no clearing
    QCOMPARE(CheckedLocks(w), QStringLiteral("MotorLocked,GearLocked,SpeedLocked"));
}

// A left click on a lock box while an unreadable gear is being edited: the
// message and the error of the exit run come first and take the click's
// release, so the click changes no lock; the next click does.
void LockEventsTest::aMessageFromTheExitRunSpendsTheLockClick() {
    Window w;
    Click(w.box("GearRatioBox"));
    SelectAllAndType(QStringLiteral("x"));
    ModalBoxCloser closer;
    Click(w.lock("WheelLocked"));
    QCOMPARE(closer.texts(), (QStringList{kNotANumber, kDivisionByZero}));
    w.Activate();
    QCOMPARE(CheckedLocks(w), QStringLiteral("SpeedLocked"));
    QVERIFY(!w.lock("WheelLocked")->isDown());
    QCOMPARE(QApplication::focusWidget(), w.lock("WheelLocked"));
    Click(w.lock("WheelLocked"));
    QCOMPARE(CheckedLocks(w), QStringLiteral("WheelLocked"));
    QCOMPARE(closer.boxes().size(), 2);
}

TOVREL_WINDOW_TEST_MAIN(LockEventsTest)
#include "lock_events_test.moc"
