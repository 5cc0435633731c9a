// SPDX-License-Identifier: GPL-3.0-or-later
// The title, the menus and their keys, Help and About, New and Quit.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "desktop/help_opener.h"
#include "planner/planner_application.h"
#include "planner/planner_window.h"
#include "tests/planner/planner_test_support.h"

using namespace tovrel::planner;
using namespace tovrel::planner::test;

// Drives a real planner window through its title, menu bar, help, New and Quit, with its dialogs
// answered by a script so that nothing waits for a person. Each test builds its own Planner, so
// only process-wide state can pass between tests: the environment, the application's names and the
// files beside the program. Clicks and keys go in as events, and results that may come late are
// waited for with the QTRY macros before plain comparisons follow. The help tests need the
// program's folder to start without help files, so the one that places a file there removes it
// again.
class MenuTest : public QObject {
    Q_OBJECT

  private slots:
    void titleNamesTheDesignAndItsChanges();
    void menusHoldTheirItemsWithTheirKeys();
    void aboutNamesTheProgramAndItsAssumptions();
    void helpReportsAMissingFileAsABareNumber_data();
    void helpReportsAMissingFileAsABareNumber();
    void helpOpensThePlannersOwnFile_data();
    void helpOpensThePlannersOwnFile();
    void newStartsAnEmptyDesign();
    void quitClosesTheWindow();
};

