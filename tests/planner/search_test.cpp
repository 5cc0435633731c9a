// SPDX-License-Identifier: GPL-3.0-or-later
// The gear search: the NEM 661 band as the aim once the plan has what it
// needs, or near a typed ratio; a worm then spur stages, or spur gears only;
// teeth as ranges or lists; the sizes of the gears; problems at their
// fields; on the button or Enter only, off the window's thread, with Cancel
// and a progress bar; rows from earlier inputs said to be so; "Use this
// train".
//
// The worked example (4mm scale, 1:76.2; a 4 ft 7 in wheel, 1397 mm; 60 mph;
// 9,800 rpm at top speed) worked by hand: the model runs 60 mph ÷ 76.2 =
// 1,609,344 mm ÷ 60 ÷ 76.2 = 21,120 mm a minute on a wheel π × 1397 ÷ 76.2 mm
// round, so the ideal ratio is 9,800 × π × 1397 ÷ 1,609,344 = 26.72535 : 1.
// At n : 1 the loco runs 60 × 26.72535 ÷ n mph; H0's class allows up to 30 %
// over the target, 78 mph, so the band is n from 26.72535 ÷ 1.3 = 20.558 to
// 26.72535.

#include <atomic>
#include <chrono>
#include <thread>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "desktop/qt_text.h"
#include "plan/gear_train.h"
#include "planner/planner_application.h"
#include "planner/planner_window.h"
#include "planner/results_model.h"
#include "planner/search_panel.h"
#include "planner/stage_table.h"
#include "tests/planner/planner_test_support.h"

using namespace tovrel::planner;
using namespace tovrel::planner::test;

namespace {

const QColor kGreen(0xb9, 0xe4, 0xbc);
const QColor kRed(0xff, 0xb8, 0xb8);

// Brings the search to the front with a click on its tab, as a user would.
QTableWidget* ShowSearch(Planner& p) {
    auto* tabs = p.Find<QTabWidget>("resultsTabs");
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
    if (tabs->currentIndex() != 1) qFatal("the search did not come to the front");
    return p.Find<QTableWidget>("searchResults");
}

SearchPanel* Panel(const Planner& p) { return p.Find<SearchPanel>("searchPanel"); }

// Waits for the search running on its own thread to end.
bool SearchEnds(const Planner& p) {
    return QTest::qWaitFor([&] { return !Panel(p)->Running(); }, 120000);
}

// The column whose header reads so, a line break read as a space.
int ColumnOf(const QTableWidget* list, const QString& header) {
    for (int column = 0; column < list->columnCount(); ++column) {
        if (list->horizontalHeaderItem(column)->text().replace(QLatin1Char('\n'), QLatin1Char(' ')) == header) {
            return column;
        }
    }
    qFatal("no column %s", qPrintable(header));
}

QString Text(const QTableWidget* list, int row, const QString& header) {
    const QTableWidgetItem* cell = list->item(row, ColumnOf(list, header));
    return cell ? cell->text() : QString();
}

QColor Colour(const QTableWidget* list, int row, const QString& header) {
    return list->item(row, ColumnOf(list, header))->background().color();
}

QStringList Cells(const QTableWidget* list, int row, const QStringList& headers) {
    QStringList texts;
    for (const QString& header : headers) texts << Text(list, row, header);
    return texts;
}

bool Shown(const QTableWidget* list, const QString& header) { return !list->isColumnHidden(ColumnOf(list, header)); }

const QStringList kFirstColumns{"Train", "Stages", "Ratio", "Error %", "Others"};
const QStringList kPlanColumns{"Train", "Stages", "Ratio", "Error %", "Others", "Scale mph", "% of target", "NEM 661"};
const QStringList kSizeColumns{"Train", "Centres mm", "Axle gear mm", "Fit"};

void ChooseSpurStages(Planner& p, int stages) {
    auto* spin = p.Find<QSpinBox>("spurStagesSpin");
    Click(spin);
    Press(Qt::Key_A, Qt::ControlModifier);
    Type(QString::number(stages));
    if (spin->value() != stages) qFatal("the spur stages did not take %d", stages);
}

// The gear sizes of the figures, typed into the inputs: a worm set of
// module 0.3, the worm 5 mm across its pitch line.
void TypeWormSizes(Planner& p) {
    Retype(p.Edit("wormModuleEdit"), QStringLiteral("0.3"));
    Retype(p.Edit("wormDiameterEdit"), QStringLiteral("5"));
}

}  // namespace

