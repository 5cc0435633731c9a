// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar: what it shows, the hidden motor presets, About, the help
// index and Exit, all chosen with the mouse.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "tests/window/window_test_support.h"
#include "window/application.h"
#include "desktop/help_opener.h"
#include "window/main_form.h"

using namespace tovrel::test;

namespace {

// Drives the menu bar with mouse and keys and checks the effect on the value boxes, the message
// boxes and the window itself. Each test builds a fresh Window, so no text, lock or visible menu
// carries over to the next. A ModalBoxCloser made before the choice records the boxes that appear,
// and the checks read that record afterwards. This helper gives the titles as the user reads them:
// hidden menus are left out and the mnemonic mark is removed.
QStringList VisibleTitles(const QMenuBar* bar) {
    QStringList titles;
    for (const QAction* action : bar->actions()) {
        if (action->isVisible()) titles << action->text().remove(QLatin1Char('&'));
    }
    return titles;
}

}  // namespace

class MenuTest : public QObject {
    Q_OBJECT

  private slots:
    void menuBarShowsOnlyFileAndHelp();
    void motorMenuHoldsThePresets();
    // QTest runs the slot with the _data suffix first, then the test of the same name once for
    // each of its rows.
    void presetFillsMotorSpeedAndRecalculates_data();
    void presetFillsMotorSpeedAndRecalculates();
    void presetWithMotorLockedIsOverwritten();
    void presetWithoutHandlerDoesNothing();
    void aboutShowsTwoLinesInAPlainMessage_data();
    void aboutShowsTwoLinesInAPlainMessage();
    void indexReportsAMissingHelpFileAsABareNumber();
    void exitClosesTheWindowWithoutAsking();
    void menuTitlesCarryAltKeys();
    void altKeysOpenTheMenusWithoutLeavingTheBox_data();
    void altKeysOpenTheMenusWithoutLeavingTheBox();
    void f1OpensTheHelpAsIndexDoes();
    void ctrlQClosesTheWindowAsExitDoes();
};

void MenuTest::menuBarShowsOnlyFileAndHelp() {
    Window w;
    auto* bar = w.form().findChild<QMenuBar*>(QStringLiteral("MainMenu1"));
    QCOMPARE(w.form().menuBar(), bar);
    QCOMPARE(VisibleTitles(bar), (QStringList{"File", "Help"}));
    // The hidden menu still belongs to the bar; an empty rectangle shows that it takes no room
    // there and cannot be clicked.
    QVERIFY(bar->actionGeometry(w.menu("Motor1")->menuAction()).isEmpty());
    // Whole lists are compared, so an extra entry, a separator or another order fails as well.
    QCOMPARE(w.menu("File1")->actions(), QList<QAction*>{w.action("Exit1")});
    QCOMPARE(w.menu("Help1")->actions(), (QList<QAction*>{w.action("Index1"), w.action("About1")}));
    QCOMPARE(w.action("Exit1")->text(), QStringLiteral("Exit"));
    QCOMPARE(w.action("Index1")->text(), QStringLiteral("Index"));
    QCOMPARE(w.action("About1")->text(), QStringLiteral("About"));
}

void MenuTest::motorMenuHoldsThePresets() {
    Window w;
    struct Item {
        const char* name;
        QString caption;
        bool visible;
        int tag;
    };
    // The rows stand in menu order, because the loop below pairs them with the actions by index.
    // Hidden entries are listed too, since actions() returns them.
    const QList<Item> items = {
        {"Faulhaber08161", "Faulhaber 8v 0816 (max recommended)", true, 13000},
        {"Faulhaber10161", "Faulhaber 1016 (max recommended)", true, 13000},
        {"Mashima9161", "Mashima 9/16", true, 19200},
        {"Mashima9191", "Mashima 9/19", true, 16500},
        {"Veskor6vMicroMotor1", "Veskor 0612 Low Voltage Micro Motor", true, 25000},
        {"Veskor06156vMicroMotor1", "Veskor 0615 6v Micro Motor", false, 0},
        {"Veskor10121", "Veskor 1012", false, 25000},
    };
    const QList<QAction*> actions = w.menu("Motor1")->actions();
    // The two extra actions are the separator and the last entry: 7 presets make 9 actions, with
    // N1 at index 7. A wrong count ends the test here, before the loop can index past the end.
    QCOMPARE(actions.size(), items.size() + 2);
    for (int i = 0; i < items.size(); ++i) {
        QCOMPARE(actions[i]->objectName(), QLatin1String(items[i].name));
        QCOMPARE(actions[i]->text(), items[i].caption);
        QCOMPARE(actions[i]->isVisible(), items[i].visible);
        // A property that is not set also reads as 0, so the row with tag 0 does not tell the two
        // cases apart.
        QCOMPARE(actions[i]->property("Tag").toInt(), items[i].tag);
    }
    QCOMPARE(actions[items.size()]->objectName(), QStringLiteral("N1"));
    QVERIFY(actions[items.size()]->isSeparator());
    QCOMPARE(actions[items.size() + 1]->objectName(), QStringLiteral("Readthisfirst1"));
    QCOMPARE(actions[items.size() + 1]->text(), QStringLiteral("Read this first..."));
}

