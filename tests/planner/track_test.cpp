// SPDX-License-Identifier: GPL-3.0-or-later
// The On the track tab in the window: laps timed with the stopwatch (a
// clock the test moves, keys the user presses) or typed, their speeds, the
// decoder values and the timing card as the tab shows them, problems at
// their fields, Space left alone elsewhere, and the measurements through a
// save and a reopen.

#include <chrono>
#include <cmath>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "plan/design_file.h"
#include "plan/scales.h"
#include "planner/field_marks.h"
#include "planner/measure_panel.h"
#include "planner/planner_window.h"
#include "planner/stopwatch.h"
#include "tests/planner/planner_test_support.h"

using namespace tovrel::planner;
using namespace tovrel::planner::test;
using namespace std::chrono_literals;

namespace {

// An H0 loco (1:87) whose prototype tops out at 60 mph: nothing else is
// needed for what is measured on the track.
tovrel::plan::PlanInputs H0At60() {
    tovrel::plan::PlanInputs inputs;
    inputs.scale = tovrel::plan::ListedScale{static_cast<std::size_t>(ScaleIndex("H0 (1:87)"))};
    inputs.target = tovrel::plan::TargetInput{60, tovrel::plan::SpeedUnit::Mph};
    return inputs;
}

// The planner with the design open and the On the track tab in front.
struct Track {
    Planner p;
    explicit Track(const tovrel::plan::PlanInputs& inputs = H0At60()) {
        p.Open(inputs);
        p.Find<QTabWidget>("resultsTabs")->setCurrentWidget(p.Find<QWidget>("measurePanel"));
    }
    MeasurePanel& panel() const { return *p.Find<MeasurePanel>("measurePanel"); }
    QTableWidget* Table(const char* name) const { return p.Find<QTableWidget>(name); }
    QString Cell(const char* table, int row, int column) const {
        const QTableWidgetItem* item = Table(table)->item(row, column);
        return item ? item->text() : QStringLiteral("(none)");
    }
    // The decoder table's value for a CV ("CV5", "Other loco's CV5"), or "(absent)".
    QString Cv(const QString& cv) const {
        QTableWidget* table = Table("decoderTable");
        if (table->isHidden()) return QStringLiteral("(hidden)");
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->item(row, 0)->text() == cv) return table->item(row, 1)->text();
        }
        return QStringLiteral("(absent)");
    }
    QString Why(const QString& cv) const {
        QTableWidget* table = Table("decoderTable");
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->item(row, 0)->text() == cv) return table->item(row, 2)->text();
        }
        return {};
    }
    void TypeLap(const QString& time) {
        Retype(p.Edit("lapTimeEdit"), time);
        Press(Qt::Key_Return);
    }
};

// A clock the test moves by hand.
struct FakeClock {
    std::chrono::nanoseconds now{5s};  // any start: only differences count
    Stopwatch::Clock Reader() {
        return [this] { return now; };
    }
};

tovrel::plan::Runs ForwardRuns(const MeasurePanel& panel) {
    const auto* runs = std::get_if<tovrel::plan::Runs>(&panel.Measurements().forward);
    return runs ? *runs : tovrel::plan::Runs{};
}

}  // namespace

class TrackTest : public QObject {
    Q_OBJECT

  private slots:
    void typedLapGivesItsSpeeds();
    void cv5FollowsTheStartLevel();
    void cv5BeyondFullPower();
    void speedTableAndCv29();
    void trimsFromBothDirections();
    void matchingAnotherLoco();
    void timingCardAndItsWindow();
    void stopwatchTimesLapsWithSpaceAndStopsWithEscape();
    void stopwatchButtonStartsAndMarksLaps();
    void stopwatchShowsTheLapRunning();
    void stopwatchOnTheMonotonicClock();
    void lapsGoToTheDirectionChosen();
    void removingALap();
    void spaceElsewhereDoesWhatItDid();
    void badInputsAreMarkedAtTheirFields();
    void measurementsSurviveSaveAndReopen();
    void exportHoldsWhatWasMeasuredAndPulled();
    void decimalCommaLocale();
    void everyInputHasATip();
};

