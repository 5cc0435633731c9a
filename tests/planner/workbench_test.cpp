// SPDX-License-Identifier: GPL-3.0-or-later
// The builder's workbench in the window: My Parts made in its dialog and
// used by name, imports that clash, a refused library and an unwritable
// data folder; the motor headroom, the shaft speeds, fraction ratios, and
// variants side by side.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "plan/design_file.h"
#include "plan/parts_library.h"
#include "planner/headroom_panel.h"
#include "planner/parts_dialog.h"
#include "planner/parts_store.h"
#include "planner/planner_window.h"
#include "planner/results_model.h"
#include "planner/variants_panel.h"
#include "tests/planner/planner_test_support.h"

using namespace tovrel::planner;
using namespace tovrel::planner::test;
using Col = ResultsModel::Column;

namespace {

using tovrel::plan::GearboxPart;
using tovrel::plan::MotorPart;
using tovrel::plan::PartsLibrary;

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The window reads the library on a thread of its own at start-up.
bool PartsRead(const Planner& p) {
    return QTest::qWaitFor([&] { return p.Find<PartsStore>("partsStore")->Ready(); });
}

PartsDialog* OpenParts(Planner& p) {
    ChooseFromMenuBar(p.Menu("workbenchMenu"), p.Action("actionParts"));
    PartsDialog* dialog = nullptr;
    if (!QTest::qWaitFor([&] { return (dialog = p.window().findChild<PartsDialog*>("partsDialog")) != nullptr; })) {
        qFatal("no parts dialog");
    }
    // With no window manager, the closing menu may hand the keyboard back to
    // the window after the dialog took it: the dialog is made active again,
    // as a window manager keeps a new dialog active, until it stays so.
    for (int tries = 0; tries < 10; ++tries) {
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog)) qFatal("the parts dialog did not become active");
        QTest::qWait(20);
        if (QApplication::activeWindow() == dialog) return dialog;
    }
    qFatal("the parts dialog did not stay active");
}

template <typename T>
T* In(QWidget* root, const char* name) {
    T* found = root->findChild<T*>(QLatin1String(name));
    if (found == nullptr) qFatal("no %s", name);
    return found;
}

void TypeMotor(PartsDialog* dialog, const QString& name, const QString& rpm, const QString& volts,
               const QString& torque = {}) {
    In<QTabWidget>(dialog, "partsTabs")->setCurrentIndex(0);
    Retype(In<QLineEdit>(dialog, "motorNameEdit"), name);
    Retype(In<QLineEdit>(dialog, "partNoLoadRpmEdit"), rpm);
    Retype(In<QLineEdit>(dialog, "partRatedVoltsEdit"), volts);
    Retype(In<QLineEdit>(dialog, "partStallTorqueEdit"), torque);
    Click(In<QPushButton>(dialog, "addMotorButton"));
}

void TypeGearbox(PartsDialog* dialog, const QString& name, const QString& gearing) {
    In<QTabWidget>(dialog, "partsTabs")->setCurrentIndex(1);
    Retype(In<QLineEdit>(dialog, "gearboxNameEdit"), name);
    Retype(In<QLineEdit>(dialog, "partGearingEdit"), gearing);
    Click(In<QPushButton>(dialog, "addGearboxButton"));
}

// Opens a button's menu with the keyboard and chooses its entry at `index`
// (none, closing it with Escape, for -1); the texts the menu showed are
// returned. The menu runs its own event loop,
// so the keys are given from a timer once it is open.
QStringList PickFromButtonMenu(QPushButton* button, int index) {
    button->setFocus(Qt::TabFocusReason);
    QStringList shown;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        watch.stop();
        for (const QAction* action : menu->actions()) shown << action->text();
        if (index < 0) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        for (int i = 0; i <= index; ++i) QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    watch.start();
    Press(Qt::Key_Space);
    return shown;
}

// The worked design the headroom and shaft figures are checked on: 4 mm
// scale (1:76.2), a 14 mm model wheel, 60 mph, a motor of 12,000 rpm
// no-load at 12 V used to 75 %, and 24 : 1 as one ratio or as a worm
// w1:12 then 10:20.
tovrel::plan::PlanInputs HeadroomDesign(bool train) {
    tovrel::plan::PlanInputs inputs;
    inputs.name = "Headroom check";
    inputs.scale = tovrel::plan::ListedScale{static_cast<std::size_t>(ScaleIndex("4mm (1:76.2)"))};
    inputs.wheel = tovrel::plan::ModelWheel{14};
    inputs.target = tovrel::plan::TargetInput{60, tovrel::plan::SpeedUnit::Mph};
    inputs.motor = tovrel::plan::NoLoadMotor{12000, 12, std::nullopt, 75};
    if (train) {
        inputs.gearing = tovrel::plan::GearTrain{{1, 12, true}, {10, 20, false}};
    } else {
        inputs.gearing = tovrel::plan::OverallRatio{24};
    }
    return inputs;
}

}  // namespace

class WorkbenchTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void partsMadeInTheDialogAreUsedByName();
    void anEditedValueDropsThePartsName();
    void myGearboxesOnOfferNameEachRow();
    void aDesignOpensWithItsPartsNames();
    void anEmptyLibrarySaysHowToAddParts();
    void anImportThatClashesIsReplacedOrKept();
    void aBadPartsFileIsRefusedAndLeftAsItIs();
    void anUnwritableDataFolderLosesNothing();
    void headroomAgreesWithAWorkingByHand();
    void aTopSpeedMotorHasNoHeadroom();
    void shaftSpeedsOfATrain();
    void aFractionRatioIsShownWithItsValue();
    void variantsSideBySideAndSwitched();
    void aVariantIsAddedFromWhatIsShown();
    void aVariantHasItsOwnPullingAndTheDesignsTrack();
    void theSheetIsExportedAndPrinted();
    void twoVariantsOfOneNameAreNotSaved();

  private:
    std::unique_ptr<QTemporaryDir> data_;
    QString PartsPath() const { return data_->filePath(QStringLiteral("tovrel/parts.json")); }
};

void WorkbenchTest::init() {
    // Each test has a data folder of its own, so a library starts empty.
    data_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", data_->path().toLocal8Bit());
}

void WorkbenchTest::partsMadeInTheDialogAreUsedByName() {
    Planner p;
    PartsDialog* dialog = OpenParts(p);
    TypeMotor(dialog, QStringLiteral("1624 can"), QStringLiteral("14000"), QStringLiteral("12"), QStringLiteral("20"));
    TypeMotor(dialog, QStringLiteral("12 V can"), QStringLiteral("9800"), QStringLiteral("12"));
    TypeGearbox(dialog, QStringLiteral("38:1 two-stage"), QStringLiteral("w1:19, 12:24"));
    TypeGearbox(dialog, QStringLiteral("30:1 box"), QStringLiteral("30"));
    QCOMPARE(In<QTableWidget>(dialog, "motorsTable")->rowCount(), 2);
    QCOMPARE(In<QTableWidget>(dialog, "gearboxesTable")->item(0, 1)->text(), QStringLiteral("w1:19,12:24 = 38.00 : 1"));

    // Saved at once, in the data folder the environment names.
    const PartsLibrary saved = tovrel::plan::ReadPartsFile(QFile::encodeName(PartsPath()).toStdString());
    QCOMPARE(saved.motors.size(), std::size_t{2});
    QCOMPARE(saved.motors[0].name, std::string("1624 can"));
    QCOMPARE(saved.motors[0].noLoadRpm, 14000.0);
    QCOMPARE(saved.motors[0].stallTorqueGcm, std::optional<double>(20));
    QCOMPARE(saved.motors[1].stallTorqueGcm, std::optional<double>());
    QCOMPARE(saved.gearboxes.size(), std::size_t{2});
    const tovrel::plan::GearTrain train{{1, 19, true}, {12, 24, false}};
    QVERIFY(saved.gearboxes[0].gearing == tovrel::plan::GearingInput(train));
    QVERIFY(saved.gearboxes[1].gearing == tovrel::plan::GearingInput(tovrel::plan::OverallRatio{30}));
    dialog->close();
    p.Activate();

    // Picked by name in the inputs: the values filled, the name beside them.
    const QStringList motors = PickFromButtonMenu(p.Find<QPushButton>("motorPartButton"), 1);
    QCOMPARE(motors.size(), 2);
    QVERIFY(motors[0].startsWith(QStringLiteral("1624 can")));
    QTRY_COMPARE(p.Edit("noLoadRpmEdit")->text(), QStringLiteral("9800"));
    QCOMPARE(p.Edit("ratedVoltsEdit")->text(), QStringLiteral("12"));
    QCOMPARE(p.Label("motorPartLabel")->text(), QStringLiteral("From your parts: 12 V can"));
    PickFromButtonMenu(p.Find<QPushButton>("gearboxPartButton"), 0);
    QTRY_COMPARE(p.Label("gearboxPartLabel")->text(), QStringLiteral("From your parts: 38:1 two-stage"));
    QVERIFY(p.Radio("trainRadio")->isChecked());
    QCOMPARE(p.Label("gearingInfo")->text(), QStringLiteral("= 38.00 : 1"));

    // The design keeps the names as labels, and the stall torque of the
    // first motor once it is chosen.
    PickFromButtonMenu(p.Find<QPushButton>("motorPartButton"), 0);
    QTRY_COMPARE(p.Edit("noLoadRpmEdit")->text(), QStringLiteral("14000"));
    const tovrel::plan::PlanInputs design = p.window().CurrentDesign();
    QCOMPARE(design.motorPart, std::string("1624 can"));
    QCOMPARE(design.gearboxPart, std::string("38:1 two-stage"));
    QVERIFY(design.traction.stallTorque.has_value());
    QCOMPARE(design.traction.stallTorque->value, 20.0);

    // The command-line planner finds them by the same names in the same
    // library (it reads XDG_DATA_HOME as the window does). 60 mph in 1:76.2
    // is 21,120 mm/min; the 55 in wheel is 18.333 mm across, 57.595 mm
    // round, so the axle turns 366.693 rpm. The 12 V can's 9,800 rpm no-load
    // at the usual 75 % is 7,350 rpm, through 38 : 1 193.421 rpm at the
    // axle: 60 × 193.421 ÷ 366.693 = 31.648 mph.
    QProcess plan;
    plan.start(QStringLiteral(TOVREL_PLAN_PROGRAM),
               {QStringLiteral("--scale"), QStringLiteral("4mm"), QStringLiteral("--prototype-wheel"),
                QStringLiteral("4ft7in"), QStringLiteral("--target"), QStringLiteral("60mph"),
                QStringLiteral("--motor"), QStringLiteral("12 V can"), QStringLiteral("--gearbox"),
                QStringLiteral("38:1 two-stage"), QStringLiteral("--csv")});
    QVERIFY(plan.waitForFinished());
    QCOMPARE(plan.exitCode(), 0);
    const QByteArray csv = plan.readAllStandardOutput();
    QVERIFY2(csv.contains("\ngearing,38.000,"), csv.constData());
    QVERIFY2(csv.contains(",31.648,"), csv.constData());
    // A name the library does not hold lists the names it does.
    plan.start(QStringLiteral(TOVREL_PLAN_PROGRAM), {QStringLiteral("--motor"), QStringLiteral("no such motor")});
    QVERIFY(plan.waitForFinished());
    QCOMPARE(plan.exitCode(), 2);
    const QByteArray error = plan.readAllStandardError();
    QVERIFY2(error.contains("1624 can") && error.contains("12 V can"), error.constData());
}