// With the Motor menu made visible and the speed pair locked, a preset
// writes its speed and recalculates from it.
// clang-format off
void MenuTest::presetFillsMotorSpeedAndRecalculates_data() {
    // The speed follows the motor speed in proportion: 13.64 at 16500 rpm becomes 13.64 * 19200 /
    // 16500 = 15.87 at 19200 rpm.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("rpm");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("mph");
    QTest::newRow("Mashima 9/16") << "Mashima9161" << "19200" << "15.87" << "90";
    QTest::newRow("Mashima 9/19") << "Mashima9191" << "16500" << "13.64" << "78";
    QTest::newRow("Faulhaber 8v 0816") << "Faulhaber08161" << "13000" << "10.75" << "61";
    QTest::newRow("Veskor 0612") << "Veskor6vMicroMotor1" << "25000" << "20.67" << "117";
}
// clang-format on

void MenuTest::presetFillsMotorSpeedAndRecalculates() {
    QFETCH(QString, item);
    QFETCH(QString, rpm);
    QFETCH(QString, speed);
    QFETCH(QString, mph);
    Window w;
    // The menu is hidden at start-up and must be shown before the mouse can reach its title.
    w.menu("Motor1")->menuAction()->setVisible(true);
    ModalBoxCloser closer;
    ChooseFromMenuBar(w.menu("Motor1"), w.action(qPrintable(item)));
    QCOMPARE(w.text("RPMBox"), rpm);
    QCOMPARE(w.text("SpeedBox"), speed);
    QCOMPARE(w.text("ModelmphBox"), mph);
    QVERIFY(closer.boxes().isEmpty());
}

// With the motor locked the preset's text is not read: the run overwrites it.
void MenuTest::presetWithMotorLockedIsOverwritten() {
    Window w;
    // This click also leaves RPMBox, whose run still has the speed pair locked; from then on only
    // the motor is solved.
    Click(w.lock("MotorLocked"));
    w.menu("Motor1")->menuAction()->setVisible(true);
    ChooseFromMenuBar(w.menu("Motor1"), w.action("Mashima9161"));
    // The preset's 19200 is gone: the motor is solved from the speed text 13.64, which is rounded,
    // so the result is 16499 and not 16500.
    QCOMPARE(w.text("RPMBox"), QStringLiteral("16499"));
}

void MenuTest::presetWithoutHandlerDoesNothing() {
    Window w;
    w.menu("Motor1")->menuAction()->setVisible(true);
    // This preset is hidden even inside its menu, so showing the menu alone is not enough.
    w.action("Veskor06156vMicroMotor1")->setVisible(true);
    ChooseFromMenuBar(w.menu("Motor1"), w.action("Veskor06156vMicroMotor1"));
    // Waiting for the menu to close lets the choice finish before the text is read, and lets the
    // next choice start with no menu open.
    QTRY_VERIFY(!w.menu("Motor1")->isVisible());
    QCOMPARE(w.text("RPMBox"), QStringLiteral("16500"));
    ChooseFromMenuBar(w.menu("Motor1"), w.action("Readthisfirst1"));
    QTRY_VERIFY(!w.menu("Motor1")->isVisible());
    QCOMPARE(w.text("RPMBox"), QStringLiteral("16500"));
}

// clang-format off
void MenuTest::aboutShowsTwoLinesInAPlainMessage_data() {
    QTest::addColumn<Qt::Key>("closeKey");
    QTest::newRow("closed by Enter") << Qt::Key_Return;
    QTest::newRow("closed by Esc") << Qt::Key_Escape;
}
// clang-format on

