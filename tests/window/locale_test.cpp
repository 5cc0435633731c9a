// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers with the decimal symbol of the user's locale. Run with
// LC_ALL=de_DE.UTF-8, whose symbol is ",".

#include <cstdlib>

#include <QApplication>
#include <QCheckBox>
#include <QTest>

#include "tests/window/window_test_support.h"
#include "window/application.h"
#include "window/decimal_symbol.h"
#include "window/main_form.h"

using namespace tovrel::test;

// Checks that the window writes and reads numbers with a comma under a locale that uses one, and
// follows a change of locale. Each test drives its own Window with keys and clicks; leaving a
// value box starts the run whose texts are compared. The last test changes LC_ALL for the whole
// process and then restores it.
class LocaleTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void resultsAreWrittenWithTheComma();
    void typedNumbersAreReadWithTheComma();
    void aPointIsNotTheDecimalSymbolHere();
    void theSymbolIsReadAgainWhenTheLocaleChanges();
};

// If this fails, QTest runs none of the tests below.
void LocaleTest::initTestCase() {
    QVERIFY2(tovrel::LocaleDecimalSymbol() == ",",
             "run under LC_ALL=de_DE.UTF-8 with that locale installed (scripts/setup.sh generates it)");
}

void LocaleTest::resultsAreWrittenWithTheComma() {
    Window w;
    Press(Qt::Key_Tab);  // leaves RPMBox: the speed pair is solved
    QCOMPARE(w.text("SpeedBox"), QStringLiteral("13,64"));
    QCOMPARE(w.text("ModelmphBox"), QStringLiteral("78"));
}

void LocaleTest::typedNumbersAreReadWithTheComma() {
    Window w;
    Click(w.lock("MotorLocked"));
    Click(w.box("SpeedBox"));
    SelectAllAndType(QStringLiteral("13,64"));
    ModalBoxCloser closer;
    Press(Qt::Key_Tab);
    QVERIFY(closer.boxes().isEmpty());
    QCOMPARE(w.text("SpeedBox"), QStringLiteral("13,64"));
    // Solved from the rounded 13,64, hence not the 16500 the window starts with.
    QCOMPARE(w.text("RPMBox"), QStringLiteral("16499"));
}

void LocaleTest::aPointIsNotTheDecimalSymbolHere() {
    Window w;
    Click(w.lock("MotorLocked"));
    Click(w.box("SpeedBox"));
    SelectAllAndType(QStringLiteral("13.64"));
    ModalBoxCloser closer;
    Press(Qt::Key_Tab);
    QCOMPARE(closer.texts(), QStringList{kNotANumber});
    // The unreadable speed counts as 0, and so the motor is solved as 0.
    QCOMPARE(w.text("RPMBox"), QStringLiteral("0"));
}

// The program reads the symbol again when the application is told that the
// locale changed.
void LocaleTest::theSymbolIsReadAgainWhenTheLocaleChanges() {
    const QByteArray original = qgetenv("LC_ALL");
    Window w;
    qputenv("LC_ALL", "C.UTF-8");
    // Handling this event reads the symbol again, so LC_ALL is set before it and the run comes
    // after.
    QCoreApplication::postEvent(qApp, new QEvent(QEvent::LocaleChange));
    QCoreApplication::processEvents();
    Press(Qt::Key_Tab);
    QCOMPARE(w.text("SpeedBox"), QStringLiteral("13.64"));

    qputenv("LC_ALL", original);
    QCoreApplication::postEvent(qApp, new QEvent(QEvent::LocaleChange));
    QCoreApplication::processEvents();
    // The first Tab left RPMBox; a second run needs it entered and left again.
    Click(w.box("RPMBox"));
    Press(Qt::Key_Tab);
    QCOMPARE(w.text("SpeedBox"), QStringLiteral("13,64"));
}

TOVREL_WINDOW_TEST_MAIN(LocaleTest)
#include "locale_test.moc"