void TrackTest::typedLapGivesItsSpeeds() {
    Track t;
    Retype(t.p.Edit("runLengthEdit"), QStringLiteral("1m"));
    t.TypeLap(QStringLiteral("2.50"));
    QCOMPARE(t.Table("lapsTable")->rowCount(), 1);
    QCOMPARE(t.Cell("lapsTable", 0, 1), QStringLiteral("2.500 s"));
    // 1000 mm in 2.5 s is 400 mm/s, 24 m/min. At 1:87 the prototype runs
    // 400 × 87 = 34,800 mm/s = 125.28 km/h (× 3.6 ÷ 1000), and 125.28 ÷
    // 1.609344 = 77.845… mph.
    QCOMPARE(t.Cell("speedsTable", 0, 0), QStringLiteral("Forward"));
    QCOMPARE(t.Cell("speedsTable", 0, 1), QStringLiteral("1"));
    QCOMPARE(t.Cell("speedsTable", 0, 2), QStringLiteral("24.00"));
    QCOMPARE(t.Cell("speedsTable", 0, 3), QStringLiteral("400.0"));
    QCOMPARE(t.Cell("speedsTable", 0, 4), QStringLiteral("77.85"));
    QCOMPARE(t.Cell("speedsTable", 0, 5), QStringLiteral("125.28"));
    // 77.845 ÷ 60 = 129.74 %: below the H0 limit of 130 %.
    QCOMPARE(t.Cell("speedsTable", 0, 6), QStringLiteral("129.7"));
    QCOMPARE(t.Cell("speedsTable", 0, 7), QStringLiteral("within"));
    QCOMPARE(t.Cell("lapsTable", 0, 2), QStringLiteral("77.85"));
    QCOMPARE(t.Cell("lapsTable", 0, 3), QStringLiteral("24.00"));
    QCOMPARE(ForwardRuns(t.panel()), (tovrel::plan::Runs{{1000, 2.5}}));
}

void TrackTest::cv5FollowsTheStartLevel() {
    Track t;
    Retype(t.p.Edit("runLengthEdit"), QStringLiteral("1000mm"));
    t.TypeLap(QStringLiteral("2.5s"));
    // 255 × 60 ÷ 77.845 = 196.54 → 197.
    QCOMPARE(t.Cv(QStringLiteral("CV5")), QStringLiteral("197"));
    // 20 + 235 × 60 ÷ 77.845 = 20 + 181.13 → 201.
    Retype(t.p.Edit("startLevelEdit"), QStringLiteral("20"));
    QCOMPARE(t.Cv(QStringLiteral("CV5")), QStringLiteral("201"));
}

void TrackTest::cv5BeyondFullPower() {
    tovrel::plan::PlanInputs at55 = H0At60();
    at55.target->value = 55;
    Track t(at55);
    Retype(t.p.Edit("forwardSpeedEdit"), QStringLiteral("38mph"));
    Retype(t.p.Edit("cv5Edit"), QStringLiteral("200"));
    Retype(t.p.Edit("startLevelEdit"), QStringLiteral("10"));
    // From level 10 to 38 mph at level 200, the loco reaches 38 × 245 ÷ 190
    // = 49.0 mph at 255: short of 55, so no CV5 is given.
    QCOMPARE(t.Cv(QStringLiteral("CV5")), QStringLiteral("none"));
    QVERIFY2(t.Why(QStringLiteral("CV5")).contains(QStringLiteral("49")), qPrintable(t.Why(QStringLiteral("CV5"))));
}