class SearchTest : public QObject {
    Q_OBJECT

  private slots:
    void bandSearchOfTheWorkedExample();
    void sizesPutWhatFitsFirst();
    void aTrainThatDoesNotFitComesLastAndSaysSo();
    void nearARatio_data();
    void nearARatio();
    void theAimFollowsThePlanUntilChosen();
    void eachShapeKeepsItsSpurStages();
    void enterInAFieldSearches_data();
    void enterInAFieldSearches();
    void typingDoesNotSearchAndOldRowsSaySo();
    void speedsFollowTheDesignsUnit();
    void chosenTrainBecomesTheGearing_data();
    void chosenTrainBecomesTheGearing();
    void unusableRequestIsMarkedAndNotRun_data();
    void unusableRequestIsMarkedAndNotRun();
    void gearSizeProblemsStopTheSearch();
    void cancelStopsAWideSearch();
    void theWidestSearchEnds();
    void progressShowsOnlyAfterHalfASecond();
    void everyFieldAndColumnSaysWhatItIs();
};

// Single worms within the band: 1 start and 21 to 26 teeth, 2 starts and 43
// to 53 (an even count is a 1-start ratio again): 12 ratios from 21 to 26.5
// in steps of 0.5, each within and each before any two-stage train.
// 26.5 : 1 runs 60 × 26.72535 ÷ 26.5 = 60.51 mph, 100.85 %, 0.843 % below
// the ideal, the only train of it (w1:26.5 is none); 26 : 1 runs 61.67 mph,
// 102.79 %, 2.714 % below, and w2:52 gives it too.
void SearchTest::bandSearchOfTheWorkedExample() {
    Planner p;
    p.Open(WorkedExample());
    QTableWidget* list = ShowSearch(p);
    QVERIFY(p.Radio("bandRadio")->isChecked());
    QVERIFY(p.Radio("wormRadio")->isChecked());
    QCOMPARE(p.Find<QSpinBox>("spurStagesSpin")->value(), 1);
    QCOMPARE(p.Edit("spurTeethEdit")->text(), QStringLiteral("10-40"));
    QCOMPARE(p.Edit("wormTeethEdit")->text(), QStringLiteral("10-60"));
    QCOMPARE(list->rowCount(), 0);
    Click(p.Find<QPushButton>("searchButton"));
    QVERIFY(SearchEnds(p));

    QCOMPARE(list->rowCount(), 20);
    QCOMPARE(Cells(list, 0, kPlanColumns),
             (QStringList{"w2:53", "1", "26.500", "-0.843", "0", "60.5", "100.9", "within"}));
    QCOMPARE(Cells(list, 1, kPlanColumns),
             (QStringList{"w1:26", "1", "26.000", "-2.714", "1", "61.7", "102.8", "within"}));
    QCOMPARE(Colour(list, 0, "NEM 661"), kGreen);
    for (int row = 0; row < 12; ++row) {
        QCOMPARE(Text(list, row, "Stages"), QStringLiteral("1"));
        QCOMPARE(Text(list, row, "Ratio"), QString::number(26.5 - 0.5 * row, 'f', 3));
        QCOMPARE(Text(list, row, "NEM 661"), QStringLiteral("within"));
    }
    for (int row = 12; row < 20; ++row) {
        QCOMPARE(Text(list, row, "Stages"), QStringLiteral("2"));
        QCOMPARE(Text(list, row, "NEM 661"), QStringLiteral("within"));
    }
    QVERIFY(!Shown(list, "Centres mm"));  // no sizes given
    QVERIFY(!Shown(list, "Fit"));
    QCOMPARE(p.Label("searchHeading")->text(),
             QStringLiteral("Within the band first (NEM 661 class H0: up to 30 % over the target; ideal 26.725 : 1), "
                            "then fewer stages, then nearest the ideal."));
    QVERIFY(p.Label("searchInfo")->text().startsWith(QStringLiteral("\u2026 and ")));
    QVERIFY(p.Label("searchInfo")
                ->text()
                .endsWith(QStringLiteral(" more rows the search found (other ratios and stage counts).")));
    QVERIFY(p.Label("staleNote")->isHidden());
    QVERIFY(p.dialogs().asked().isEmpty());
}