void WorkbenchTest::anEditedValueDropsThePartsName() {
    tovrel::plan::PartsLibrary library;
    library.motors.push_back({"1624 can", 14000, 12, std::nullopt, std::nullopt, std::nullopt});
    tovrel::plan::WritePartsFile(QFile::encodeName(PartsPath()).toStdString(), library);
    Planner p;
    QVERIFY(PartsRead(p));
    PickFromButtonMenu(p.Find<QPushButton>("motorPartButton"), 0);
    QTRY_COMPARE(p.Label("motorPartLabel")->text(), QStringLiteral("From your parts: 1624 can"));
    // The supply and the share are the design's: changing them keeps the name.
    Retype(p.Edit("shareEdit"), QStringLiteral("80"));
    QCOMPARE(p.window().CurrentDesign().motorPart, std::string("1624 can"));
    // The part's own value changed: no longer that part.
    Retype(p.Edit("noLoadRpmEdit"), QStringLiteral("15000"));
    QCOMPARE(p.Label("motorPartLabel")->text(), QString());
    QCOMPARE(p.window().CurrentDesign().motorPart, std::string());
    // Typing the value back does not make it the part again.
    Retype(p.Edit("noLoadRpmEdit"), QStringLiteral("14000"));
    QCOMPARE(p.window().CurrentDesign().motorPart, std::string());
}

void WorkbenchTest::myGearboxesOnOfferNameEachRow() {
    tovrel::plan::PartsLibrary library;
    library.gearboxes.push_back({"38:1 two-stage", tovrel::plan::OverallRatio{38}, std::nullopt});
    library.gearboxes.push_back({"43/16 spur", tovrel::plan::GearTrain{{16, 43, false}}, std::nullopt});  // 2.6875 : 1
    tovrel::plan::WritePartsFile(QFile::encodeName(PartsPath()).toStdString(), library);
    Planner p;
    QVERIFY(PartsRead(p));
    p.Open(WorkedExample());
    Click(p.Find<QPushButton>("offerPartsButton"));
    QCOMPARE(p.Edit("offersEdit")->text(), QStringLiteral("38, 2.6875"));
    QVERIFY(p.ResultRow(QStringLiteral("On offer: 38:1 two-stage"), QStringLiteral("38.00 : 1")) >= 0);
    QVERIFY(p.ResultRow(QStringLiteral("On offer: 43/16 spur"), QStringLiteral("2.69 : 1")) >= 0);
    const tovrel::plan::PlanInputs design = p.window().CurrentDesign();
    QCOMPARE(design.offerNames, (std::vector<std::string>{"38:1 two-stage", "43/16 spur"}));
    // Typing another ratio makes them typed ratios, unnamed.
    Retype(p.Edit("offersEdit"), QStringLiteral("38, 30"));
    QVERIFY(p.ResultRow(QStringLiteral("On offer"), QStringLiteral("38.00 : 1")) >= 0);
    QVERIFY(p.window().CurrentDesign().offerNames.empty());
}

