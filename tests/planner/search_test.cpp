// SPDX-License-Identifier: GPL-3.0-or-later
// The gear search: on the button or Enter only, the ideal ratio by default,
// its list, and "Use this train".

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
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
#include "planner/stage_table.h"
#include "tests/planner/planner_test_support.h"

using namespace tovrel::planner;
using namespace tovrel::planner::test;

namespace {

// Brings the search to the front with a click on its tab, as a user would.
QTableWidget* ShowSearch(Planner& p) {
    auto* tabs = p.Find<QTabWidget>("resultsTabs");
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
    if (tabs->currentIndex() != 1) qFatal("the search did not come to the front");
    return p.Find<QTableWidget>("searchResults");
}

QStringList Row(const QTableWidget* list, int row) {
    QStringList texts;
    for (int column = 0; column < list->columnCount(); ++column) texts << list->item(row, column)->text();
    return texts;
}

}  // namespace

class SearchTest : public QObject {
    Q_OBJECT

  private slots:
    void searchesForTheIdealByDefault();
    void enterInAFieldSearches_data();
    void enterInAFieldSearches();
    void typingDoesNotSearch();
    void chosenTrainBecomesTheGearing();
    void unusableRequestIsMarkedAndNotRun_data();
    void unusableRequestIsMarkedAndNotRun();
};

void SearchTest::searchesForTheIdealByDefault() {
    Planner p;
    p.Open(WorkedExample());
    QTableWidget* list = ShowSearch(p);
    QLineEdit* wanted = p.Edit("wantedRatioEdit");
    QVERIFY(wanted->text().isEmpty());
    QCOMPARE(wanted->placeholderText(), QStringLiteral("ideal, 26.73"));
    QCOMPARE(list->rowCount(), 0);
    Click(p.Find<QPushButton>("searchButton"));

    // The ideal, 26.725 : 1: 29 × 31 ÷ 25 = 26.724 is nearest.
    QCOMPARE(list->rowCount(), 20);
    QCOMPARE(Row(list, 0), (QStringList{"w1:25,29:31", "26.724", "-0.005", "2"}));
    QCOMPARE(p.Label("searchInfo")->text(), QStringLiteral("20 trains nearest 26.725 : 1"));
    QVERIFY(p.dialogs().asked().isEmpty());
}

// Enter in the wanted ratio or in any tooth range runs the search.
void SearchTest::enterInAFieldSearches_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("wanted ratio") << "wantedRatioEdit";
    QTest::newRow("spur teeth") << "spurMaxSpin";
    QTest::newRow("worm wheel teeth") << "wormMinSpin";
}

void SearchTest::enterInAFieldSearches() {
    QFETCH(QString, field);
    Planner p;
    QTableWidget* list = ShowSearch(p);
    Retype(p.Edit("wantedRatioEdit"), QStringLiteral("40"));
    QCOMPARE(list->rowCount(), 0);
    p.Find<QWidget>(qPrintable(field))->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Return);
    QCOMPARE(list->rowCount(), 20);
    QCOMPARE(Row(list, 0), (QStringList{"w1:40", "40.000", "0.000", "1"}));
    QCOMPARE(Row(list, 1), (QStringList{"w1:20,10:20", "40.000", "0.000", "2"}));
}

// The search is on demand: its list stays as it was while the inputs change.
void SearchTest::typingDoesNotSearch() {
    Planner p;
    p.Open(WorkedExample());
    QTableWidget* list = ShowSearch(p);
    Click(p.Find<QPushButton>("searchButton"));
    const QStringList first = Row(list, 0);
    Retype(p.Edit("targetEdit"), QStringLiteral("75"));
    QCOMPARE(p.Edit("wantedRatioEdit")->placeholderText(), QStringLiteral("ideal, 21.38"));
    QCOMPARE(Row(list, 0), first);
    QCOMPARE(p.Label("searchInfo")->text(), QStringLiteral("20 trains nearest 26.725 : 1"));
    Click(p.Find<QPushButton>("searchButton"));
    QVERIFY(Row(list, 0) != first);
}