// With the worm set's sizes, 0.3 module and a worm 5 mm across: the wheel on
// the axle must be at most 1397 ÷ 76.2 − 2 × 1 = 16.333 mm across. w2:53's
// is 0.3 × (53 + 2) = 16.5 mm: it fouls the rail and falls below every train
// that fits. w1:26 comes first, (5 + 0.3 × 26) ÷ 2 = 6.40 mm between its
// centres, its wheel 0.3 × 28 = 8.40 mm across; then w2:51, 10.15 mm and
// 15.90 mm.
void SearchTest::sizesPutWhatFitsFirst() {
    Planner p;
    p.Open(WorkedExample());
    TypeWormSizes(p);
    QTableWidget* list = ShowSearch(p);
    Click(p.Find<QPushButton>("searchButton"));
    QVERIFY(SearchEnds(p));

    QCOMPARE(list->rowCount(), 20);
    QCOMPARE(Cells(list, 0, kSizeColumns), (QStringList{"w1:26", "6.40", "8.40", ""}));
    QCOMPARE(Cells(list, 1, kSizeColumns), (QStringList{"w2:51", "10.15", "15.90", ""}));
    for (int row = 0; row < list->rowCount(); ++row) QVERIFY(Text(list, row, "Train") != QLatin1String("w2:53"));
    QVERIFY(p.Label("searchHeading")
                ->text()
                .endsWith(QStringLiteral("Trains whose gear on the axle does not fit come after all that do.")));
}

// Worm wheels of 26 and 53 teeth alone: w1:26 (26 : 1, within) and w2:26
// (13 : 1, 123.35 mph, fast) fit; w2:53 (within) and w1:53 (53 : 1, 30.26 mph,
// 50.43 %, slow) have a 16.5 mm wheel and come after them, each within the
// band first. The 53-tooth wheel's centre distance is (5 + 15.9) ÷ 2 = 10.45 mm.
void SearchTest::aTrainThatDoesNotFitComesLastAndSaysSo() {
    Planner p;
    p.Open(WorkedExample());
    TypeWormSizes(p);
    QTableWidget* list = ShowSearch(p);
    ChooseSpurStages(p, 0);
    QVERIFY(!p.Edit("spurTeethEdit")->isEnabled());  // no spur gears to try
    Retype(p.Edit("wormTeethEdit"), QStringLiteral("26,53"));
    Click(p.Find<QPushButton>("searchButton"));
    QVERIFY(SearchEnds(p));

    const QStringList columns{"Train",   "Ratio",      "Error %",      "Scale mph", "% of target",
                              "NEM 661", "Centres mm", "Axle gear mm", "Fit"};
    const QList<QStringList> rows{
        {"w1:26", "26.000", "-2.714", "61.7", "102.8", "within", "6.40", "8.40", ""},
        {"w2:26", "13.000", "-51.357", "123.3", "205.6", "fast", "6.40", "8.40", ""},
        {"w2:53", "26.500", "-0.843", "60.5", "100.9", "within", "10.45", "16.50", "fouls the rail"},
        {"w1:53", "53.000", "+98.314", "30.3", "50.4", "slow", "10.45", "16.50", "fouls the rail"}};
    QCOMPARE(list->rowCount(), rows.size());
    for (int row = 0; row < rows.size(); ++row) QCOMPARE(Cells(list, row, columns), rows[row]);
    QCOMPARE(Colour(list, 2, "Fit"), kRed);
    QCOMPARE(Colour(list, 3, "Fit"), kRed);
    QCOMPARE(p.Label("searchInfo")->text(), QStringLiteral("No more: every ratio and stage count found is listed."));
}

