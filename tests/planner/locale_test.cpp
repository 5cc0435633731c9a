// SPDX-License-Identifier: GPL-3.0-or-later
// Run with LC_ALL=de_DE.UTF-8: numbers are typed and shown with the
// locale's decimal comma; files and the CSV export keep the point.

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "plan/design_file.h"
#include "planner/inputs_panel.h"
#include "planner/locale_numbers.h"
#include "planner/planner_application.h"
#include "planner/planner_window.h"
#include "planner/results_model.h"
#include "planner/search_panel.h"
#include "tests/planner/planner_test_support.h"

using namespace tovrel::planner;
using namespace tovrel::planner::test;
using Col = ResultsModel::Column;

// The expected texts are written in the German form, with a decimal comma and points between
// thousands, and the locale comes from the environment. The exception is
// fieldsAreWrittenInDigitsTheCoreReads, which builds its own locales.
class LocaleTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs first, and when it fails Qt Test runs none of the tests. A wrong environment thus shows
    // as one clear failure and not as a mismatch in test after test.
    void initTestCase() { QCOMPARE(QLocale().decimalPoint(), QStringLiteral(",")); }
    void numbersAreTypedAndShownWithTheComma();
    void messagesUseTheLocalesNumbers();
    void offersArePartedBySemicolons();
    void thousandsAreGroupedByThePoint();
    void filesAndExportKeepThePoint();
    void fieldsAreWrittenInDigitsTheCoreReads();
    void gearSizesAndTheSearchUseTheComma();
};

// The worked example gives the same figures as with a decimal point; only their writing differs.
// The percentage is 26,73 ÷ 40 = 66,8 % of the target speed.
void LocaleTest::numbersAreTypedAndShownWithTheComma() {
    Planner p;
    TypeWorkedExample(p);
    QCOMPARE(p.Label("idealLabel")->text(), QStringLiteral("26,73 : 1"));
    QCOMPARE(p.Label("wheelInfo")->text(), QStringLiteral("Model wheel 18,33 mm"));
    const int gearing = p.ResultRow(QStringLiteral("Gearing"));
    QCOMPARE(p.Result(gearing, Col::kModelSpeed), QStringLiteral("14,11"));
    QCOMPARE(p.Result(gearing, Col::kScaleSpeed), QStringLiteral("40,1"));
    QCOMPARE(p.Result(gearing, Col::kPercent), QStringLiteral("66,8"));

    // A model wheel typed with the comma; with a point it is no number.
    Click(p.Radio("modelWheelRadio"));
    // The wheel rounded to 18,33 still gives 245 rpm × 57,59 mm = 14,11 m a minute, so the result
    // must match the one from feet and inches.
    Retype(p.Edit("modelWheelEdit"), QStringLiteral("18,33"));
    QCOMPARE(p.Result(p.ResultRow(QStringLiteral("Gearing")), Col::kModelSpeed), QStringLiteral("14,11"));
    // The point parts thousands here and needs three digits after it, so the text is refused
    // rather than read as 1833.
    Retype(p.Edit("modelWheelEdit"), QStringLiteral("18.33"));
    QCOMPARE(p.Label("wheelReason")->text(), QStringLiteral("The model wheel is not a number."));

    Click(p.Radio("noLoadRadio"));
    Retype(p.Edit("noLoadRpmEdit"), QStringLiteral("9800"));
    Retype(p.Edit("ratedVoltsEdit"), QStringLiteral("12"));
    Retype(p.Edit("shareEdit"), QStringLiteral("62,5"));
    // 62,5 % of 9800 is 6125. The point in the expected text parts the thousands; it is not six
    // and an eighth.
    QCOMPARE(p.Label("motorInfo")->text(), QStringLiteral("Top speed 6.125 rpm"));
}

void LocaleTest::messagesUseTheLocalesNumbers() {
    Planner p;
    Click(p.Radio("topRpmRadio"));
    Retype(p.Edit("topRpmEdit"), QStringLiteral("0,5"));
    QCOMPARE(p.Label("motorReason")->text(),
             QStringLiteral("The motor speed at top speed must be from 1 to 200.000 rpm."));
    // 2000 is over the limit in either unit: 1.000 mph, or 1.609,344 km/h. The message gives both
    // limits, with the chosen unit first.
    Retype(p.Edit("targetEdit"), QStringLiteral("2000"));
    Choose(p.Combo("targetUnitCombo"), 1);
    QCOMPARE(p.Label("targetReason")->text(),
             QStringLiteral("The prototype's top speed must be from 0,1609344 to 1.609,344 km/h (0,1 to 1.000 mph)."));
}

