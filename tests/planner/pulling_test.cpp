// SPDX-License-Identifier: GPL-3.0-or-later
// The Pulling tab in the window: the traction inputs typed as a user types
// them, the results and the chart's lines as the tab shows them, problems
// at their fields, and the inputs through a save and a reopen.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTest>

#include "plan/design_file.h"
#include "planner/planner_window.h"
#include "planner/pull_chart.h"
#include "planner/pulling_panel.h"
#include "tests/planner/planner_test_support.h"

using namespace tovrel::planner;
using namespace tovrel::planner::test;
namespace plan = tovrel::plan;

namespace {

// O gauge, 7mm (1:43.5): a 40 mm driving wheel, a 12 V motor of 12,000 rpm
// at no load, geared 30 : 1.
plan::PlanInputs SevenMil() {
    plan::PlanInputs inputs;
    inputs.scale = plan::ListedScale{static_cast<std::size_t>(ScaleIndex("7mm (1:43.5)"))};
    inputs.wheel = plan::ModelWheel{40};
    // The motor is 12,000 rpm at a rated 12 V, with no supply voltage of its own, run at 75 % of
    // no-load speed at top speed. The 75 % plays no part in the no-load figures below, which are
    // worked from the full 12,000 rpm.
    inputs.motor = plan::NoLoadMotor{12000, 12, std::nullopt, 75};
    // A bare ratio has no stages to work an efficiency from, and the tests that use it for pulls
    // type none, so their sums use the 0.40 that then applies.
    inputs.gearing = plan::OverallRatio{30};
    return inputs;
}

// A scale alone, with no motor, wheel or gearing. Adhesion and train lengths can still be worked
// out from weights, while the stall pull cannot.
plan::PlanInputs H0() {
    plan::PlanInputs inputs;
    inputs.scale = plan::ListedScale{static_cast<std::size_t>(ScaleIndex("H0 (1:87)"))};
    return inputs;
}

// The window opened on given inputs with the Pulling tab in front, plus short ways to type into it
// and read it back. Results are read from the labels and the chart, so a test covers the path from
// keystroke to shown text.
struct Pulling {
    Planner p;
    explicit Pulling(const plan::PlanInputs& inputs) {
        p.Open(inputs);
        // The tab must be the current one: QWidget::isVisible() is false for anything on a page
        // behind another, and the check that a reason label is visible would fail there.
        p.Find<QTabWidget>("resultsTabs")->setCurrentWidget(p.Find<QWidget>("pullingPanel"));
    }
    PullingPanel& panel() const { return *p.Find<PullingPanel>("pullingPanel"); }
    QString Shown(const char* result) const { return p.Label(result)->text(); }
    // Types the fields one after another in the order listed. Fields not named keep what they
    // hold, so a second call adds to or changes the first.
    void Fill(std::initializer_list<std::pair<const char*, const char*>> fields) {
        for (const auto& [name, text] : fields) Retype(p.Edit(name), QString::fromUtf8(text));
    }
    // The points of a series found by its object name, or an empty list when the series is hidden,
    // whatever points it still holds. QXYSeries is the base of both line and scatter series, so
    // one lookup serves the lines and the crossings. An unknown name aborts the run; otherwise a
    // renamed series could pass for one with nothing to draw.
    QList<QPointF> Points(const char* series) const {
        auto* line = panel().Chart()->chart()->findChild<QXYSeries*>(QLatin1String(series));
        if (line == nullptr) qFatal("no series %s", series);
        return line->isVisible() ? line->points() : QList<QPointF>{};
    }
};

// The no-load speed at 1:43.5: 12,000 ÷ 30 = 400 rpm of a 40 mm wheel,
// 400 × 40π mm/min = 50,265.482 mm/min; × 43.5 × 60 ÷ 1,609,344 mm per
// mile = 81.51949 mph.
constexpr double kNoLoadMph = 81.51949;

}  // namespace

// Qt Test calls the private slots, and runs a slot once per row where a matching _data slot
// supplies rows. Each test opens its own window, so nothing typed carries over to the next. With
// Q_OBJECT in a .cpp, the moc include at the end of the file is needed.
class PullingTest : public QObject {
    Q_OBJECT

  private slots:
    void stallPullAdhesionAndCurrents();
    void aLowerSupplyScalesTheMotor();
    void torqueInMilliNewtonMetres();
    void wormFromItsSizes_data();
    void wormFromItsSizes();
    void trainLengths_data();
    void trainLengths();
    void chartDrawsTheMotorAndTheLimits();
    void eachResultSaysWhatItNeeds();
    void badInputsAreMarkedAtTheirFields_data();
    void badInputsAreMarkedAtTheirFields();
    void tractionSurvivesSaveAndReopen();
    void everyInputHasATip();
};