void TrackTest::speedTableAndCv29() {
    Track t;
    Retype(t.p.Edit("runLengthEdit"), QStringLiteral("1m"));
    t.TypeLap(QStringLiteral("2.5"));
    Retype(t.p.Edit("startLevelEdit"), QStringLiteral("20"));
    Click(t.p.Find<QCheckBox>("speedTableCheck"));
    QVERIFY(t.p.Find<QCheckBox>("speedTableCheck")->isChecked());
    // Step k runs at 1 + (k − 1) × 59 ÷ 27 mph; its level is 20 + 235 × that
    // ÷ 77.845: step 1 23.02, step 2 (3.185 mph) 29.62, step 14 (29.41 mph)
    // 108.77, step 28 (60 mph) 201.13.
    QCOMPARE(t.Cv(QStringLiteral("CV67")), QStringLiteral("23"));
    QCOMPARE(t.Cv(QStringLiteral("CV68")), QStringLiteral("30"));
    QCOMPARE(t.Cv(QStringLiteral("CV80")), QStringLiteral("109"));
    QCOMPARE(t.Cv(QStringLiteral("CV94")), QStringLiteral("201"));
    // With the table, CV5 is not written; CV29 without its value in force
    // is advice only.
    QCOMPARE(t.Cv(QStringLiteral("CV5")), QStringLiteral("none"));
    QCOMPARE(t.Cv(QStringLiteral("CV29")), QStringLiteral("none"));
    QVERIFY(t.Why(QStringLiteral("CV29")).contains(QStringLiteral("bit 4")));
    // 6 = 0b00110; bit 4 set gives 0b10110 = 22.
    Retype(t.p.Edit("cv29Edit"), QStringLiteral("6"));
    QCOMPARE(t.Cv(QStringLiteral("CV29")), QStringLiteral("22"));
}

void TrackTest::trimsFromBothDirections() {
    Track t;
    Retype(t.p.Edit("forwardSpeedEdit"), QStringLiteral("62mph"));
    Retype(t.p.Edit("reverseSpeedEdit"), QStringLiteral("58 mph"));
    // 128 × 58 ÷ 62 = 119.74 → 120; the slower keeps 128.
    QCOMPARE(t.Cv(QStringLiteral("CV66")), QStringLiteral("120"));
    QCOMPARE(t.Cv(QStringLiteral("CV95")), QStringLiteral("128"));
    // 60 mph is beyond the slower's 58 at full power.
    QCOMPARE(t.Cv(QStringLiteral("CV5")), QStringLiteral("none"));
    QVERIFY(t.Why(QStringLiteral("CV5")).contains(QStringLiteral("58")));
    // From level 40: 40 + 215 × 58 ÷ 62 = 241.13 against CV5 255 in force:
    // 128 × 241.13 ÷ 255 = 121.04 → 121.
    Retype(t.p.Edit("startLevelEdit"), QStringLiteral("40"));
    QCOMPARE(t.Cv(QStringLiteral("CV66")), QStringLiteral("121"));
    QCOMPARE(t.Cell("speedsTable", 1, 0), QStringLiteral("Reverse"));
    QCOMPARE(t.Cell("speedsTable", 1, 1), QStringLiteral("given"));
}

void TrackTest::matchingAnotherLoco() {
    Track t;
    // This loco the faster: 255 × 64 ÷ 70 = 233.14 → 233.
    Retype(t.p.Edit("forwardSpeedEdit"), QStringLiteral("70mph"));
    Retype(t.p.Edit("matchEdit"), QStringLiteral("64mph"));
    QCOMPARE(t.Cv(QStringLiteral("CV5")), QStringLiteral("233"));
    QCOMPARE(t.Cv(QStringLiteral("Other loco's CV5")), QStringLiteral("(absent)"));
    // The other way round, the other loco falls to it; at its CV5 in force
    // of 250: 250 × 64 ÷ 70 = 228.57 → 229.
    Retype(t.p.Edit("forwardSpeedEdit"), QStringLiteral("64mph"));
    Retype(t.p.Edit("matchEdit"), QStringLiteral("70mph"));
    QCOMPARE(t.Cv(QStringLiteral("Other loco's CV5")), QStringLiteral("233"));
    Retype(t.p.Edit("otherCv5Edit"), QStringLiteral("250"));
    QCOMPARE(t.Cv(QStringLiteral("Other loco's CV5")), QStringLiteral("229"));
}