void LocaleTest::offersArePartedBySemicolons() {
    Planner p;
    p.Open(WorkedExample());
    QCOMPARE(p.Edit("offersEdit")->placeholderText(), QStringLiteral("for example 30; 38; 40"));
    // The comma belongs to the number, so 38,5 is one offer and not 38 and 5. A semicolon or a
    // space ends an offer.
    Retype(p.Edit("offersEdit"), QStringLiteral("30; 38,5 26"));
    // The offers fill the rows from 2 on, in the order typed and not sorted by ratio.
    QCOMPARE(p.ResultRows(), 5);
    QCOMPARE(p.Result(2, Col::kRatio), QStringLiteral("30,00 : 1"));
    QCOMPARE(p.Result(3, Col::kRatio), QStringLiteral("38,50 : 1"));
    QCOMPARE(p.Result(4, Col::kRatio), QStringLiteral("26,00 : 1"));
    // One offer out of range is enough for a reason, which quotes that offer in the locale's
    // writing.
    Retype(p.Edit("offersEdit"), QStringLiteral("30; 0,001"));
    QCOMPARE(p.Label("offersReason")->text(),
             QStringLiteral("Ratio \u201c0,001\u201d must be from 0,01 : 1 to 10.000 : 1."));

    tovrel::plan::PlanInputs inputs = WorkedExample();
    // The way back: offers from a design are joined with semicolons, so that the field's text can
    // be read again.
    inputs.offers = {30, 38.5};
    p.Open(inputs);
    QCOMPARE(p.Edit("offersEdit")->text(), QStringLiteral("30; 38,5"));
}

void LocaleTest::filesAndExportKeepThePoint() {
    QTemporaryDir folder;
    Planner p;
    TypeWorkedExample(p);
    Click(p.Radio("modelWheelRadio"));
    // The numbers typed for the worked example are whole; 18,5 puts a decimal into the design,
    // where a comma could slip through.
    Retype(p.Edit("modelWheelEdit"), QStringLiteral("18,5"));
    ScriptedDialogs& answerer = p.dialogs();
    const QString design = folder.filePath(QStringLiteral("komma.tovrelplan"));
    // The path must be queued before the key is pressed, since the save dialog takes its answer
    // from there.
    answerer.QueuePath(design);
    Press(Qt::Key_S, Qt::ControlModifier);
    tovrel::plan::PlanInputs expected = WorkedExample();
    expected.wheel = tovrel::plan::ModelWheel{18.5};
    // Reading the file back with the core's own reader and comparing the whole inputs shows that
    // 18,5 was stored as 18.5 and that nothing else changed.
    QCOMPARE(tovrel::plan::ReadDesignFile(QFile::encodeName(design).toStdString()), expected);

    const QString csv = folder.filePath(QStringLiteral("komma.csv"));
    answerer.QueuePath(csv);
    ChooseFromMenuBar(p.Menu("fileMenu"), p.Action("actionExportCsv"));
    QTRY_VERIFY(QFile::exists(csv));
    QProcess plan;
    // The command-line program inherits this test's environment, so it too runs under the German
    // locale.
    plan.start(QStringLiteral(TOVREL_PLAN_PROGRAM), {design, QStringLiteral("--csv")});
    QVERIFY(plan.waitForFinished());
    const QByteArray printed = plan.readAllStandardOutput();
    // 245 rpm × π × 18.5 mm is 14.239 m a minute. Without this check, two outputs that were both
    // empty or both written with commas would still compare equal below.
    QVERIFY(printed.contains("gearing,40.000,14.239,"));
    QFile exported(csv);
    QVERIFY(exported.open(QIODevice::ReadOnly));
    // The export must match the program's output byte for byte, so a change to the CSV has to
    // reach both.
    QCOMPARE(exported.readAll(), printed);

    p.Open(expected);
    QCOMPARE(p.Edit("modelWheelEdit")->text(), QStringLiteral("18,5"));
}

// Persian and Arabic locales write digits of their own, which no reader of
// the core takes: a design opened there must fill its fields readably.
void LocaleTest::fieldsAreWrittenInDigitsTheCoreReads() {
    // The locales are made here and handed to LocaleNumbers, so this test doesn't depend on the
    // environment.
    for (const QLocale& locale : {QLocale(QLocale::Persian, QLocale::Iran), QLocale(QLocale::Arabic, QLocale::Egypt)}) {
        const LocaleNumbers numbers(locale);
        const QString text = numbers.Editable(18.33);
        // The digits must be 0 to 9 while the decimal sign stays the locale's own, and Read() must
        // give back exactly the number that was written.
        QCOMPARE(text, QStringLiteral("18") + numbers.DecimalPoint() + QStringLiteral("33"));
        QCOMPARE(numbers.Read(text), std::optional<double>(18.33));
        // A small negative number must come out with a plain hyphen and without an exponent.
        QCOMPARE(numbers.Editable(-0.0001), QStringLiteral("-0") + numbers.DecimalPoint() + QStringLiteral("0001"));
    }
}