void SearchTest::nearARatio_data() {
    QTest::addColumn<bool>("design");
    QTest::addColumn<bool>("spurOnly");
    QTest::addColumn<QString>("spurTeeth");
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QList<QStringList>>("firstRows");  // train, stages, ratio, error %, others

    // w1:40 is the only single stage of 40 : 1. Of two stages, z × b = 40 ×
    // s × a with a < b: the largest gear is at least √400 = 20, reached only
    // by w1:20,10:20. Counted by brute force over s = 1, 2, z = 10 to 60 and
    // 10 ≤ a < b ≤ 40: 130 trains, so 129 others.
    QTest::newRow("worm, near 40") << true << false << "10-40"
                                   << "40" << 20
                                   << QList<QStringList>{{"w1:40", "1", "40.000", "0.000", "0"},
                                                         {"w1:20,10:20", "2", "40.000", "0.000", "129"}};
    // Gears of 10, 20 and 30 teeth, up to two reducing stages: one stage
    // gives 2, 3 and 1.5; two give their products, 4, 6, 9, 4.5, 2.25 and 3
    // (2 × 1.5). Nearest 6 first; at 50 % from it (3 and 9) the single stage
    // first, then the row rule: largest gear 30 and 80 teeth alike, so the
    // numbers as written, 10:20,20:30 before 10:30,10:30. Of two trains of
    // a ratio in either order the row shows the smaller numbers first.
    QTest::newRow("spur only, near 6") << false << true << "10,20,30"
                                       << "6" << 9 << QList<QStringList>{{"10:20,10:30", "2", "6.000", "0.000", "1"},
                                                                         {"10:30,20:30", "2", "4.500", "-25.000", "1"},
                                                                         {"10:20,10:20", "2", "4.000", "-33.333", "0"},
                                                                         {"10:30", "1", "3.000", "-50.000", "0"},
                                                                         {"10:20,20:30", "2", "3.000", "-50.000", "1"},
                                                                         {"10:30,10:30", "2", "9.000", "+50.000", "0"},
                                                                         {"20:30,20:30", "2", "2.250", "-62.500", "0"},
                                                                         {"10:20", "1", "2.000", "-66.667", "0"},
                                                                         {"20:30", "1", "1.500", "-75.000", "0"}};
}

void SearchTest::nearARatio() {
    QFETCH(bool, design);
    QFETCH(bool, spurOnly);
    QFETCH(QString, spurTeeth);
    QFETCH(QString, ratio);
    QFETCH(int, rowCount);
    QFETCH(QList<QStringList>, firstRows);
    Planner p;
    if (design) p.Open(WorkedExample());
    QTableWidget* list = ShowSearch(p);
    // Without the plan's inputs the aim starts near a ratio; with them, a
    // ratio typed is the aim.
    QCOMPARE(p.Radio("nearRadio")->isChecked(), !design);
    Retype(p.Edit("wantedRatioEdit"), ratio);
    QVERIFY(p.Radio("nearRadio")->isChecked());
    if (spurOnly) {
        Click(p.Radio("spurOnlyRadio"));
        QVERIFY(!p.Edit("wormTeethEdit")->isEnabled());
        QCOMPARE(p.Find<QSpinBox>("spurStagesSpin")->value(), 2);
    }
    Retype(p.Edit("spurTeethEdit"), spurTeeth);
    Click(p.Find<QPushButton>("searchButton"));
    QVERIFY(SearchEnds(p));

    QCOMPARE(list->rowCount(), rowCount);
    for (int row = 0; row < firstRows.size(); ++row) QCOMPARE(Cells(list, row, kFirstColumns), firstRows[row]);
    QCOMPARE(Shown(list, "NEM 661"), design);  // speeds and verdicts only with the plan's inputs
    QCOMPARE(Shown(list, "Scale mph"), design);
    QVERIFY(p.Label("searchHeading")->text().startsWith(QStringLiteral("Nearest %1.000 : 1 first").arg(ratio)));
    if (rowCount < 20) {
        QCOMPARE(p.Label("searchInfo")->text(),
                 QStringLiteral("No more: every ratio and stage count found is listed."));
    }
}

// The band is the aim once the plan has what it needs, until the user chooses.
void SearchTest::theAimFollowsThePlanUntilChosen() {
    Planner p;
    ShowSearch(p);
    QVERIFY(p.Radio("nearRadio")->isChecked());
    TypeWorkedExample(p);
    QVERIFY(p.Radio("bandRadio")->isChecked());
    Retype(p.Edit("targetEdit"), QString());
    QVERIFY(p.Radio("nearRadio")->isChecked());
    Retype(p.Edit("targetEdit"), QStringLiteral("60"));
    QVERIFY(p.Radio("bandRadio")->isChecked());
    Click(p.Radio("nearRadio"));
    Retype(p.Edit("targetEdit"), QStringLiteral("75"));
    QVERIFY(p.Radio("nearRadio")->isChecked());
}

// After a worm 0 to 2 spur stages, 1 by default; without one 1 to 3, 2 by
// default. Each shape keeps what was chosen for it.
void SearchTest::eachShapeKeepsItsSpurStages() {
    Planner p;
    ShowSearch(p);
    auto* spin = p.Find<QSpinBox>("spurStagesSpin");
    QCOMPARE((QList<int>{spin->minimum(), spin->maximum(), spin->value()}), (QList<int>{0, 2, 1}));
    ChooseSpurStages(p, 2);
    Click(p.Radio("spurOnlyRadio"));
    QCOMPARE((QList<int>{spin->minimum(), spin->maximum(), spin->value()}), (QList<int>{1, 3, 2}));
    ChooseSpurStages(p, 3);
    Click(p.Radio("wormRadio"));
    QCOMPARE(spin->value(), 2);
    QVERIFY(p.Edit("wormTeethEdit")->isEnabled());
    Click(p.Radio("spurOnlyRadio"));
    QCOMPARE(spin->value(), 3);
}