void TrackTest::timingCardAndItsWindow() {
    Track t;
    Retype(t.p.Edit("timingLengthEdit"), QStringLiteral("1m"));
    QTableWidget* card = t.Table("timingTable");
    QVERIFY(card->isVisible());
    QCOMPARE(card->rowCount(), 11);  // 10 % to 100 %, then the limit
    // 60 mph at 1:87 is 60 × 1,609,344 ÷ 3600 ÷ 87 = 308.31 mm/s: 1 m in
    // 3.2435 s; the limit, 78 mph, in 2.4950 s.
    QCOMPARE(t.Cell("timingTable", 9, 3), QStringLiteral("3.244"));
    QCOMPARE(t.Cell("timingTable", 10, 3), QStringLiteral("2.495"));
    QVERIFY(t.Cell("timingTable", 10, 0).startsWith(QStringLiteral("NEM 661 limit")));
    const QString window = t.p.Label("timingWindow")->text();
    QVERIFY2(window.contains(QStringLiteral("2.496 s to 3.243 s")), qPrintable(window));
    Retype(t.p.Edit("timingLengthEdit"), QStringLiteral("500mm"));
    QCOMPARE(t.Cell("timingTable", 9, 3), QStringLiteral("1.622"));
}

void TrackTest::stopwatchTimesLapsWithSpaceAndStopsWithEscape() {
    Track t;
    FakeClock clock;
    Stopwatch* watch = t.panel().TheStopwatch();
    watch->SetClock(clock.Reader());
    Retype(t.p.Edit("runLengthEdit"), QStringLiteral("1m"));
    Click(watch);
    QVERIFY(watch->hasFocus());
    Press(Qt::Key_Space);
    QVERIFY(watch->Running());
    QCOMPARE(t.Table("lapsTable")->rowCount(), 0);
    clock.now += 2500400us;  // 2.5004 s
    Press(Qt::Key_Space);
    clock.now += 2499600us;  // from the unrounded mark: 2.4996 s
    Press(Qt::Key_Space);
    clock.now += 2600ms;
    Press(Qt::Key_Space);
    clock.now += 1s;  // a lap not marked
    Press(Qt::Key_Escape);
    QVERIFY(!watch->Running());
    QCOMPARE(ForwardRuns(t.panel()), (tovrel::plan::Runs{{1000, 2.5}, {1000, 2.5}, {1000, 2.6}}));
    QCOMPARE(t.Table("lapsTable")->rowCount(), 3);
    QCOMPARE(t.Cell("lapsTable", 2, 1), QStringLiteral("2.600 s"));
    // The mean time, 7.6 ÷ 3 s: 1000 × 3 ÷ 7.6 = 394.7 mm/s. The laps at
    // 2.6 s and 2.5 s: 87 × 1000 ÷ 2.6 × 3.6 ÷ 1000 ÷ 1.609344 = 74.85 mph;
    // 77.85 mph.
    QCOMPARE(t.Cell("speedsTable", 0, 1), QStringLiteral("3"));
    QCOMPARE(t.Cell("speedsTable", 0, 3), QStringLiteral("394.7"));
    QCOMPARE(t.Cell("speedsTable", 0, 8), QStringLiteral("74.85"));
    QCOMPARE(t.Cell("speedsTable", 0, 9), QStringLiteral("77.85"));
    // Escape again, stopped, changes nothing; Space starts afresh.
    Press(Qt::Key_Escape);
    QCOMPARE(t.Table("lapsTable")->rowCount(), 3);
    Press(Qt::Key_Space);
    QVERIFY(watch->Running());
    clock.now += 3141ms;
    Press(Qt::Key_Space);
    QCOMPARE(t.Cell("lapsTable", 3, 1), QStringLiteral("3.141 s"));
    QVERIFY(t.p.window().isWindowModified());
}

void TrackTest::stopwatchButtonStartsAndMarksLaps() {
    Track t;
    FakeClock clock;
    Stopwatch* watch = t.panel().TheStopwatch();
    watch->SetClock(clock.Reader());
    Retype(t.p.Edit("runLengthEdit"), QStringLiteral("36in"));
    auto* startLap = t.p.Find<QPushButton>("startLapButton");
    QCOMPARE(startLap->text(), QStringLiteral("Start"));
    Click(startLap);
    QVERIFY(watch->Running());
    QCOMPARE(startLap->text(), QStringLiteral("Lap"));
    QVERIFY(watch->hasFocus());  // so that Space goes on from here
    clock.now += 1750ms;
    Click(startLap);
    Click(t.p.Find<QPushButton>("stopButton"));
    QVERIFY(!watch->Running());
    // 36 in = 914.4 mm.
    QCOMPARE(ForwardRuns(t.panel()), (tovrel::plan::Runs{{914.4, 1.75}}));
}