void PullingTest::stallPullAdhesionAndCurrents() {
    Pulling t(SevenMil());
    t.Fill({{"stallTorqueEdit", "150"},
            {"driversWeightEdit", "2000"},
            {"adhesionEdit", "0.23"},
            {"pullEdit", "300"},
            {"stallAmpsEdit", "1.2"},
            {"noLoadAmpsEdit", "0.1"}});
    // 150 g·cm × 30 × 0.40 ÷ 2 cm = 900 g; 2,000 g × 0.23 = 460 g.
    QCOMPARE(t.Shown("stallPullResult"), QStringLiteral("900 g at the rim"));
    QCOMPARE(t.Shown("adhesionResult"), QStringLiteral("460 g"));
    // The lower of the two pulls is the one met first: 460 g of grip against 900 g at stall.
    QCOMPARE(t.Shown("firstLimitResult"), QStringLiteral("the wheels slip before the motor stalls"));
    QVERIFY2(t.Shown("noLoadResult").startsWith(QStringLiteral("81.52 mph")), qPrintable(t.Shown("noLoadResult")));
    // 81.5195 × (1 − 300 ÷ 900) = 54.35 mph; 0.1 + 1.1 × 300 ÷ 900 = 0.467 A.
    QVERIFY2(t.Shown("atPullResult").contains(QStringLiteral("54.35 mph")), qPrintable(t.Shown("atPullResult")));
    QVERIFY(t.Shown("atPullResult").contains(QStringLiteral("0.467 A")));
    // 0.1 + 1.1 × 460 ÷ 900 = 0.6622 A.
    QCOMPARE(t.Shown("adhesionAmpsResult"), QStringLiteral("0.662 A"));
    QCOMPARE(t.Shown("stallAmpsResult"), QStringLiteral("1.200 A"));
    // A decoder of 1 A is warned of; a pull above the grip gets no speed.
    t.Fill({{"decoderAmpsEdit", "1"}, {"pullEdit", "500"}});
    // The stall current of 1.2 A is what is held against the decoder's 1 A, although the wheels
    // would slip at 0.662 A.
    QVERIFY(t.Shown("stallAmpsResult").contains(QStringLiteral("above the decoder's rating")));
    // 500 g lies between the two limits: the motor could give it (900 g), the wheels cannot hold
    // it (460 g). This shows that grip, and not just stall, rules out a speed.
    QVERIFY2(t.Shown("atPullResult").contains(QStringLiteral("above the adhesion limit")),
             qPrintable(t.Shown("atPullResult")));
    QVERIFY(!t.Shown("atPullResult").contains(QStringLiteral("mph")));
}

void PullingTest::aLowerSupplyScalesTheMotor() {
    plan::PlanInputs inputs = SevenMil();
    // Set before the window opens, since the inputs are handed over there. std::get throws if
    // SevenMil() is ever given another kind of motor.
    std::get<plan::NoLoadMotor>(*inputs.motor).supplyVolts = 9;
    Pulling t(inputs);
    t.Fill({{"stallTorqueEdit", "150"},
            {"driversWeightEdit", "2000"},
            {"adhesionEdit", "0.23"},
            {"stallAmpsEdit", "1.2"},
            {"noLoadAmpsEdit", "0.1"}});
    // × 9 ÷ 12: 675 g, 61.14 mph, 0.90 A stall; the no-load current stays:
    // 0.1 + 0.8 × 460 ÷ 675 = 0.6452 A.
    QCOMPARE(t.Shown("stallPullResult"), QStringLiteral("675 g at the rim"));
    QVERIFY2(t.Shown("noLoadResult").startsWith(QStringLiteral("61.14 mph")), qPrintable(t.Shown("noLoadResult")));
    QCOMPARE(t.Shown("stallAmpsResult"), QStringLiteral("0.900 A"));
    // The current climbs from no load to stall over the reduced span, 0.9 − 0.1 = 0.8 A across 675
    // g. The grip is still 460 g, as the weight and adhesion have not changed.
    QCOMPARE(t.Shown("adhesionAmpsResult"), QStringLiteral("0.645 A"));
}