// "9.800" in German is nine thousand eight hundred, as the planner writes it.
void LocaleTest::thousandsAreGroupedByThePoint() {
    Planner p;
    TypeWorkedExample(p);
    Click(p.Radio("noLoadRadio"));
    Retype(p.Edit("noLoadRpmEdit"), QStringLiteral("9.800"));
    Retype(p.Edit("ratedVoltsEdit"), QStringLiteral("12"));
    // The share was not typed: 75 % is what the field already holds, and 75 % of 9800 is 7350. The
    // wheel needs 366,7 rpm, so the ideal ratio is 7350 ÷ 366,7 = 20,04.
    QCOMPARE(p.Label("motorLine")->text(),
             QStringLiteral("Motor at top speed: 7.350 rpm, 75 % of 9.800 rpm no-load at 12 V"));
    QCOMPARE(p.Label("idealLabel")->text(), QStringLiteral("20,04 : 1"));
    // Two digits after the point make no group of thousands, so the text is refused and not taken
    // for 9,8 or 980.
    Retype(p.Edit("noLoadRpmEdit"), QStringLiteral("9.80"));
    QCOMPARE(p.Label("motorReason")->text(), QStringLiteral("The no-load speed is not a number."));
}

// Sizes typed with the comma; the search's figures, its wanted ratio and its
// sizes written with it. Single worms with wheels of 26 and 53 teeth: w1:26
// with a 0,3 module worm set and a 5 mm worm is (5 + 7,8) ÷ 2 = 6,40 mm
// apart, its wheel 8,40 mm across, and 1,887 % below 26,5 : 1 (0,5 ÷ 26,5);
// w2:53 is 26,5 : 1 itself, but its 16,5 mm wheel fouls the rail (more than
// 18,333 − 2 mm) and comes after w1:26.
void LocaleTest::gearSizesAndTheSearchUseTheComma() {
    Planner p;
    p.Open(WorkedExample());
    Retype(p.Edit("wormModuleEdit"), QStringLiteral("0,3"));
    Retype(p.Edit("wormDiameterEdit"), QStringLiteral("5"));
    Retype(p.Edit("railClearanceEdit"), QStringLiteral("1,0"));
    // Compares what the panel has read, before any search. Sizes left blank must stay unset and
    // not turn into zero.
    QCOMPARE(p.window().findChild<InputsPanel*>()->Reading().inputs.gearSizes,
             (tovrel::plan::GearSizes{0.3, 5, std::nullopt, 1.0, std::nullopt}));
    auto* tabs = p.Find<QTabWidget>("resultsTabs");
    tabs->setCurrentIndex(tabs->indexOf(p.Find<QWidget>("searchPanel")));
    // In this field the comma does part the entries: tooth counts are whole, so this is 26 and 53,
    // not 26,53.
    Retype(p.Edit("wormTeethEdit"), QStringLiteral("26,53"));
    Click(p.Find<QSpinBox>("spurStagesSpin"));
    // Selects the old number so that the 0 replaces it instead of being added to its digits.
    // Without spur stages the search is left with single worms.
    Press(Qt::Key_A, Qt::ControlModifier);
    Type(QStringLiteral("0"));
    Retype(p.Edit("wantedRatioEdit"), QStringLiteral("26,5"));
    Press(Qt::Key_Return);
    // The search runs while the event loop turns, so the wait has to process events; the rows are
    // read once it has stopped.
    QVERIFY(QTest::qWaitFor([&] { return !p.Find<SearchPanel>("searchPanel")->Running(); }, 60000));
    auto* list = p.Find<QTableWidget>("searchResults");
    QStringList first;
    // The columns hold the train, its ratio, the error in percent, the distance between the shafts
    // and the wheel's width across.
    for (const int column : {0, 2, 3, 8, 9}) first << list->item(0, column)->text();
    QCOMPARE(first, (QStringList{"w1:26", "26,000", "-1,887", "6,40", "8,40"}));
    QCOMPARE(list->item(2, 0)->text(), QStringLiteral("w2:53"));
    // The wheel measures 53 × 0,3 = 15,9 mm, and (5 + 15,9) ÷ 2 = 10,45.
    QCOMPARE(list->item(2, 8)->text(), QStringLiteral("10,45"));
    // The first 21 characters reach just past the wanted ratio, typed as 26,5 and shown with three
    // decimals; the rest of the heading is not checked.
    QCOMPARE(p.Label("searchHeading")->text().left(21), QStringLiteral("Nearest 26,500 : 1 fi"));
}

TOVREL_PLANNER_TEST_MAIN(LocaleTest)
#include "locale_test.moc"