void TrackTest::stopwatchShowsTheLapRunning() {
    Track t;
    FakeClock clock;
    Stopwatch* watch = t.panel().TheStopwatch();
    watch->SetClock(clock.Reader());
    QLabel* time = t.p.Label("stopwatchTime");
    QCOMPARE(time->text(), QStringLiteral("0.000 s"));
    Click(watch);
    Press(Qt::Key_Space);
    clock.now += 1234ms;
    QTRY_COMPARE(time->text(), QStringLiteral("1.234 s"));
    Press(Qt::Key_Space);  // a lap: the next runs from here
    clock.now += 56ms;
    QTRY_COMPARE(time->text(), QStringLiteral("0.056 s"));
    QVERIFY(t.p.Label("stopwatchHint")->text().contains(QStringLiteral("Lap 2")));
    Press(Qt::Key_Escape);
    QCOMPARE(time->text(), QStringLiteral("0.000 s"));
}

void TrackTest::stopwatchOnTheMonotonicClock() {
    Track t;
    Retype(t.p.Edit("runLengthEdit"), QStringLiteral("1m"));
    Stopwatch* watch = t.panel().TheStopwatch();
    Click(watch);
    Press(Qt::Key_Space);
    QTest::qWait(120);
    Press(Qt::Key_Space);
    Press(Qt::Key_Escape);
    const tovrel::plan::Runs runs = ForwardRuns(t.panel());
    QCOMPARE(runs.size(), std::size_t{1});
    // At least the time waited, to the millisecond; far less than a minute.
    QVERIFY2(runs[0].seconds >= 0.12 && runs[0].seconds < 60, qPrintable(QString::number(runs[0].seconds)));
    QVERIFY(std::fabs(runs[0].seconds * 1000 - std::round(runs[0].seconds * 1000)) < 1e-6);
}

void TrackTest::lapsGoToTheDirectionChosen() {
    Track t;
    Retype(t.p.Edit("runLengthEdit"), QStringLiteral("1m"));
    t.TypeLap(QStringLiteral("2.5"));
    Click(t.p.Radio("reverseRadio"));
    t.TypeLap(QStringLiteral("2"));
    t.TypeLap(QStringLiteral("3"));
    const tovrel::plan::Measurements& m = t.panel().Measurements();
    QCOMPARE(std::get<tovrel::plan::Runs>(m.forward), (tovrel::plan::Runs{{1000, 2.5}}));
    QCOMPARE(std::get<tovrel::plan::Runs>(m.reverse), (tovrel::plan::Runs{{1000, 2}, {1000, 3}}));
    QCOMPARE(t.Cell("lapsTable", 1, 0), QStringLiteral("Reverse"));
    // The reverse mean time 2.5 s: the same speed as forward.
    QCOMPARE(t.Cell("speedsTable", 1, 4), QStringLiteral("77.85"));
    // A corrected length corrects every lap.
    Retype(t.p.Edit("runLengthEdit"), QStringLiteral("0.5m"));
    QCOMPARE(std::get<tovrel::plan::Runs>(t.panel().Measurements().reverse), (tovrel::plan::Runs{{500, 2}, {500, 3}}));
}

void TrackTest::removingALap() {
    Track t;
    Retype(t.p.Edit("runLengthEdit"), QStringLiteral("1m"));
    for (const char* time : {"2.4", "2.5", "2.6", "2.7"}) t.TypeLap(QString::fromLatin1(time));
    QTableWidget* laps = t.Table("lapsTable");
    // The Delete key on the chosen lap.
    Click(laps);
    laps->setCurrentCell(1, 0);
    Press(Qt::Key_Delete);
    QCOMPARE(ForwardRuns(t.panel()), (tovrel::plan::Runs{{1000, 2.4}, {1000, 2.6}, {1000, 2.7}}));
    // The button on the chosen lap.
    laps->setCurrentCell(2, 0);
    Click(t.p.Find<QPushButton>("removeLapButton"));
    QCOMPARE(ForwardRuns(t.panel()), (tovrel::plan::Runs{{1000, 2.4}, {1000, 2.6}}));
    QCOMPARE(laps->rowCount(), 2);
    QCOMPARE(t.Cell("speedsTable", 0, 1), QStringLiteral("2"));
}

