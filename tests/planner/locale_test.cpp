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
#include <QTemporaryDir>
#include <QTest>

#include "plan/design_file.h"
#include "planner/locale_numbers.h"
#include "planner/planner_application.h"
#include "planner/planner_window.h"
#include "planner/results_model.h"
#include "tests/planner/planner_test_support.h"

using namespace tovrel::planner;
using namespace tovrel::planner::test;
using Col = ResultsModel::Column;

class LocaleTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QCOMPARE(QLocale().decimalPoint(), QStringLiteral(",")); }
    void numbersAreTypedAndShownWithTheComma();
    void messagesUseTheLocalesNumbers();
    void offersArePartedBySemicolons();
    void thousandsAreGroupedByThePoint();
    void filesAndExportKeepThePoint();
    void fieldsAreWrittenInDigitsTheCoreReads();
};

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
    Retype(p.Edit("modelWheelEdit"), QStringLiteral("18,33"));
    QCOMPARE(p.Result(p.ResultRow(QStringLiteral("Gearing")), Col::kModelSpeed), QStringLiteral("14,11"));
    Retype(p.Edit("modelWheelEdit"), QStringLiteral("18.33"));
    QCOMPARE(p.Label("wheelReason")->text(), QStringLiteral("The model wheel is not a number."));

    Click(p.Radio("noLoadRadio"));
    Retype(p.Edit("noLoadRpmEdit"), QStringLiteral("9800"));
    Retype(p.Edit("ratedVoltsEdit"), QStringLiteral("12"));
    Retype(p.Edit("shareEdit"), QStringLiteral("62,5"));
    QCOMPARE(p.Label("motorInfo")->text(), QStringLiteral("Top speed 6.125 rpm"));
}

void LocaleTest::messagesUseTheLocalesNumbers() {
    Planner p;
    Click(p.Radio("topRpmRadio"));
    Retype(p.Edit("topRpmEdit"), QStringLiteral("0,5"));
    QCOMPARE(p.Label("motorReason")->text(), QStringLiteral("The motor speed at top speed must be from 1 to 200.000 rpm."));
    Retype(p.Edit("targetEdit"), QStringLiteral("2000"));
    Choose(p.Combo("targetUnitCombo"), 1);
    QCOMPARE(p.Label("targetReason")->text(),
             QStringLiteral("The prototype's top speed must be from 0,1609344 to 1.609,344 km/h (0,1 to 1.000 mph)."));
}

void LocaleTest::offersArePartedBySemicolons() {
    Planner p;
    p.Open(WorkedExample());
    QCOMPARE(p.Edit("offersEdit")->placeholderText(), QStringLiteral("for example 30; 38; 40"));
    Retype(p.Edit("offersEdit"), QStringLiteral("30; 38,5 26"));
    QCOMPARE(p.ResultRows(), 5);
    QCOMPARE(p.Result(2, Col::kRatio), QStringLiteral("30,00 : 1"));
    QCOMPARE(p.Result(3, Col::kRatio), QStringLiteral("38,50 : 1"));
    QCOMPARE(p.Result(4, Col::kRatio), QStringLiteral("26,00 : 1"));
    Retype(p.Edit("offersEdit"), QStringLiteral("30; 0,001"));
    QCOMPARE(p.Label("offersReason")->text(),
             QStringLiteral("Ratio \u201c0,001\u201d must be from 0,01 : 1 to 10.000 : 1."));

    tovrel::plan::PlanInputs inputs = WorkedExample();
    inputs.offers = {30, 38.5};
    p.Open(inputs);
    QCOMPARE(p.Edit("offersEdit")->text(), QStringLiteral("30; 38,5"));
}

void LocaleTest::filesAndExportKeepThePoint() {
    QTemporaryDir folder;
    Planner p;
    TypeWorkedExample(p);
    Click(p.Radio("modelWheelRadio"));
    Retype(p.Edit("modelWheelEdit"), QStringLiteral("18,5"));
    ScriptedDialogs& answerer = p.dialogs();
    const QString design = folder.filePath(QStringLiteral("komma.tovrelplan"));
    answerer.QueuePath(design);
    Press(Qt::Key_S, Qt::ControlModifier);
    tovrel::plan::PlanInputs expected = WorkedExample();
    expected.wheel = tovrel::plan::ModelWheel{18.5};
    QCOMPARE(tovrel::plan::ReadDesignFile(QFile::encodeName(design).toStdString()), expected);

    const QString csv = folder.filePath(QStringLiteral("komma.csv"));
    answerer.QueuePath(csv);
    ChooseFromMenuBar(p.Menu("fileMenu"), p.Action("actionExportCsv"));
    QTRY_VERIFY(QFile::exists(csv));
    QProcess plan;
    plan.start(QStringLiteral(TOVREL_PLAN_PROGRAM), {design, QStringLiteral("--csv")});
    QVERIFY(plan.waitForFinished());
    const QByteArray printed = plan.readAllStandardOutput();
    QVERIFY(printed.contains("gearing,40.000,14.239,"));
    QFile exported(csv);
    QVERIFY(exported.open(QIODevice::ReadOnly));
    QCOMPARE(exported.readAll(), printed);

    p.Open(expected);
    QCOMPARE(p.Edit("modelWheelEdit")->text(), QStringLiteral("18,5"));
}

// Persian and Arabic locales write digits of their own, which no reader of
// the core takes: a design opened there must fill its fields readably.
void LocaleTest::fieldsAreWrittenInDigitsTheCoreReads() {
    for (const QLocale& locale : {QLocale(QLocale::Persian, QLocale::Iran), QLocale(QLocale::Arabic, QLocale::Egypt)}) {
        const LocaleNumbers numbers(locale);
        const QString text = numbers.Editable(18.33);
        QCOMPARE(text, QStringLiteral("18") + numbers.DecimalPoint() + QStringLiteral("33"));
        QCOMPARE(numbers.Read(text), std::optional<double>(18.33));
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
    QCOMPARE(p.Label("motorLine")->text(),
             QStringLiteral("Motor at top speed: 7.350 rpm, 75 % of 9.800 rpm no-load at 12 V"));
    QCOMPARE(p.Label("idealLabel")->text(), QStringLiteral("20,04 : 1"));
    Retype(p.Edit("noLoadRpmEdit"), QStringLiteral("9.80"));
    QCOMPARE(p.Label("motorReason")->text(), QStringLiteral("The no-load speed is not a number."));
}

TOVREL_PLANNER_TEST_MAIN(LocaleTest)
#include "locale_test.moc"