void PullingTest::torqueInMilliNewtonMetres() {
    Pulling t(SevenMil());
    t.Fill({{"stallTorqueEdit", "14.7"}});
    // Changing the unit keeps the number and reads it anew. As g·cm, 14.7 would give only 14.7 ×
    // 30 × 0.4 ÷ 2 = 88.2 g.
    Choose(t.p.Combo("torqueUnitCombo"), 1);
    QCOMPARE(t.p.Combo("torqueUnitCombo")->currentText(), QStringLiteral("mN·m"));
    // 14.7 mN·m = 1470 ÷ 9.80665 g·cm = 149.898 g·cm: × 30 × 0.4 ÷ 2 =
    // 899.39 g, shown as 899.
    QCOMPARE(t.Shown("stallPullResult"), QStringLiteral("899 g at the rim"));
    // The torque is kept as typed, number and unit together, not converted to g·cm. A save can
    // then give back 14.7 without rounding.
    QCOMPARE(t.panel().Traction().stallTorque, (plan::StallTorque{14.7, plan::TorqueUnit::MilliNewtonMetres}));
    // The unit may be typed with the number too.
    Choose(t.p.Combo("torqueUnitCombo"), 0);
    // With the combo moved off mN·m first, the typed suffix has to supply the unit; the result
    // would otherwise not be 899 g.
    t.Fill({{"stallTorqueEdit", "14.7mNm"}});
    QCOMPARE(t.Shown("stallPullResult"), QStringLiteral("899 g at the rim"));
}

void PullingTest::wormFromItsSizes_data() {
    QTest::addColumn<int>("starts");
    QTest::addColumn<QString>("said");
    // Module 0.5 on a 6 mm pitch diameter: tan λ = 0.5 × starts ÷ 6. At μ
    // 0.10 and αn 20° (cos 0.939693) the limit is atan(0.1 ÷ 0.939693) =
    // 6.07°. One start: tan λ 0.083333, λ 4.764°, η = (0.939693 −
    // 0.008333) ÷ (0.939693 + 1.2) = 43.5 %. Two: tan λ 0.166667, λ 9.462°,
    // η = (0.939693 − 0.016667) ÷ (0.939693 + 0.6) = 59.9 %.
    QTest::newRow("one start") << 1
                               << QStringLiteral(
                                      "lead angle 4.764°, self-locking: it will not coast or be pushed (the "
                                      "limit is 6.07°); 43.5 % efficiency");
    // A second start doubles tan λ but leaves the limit at 6.07°, which depends on friction and
    // pressure angle alone. 9.462° is above it, so this worm can be driven back.
    QTest::newRow("two starts") << 2
                                << QStringLiteral(
                                       "lead angle 9.462°, not self-locking (the limit is 6.07°); 59.9 % "
                                       "efficiency");
}

void PullingTest::wormFromItsSizes() {
    QFETCH(int, starts);
    plan::PlanInputs inputs = SevenMil();
    // One stage, with true marking it as a worm. The starts change the ratio as well as the lead
    // angle: 30 : 1 with one, 15 : 1 with two.
    inputs.gearing = plan::GearTrain{{starts, 30, true}};
    inputs.gearSizes.wormModule = 0.5;
    inputs.gearSizes.wormPitchDiameterMm = 6;
    Pulling t(inputs);
    t.Fill({{"stallTorqueEdit", "150"}});
    const QString gearing = t.Shown("gearingResult");
    QVERIFY2(gearing.contains(QStringLiteral("Worm of stage 1: ")), qPrintable(gearing));
    QFETCH(QString, said);
    QVERIFY2(gearing.endsWith(said), qPrintable(gearing));
    // A worm efficiency typed overrides the one from the sizes.
    t.Fill({{"wormEfficiencyEdit", "50"}});
    // 50 differs from both 43.5 and 59.9, so in either row the check fails if the typed figure is
    // ignored.
    QVERIFY2(t.Shown("gearingResult").endsWith(QStringLiteral("50.0 % efficiency")),
             qPrintable(t.Shown("gearingResult")));
}