void TrackTest::spaceElsewhereDoesWhatItDid() {
    Track t;
    FakeClock clock;
    Stopwatch* watch = t.panel().TheStopwatch();
    watch->SetClock(clock.Reader());
    Retype(t.p.Edit("runLengthEdit"), QStringLiteral("1m"));
    // A radio button of the inputs takes Space as it always has.
    auto* prototype = t.p.Radio("prototypeWheelRadio");
    QVERIFY(!prototype->isChecked());
    prototype->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Space);
    QVERIFY(prototype->isChecked());
    QVERIFY(!watch->Running());
    // So does the tab's own check box.
    auto* table = t.p.Find<QCheckBox>("speedTableCheck");
    table->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Space);
    QVERIFY(table->isChecked());
    QVERIFY(!watch->Running());
    // Running, the stopwatch marks no lap for Space in the results table.
    Click(watch);
    Press(Qt::Key_Space);
    QVERIFY(watch->Running());
    clock.now += 2s;
    t.p.Results()->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Space);
    Press(Qt::Key_Escape);
    QVERIFY(watch->Running());
    QCOMPARE(t.Table("lapsTable")->rowCount(), 0);
    // A space typed in a field is a space.
    Retype(t.p.Edit("lapTimeEdit"), QStringLiteral("2 s"));
    QCOMPARE(t.p.Edit("lapTimeEdit")->text(), QStringLiteral("2 s"));
    QCOMPARE(t.Table("lapsTable")->rowCount(), 0);
}

void TrackTest::badInputsAreMarkedAtTheirFields() {
    Track t;
    Retype(t.p.Edit("runLengthEdit"), QStringLiteral("1m"));
    // A time of no seconds is listed, and marked there.
    t.TypeLap(QStringLiteral("0"));
    QCOMPARE(t.Table("lapsTable")->rowCount(), 1);
    QCOMPARE(t.Table("lapsTable")->item(0, 1)->background().color(), ProblemBackground());
    QLabel* lapsReason = t.p.Label("lapsReason");
    QVERIFY(lapsReason->isVisible());
    QVERIFY2(lapsReason->text().contains(QStringLiteral("0.001")), qPrintable(lapsReason->text()));
    QVERIFY(t.Table("speedsTable")->isHidden());
    // A time with letters is not listed; its field says why.
    t.TypeLap(QStringLiteral("2.5x"));
    QCOMPARE(t.Table("lapsTable")->rowCount(), 1);
    QVERIFY(IsMarked(t.p.Edit("lapTimeEdit")));
    // Settings out of their ranges, each at its field.
    Retype(t.p.Edit("cv5Edit"), QStringLiteral("256"));
    QVERIFY(IsMarked(t.p.Edit("cv5Edit")));
    QVERIFY(t.p.Label("inForceReason")->text().contains(QStringLiteral("from 0 to 255")));
    Retype(t.p.Edit("cv5Edit"), QString());
    QVERIFY(!IsMarked(t.p.Edit("cv5Edit")));
    Retype(t.p.Edit("startLevelEdit"), QStringLiteral("x"));
    QVERIFY(IsMarked(t.p.Edit("startLevelEdit")));
    Retype(t.p.Edit("startLevelEdit"), QString());
    Retype(t.p.Edit("step1Edit"), QStringLiteral("61mph"));
    QVERIFY(IsMarked(t.p.Edit("step1Edit")));
    // Speeds that fall as the level rises.
    Retype(t.p.Edit("levelSpeedsEdit"), QStringLiteral("64:30mph; 128:20mph"));
    QVERIFY(IsMarked(t.p.Edit("levelSpeedsEdit")));
    // None of it can be saved.
    QVERIFY(t.p.window().isWindowModified());
    t.p.dialogs().QueuePath(QDir::temp().filePath(QStringLiteral("never.tovrelplan")));
    Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);  // Save As
    QVERIFY(!QFile::exists(QDir::temp().filePath(QStringLiteral("never.tovrelplan"))));
    QVERIFY(!t.p.dialogs().messages().isEmpty());
    QVERIFY(t.p.dialogs().messages().last().contains(QStringLiteral("was not saved")));
}