void SearchTest::chosenTrainBecomesTheGearing() {
    Planner p;
    p.Open(WorkedExample());
    QTableWidget* list = ShowSearch(p);
    auto* use = p.Find<QPushButton>("useTrainButton");
    QVERIFY(!use->isEnabled());
    Retype(p.Edit("wantedRatioEdit"), QStringLiteral("38"));
    Press(Qt::Key_Return);
    QVERIFY(use->isEnabled());
    list->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Down);
    QCOMPARE(list->currentRow(), 1);
    const QString chosen = list->item(1, 0)->text();
    Click(use);

    QVERIFY(p.Radio("trainRadio")->isChecked());
    auto* table = p.Find<StageTable>("stageTable");
    QVERIFY(table->isEnabled());
    QCOMPARE(tovrel::ToQString(tovrel::plan::WriteGearTrain(table->Train())), chosen);
    const int gearing = p.ResultRow(QStringLiteral("Gearing"));
    QCOMPARE(p.Result(gearing, ResultsModel::kRatio), QStringLiteral("38.00 : 1"));
    QCOMPARE(p.Label("gearingInfo")->text(), QStringLiteral("= 38.00 : 1"));
    QVERIFY(p.window().isWindowModified());
}

void SearchTest::unusableRequestIsMarkedAndNotRun_data() {
    QTest::addColumn<bool>("design");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<int>("spurMin");
    QTest::addColumn<int>("spurMax");
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no ratio and no ideal") << false << "" << 10 << 40 << QStringList{"wantedRatioEdit"}
                                           << "Type the wanted ratio, or give the inputs for the ideal ratio.";
    QTest::newRow("not a number") << true << "4O" << 10 << 40 << QStringList{"wantedRatioEdit"}
                                  << "The wanted ratio is not a number.";
    QTest::newRow("ratio out of range") << true << "0" << 10 << 40 << QStringList{"wantedRatioEdit"}
                                        << "The wanted ratio must be from 0.01 : 1 to 10,000 : 1.";
    QTest::newRow("range reversed") << true << "" << 40 << 10 << QStringList{"spurMinSpin", "spurMaxSpin"}
                                    << "The spur gears must give the fewest teeth first, as MIN-MAX.";
}

void SearchTest::unusableRequestIsMarkedAndNotRun() {
    QFETCH(bool, design);
    QFETCH(QString, wanted);
    QFETCH(int, spurMin);
    QFETCH(int, spurMax);
    QFETCH(QStringList, marked);
    QFETCH(QString, reason);
    Planner p;
    if (design) p.Open(WorkedExample());
    QTableWidget* list = ShowSearch(p);
    Retype(p.Edit("wantedRatioEdit"), wanted);
    p.Find<QSpinBox>("spurMinSpin")->setValue(spurMin);
    p.Find<QSpinBox>("spurMaxSpin")->setValue(spurMax);
    Click(p.Find<QPushButton>("searchButton"));

    QCOMPARE(list->rowCount(), 0);
    QVERIFY(!p.Find<QPushButton>("useTrainButton")->isEnabled());
    QCOMPARE(p.Label("searchReason")->text(), reason);
    QVERIFY(p.Label("searchReason")->isVisible());
    for (const char* name : {"wantedRatioEdit", "spurMinSpin", "spurMaxSpin", "wormMinSpin", "wormMaxSpin"}) {
        QWidget* field = p.Find<QWidget>(name);
        QCOMPARE(IsMarked(field), marked.contains(QLatin1String(name)));
        if (IsMarked(field)) QCOMPARE(field->accessibleDescription(), reason);
    }
    QVERIFY(p.dialogs().asked().isEmpty());

    // Put right, the marks go.
    Retype(p.Edit("wantedRatioEdit"), QStringLiteral("30"));
    p.Find<QSpinBox>("spurMinSpin")->setValue(10);
    p.Find<QSpinBox>("spurMaxSpin")->setValue(40);
    Click(p.Find<QPushButton>("searchButton"));
    QCOMPARE(list->rowCount(), 20);
    QVERIFY(p.Label("searchReason")->isHidden());
    QVERIFY(!IsMarked(p.Edit("wantedRatioEdit")));
}

TOVREL_PLANNER_TEST_MAIN(SearchTest)
#include "search_test.moc"