void WorkbenchTest::aDesignOpensWithItsPartsNames() {
    // No library at all: the names are the design's labels.
    tovrel::plan::PlanInputs design = WorkedExampleNoLoad();
    design.motorPart = "12 V can";
    design.gearing = tovrel::plan::GearTrain{{1, 19, true}, {10, 20, false}};
    design.gearboxPart = "38:1 two-stage";
    design.offers = {30, 43.0 / 7.0};
    design.offerNames = {"30:1 box", "43:7 spur"};
    Planner p;
    p.Open(design);
    QCOMPARE(p.Label("motorPartLabel")->text(), QStringLiteral("From your parts: 12 V can"));
    QCOMPARE(p.Label("gearboxPartLabel")->text(), QStringLiteral("From your parts: 38:1 two-stage"));
    QVERIFY(p.ResultRow(QStringLiteral("On offer: 30:1 box"), QStringLiteral("30.00 : 1")) >= 0);
    QVERIFY(p.ResultRow(QStringLiteral("On offer: 43:7 spur"), QStringLiteral("6.14 : 1")) >= 0);
    QVERIFY(!p.window().isWindowModified());
    // An edit elsewhere keeps every name.
    Retype(p.Edit("targetEdit"), QStringLiteral("50"));
    const tovrel::plan::PlanInputs current = p.window().CurrentDesign();
    QCOMPARE(current.motorPart, design.motorPart);
    QCOMPARE(current.gearboxPart, design.gearboxPart);
    QCOMPARE(current.offerNames, design.offerNames);
    QCOMPARE(current.offers, design.offers);
}

void WorkbenchTest::anEmptyLibrarySaysHowToAddParts() {
    Planner p;
    PartsDialog* dialog = OpenParts(p);
    QVERIFY(In<QLabel>(dialog, "partsEmptyNote")->isVisible());
    QVERIFY(In<QLabel>(dialog, "partsEmptyNote")->text().contains(QStringLiteral("press Add")));
    QVERIFY(In<QLabel>(dialog, "partsPathNote")->text().endsWith(QStringLiteral("tovrel/parts.json")));
    dialog->close();
    p.Activate();
    const QStringList shown = PickFromButtonMenu(p.Find<QPushButton>("motorPartButton"), -1);
    QCOMPARE(shown, QStringList{QStringLiteral("No motors yet: add them with Workbench > My Parts\u2026")});
    QVERIFY(!p.Find<QPushButton>("offerPartsButton")->isEnabled());
}

void WorkbenchTest::anImportThatClashesIsReplacedOrKept() {
    tovrel::plan::PartsLibrary mine;
    mine.motors.push_back({"1624 can", 14000, 12, std::nullopt, std::nullopt, std::nullopt});
    mine.motors.push_back({"12 V can", 9800, 12, std::nullopt, std::nullopt, std::nullopt});
    tovrel::plan::WritePartsFile(QFile::encodeName(PartsPath()).toStdString(), mine);
    tovrel::plan::PartsLibrary theirs;
    theirs.motors.push_back({"1624 can", 16000, 12, std::nullopt, std::nullopt, std::nullopt});
    theirs.motors.push_back({"12 V can", 10000, 12, std::nullopt, std::nullopt, std::nullopt});
    theirs.gearboxes.push_back({"30:1 box", tovrel::plan::OverallRatio{30}, std::nullopt});
    const QString incoming = data_->filePath(QStringLiteral("theirs.json"));
    tovrel::plan::WritePartsFile(QFile::encodeName(incoming).toStdString(), theirs);

    Planner p;
    PartsDialog* dialog = OpenParts(p);
    p.dialogs().QueuePath(incoming);
    p.dialogs().QueueChoice(true);   // the first clash: replace mine
    p.dialogs().QueueChoice(false);  // the second: keep mine
    Click(In<QPushButton>(dialog, "importPartsButton"));
    const auto choices = p.dialogs().asked(ScriptedDialogs::Kind::Choice);
    QCOMPARE(choices.size(), 2);
    QVERIFY(choices[0].text.contains(QStringLiteral("motor named \"1624 can\"")));
    QCOMPARE(choices[0].yes, QStringLiteral("Replace"));
    QCOMPARE(choices[0].no, QStringLiteral("Keep Mine"));

    const PartsLibrary saved = tovrel::plan::ReadPartsFile(QFile::encodeName(PartsPath()).toStdString());
    QCOMPARE(saved.motors.size(), std::size_t{2});
    QCOMPARE(saved.motors[0].noLoadRpm, 16000.0);  // replaced
    QCOMPARE(saved.motors[1].noLoadRpm, 9800.0);   // kept
    QCOMPARE(saved.gearboxes.size(), std::size_t{1});
    auto* motors = In<QTableWidget>(dialog, "motorsTable");
    QCOMPARE(motors->item(0, 1)->text(), QStringLiteral("16,000"));
    QCOMPARE(motors->item(1, 1)->text(), QStringLiteral("9,800"));

    // Exported, the file reads back as the library.
    const QString exported = data_->filePath(QStringLiteral("exported.json"));
    p.dialogs().QueuePath(exported);
    Click(In<QPushButton>(dialog, "exportPartsButton"));
    QVERIFY(tovrel::plan::ReadPartsFile(QFile::encodeName(exported).toStdString()) == saved);
}