// Lengths are whole vehicles, rounded down: 15.3 gives 15 and 11.85 gives 11, as one more could
// not be started. An empty cell is a field left blank, and an empty inCurve also skips the curve
// checks.
void PullingTest::trainLengths_data() {
    QTest::addColumn<QString>("locoGrams");
    QTest::addColumn<QString>("rolling");
    QTest::addColumn<QString>("onLevel");
    QTest::addColumn<QString>("onGrade");
    QTest::addColumn<QString>("inCurve");
    // 400 g all on the drivers at μ 0.25 give 100 g. Level: 100 ÷ (100 ×
    // 0.04) = 25. Grade 2 %: (100 − 8) ÷ 6 = 15.3. The 609.6 mm curve at
    // 1:87 is 5730 ÷ 174 ft = 32.93°, 1.3172 % more: (100 − 400 ×
    // 0.033172) ÷ (100 × 0.073172) = 86.73 ÷ 7.317 = 11.85.
    QTest::newRow("all on the drivers") << QString() << QStringLiteral("4") << QStringLiteral("25 vehicles")
                                        << QStringLiteral("15 vehicles") << QStringLiteral("11 vehicles");
    // 300 g of 400 on the drivers: 75 g, at the default 3 %. Level: (75 −
    // 100 × 0.03) ÷ 3 = 24. Grade: (75 − 8 − 3) ÷ 5 = 12.8.
    QTest::newRow("a tender that rolls") << QStringLiteral("400") << QString() << QStringLiteral("24 vehicles")
                                         << QStringLiteral("12 vehicles") << QString();
}

void PullingTest::trainLengths() {
    QFETCH(QString, locoGrams);
    QFETCH(QString, rolling);
    Pulling t(H0());
    t.Fill({{"vehicleWeightEdit", "100"}, {"adhesionEdit", "0.25"}, {"gradeEdit", "2"}});
    // A blank loco weight means the whole 400 g is on the drivers. With 400 g given as the loco's
    // weight, 300 g is on them and the other 100 g has to be rolled along.
    Retype(t.p.Edit("driversWeightEdit"), locoGrams.isEmpty() ? QStringLiteral("400") : QStringLiteral("300"));
    Retype(t.p.Edit("locoWeightEdit"), locoGrams);
    Retype(t.p.Edit("rollingResistanceEdit"), rolling);
    QFETCH(QString, inCurve);
    // The curve is added to the 2 % grade already typed, not tried on the level, so its count is
    // the smallest of the three.
    if (!inCurve.isEmpty()) Retype(t.p.Edit("curveRadiusEdit"), QStringLiteral("609.6"));
    QTEST(t.Shown("levelResult"), "onLevel");
    QTEST(t.Shown("gradeResult"), "onGrade");
    if (!inCurve.isEmpty()) {
        QCOMPARE(t.Shown("curveVehiclesResult"), inCurve);
        // Each degree of curve counts as 0.04 % of grade: 32.93 × 0.04 = 1.317. The radius is 2 ft
        // on the model, 2 × 87 = 174 ft full size.
        QCOMPARE(t.Shown("curveResult"), QStringLiteral("32.93° of curve, as 1.317 % of grade"));
    }
}

void PullingTest::chartDrawsTheMotorAndTheLimits() {
    Pulling t(SevenMil());
    // Without a stall torque there is no motor line, and the chart's title names what is wanted
    // instead.
    QVERIFY(t.Points("motorSeries").isEmpty());
    QVERIFY(t.panel().Chart()->chart()->title().contains(QStringLiteral("stall torque")));
    t.Fill({{"stallTorqueEdit", "150"}, {"driversWeightEdit", "2000"}, {"adhesionEdit", "0.23"}});
    const QList<QPointF> motor = t.Points("motorSeries");
    // Pull falls in a straight line with speed, so two points are enough: the stall pull at 0 mph
    // and no pull at the no-load speed.
    QCOMPARE(motor.size(), 2);
    QCOMPARE(motor[0].x(), 0.0);
    QVERIFY(qAbs(motor[0].y() - 900) < 1e-9);
    // kNoLoadMph is rounded to five decimals, so the tolerance is wider here than for the pulls,
    // which come out at round figures.
    QVERIFY2(qAbs(motor[1].x() - kNoLoadMph) < 1e-4, qPrintable(QString::number(motor[1].x(), 'f', 6)));
    QVERIFY(qAbs(motor[1].y()) < 1e-9);
    const QList<QPointF> adhesion = t.Points("adhesionSeries");
    QVERIFY(!adhesion.isEmpty());
    // Grip does not depend on speed, so the line is level at 460 g from end to end.
    for (const QPointF& point : adhesion) QVERIFY(qAbs(point.y() - 460) < 1e-9);
    // A train of 100 g vehicles at 3 %: the most it can start on the level
    // is (460 − 0) ÷ 3 = 153; they need 153 × 3 = 459 g, met by the motor's
    // line at 81.5195 × (1 − 459 ÷ 900) = 39.94 mph.
    t.Fill({{"vehicleWeightEdit", "100"}});
    const QList<QPointF> level = t.Points("levelSeries");
    QVERIFY(!level.isEmpty());
    // The line is drawn for 153 whole vehicles, 459 g, and not for the 460 g limit itself.
    QVERIFY(qAbs(level[0].y() - 459) < 1e-6);
    const QList<QPointF> crossings = t.Points("crossingsSeries");
    // No grade or curve is typed, so the level train's line is the one that can cross the motor's.
    QCOMPARE(crossings.size(), 1);
    QVERIFY2(qAbs(crossings[0].x() - kNoLoadMph * (1 - 459.0 / 900)) < 1e-3,
             qPrintable(QString::number(crossings[0].x(), 'f', 4)));
    QVERIFY(t.Shown("climbResult").contains(QStringLiteral("153 vehicles on the level at 39.94 mph")));
    QVERIFY(t.panel().Chart()->accessibleDescription().contains(QStringLiteral("900 g")));
    // In km/h the speeds are 1.609344 times the mph.
    Choose(t.p.Combo("speedUnitCombo"), 1);
    // The same point in the new unit: 81.51949 × 1.609344 = 131.193 km/h.
    QVERIFY(qAbs(t.Points("motorSeries")[1].x() - kNoLoadMph * 1.609344) < 1e-3);
}