// Enter in the wanted ratio, the spur stages or either set of teeth runs the search.
void SearchTest::enterInAFieldSearches_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("wanted ratio") << "wantedRatioEdit";
    QTest::newRow("spur stages") << "spurStagesSpin";
    QTest::newRow("spur teeth") << "spurTeethEdit";
    QTest::newRow("worm wheel teeth") << "wormTeethEdit";
}

void SearchTest::enterInAFieldSearches() {
    QFETCH(QString, field);
    Planner p;
    QTableWidget* list = ShowSearch(p);
    Retype(p.Edit("wantedRatioEdit"), QStringLiteral("40"));
    QCOMPARE(list->rowCount(), 0);
    p.Find<QWidget>(qPrintable(field))->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Return);
    QVERIFY(SearchEnds(p));
    QCOMPARE(list->rowCount(), 20);
    QCOMPARE(Cells(list, 0, kFirstColumns), (QStringList{"w1:40", "1", "40.000", "0.000", "0"}));
}

// The search is on demand: its rows stay as they were while the inputs
// change, and say that they are from earlier inputs until searched again.
void SearchTest::typingDoesNotSearchAndOldRowsSaySo() {
    Planner p;
    p.Open(WorkedExample());
    QTableWidget* list = ShowSearch(p);
    Click(p.Find<QPushButton>("searchButton"));
    QVERIFY(SearchEnds(p));
    const QStringList first = Cells(list, 0, kPlanColumns);
    QLabel* stale = p.Label("staleNote");
    QVERIFY(stale->isHidden());

    Retype(p.Edit("targetEdit"), QStringLiteral("75"));
    QCOMPARE(Cells(list, 0, kPlanColumns), first);
    QVERIFY(stale->isVisible());
    QCOMPARE(stale->text(),
             QStringLiteral("These rows are from earlier inputs: search again for the inputs as they are now."));
    Retype(p.Edit("targetEdit"), QStringLiteral("60"));  // as searched again
    QVERIFY(stale->isHidden());
    Retype(p.Edit("wormTeethEdit"), QStringLiteral("20-40"));  // the search's own fields count too
    QVERIFY(stale->isVisible());
    Retype(p.Edit("wormTeethEdit"), QStringLiteral("10-60"));
    QVERIFY(stale->isHidden());
    Retype(p.Edit("offersEdit"), QStringLiteral("30"));  // nothing the rows depend on
    QVERIFY(stale->isHidden());

    Retype(p.Edit("targetEdit"), QStringLiteral("75"));
    Click(p.Find<QPushButton>("searchButton"));
    QVERIFY(SearchEnds(p));
    QVERIFY(Cells(list, 0, kPlanColumns) != first);
    QVERIFY(stale->isHidden());
}

// The rows keep both units: km/h chosen for the design shows them in km/h
// without a new search. 26.5 : 1: 60.51 mph = 97.38 km/h.
void SearchTest::speedsFollowTheDesignsUnit() {
    Planner p;
    p.Open(WorkedExample());
    QTableWidget* list = ShowSearch(p);
    Click(p.Find<QPushButton>("searchButton"));
    QVERIFY(SearchEnds(p));
    Choose(p.Combo("speedUnitCombo"), static_cast<int>(tovrel::plan::SpeedUnit::Kmh));
    QCOMPARE(Text(list, 0, "Scale km/h"), QStringLiteral("97.4"));
    QVERIFY(p.Label("staleNote")->isHidden());
}

// The button, or Enter on a row, makes the chosen train the gearing; the
// rows stay current, as the gearing is no input of theirs.
void SearchTest::chosenTrainBecomesTheGearing_data() {
    QTest::addColumn<bool>("enter");
    QTest::newRow("Use this train") << false;
    QTest::newRow("Enter on the row") << true;
}