void WorkbenchTest::aBadPartsFileIsRefusedAndLeftAsItIs() {
    // A motor with a no-load speed out of range.
    const QByteArray bad =
        R"({"format": "tovrel-parts", "version": 1, "motors": [{"name": "1624 can", "noLoadRpm": 0, )"
        R"("ratedVolts": 12, "stallTorqueGcm": null, "stallAmps": null, "noLoadAmps": null}], "gearboxes": []})";
    WriteAll(PartsPath(), bad);
    Planner p;
    PartsDialog* dialog = OpenParts(p);
    auto* refusal = In<QLabel>(dialog, "partsRefusalNote");
    QVERIFY(refusal->isVisible());
    QVERIFY2(refusal->text().contains(QStringLiteral("parts.json: motors[0] (\"1624 can\"): noLoadRpm")),
             qPrintable(refusal->text()));
    QVERIFY(!In<QTabWidget>(dialog, "partsTabs")->isEnabled());
    QVERIFY(!In<QPushButton>(dialog, "importPartsButton")->isEnabled());
    QVERIFY(!In<QLabel>(dialog, "partsEmptyNote")->isVisible());
    dialog->close();
    QCOMPARE(ReadAll(PartsPath()), bad);
}

void WorkbenchTest::anUnwritableDataFolderLosesNothing() {
    // A data folder that cannot be made: /proc takes no new folders, from
    // root either (whom permissions would not stop).
    qputenv("XDG_DATA_HOME", "/proc/tovrel-no-such-folder");
    Planner p;
    PartsDialog* dialog = OpenParts(p);
    QVERIFY(In<QTabWidget>(dialog, "partsTabs")->isEnabled());  // nothing there yet: an empty library
    TypeMotor(dialog, QStringLiteral("1624 can"), QStringLiteral("14000"), QStringLiteral("12"));
    const auto messages = p.dialogs().asked(ScriptedDialogs::Kind::Message);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].text.contains(QStringLiteral("not saved: cannot create the folder")),
             qPrintable(messages[0].text));
    QCOMPARE(messages[0].icon, QMessageBox::Warning);
    QVERIFY(dialog->Unsaved());
    QVERIFY(In<QLabel>(dialog, "partsUnsavedNote")->text().startsWith(QStringLiteral("Not saved: ")));
    QCOMPARE(In<QTableWidget>(dialog, "motorsTable")->rowCount(), 1);
    QCOMPARE(dialog->Entries().motors.size(), std::size_t{1});
    // A second one is kept beside it.
    TypeMotor(dialog, QStringLiteral("12 V can"), QStringLiteral("9800"), QStringLiteral("12"));
    QCOMPARE(dialog->Entries().motors.size(), std::size_t{2});
    QCOMPARE(In<QTableWidget>(dialog, "motorsTable")->item(1, 0)->text(), QStringLiteral("12 V can"));
}

void WorkbenchTest::headroomAgreesWithAWorkingByHand() {
    Planner p;
    p.Open(HeadroomDesign(false));
    // By hand: at 60 mph a 1:76.2 model runs 60 × 1,609,344 mm ÷ 76.2 ÷ 60 min
    // = 21,120 mm/min exactly. The 14 mm wheel goes round π × 14 =
    // 43.98230 mm, so the axle turns 480.1932 rpm and the motor, at 24 : 1,
    // 11,524.64 rpm: 96.039 % of 12,000 rpm (amber: above 75 %, below 100 %).
    // Half the target halves it all: 5,762.32 rpm, 48.019 % (green); 120 %
    // of it, 72 mph, takes 13,829.56 rpm, 115.246 % (red).
    auto* table = p.Find<QTableWidget>("headroomTable");
    QCOMPARE(table->rowCount(), 12);
    struct Expected {
        int row;
        const char* percent;
        const char* speed;
        const char* rpm;
        const char* share;
        const char* zone;
        tovrel::plan::HeadroomZone colour;
    };
    const Expected expected[] = {
        {4, "50", "30.0", "5,762", "48.0", "green", tovrel::plan::HeadroomZone::Green},
        {9, "100", "60.0", "11,525", "96.0", "amber", tovrel::plan::HeadroomZone::Amber},
        {11, "120", "72.0", "13,830", "115.2", "red: out of the motor's reach", tovrel::plan::HeadroomZone::Red},
    };
    for (const Expected& e : expected) {
        QCOMPARE(table->item(e.row, HeadroomPanel::kPercentOfTarget)->text(), QString::fromUtf8(e.percent));
        QCOMPARE(table->item(e.row, HeadroomPanel::kScaleSpeed)->text(), QString::fromUtf8(e.speed));
        QCOMPARE(table->item(e.row, HeadroomPanel::kMotorRpm)->text(), QString::fromUtf8(e.rpm));
        QCOMPARE(table->item(e.row, HeadroomPanel::kPercentOfNoLoad)->text(), QString::fromUtf8(e.share));
        QTableWidgetItem* zone = table->item(e.row, HeadroomPanel::kZone);
        QVERIFY2(zone->text().startsWith(QString::fromUtf8(e.zone)), qPrintable(zone->text()));
        QCOMPARE(zone->background().color(), HeadroomPanel::ZoneColour(e.colour));
    }
    QCOMPARE(table->horizontalHeaderItem(HeadroomPanel::kScaleSpeed)->text(), QStringLiteral("Scale speed, mph"));
    QVERIFY(p.Label("headroomSummary")->text().contains(QStringLiteral("12,000 rpm no-load")));
}