void TrackTest::measurementsSurviveSaveAndReopen() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("timed.tovrelplan"));
    tovrel::plan::Measurements shown;
    {
        Track t;
        FakeClock clock;
        t.panel().TheStopwatch()->SetClock(clock.Reader());
        Retype(t.p.Edit("runLengthEdit"), QStringLiteral("3ft"));
        Click(t.panel().TheStopwatch());
        Press(Qt::Key_Space);
        clock.now += 2345ms;
        Press(Qt::Key_Space);
        Press(Qt::Key_Escape);
        t.TypeLap(QStringLiteral("2.4"));
        Retype(t.p.Edit("reverseSpeedEdit"), QStringLiteral("75.5mph"));
        Retype(t.p.Edit("levelSpeedsEdit"), QStringLiteral("64:20mph; 128:45.5mph"));
        Retype(t.p.Edit("cv5Edit"), QStringLiteral("240"));
        Retype(t.p.Edit("startLevelEdit"), QStringLiteral("12"));
        Retype(t.p.Edit("forwardTrimEdit"), QStringLiteral("126"));
        Retype(t.p.Edit("reverseTrimEdit"), QStringLiteral("130"));
        Retype(t.p.Edit("cv29Edit"), QStringLiteral("6"));
        Click(t.p.Find<QCheckBox>("speedTableCheck"));
        Retype(t.p.Edit("step1Edit"), QStringLiteral("2 km/h"));
        Retype(t.p.Edit("matchEdit"), QStringLiteral("64mph"));
        Retype(t.p.Edit("otherCv5Edit"), QStringLiteral("250"));
        Retype(t.p.Edit("timingLengthEdit"), QStringLiteral("1.5m"));
        shown = t.panel().Measurements();
        QVERIFY(t.p.window().isWindowModified());
        t.p.dialogs().QueuePath(path);
        Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);  // Save As
        QVERIFY2(QFile::exists(path), qPrintable(t.p.dialogs().messages().join('\n')));
        QVERIFY(!t.p.window().isWindowModified());
    }
    // 3 ft is 914.4 mm.
    const tovrel::plan::Runs runs{{914.4, 2.345}, {914.4, 2.4}};
    QCOMPARE(std::get<tovrel::plan::Runs>(shown.forward), runs);
    const tovrel::plan::PlanInputs saved = tovrel::plan::ReadDesignFile(QFile::encodeName(path).toStdString());
    QVERIFY(saved.measurements == shown);

    Planner p;
    QVERIFY(!p.window().LoadDesign(path).has_value());
    QVERIFY(!p.window().isWindowModified());
    QCOMPARE(p.Find<QTableWidget>("lapsTable")->rowCount(), 2);
    QCOMPARE(p.Edit("reverseSpeedEdit")->text(), QStringLiteral("75.5 mph"));
    QCOMPARE(p.Edit("cv5Edit")->text(), QStringLiteral("240"));
    QCOMPARE(p.Edit("cv29Edit")->text(), QStringLiteral("6"));
    QVERIFY(p.Find<QCheckBox>("speedTableCheck")->isChecked());
    QVERIFY(p.Find<MeasurePanel>("measurePanel")->Measurements() == shown);
    // The same again after one more lap and its removal.
    p.Find<QTabWidget>("resultsTabs")->setCurrentWidget(p.Find<QWidget>("measurePanel"));
    Retype(p.Edit("lapTimeEdit"), QStringLiteral("9"));
    Press(Qt::Key_Return);
    QVERIFY(p.window().isWindowModified());
    p.Find<QTableWidget>("lapsTable")->setCurrentCell(2, 0);
    Click(p.Find<QPushButton>("removeLapButton"));
    QVERIFY(!p.window().isWindowModified());
}