void MenuTest::aboutShowsTwoLinesInAPlainMessage() {
    QFETCH(Qt::Key, closeKey);
    Window w;
    // Made before the choice, because the message is modal and has to be closed by closeKey while
    // the choice is still being handled.
    ModalBoxCloser closer(closeKey);
    ChooseFromMenuBar(w.menu("Help1"), w.action("About1"));
    QCOMPARE(closer.boxes().size(), 1);
    const SeenBox& box = closer.boxes().first();
    // Splitting at the line breaks makes a third line, or a single joined one, fail the
    // comparison.
    QCOMPARE(box.text.split(QLatin1Char('\n')),
             (QStringList{"Tovrel 1.0 by the Tovrel developers, 2026", "https://tovrel.example.org/"}));
    QCOMPARE(box.caption, QStringLiteral("Tovrel"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, QStringList{"OK"});
    QVERIFY(box.centredOnScreen);
}

// No help file lies beside this test program, so the opener's code for a
// missing file is shown as a bare number.
void MenuTest::indexReportsAMissingHelpFileAsABareNumber() {
    // A precondition: with a help file in the program's folder the missing-file path would not be
    // taken.
    QVERIFY(!QFile::exists(tovrel::ProgramFolder() + QStringLiteral("/tovrel.chm")));
    Window w;
    ModalBoxCloser closer;
    ChooseFromMenuBar(w.menu("Help1"), w.action("Index1"));
    QCOMPARE(closer.texts(), QStringList{"2"});
    QCOMPARE(closer.boxes().first().icon, QMessageBox::NoIcon);
    QCOMPARE(closer.boxes().first().caption, QStringLiteral("Tovrel"));
}

void MenuTest::exitClosesTheWindowWithoutAsking() {
    Window w;
    // An edited box gives the program something it could ask about; no message box may appear when
    // the window closes.
    Type(QStringLiteral("123"));
    ModalBoxCloser closer;
    ChooseFromMenuBar(w.menu("File1"), w.action("Exit1"));
    // The window may close only after later events are handled, hence the wait. Closing hides the
    // form without deleting it, so it can still be queried below.
    QTRY_VERIFY(!w.form().isVisible());
    QVERIFY(closer.boxes().isEmpty());
    // Closing it ends the program's event loop (seen on the running program).
    QVERIFY(w.form().testAttribute(Qt::WA_QuitOnClose));
}

void MenuTest::menuTitlesCarryAltKeys() {
    Window w;
    // The key is worked out from the mark in the title, the one VisibleTitles removes: a title of
    // "&File" gives Alt+F.
    QCOMPARE(QKeySequence::mnemonic(w.menu("File1")->title()), QKeySequence(Qt::ALT | Qt::Key_F));
    QCOMPARE(QKeySequence::mnemonic(w.menu("Help1")->title()), QKeySequence(Qt::ALT | Qt::Key_H));
    QCOMPARE(w.action("Exit1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QCOMPARE(w.action("Index1")->shortcut(), QKeySequence(Qt::Key_F1));
}

// Opening a menu from the keyboard is no exit of the box being edited, as
// with the mouse: no run until the box is really left.
// clang-format off
void MenuTest::altKeysOpenTheMenusWithoutLeavingTheBox_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("menu");
    QTest::newRow("Alt+F") << Qt::Key_F << "File1";
    QTest::newRow("Alt+H") << Qt::Key_H << "Help1";
}
// clang-format on

void MenuTest::altKeysOpenTheMenusWithoutLeavingTheBox() {
    QFETCH(Qt::Key, key);
    QFETCH(QString, menu);
    Window w;
    // This text is not a number, so a run started by leaving the box would betray itself with a
    // message.
    Type(QStringLiteral("abc"));
    ModalBoxCloser closer;
    Press(key, Qt::AltModifier);
    // The cast gives both sides the same pointer type, which the comparison macro needs.
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(w.menu(qPrintable(menu))));
    // The first Esc closes the menu; the bar then still has the keyboard, and the second Esc
    // releases it.
    Press(Qt::Key_Escape);
    Press(Qt::Key_Escape);
    QTRY_COMPARE(QApplication::activePopupWidget(), nullptr);
    w.Activate();
    QTRY_COMPARE(QApplication::focusWidget(), w.box("RPMBox"));
    // Gives a late message time to appear, so that the empty record below means something.
    QTest::qWait(100);
    QVERIFY(closer.boxes().isEmpty());
    // Leaving the box now is the exit, with its message.
    Press(Qt::Key_Tab);
    // The record covers the whole test, so a single message means that opening and closing the
    // menu added none.
    QCOMPARE(closer.texts(), QStringList{kNotANumber});
}

// No help file lies beside this test program: F1 shows the same bare number
// as Help > Index, and is no exit of the box being edited.
void MenuTest::f1OpensTheHelpAsIndexDoes() {
    Window w;
    Type(QStringLiteral("abc"));
    ModalBoxCloser closer;
    Press(Qt::Key_F1);
    // Exactly one box is expected: an exit of RPMBox would have added the number message for
    // "abc".
    QTRY_COMPARE(closer.texts(), QStringList{"2"});
    QCOMPARE(w.text("RPMBox"), QStringLiteral("abc"));
}

void MenuTest::ctrlQClosesTheWindowAsExitDoes() {
    Window w;
    Type(QStringLiteral("123"));
    ModalBoxCloser closer;
    // The shortcut works with the menu closed and while RPMBox is being edited.
    Press(Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(!w.form().isVisible());
    QVERIFY(closer.boxes().isEmpty());
}

// The class is declared in a .cpp file, so its moc output has to be included here as well.
TOVREL_WINDOW_TEST_MAIN(MenuTest)
#include "menu_test.moc"