void PullingTest::eachResultSaysWhatItNeeds() {
    Pulling t(H0());
    t.Fill({{"driversWeightEdit", "400"}});
    // No adhesion is typed, so the default applies: 400 g × 0.25 = 100 g.
    QCOMPARE(t.Shown("adhesionResult"), QStringLiteral("100 g"));
    QVERIFY2(t.Shown("stallPullResult").startsWith(QStringLiteral("needs stall torque")),
             qPrintable(t.Shown("stallPullResult")));
    // The grip is known by now, but a count of vehicles also needs the weight of one.
    QVERIFY2(t.Shown("levelResult").contains(QStringLiteral("vehicle weight")), qPrintable(t.Shown("levelResult")));
}

// Each row gives the field, the text typed, the label that should explain it and a part of that
// explanation. Most values lie just outside a range, such as 26 against a top of 25 %.
void PullingTest::badInputsAreMarkedAtTheirFields_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reasons");
    QTest::addColumn<QString>("said");
    QTest::newRow("adhesion over 1") << "adhesionEdit"
                                     << "1.5"
                                     << "locoPullReason"
                                     << "from 0 to 1";
    QTest::newRow("no weight") << "driversWeightEdit"
                               << "0"
                               << "locoPullReason"
                               << "from 0.1 to 100,000 g";
    QTest::newRow("no efficiency") << "gearingEfficiencyEdit"
                                   << "0"
                                   << "gearingPullReason"
                                   << "from 1 to 100 %";
    QTest::newRow("pressure angle") << "pressureAngleEdit"
                                    << "46"
                                    << "gearingPullReason"
                                    << "from 0 to 45";
    QTest::newRow("steep grade") << "gradeEdit"
                                 << "26"
                                 << "trainPullReason"
                                 << "from 0 to 25 %";
    QTest::newRow("no number") << "vehicleWeightEdit"
                               << "heavy"
                               << "trainPullReason"
                               << "not a number";
    // 300 is a fair weight by itself. It is wrong only against the 400 g on the drivers that the
    // test types first, which is why the reason must quote 400 g.
    QTest::newRow("loco lighter than its drivers") << "locoWeightEdit"
                                                   << "300"
                                                   << "locoPullReason"
                                                   << "400 g";
}

void PullingTest::badInputsAreMarkedAtTheirFields() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, reasons);
    QFETCH(QString, said);
    Pulling t(H0());
    t.Fill({{"driversWeightEdit", "400"}});
    QLineEdit* edit = t.p.Edit(field.toLatin1().constData());
    Retype(edit, typed);
    QVERIFY(IsMarked(edit));
    QLabel* label = t.p.Label(reasons.toLatin1().constData());
    QVERIFY(label->isVisible());
    QVERIFY2(label->text().contains(said), qPrintable(label->text()));
    // Not saved while it stands.
    QTemporaryDir folder;
    // The answer to the file dialog is queued before the shortcut is pressed, so a save that
    // wrongly went ahead would have a path to write to and the check below would find the file.
    t.p.dialogs().QueuePath(folder.filePath(QStringLiteral("bad.tovrelplan")));
    Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);  // Save As
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("bad.tovrelplan"))));
    // Checked before last(), which must not be called on an empty list.
    QVERIFY(!t.p.dialogs().messages().isEmpty());
    QVERIFY(t.p.dialogs().messages().last().contains(QStringLiteral("was not saved")));
    // Cleared, the mark goes.
    Retype(edit, QString());
    // A blank field is allowed, so clearing is enough to lift the mark, even for the drivers'
    // weight.
    QVERIFY(!IsMarked(edit));
    // isHidden() asks about the label itself; isVisible() would also be false if the tab around it
    // were not showing.
    QVERIFY(label->isHidden());
}