void SearchTest::chosenTrainBecomesTheGearing() {
    QFETCH(bool, enter);
    Planner p;
    p.Open(WorkedExample());
    QTableWidget* list = ShowSearch(p);
    auto* use = p.Find<QPushButton>("useTrainButton");
    QVERIFY(!use->isEnabled());
    Retype(p.Edit("wantedRatioEdit"), QStringLiteral("38"));
    Press(Qt::Key_Return);
    QVERIFY(SearchEnds(p));
    QVERIFY(use->isEnabled());
    list->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Down);
    QCOMPARE(list->currentRow(), 1);
    const QString chosen = Text(list, 1, "Train");
    QCOMPARE(Text(list, 1, "Ratio"), QStringLiteral("38.000"));
    if (enter) {
        Press(Qt::Key_Return);
    } else {
        Click(use);
    }

    QVERIFY(p.Radio("trainRadio")->isChecked());
    auto* table = p.Find<StageTable>("stageTable");
    QVERIFY(table->isEnabled());
    QCOMPARE(tovrel::ToQString(tovrel::plan::WriteGearTrain(table->Train())), chosen);
    const int gearing = p.ResultRow(QStringLiteral("Gearing"));
    QCOMPARE(p.Result(gearing, ResultsModel::kRatio), QStringLiteral("38.00 : 1"));
    QCOMPARE(p.Label("gearingInfo")->text(), QStringLiteral("= 38.00 : 1"));
    QVERIFY(p.window().isWindowModified());
    QVERIFY(p.Label("staleNote")->isHidden());
}

void SearchTest::unusableRequestIsMarkedAndNotRun_data() {
    QTest::addColumn<bool>("design");
    QTest::addColumn<bool>("near");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<bool>("spurOnly");
    QTest::addColumn<int>("stages");
    QTest::addColumn<QString>("spurTeeth");
    QTest::addColumn<QString>("wormTeeth");
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no ratio") << true << true << "" << false << 1 << "10-40"
                              << "10-60" << QStringList{"wantedRatioEdit"} << "The wanted ratio is needed.";
    QTest::newRow("not a number") << true << true << "4O" << false << 1 << "10-40"
                                  << "10-60" << QStringList{"wantedRatioEdit"} << "The wanted ratio is not a number.";
    QTest::newRow("ratio out of range") << true << true << "0" << false << 1 << "10-40"
                                        << "10-60" << QStringList{"wantedRatioEdit"}
                                        << "The wanted ratio must be from 0.01 : 1 to 10,000 : 1.";
    QTest::newRow("range reversed") << true << false << "" << false << 1 << "40-10"
                                    << "10-60" << QStringList{"spurTeethEdit"}
                                    << "The spur gears must give the fewest teeth first, as MIN-MAX.";
    QTest::newRow("neither range nor list")
        << true << false << "" << false << 1 << "10-4O"
        << "10-60" << QStringList{"spurTeethEdit"}
        << "The spur gears must be a range of teeth such as 10-40, or a list such as 10,12,15.";
    QTest::newRow("worm wheel too small")
        << true << false << "" << false << 1 << "10-40"
        << "3,20,30" << QStringList{"wormTeethEdit"} << "The worm wheels must be from 5 to 200 teeth.";
    // 10 to 40 is 31 gears; three stages of 31 would be 31³ ÷ 2 products.
    QTest::newRow("too many gears for three stages")
        << true << false << "" << true << 3 << "10-40"
        << "10-60" << QStringList{"spurTeethEdit"}
        << "The spur gears must hold at most 30 gears with three spur stages (it has 31).";
    QTest::newRow("band without the plan's inputs")
        << false << false << "" << false << 1 << "10-40"
        << "10-60" << QStringList{}
        << "The scale is needed for the NEM 661 band (or search near a ratio).\n"
           "The prototype wheel is needed for the NEM 661 band (or search near a ratio).\n"
           "The prototype's top speed is needed for the NEM 661 band (or search near a ratio).\n"
           "The motor is needed for the NEM 661 band (or search near a ratio).";
}