void WorkbenchTest::aTopSpeedMotorHasNoHeadroom() {
    Planner p;
    p.Open(WorkedExample());  // a motor given by its top speed
    QCOMPARE(p.Find<QTableWidget>("headroomTable")->rowCount(), 0);
    QVERIFY2(p.Label("headroomNeeds")->text().contains(QStringLiteral("needs the motor's no-load speed")),
             qPrintable(p.Label("headroomNeeds")->text()));
}

void WorkbenchTest::shaftSpeedsOfATrain() {
    Planner p;
    p.Open(HeadroomDesign(true));
    // The motor as above, 11,524.64 rpm; after the worm w1:12 a twelfth,
    // 960.39 rpm; after 10:20 half that on the axle, 480.19 rpm (as the axle
    // turns for 21,120 mm/min on a 14 mm wheel).
    QCOMPARE(p.Label("shaftsLabel")->text(),
             QStringLiteral("Shaft speeds at the target: motor 11,525, shaft 1 960, axle 480 rpm"));
    // A ratio alone has no shafts between.
    Click(p.Radio("ratioRadio"));
    Retype(p.Edit("ratioEdit"), QStringLiteral("24"));
    QVERIFY(p.Label("shaftsLabel")->isHidden());
}

void WorkbenchTest::aFractionRatioIsShownWithItsValue() {
    Planner p;
    p.Open(WorkedExample());
    Retype(p.Edit("ratioEdit"), QStringLiteral("43/16"));
    // 43 ÷ 16 = 2.6875 exactly.
    QCOMPARE(p.Label("gearingInfo")->text(), QStringLiteral("= 2.6875 : 1"));
    QVERIFY(p.ResultRow(QStringLiteral("Gearing"), QStringLiteral("2.69 : 1")) >= 0);
    QVERIFY(!IsMarked(p.Edit("ratioEdit")));
    Retype(p.Edit("offersEdit"), QStringLiteral("30, 77/2"));
    QCOMPARE(p.Label("offersInfo")->text(), QStringLiteral("77/2 = 38.5000 : 1"));
    QVERIFY(p.ResultRow(QStringLiteral("On offer"), QStringLiteral("38.50 : 1")) >= 0);
    // A fraction that is no ratio is marked.
    Retype(p.Edit("ratioEdit"), QStringLiteral("43/0"));
    QVERIFY(IsMarked(p.Edit("ratioEdit")));
}

void WorkbenchTest::variantsSideBySideAndSwitched() {
    tovrel::plan::PlanInputs design = WorkedExample();
    design.variants.push_back({.name = "can motor, 30:1",
                               .motor = tovrel::plan::TopRpmMotor{7350},
                               .gearing = tovrel::plan::OverallRatio{30}});
    design.variants.push_back({.name = "38:1", .gearing = tovrel::plan::OverallRatio{38}});
    Planner p;
    p.Open(design);
    auto* table = p.Find<QTableWidget>("variantsTable");
    QCOMPARE(table->columnCount(), 3);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("\u25b6 Design (shown)"));
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("can motor, 30:1"));
    QCOMPARE(table->item(VariantsPanel::kRatio, 0)->text(), QStringLiteral("40.00 : 1"));
    QCOMPARE(table->item(VariantsPanel::kRatio, 1)->text(), QStringLiteral("30.00 : 1"));
    QCOMPARE(table->item(VariantsPanel::kRatio, 2)->text(), QStringLiteral("38.00 : 1"));
    QCOMPARE(table->item(VariantsPanel::kMotor, 0)->text(), QStringLiteral("9,800"));
    QCOMPARE(table->item(VariantsPanel::kMotor, 1)->text(), QStringLiteral("7,350"));
    QCOMPARE(table->item(VariantsPanel::kMotor, 2)->text(), QStringLiteral("9,800"));
    // 7,350 rpm ÷ 30 = 245 axle rpm, against 9,800 ÷ 40 = 245: the same speed
    // as the design; 9,800 ÷ 38 is 40/38 of it, 5.263 % faster.
    QCOMPARE(table->item(VariantsPanel::kTopSpeed, 1)->text(), table->item(VariantsPanel::kTopSpeed, 0)->text());
    const double design0 = table->item(VariantsPanel::kPercent, 0)->text().toDouble();
    const double faster = table->item(VariantsPanel::kPercent, 2)->text().toDouble();
    QVERIFY(qAbs(faster - design0 * 40.0 / 38.0) < 0.1);
    QVERIFY(table->isRowHidden(VariantsPanel::kStallPull));

    // A click on a column shows that variant in the whole window.
    p.Find<QTabWidget>("resultsTabs")->setCurrentWidget(p.Find<VariantsPanel>("variantsPanel"));
    QHeaderView* header = table->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2));
    QCOMPARE(p.Edit("ratioEdit")->text(), QStringLiteral("30"));
    QCOMPARE(p.Edit("topRpmEdit")->text(), QStringLiteral("7350"));
    QVERIFY(p.ResultRow(QStringLiteral("Gearing"), QStringLiteral("30.00 : 1")) >= 0);
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("\u25b6 can motor, 30:1 (shown)"));

    // An edit goes into the variant shown; the design keeps its own.
    Retype(p.Edit("ratioEdit"), QStringLiteral("32"));
    tovrel::plan::PlanInputs current = p.window().CurrentDesign();
    QVERIFY(current.gearing == std::optional<tovrel::plan::GearingInput>(tovrel::plan::OverallRatio{40}));
    QVERIFY(current.variants[0].gearing == std::optional<tovrel::plan::GearingInput>(tovrel::plan::OverallRatio{32}));
    QCOMPARE(table->item(VariantsPanel::kRatio, 1)->text(), QStringLiteral("32.00 : 1"));
    QVERIFY(p.ShownTitle().contains(QLatin1Char('*')));

    // Back to the design.
    Click(p.Find<QPushButton>("showDesignButton"));
    QCOMPARE(p.Edit("ratioEdit")->text(), QStringLiteral("40"));
    QCOMPARE(p.Edit("topRpmEdit")->text(), QStringLiteral("9800"));

    // Saved with the design, the variants read back.
    const QString path = data_->filePath(QStringLiteral("variants.tovrelplan"));
    p.dialogs().QueuePath(path);
    ChooseFromMenuBar(p.Menu("fileMenu"), p.Action("actionSaveAs"));
    const tovrel::plan::PlanInputs saved = tovrel::plan::ReadDesignFile(QFile::encodeName(path).toStdString());
    QCOMPARE(saved.variants.size(), std::size_t{2});
    QVERIFY(saved.variants[0].gearing == std::optional<tovrel::plan::GearingInput>(tovrel::plan::OverallRatio{32}));
    QVERIFY(!p.ShownTitle().contains(QLatin1Char('*')));
}