void PullingTest::tractionSurvivesSaveAndReopen() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("pulls.tovrelplan"));
    // Declared outside the block, like the folder, because both are needed after the first window
    // has gone.
    plan::Traction shown;
    {
        Pulling t(SevenMil());
        // The values have to be acceptable together, or the save would be refused: the loco's
        // 2,200 g, for one, is not less than the 1,800 g on its drivers.
        t.Fill({{"stallTorqueEdit", "14.7"},
                {"stallAmpsEdit", "1.2"},
                {"noLoadAmpsEdit", "0.1"},
                {"decoderAmpsEdit", "1.5"},
                {"gearingEfficiencyEdit", "45"},
                {"spurEfficiencyEdit", "96"},
                {"wormEfficiencyEdit", "42"},
                {"wormFrictionEdit", "0.08"},
                {"pressureAngleEdit", "14.5"},
                {"driversWeightEdit", "1800"},
                {"locoWeightEdit", "2200"},
                {"adhesionEdit", "0.3"},
                {"vehicleWeightEdit", "150"},
                {"rollingResistanceEdit", "2.5"},
                {"gradeEdit", "1.5"},
                {"curveRadiusEdit", "1200"},
                {"pullEdit", "250"}});
        Choose(t.p.Combo("torqueUnitCombo"), 1);
        shown = t.panel().Traction();
        QVERIFY(t.p.window().isWindowModified());
        t.p.dialogs().QueuePath(path);
        Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);  // Save As
        QVERIFY2(QFile::exists(path), qPrintable(t.p.dialogs().messages().join('\n')));
        QVERIFY(!t.p.window().isWindowModified());
    }
    // Three values are held to what was typed. The comparisons that follow set one Traction
    // against another, and would also pass if the panel had given back an empty one throughout.
    QCOMPARE(shown.stallTorque, (plan::StallTorque{14.7, plan::TorqueUnit::MilliNewtonMetres}));
    QCOMPARE(shown.pressureAngleDegrees, std::optional<double>(14.5));
    QCOMPARE(shown.pullGrams, std::optional<double>(250));
    // Read straight from the file, without a window, so a fault in saving shows apart from one in
    // loading.
    QVERIFY(plan::ReadDesignFile(QFile::encodeName(path).toStdString()).traction == shown);

    Planner p;
    QVERIFY(!p.window().LoadDesign(path).has_value());
    // Filling the fields from a file must not count as an edit, or a design just opened would look
    // unsaved.
    QVERIFY(!p.window().isWindowModified());
    QCOMPARE(p.Edit("stallTorqueEdit")->text(), QStringLiteral("14.7"));
    QCOMPARE(p.Combo("torqueUnitCombo")->currentIndex(), 1);
    QCOMPARE(p.Edit("curveRadiusEdit")->text(), QStringLiteral("1200"));
    QVERIFY(p.Find<PullingPanel>("pullingPanel")->Traction() == shown);
    // New empties the tab again.
    Press(Qt::Key_N, Qt::ControlModifier);
    QVERIFY(p.Edit("stallTorqueEdit")->text().isEmpty());
    QVERIFY(p.Find<PullingPanel>("pullingPanel")->Traction() == plan::Traction{});
}

void PullingTest::everyInputHasATip() {
    Pulling t(H0());
    // The search takes in nested widgets, so a field added to the panel later is checked without
    // being listed here. An editable combo or spin box would bring its inner line edit under the
    // same rule.
    for (QLineEdit* edit : t.panel().findChildren<QLineEdit*>()) {
        QVERIFY2(!edit->toolTip().isEmpty(), qPrintable(edit->objectName()));
        QVERIFY2(!edit->accessibleName().isEmpty(), qPrintable(edit->objectName()));
    }
    // The unit combo is not a QLineEdit, so the loop does not check the combo's own tip.
    QVERIFY(!t.p.Combo("torqueUnitCombo")->toolTip().isEmpty());
}

TOVREL_PLANNER_TEST_MAIN(PullingTest)
#include "pulling_test.moc"