void TrackTest::exportHoldsWhatWasMeasuredAndPulled() {
    QTemporaryDir folder;
    const QString design = folder.filePath(QStringLiteral("both.tovrelplan"));
    const QString csv = folder.filePath(QStringLiteral("both.csv"));
    Track t;
    Retype(t.p.Edit("runLengthEdit"), QStringLiteral("1m"));
    t.TypeLap(QStringLiteral("2.5"));
    Retype(t.p.Edit("reverseSpeedEdit"), QStringLiteral("75mph"));
    Retype(t.p.Edit("timingLengthEdit"), QStringLiteral("1m"));
    t.p.Find<QTabWidget>("resultsTabs")->setCurrentWidget(t.p.Find<QWidget>("pullingPanel"));
    Retype(t.p.Edit("driversWeightEdit"), QStringLiteral("400"));
    Retype(t.p.Edit("vehicleWeightEdit"), QStringLiteral("100"));
    t.p.dialogs().QueuePath(design);
    Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);  // Save As
    QVERIFY(QFile::exists(design));
    t.p.dialogs().QueuePath(csv);
    ChooseFromMenuBar(t.p.Menu("fileMenu"), t.p.Action("actionExportCsv"));
    QTRY_VERIFY(QFile::exists(csv));

    // What tovrel-plan --csv prints for the file saved, byte for byte.
    QProcess plan;
    plan.start(QStringLiteral(TOVREL_PLAN_PROGRAM), {design, QStringLiteral("--csv")});
    QVERIFY(plan.waitForFinished());
    QCOMPARE(plan.exitCode(), 0);
    const QByteArray expected = plan.readAllStandardOutput();
    QFile exported(csv);
    QVERIFY(exported.open(QIODevice::ReadOnly));
    QCOMPARE(exported.readAll(), expected);
    // With the sections of both tabs: 1000 mm in 2.5 s is 24 m/min; 400 g at
    // μ 0.25 is 100 g of grip.
    QVERIFY(expected.contains("\nforward,1,24.000,400.000,77.845,"));
    QVERIFY(expected.contains("\nreverse,0,"));
    QVERIFY(expected.contains("percent_of_target,scale_mph,scale_kmh,seconds\n"));
    QVERIFY(expected.contains("\nquantity,value,unit\n"));
    QVERIFY(expected.contains("\nadhesion_limit,100.000,g"));
}

void TrackTest::decimalCommaLocale() {
    // A locale whose decimal symbol is ",": typed and shown with it, and
    // the points of the speeds at levels still apart.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        Track t;
        Retype(t.p.Edit("runLengthEdit"), QStringLiteral("0,5m"));
        t.TypeLap(QStringLiteral("1,25"));
        QCOMPARE(ForwardRuns(t.panel()), (tovrel::plan::Runs{{500, 1.25}}));
        QCOMPARE(t.Cell("lapsTable", 0, 1), QStringLiteral("1,250 s"));
        QCOMPARE(t.Cell("speedsTable", 0, 2), QStringLiteral("24,00"));
        QCOMPARE(t.Cell("speedsTable", 0, 4), QStringLiteral("77,85"));
        Retype(t.p.Edit("levelSpeedsEdit"), QStringLiteral("64:20,5mph; 128:45mph"));
        QCOMPARE(t.panel().Measurements().measuredAt.size(), std::size_t{2});
        QCOMPARE(t.panel().Measurements().measuredAt[0].speed.value, 20.5);
        QVERIFY(!IsMarked(t.p.Edit("levelSpeedsEdit")));
    }
    QLocale::setDefault(before);
}

void TrackTest::everyInputHasATip() {
    Track t;
    for (QLineEdit* edit : t.panel().findChildren<QLineEdit*>()) {
        QVERIFY2(!edit->toolTip().isEmpty(), qPrintable(edit->objectName()));
        QVERIFY2(!edit->accessibleName().isEmpty(), qPrintable(edit->objectName()));
    }
    QVERIFY(!t.panel().TheStopwatch()->toolTip().isEmpty());
}

TOVREL_PLANNER_TEST_MAIN(TrackTest)
#include "track_test.moc"