void WorkbenchTest::aVariantIsAddedFromWhatIsShown() {
    Planner p;
    p.Open(WorkedExample());
    p.Find<QTabWidget>("resultsTabs")->setCurrentWidget(p.Find<VariantsPanel>("variantsPanel"));
    Retype(p.Edit("variantNameEdit"), QStringLiteral("30:1"));
    Click(p.Find<QPushButton>("addVariantButton"));
    // Shown at once: what is changed now is the variant's.
    Retype(p.Edit("ratioEdit"), QStringLiteral("30"));
    tovrel::plan::PlanInputs current = p.window().CurrentDesign();
    QCOMPARE(current.variants.size(), std::size_t{1});
    QCOMPARE(current.variants[0].name, std::string("30:1"));
    QVERIFY(current.variants[0].gearing == std::optional<tovrel::plan::GearingInput>(tovrel::plan::OverallRatio{30}));
    QVERIFY(!current.variants[0].motor.has_value());  // the design's, not repeated
    QVERIFY(current.gearing == std::optional<tovrel::plan::GearingInput>(tovrel::plan::OverallRatio{40}));
    // Renamed, then removed: the design is shown again.
    Retype(p.Edit("variantNameEdit"), QStringLiteral("thirty"));
    Click(p.Find<QPushButton>("renameVariantButton"));
    QCOMPARE(p.window().CurrentDesign().variants[0].name, std::string("thirty"));
    Click(p.Find<QPushButton>("removeVariantButton"));
    QVERIFY(p.window().CurrentDesign().variants.empty());
    QCOMPARE(p.Edit("ratioEdit")->text(), QStringLiteral("40"));
    QVERIFY(!p.ShownTitle().contains(QLatin1Char('*')));
}

// The pulling inputs are a variant's to change, what was measured on the
// track is the design's: switching fills the tabs from the variant shown,
// an edit in either tab goes where it belongs, and a save keeps them all.
void WorkbenchTest::aVariantHasItsOwnPullingAndTheDesignsTrack() {
    tovrel::plan::PlanInputs design = WorkedExample();
    design.traction.driversGrams = 300;
    design.measurements.forward = tovrel::plan::Runs{{1000, 2.5}};
    tovrel::plan::Traction heavier = design.traction;
    heavier.driversGrams = 400;
    tovrel::plan::Variant leaded;
    leaded.name = "leaded";
    leaded.traction = heavier;
    design.variants.push_back(leaded);
    Planner p;
    p.Open(design);
    QLineEdit* drivers = p.Edit("driversWeightEdit");
    QLineEdit* length = p.Edit("runLengthEdit");
    QCOMPARE(drivers->text(), QStringLiteral("300"));
    const QString lengthShown = length->text();
    QVERIFY(!lengthShown.isEmpty());

    p.window().ShowVariant(0);
    QCOMPARE(drivers->text(), QStringLiteral("400"));
    QCOMPARE(length->text(), lengthShown);

    p.Find<QTabWidget>("resultsTabs")->setCurrentWidget(p.Find<QWidget>("pullingPanel"));
    Retype(drivers, QStringLiteral("450"));
    p.Find<QTabWidget>("resultsTabs")->setCurrentWidget(p.Find<QWidget>("measurePanel"));
    Retype(p.Edit("timingLengthEdit"), QStringLiteral("500mm"));
    const tovrel::plan::PlanInputs current = p.window().CurrentDesign();
    QCOMPARE(current.traction.driversGrams, std::optional<double>(300));
    QVERIFY(current.variants[0].traction.has_value());
    QCOMPARE(current.variants[0].traction->driversGrams, std::optional<double>(450));
    QCOMPARE(current.measurements.timingLengthMm, std::optional<double>(500));

    p.window().ShowVariant(std::nullopt);
    QCOMPARE(drivers->text(), QStringLiteral("300"));
    QCOMPARE(p.window().CurrentDesign().measurements.timingLengthMm, std::optional<double>(500));

    const QString path = data_->filePath(QStringLiteral("leaded.tovrelplan"));
    p.dialogs().QueuePath(path);
    ChooseFromMenuBar(p.Menu("fileMenu"), p.Action("actionSaveAs"));
    const tovrel::plan::PlanInputs saved = tovrel::plan::ReadDesignFile(QFile::encodeName(path).toStdString());
    QVERIFY(saved == current);
    Planner reopened;
    reopened.Open(saved);
    QVERIFY(!reopened.ShownTitle().contains(QLatin1Char('*')));
}