void SearchTest::unusableRequestIsMarkedAndNotRun() {
    QFETCH(bool, design);
    QFETCH(bool, near);
    QFETCH(QString, wanted);
    QFETCH(bool, spurOnly);
    QFETCH(int, stages);
    QFETCH(QString, spurTeeth);
    QFETCH(QString, wormTeeth);
    QFETCH(QStringList, marked);
    QFETCH(QString, reason);
    Planner p;
    if (design) p.Open(WorkedExample());
    QTableWidget* list = ShowSearch(p);
    Retype(p.Edit("wantedRatioEdit"), wanted);
    Click(p.Radio(near ? "nearRadio" : "bandRadio"));
    if (spurOnly) Click(p.Radio("spurOnlyRadio"));
    ChooseSpurStages(p, stages);
    Retype(p.Edit("spurTeethEdit"), spurTeeth);
    if (!spurOnly) Retype(p.Edit("wormTeethEdit"), wormTeeth);
    Click(p.Find<QPushButton>("searchButton"));

    QVERIFY(!Panel(p)->Running());  // refused at once
    QCOMPARE(list->rowCount(), 0);
    QVERIFY(!p.Find<QPushButton>("useTrainButton")->isEnabled());
    QCOMPARE(p.Label("searchReason")->text(), reason);
    QVERIFY(p.Label("searchReason")->isVisible());
    for (const char* name : {"wantedRatioEdit", "spurStagesSpin", "spurTeethEdit", "wormTeethEdit"}) {
        QWidget* field = p.Find<QWidget>(name);
        QCOMPARE(IsMarked(field), marked.contains(QLatin1String(name)));
        if (IsMarked(field)) QCOMPARE(field->accessibleDescription(), reason);
    }
    QVERIFY(p.dialogs().asked().isEmpty());

    // Put right, the marks go.
    Click(p.Radio("wormRadio"));
    ChooseSpurStages(p, 1);
    Retype(p.Edit("spurTeethEdit"), QStringLiteral("10-40"));
    Retype(p.Edit("wormTeethEdit"), QStringLiteral("10-60"));
    Retype(p.Edit("wantedRatioEdit"), QStringLiteral("30"));
    Click(p.Find<QPushButton>("searchButton"));
    QVERIFY(SearchEnds(p));
    QCOMPARE(list->rowCount(), 20);
    QVERIFY(p.Label("searchReason")->isHidden());
    for (const char* name : {"wantedRatioEdit", "spurStagesSpin", "spurTeethEdit", "wormTeethEdit"}) {
        QVERIFY2(!IsMarked(p.Find<QWidget>(name)), name);
    }
}

// A gear size that cannot be used would leave the search to pass over what
// was typed: it stops the search, said there as it is at its input.
void SearchTest::gearSizeProblemsStopTheSearch() {
    Planner p;
    p.Open(WorkedExample());
    QTableWidget* list = ShowSearch(p);
    Retype(p.Edit("wormModuleEdit"), QStringLiteral("x"));
    Click(p.Find<QPushButton>("searchButton"));
    QCOMPARE(list->rowCount(), 0);
    QCOMPARE(p.Label("searchReason")->text(), QStringLiteral("The worm's module is not a number."));
    QVERIFY(IsMarked(p.Edit("wormModuleEdit")));

    Retype(p.Edit("wormModuleEdit"), QStringLiteral("6"));
    Click(p.Find<QPushButton>("searchButton"));
    QCOMPARE(list->rowCount(), 0);
    QCOMPARE(p.Label("searchReason")->text(), QStringLiteral("The worm's module must be from 0.1 to 5 mm."));

    Retype(p.Edit("wormModuleEdit"), QStringLiteral("0.3"));
    Click(p.Find<QPushButton>("searchButton"));
    QVERIFY(SearchEnds(p));
    QCOMPARE(list->rowCount(), 20);
}

// The widest sets allowed: 60 worm wheels (141 to 200 teeth) and 40 spur
// gears (161 to 200), two spur stages. The window answers while it runs, and
// Cancel stops it with nothing listed.
void SearchTest::cancelStopsAWideSearch() {
    Planner p;
    p.Open(WorkedExample());
    QTableWidget* list = ShowSearch(p);
    Retype(p.Edit("wantedRatioEdit"), QStringLiteral("26"));
    Click(p.Find<QPushButton>("searchButton"));  // a search with rows, to see them go
    QVERIFY(SearchEnds(p));
    QCOMPARE(list->rowCount(), 20);

    ChooseSpurStages(p, 2);
    Retype(p.Edit("wormTeethEdit"), QStringLiteral("141-200"));
    Retype(p.Edit("spurTeethEdit"), QStringLiteral("161-200"));
    auto* search = p.Find<QPushButton>("searchButton");
    auto* cancel = p.Find<QPushButton>("cancelButton");
    QVERIFY(!cancel->isEnabled());
    Click(search);
    QVERIFY(Panel(p)->Running());
    QVERIFY(!search->isEnabled());
    QCOMPARE(list->rowCount(), 0);
    QCOMPARE(p.Label("searchInfo")->text(), QStringLiteral("Searching\u2026"));
    Click(cancel);
    QVERIFY(SearchEnds(p));
    QCOMPARE(list->rowCount(), 0);
    QCOMPARE(p.Label("searchInfo")->text(), QStringLiteral("The search was stopped: nothing is listed."));
    QVERIFY(search->isEnabled());
    QVERIFY(!cancel->isEnabled());
    QVERIFY(!Panel(p)->LastSearch());
    QVERIFY(p.Find<QProgressBar>("searchProgress")->isHidden());
}