void MenuTest::titleNamesTheDesignAndItsChanges() {
    Planner p;
    // Qt makes the title of the file's name and the planner's display name.
    QCOMPARE(p.window().windowFilePath(), QStringLiteral("Untitled"));
    // The raw title keeps Qt's [*] placeholder, which is why the later checks go through
    // ShownTitle, where it is resolved to an asterisk or to nothing.
    QCOMPARE(p.window().windowTitle(), QStringLiteral("Untitled[*]"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Tovrel Planner"));
    QCOMPARE(p.ShownTitle(), QStringLiteral("Untitled \u2014 Tovrel Planner"));
    QVERIFY(!p.window().isWindowModified());
    Retype(p.Edit("targetEdit"), QStringLiteral("60"));
    QCOMPARE(p.ShownTitle(), QStringLiteral("Untitled* \u2014 Tovrel Planner"));
    // Emptying the field must bring the clean title back: modified means different from the
    // starting design, not touched at some time.
    Retype(p.Edit("targetEdit"), QString());
    QCOMPARE(p.ShownTitle(), QStringLiteral("Untitled \u2014 Tovrel Planner"));
    // Text that is no number is typing all the same.
    Retype(p.Edit("offersEdit"), QStringLiteral("x"));
    QVERIFY(p.window().isWindowModified());
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.example.tovrel.planner"));
    // No theme holds the planner's icon here: the one built in stands in.
    QCOMPARE(QGuiApplication::windowIcon().pixmap(64).toImage(),
             QImage(QStringLiteral(":/icons/tovrel-planner.png")).convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void MenuTest::menusHoldTheirItemsWithTheirKeys() {
    Planner p;
    auto* bar = p.window().menuBar();
    QStringList titles;
    for (const QAction* action : bar->actions()) titles << action->text();
    // The ampersands are part of an action's text and mark its access key, so this also pins
    // Alt+F, Alt+K and Alt+H.
    QCOMPARE(titles, (QStringList{"&File", "Wor&kbench", "&Help"}));

    struct Item {
        const char* name;
        QString text;
        QKeySequence keys;
    };
    const QList<Item> items{
        {"actionNew", "&New", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"actionOpen", "&Open\u2026", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"actionSave", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"actionSaveAs", "Save &As\u2026", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"actionExportCsv", "&Export CSV\u2026", QKeySequence()},
        {"actionExportPdf", "Export P&DF\u2026", QKeySequence()},
        {"actionPrint", "&Print\u2026", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"actionParts", "My &Parts\u2026", QKeySequence()},
        {"actionQuit", "&Quit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"actionHelpIndex", "&Index", QKeySequence(Qt::Key_F1)},
        {"actionAbout", "&About", QKeySequence()},
    };
    // An empty QKeySequence in the list demands that the item has no shortcut. A missing action
    // ends the program inside Action, so the pointer needs no check.
    for (const Item& item : items) {
        QAction* action = p.Action(item.name);
        QCOMPARE(action->text(), item.text);
        QCOMPARE(action->shortcut(), item.keys);
    }
    // The order within the menu counts here, which the lookup by name above cannot see. A
    // separator has no text and shows up as an empty string.
    QStringList file;
    for (const QAction* action : p.Menu("fileMenu")->actions()) file << action->text();
    QCOMPARE(file, (QStringList{"&New", "&Open\u2026", "Open &Recent", "", "&Save", "Save &As\u2026",
                                "&Export CSV\u2026", "Export P&DF\u2026", "&Print\u2026", "", "&Quit"}));
}

void MenuTest::aboutNamesTheProgramAndItsAssumptions() {
    Planner p;
    ChooseFromMenuBar(p.Menu("helpMenu"), p.Action("actionAbout"));
    // Exactly one message must arrive. A failure returns from the test here, so first() below is
    // not reached with an empty list.
    QTRY_COMPARE(p.dialogs().messages().size(), 1);
    const QString text = p.dialogs().messages().first();
    const QStringList lines = text.split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), QStringLiteral("Tovrel Planner 1.0"));
    // On the list, contains asks for a whole line equal to the text; on the string further down it
    // accepts a match anywhere inside a line.
    QVERIFY(lines.contains(QStringLiteral("Licence: GPL-3.0-or-later")));
    QVERIFY(lines.contains(QStringLiteral("Motor speed is taken as proportional to voltage.")));
    QVERIFY(text.contains(QStringLiteral("NEM 661")));
    QCOMPARE(p.dialogs().asked().first().icon, QMessageBox::NoIcon);
}

// No help file lies beside this test program: Index and F1 show the opener's
// code for a missing file, as the calculator does, as a bare number.
void MenuTest::helpReportsAMissingFileAsABareNumber_data() {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("Help > Index") << false;
    QTest::newRow("F1") << true;
}

void MenuTest::helpReportsAMissingFileAsABareNumber() {
    QFETCH(bool, byKey);
    // Both names are checked before the window exists, so a file left in the folder fails the test
    // under its own name and not as a puzzling lack of a message.
    for (const QString name : {tovrel::kCalculatorHelpFile, tovrel::kPlannerHelpFile}) {
        QVERIFY2(!QFile::exists(tovrel::ProgramFolder() + QLatin1Char('/') + name), qPrintable(name));
    }
    Planner p;
    // The key goes to whatever has the focus, which works because the Planner constructor has
    // waited for its window to become active.
    if (byKey) {
        Press(Qt::Key_F1);
    } else {
        ChooseFromMenuBar(p.Menu("helpMenu"), p.Action("actionHelpIndex"));
    }
    // The whole list is compared, so a second message would fail as well as a wrong one.
    QTRY_COMPARE(p.dialogs().messages(), QStringList{"2"});
    QCOMPARE(p.dialogs().asked().first().icon, QMessageBox::NoIcon);
}

// With one help file laid beside this test program for the test's length, and
// a stand-in opener on PATH that records what it is given: the planner opens
// its own file, and does not fall back on the calculator's.
void MenuTest::helpOpensThePlannersOwnFile_data() {
    QTest::addColumn<QString>("placed");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QStringList>("shown");
    const QString planners = tovrel::ProgramFolder() + QLatin1Char('/') + tovrel::kPlannerHelpFile;
    QTest::newRow("the planner's file") << QString(tovrel::kPlannerHelpFile) << QStringList{planners} << QStringList{};
    QTest::newRow("only the calculator's file")
        << QString(tovrel::kCalculatorHelpFile) << QStringList{} << QStringList{"2"};
}

void MenuTest::helpOpensThePlannersOwnFile() {
    QFETCH(QString, placed);
    QFETCH(QStringList, opened);
    QFETCH(QStringList, shown);
    QTemporaryDir tools;
    QVERIFY(tools.isValid());
    const QString record = tools.filePath(QStringLiteral("opened"));
    // The execute permission is what lets a search of PATH run the script.
    const auto writeTool = [&](const QString& name, const QString& body) {
        QFile tool(tools.filePath(name));
        QVERIFY(tool.open(QIODevice::WriteOnly));
        tool.write(("#!/bin/sh\n" + body).toUtf8());
        tool.close();
        QVERIFY(tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    };
    // The arguments are written one to a line into a .part file, which is then renamed. The record
    // therefore appears complete or not at all, and the test can read it as soon as it exists.
    writeTool(QStringLiteral("xdg-open"),
              QStringLiteral("printf '%s\\n' \"$@\" > '%1.part' && mv '%1.part' '%1'\n").arg(record));
    // A query gets a made-up viewer as its answer; any other use prints nothing and ends with a
    // failure status.
    writeTool(QStringLiteral("xdg-mime"), QStringLiteral("[ \"$1\" = query ] && echo test-viewer.desktop\n"));
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(tools.path()) + ':' + oldPath);
    const QString helpFile = tovrel::ProgramFolder() + QLatin1Char('/') + placed;
    // This must come before the guard, which deletes whatever bears this name: a file that was
    // already there would be lost.
    QVERIFY(!QFile::exists(helpFile));
    const auto restore = qScopeGuard([&] {
        QFile::remove(helpFile);
        qputenv("PATH", oldPath);
    });
    QFile standIn(helpFile);
    QVERIFY(standIn.open(QIODevice::WriteOnly));
    standIn.write("ITSF");  // a CHM file's signature; the opener only hands the file on
    standIn.close();

    Planner p;
    Press(Qt::Key_F1);
    if (opened.isEmpty()) {
        QTRY_COMPARE(p.dialogs().messages(), shown);
        QTest::qWait(500);  // long enough for a stray launch to show
        QVERIFY(!QFile::exists(record));
    } else {
        // The opener runs as a process of its own, so it gets 15 seconds, more than the default
        // wait.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 15000);
        QFile launch(record);
        QVERIFY(launch.open(QIODevice::ReadOnly));
        // The last newline leaves an empty part, which is skipped; one path given to the opener
        // thus reads back as a list of one.
        QCOMPARE(QString::fromUtf8(launch.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts), opened);
        QCOMPARE(p.dialogs().messages(), shown);
    }
}

void MenuTest::newStartsAnEmptyDesign() {
    Planner p;
    tovrel::plan::PlanInputs inputs = WorkedExample();
    // A unit other than the one a new design has, so that the check for mph below proves a reset.
    inputs.speedUnit = tovrel::plan::SpeedUnit::Kmh;
    p.Open(inputs);
    // Without rows to begin with, the later check for none would prove nothing.
    QVERIFY(p.ResultRows() > 0);
    ChooseFromMenuBar(p.Menu("fileMenu"), p.Action("actionNew"));
    QTRY_COMPARE(p.ShownTitle(), QStringLiteral("Untitled \u2014 Tovrel Planner"));
    QCOMPARE(p.ResultRows(), 0);
    for (const char* name : {"prototypeFeetEdit", "prototypeInchesEdit", "targetEdit", "topRpmEdit", "ratioEdit"}) {
        QVERIFY2(p.Edit(name)->text().isEmpty(), name);
    }
    // An index of -1 is a combo box with no entry chosen, not its first entry.
    QCOMPARE(p.Combo("scaleCombo")->currentIndex(), -1);
    QCOMPARE(p.Combo("speedUnitCombo")->currentText(), QStringLiteral("mph"));
    QCOMPARE(QApplication::focusWidget(), p.Combo("scaleCombo"));
}

void MenuTest::quitClosesTheWindow() {
    Planner p;
    ChooseFromMenuBar(p.Menu("fileMenu"), p.Action("actionQuit"));
    QTRY_VERIFY(!p.window().isVisible());
    // An untouched design must close without a question about saving, or a message of any other
    // kind.
    QVERIFY(p.dialogs().asked().isEmpty());
    // The tests run outside the application's own event loop, so the attribute that ties quitting
    // to closing is checked instead of an exit.
    QVERIFY(p.window().testAttribute(Qt::WA_QuitOnClose));  // and with it the program
}

TOVREL_PLANNER_TEST_MAIN(MenuTest)
#include "menu_test.moc"