void WorkbenchTest::theSheetIsExportedAndPrinted() {
    tovrel::plan::PlanInputs design = WorkedExample();
    design.name = "Jinty 3F 0-6-0T";
    design.variants.push_back({.name = "thirty box", .gearing = tovrel::plan::OverallRatio{30}});
    Planner p;
    p.Open(design);
    const QString exported = data_->filePath(QStringLiteral("sheet.pdf"));
    p.dialogs().QueuePath(exported);
    ChooseFromMenuBar(p.Menu("fileMenu"), p.Action("actionExportPdf"));
    const auto asked = p.dialogs().asked(ScriptedDialogs::Kind::FileToSave);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].file.suffix, QStringLiteral("pdf"));
    QVERIFY(ReadAll(exported).startsWith("%PDF-"));
    QVERIFY(p.dialogs().asked(ScriptedDialogs::Kind::Message).isEmpty());

    // Printed, here to a PDF file as the print dialog can choose.
    const QString printed = data_->filePath(QStringLiteral("printed.pdf"));
    p.dialogs().QueuePrintToFile(printed);
    ChooseFromMenuBar(p.Menu("fileMenu"), p.Action("actionPrint"));
    QCOMPARE(p.dialogs().asked(ScriptedDialogs::Kind::Printer).size(), 1);
    QVERIFY(ReadAll(printed).startsWith("%PDF-"));
    // Cancelled, nothing is printed.
    ChooseFromMenuBar(p.Menu("fileMenu"), p.Action("actionPrint"));
    QCOMPARE(p.dialogs().asked(ScriptedDialogs::Kind::Printer).size(), 2);

    // A place that cannot be written to: said, and no file.
    p.dialogs().QueuePath(QStringLiteral("/proc/tovrel-none/sheet.pdf"));
    ChooseFromMenuBar(p.Menu("fileMenu"), p.Action("actionExportPdf"));
    const auto messages = p.dialogs().asked(ScriptedDialogs::Kind::Message);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].text.contains(QStringLiteral("not written")), qPrintable(messages[0].text));
}

void WorkbenchTest::twoVariantsOfOneNameAreNotSaved() {
    Planner p;
    p.Open(WorkedExample());
    p.Find<QTabWidget>("resultsTabs")->setCurrentWidget(p.Find<VariantsPanel>("variantsPanel"));
    Retype(p.Edit("variantNameEdit"), QStringLiteral("thirty"));
    Click(p.Find<QPushButton>("addVariantButton"));
    Retype(p.Edit("variantNameEdit"), QStringLiteral("thirty"));
    Click(p.Find<QPushButton>("addVariantButton"));
    QCOMPARE(p.Find<QTableWidget>("variantsTable")->columnCount(), 3);
    const QString path = data_->filePath(QStringLiteral("twice.tovrelplan"));
    p.dialogs().QueuePath(path);
    ChooseFromMenuBar(p.Menu("fileMenu"), p.Action("actionSaveAs"));
    const auto messages = p.dialogs().asked(ScriptedDialogs::Kind::Message);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].text.contains(QStringLiteral("has the name of an earlier variant")),
             qPrintable(messages[0].text));
    QVERIFY(!QFile::exists(path));
    // Renamed, it is saved.
    Retype(p.Edit("variantNameEdit"), QStringLiteral("thirty-two"));
    Click(p.Find<QPushButton>("renameVariantButton"));
    p.dialogs().QueuePath(path);
    ChooseFromMenuBar(p.Menu("fileMenu"), p.Action("actionSaveAs"));
    QVERIFY(QFile::exists(path));
    const tovrel::plan::PlanInputs saved = tovrel::plan::ReadDesignFile(QFile::encodeName(path).toStdString());
    QCOMPARE(saved.variants.size(), std::size_t{2});
    QCOMPARE(saved.variants[1].name, std::string("thirty-two"));
}

TOVREL_PLANNER_TEST_MAIN(WorkbenchTest)
#include "workbench_test.moc"