// The same search run to its end, on its own thread: it finds 20 rows.
// Nothing is within the band: wheels of 141 teeth and more give at least
// 141 ÷ 2 = 70.5 : 1, 22.7 mph, slow; of single stages (which come first)
// the nearest the ideal is the smallest ratio, w2:141.
void SearchTest::theWidestSearchEnds() {
    Planner p;
    p.Open(WorkedExample());
    QTableWidget* list = ShowSearch(p);
    ChooseSpurStages(p, 2);
    Retype(p.Edit("wormTeethEdit"), QStringLiteral("141-200"));
    Retype(p.Edit("spurTeethEdit"), QStringLiteral("161-200"));
    Click(p.Find<QPushButton>("searchButton"));
    QVERIFY(Panel(p)->Running());
    QVERIFY(SearchEnds(p));
    QCOMPARE(list->rowCount(), 20);
    QCOMPARE(Cells(list, 0, {"Train", "Ratio", "NEM 661"}), (QStringList{"w2:141", "70.500", "slow"}));
    QVERIFY(p.Find<QProgressBar>("searchProgress")->isHidden());
}

// A bar for less than half a second would only flicker: it appears once the
// search has run that long, showing how far it has come. The search here
// takes its time, a tenth of the way every 0.1 s, then gives the real rows.
void SearchTest::progressShowsOnlyAfterHalfASecond() {
    std::atomic<double> reported{0};
    Planner p;
    p.Open(WorkedExample());
    QTableWidget* list = ShowSearch(p);
    Panel(p)->SetSearcher([&reported](const tovrel::plan::SearchRequest& request, const tovrel::plan::Plan& plan,
                                      const tovrel::plan::SearchControl& control) {
        for (int tenth = 1; tenth <= 10 && !control.stop.stop_requested(); ++tenth) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            reported = tenth / 10.0;
            control.progress(tenth / 10.0);
        }
        return tovrel::plan::SearchGearTrains(request, plan, control);
    });
    auto* progress = p.Find<QProgressBar>("searchProgress");
    QElapsedTimer clock;
    clock.start();
    Click(p.Find<QPushButton>("searchButton"));
    bool sawBar = false;
    while (Panel(p)->Running()) {
        QTest::qWait(20);
        const qint64 elapsed = clock.elapsed();
        if (elapsed < 450) QVERIFY2(progress->isHidden(), qPrintable(QString::number(elapsed)));
        // Looked at every 0.1 s: there by 0.7 s, no further on than the search.
        if (elapsed > 700 && elapsed < 900) {
            QVERIFY2(progress->isVisible(), qPrintable(QString::number(elapsed)));
            QVERIFY(progress->value() > 0);
            QVERIFY(progress->value() <= qRound(reported * progress->maximum()));
            sawBar = true;
        }
    }
    QVERIFY(sawBar);
    QVERIFY(progress->isHidden());
    QCOMPARE(list->rowCount(), 20);
    QCOMPARE(Text(list, 0, "Train"), QStringLiteral("w2:53"));
}

void SearchTest::everyFieldAndColumnSaysWhatItIs() {
    Planner p;
    QTableWidget* list = ShowSearch(p);
    for (const char* name :
         {"bandRadio", "nearRadio", "wantedRatioEdit", "wormRadio", "spurOnlyRadio", "spurStagesSpin", "spurTeethEdit",
          "wormTeethEdit", "searchButton", "cancelButton", "useTrainButton"}) {
        QVERIFY2(!p.Find<QWidget>(name)->toolTip().isEmpty(), name);
    }
    for (int column = 0; column < list->columnCount(); ++column) {
        QVERIFY2(!list->horizontalHeaderItem(column)->toolTip().isEmpty(), qPrintable(QString::number(column)));
    }
}

TOVREL_PLANNER_TEST_MAIN(SearchTest)
#include "search_test.moc"
