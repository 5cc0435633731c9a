// SPDX-License-Identifier: GPL-3.0-or-later
// Design files: save, open, export, the question about unsaved changes, a
// bad file, and the recent files.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "plan/design_file.h"
#include "planner/planner_application.h"
#include "planner/planner_window.h"
#include "planner/stage_table.h"
#include "tests/planner/planner_test_support.h"

using namespace tovrel::planner;
using namespace tovrel::planner::test;
namespace plan = tovrel::plan;
using Kind = ScriptedDialogs::Kind;

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QString WriteDesign(const QString& path, const plan::PlanInputs& inputs) {
    plan::WriteDesignFile(QFile::encodeName(path).toStdString(), inputs);
    return path;
}

plan::PlanInputs ReadDesign(const QString& path) { return plan::ReadDesignFile(QFile::encodeName(path).toStdString()); }

// Everything the window shows: every field, choice and result, and the title.
QStringList Screen(const Planner& p) {
    QStringList shown{p.ShownTitle()};
    for (const QLineEdit* edit : p.window().findChildren<QLineEdit*>()) {
        if (!edit->objectName().isEmpty()) shown << edit->objectName() + "=" + edit->text();
    }
    for (const QRadioButton* radio : p.window().findChildren<QRadioButton*>()) {
        shown << radio->objectName() + "=" + (radio->isChecked() ? "on" : "off");
    }
    for (const QComboBox* combo : p.window().findChildren<QComboBox*>()) {
        shown << combo->objectName() + "=" + combo->currentText();
    }
    const auto* stages = p.Find<StageTable>("stageTable");
    shown << "stages=" + QString::number(stages->rowCount());
    for (int row = 0; row < p.ResultRows(); ++row) {
        for (int column = 0; column < p.Results()->model()->columnCount(); ++column) shown << p.Result(row, column);
    }
    return shown;
}

// A design with every kind of input the worked example leaves out.
plan::PlanInputs RichDesign() {
    plan::PlanInputs inputs;
    inputs.scale = plan::CustomScale{80};
    inputs.wheel = plan::PrototypeWheelMm{1750};
    inputs.target = plan::TargetInput{100, plan::SpeedUnit::Kmh};
    inputs.motor = plan::NoLoadMotor{9800, 12, std::nullopt, 75};
    inputs.gearing = plan::GearTrain{{12, 24, false}, {1, 30, true}};
    inputs.offers = {30, 38.5};
    inputs.speedUnit = plan::SpeedUnit::Kmh;
    return inputs;
}

}  // namespace

class FileTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { QVERIFY(folder_.isValid()); }
    void cleanup() { QSettings().remove(QStringLiteral("recentFiles")); }

    void saveWritesWhatIsOnScreen();
    void openShowsTheDesign();
    void exportIsTovrelPlansCsv();
    void unsavedChangesAreAskedAbout_data();
    void unsavedChangesAreAskedAbout();
    void noQuestionWithoutChanges();
    void badFileLeavesTheScreenAsItWas_data();
    void badFileLeavesTheScreenAsItWas();
    void vanishedRecentFileLeavesTheScreenAsItWas();
    void unusableValueIsNotSaved();
    void recentFilesKeepTheLastEight();
    void theMotorsOtherFormIsSavedToo();

  private:
    QString File(const QString& name) const { return folder_.filePath(name); }

    QTemporaryDir folder_;
};

void FileTest::saveWritesWhatIsOnScreen() {
    Planner p;
    TypeWorkedExample(p);
    QCOMPARE(p.ShownTitle(), QStringLiteral("Untitled* \u2014 Tovrel Planner"));
    ScriptedDialogs& answerer = p.dialogs();
    const QString path = File(QStringLiteral("worked.tovrelplan"));
    answerer.QueuePath(path);
    Press(Qt::Key_S, Qt::ControlModifier);

    QCOMPARE(answerer.fileDialogCaptions(), QStringList{"Save the Design"});
    // A name typed without the extension gets it; a new design is offered as Untitled.
    const FileQuestion question = answerer.asked(Kind::FileToSave).first().file;
    QCOMPARE(question.suffix, QStringLiteral("tovrelplan"));
    QCOMPARE(question.suggested, QStringLiteral("Untitled.tovrelplan"));
    QCOMPARE(question.filter, QStringLiteral("Tovrel plans (*.tovrelplan)"));
    QCOMPARE(ReadDesign(path), WorkedExample());
    QCOMPARE(p.ShownTitle(), QStringLiteral("worked.tovrelplan \u2014 Tovrel Planner"));

    // Saved again in place, without a dialog.
    Retype(p.Edit("targetEdit"), QStringLiteral("75"));
    QVERIFY(p.window().isWindowModified());
    Press(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(answerer.fileDialogs(), 1);
    QCOMPARE(ReadDesign(path).target->value, 75.0);
    QVERIFY(!p.window().isWindowModified());
    QCOMPARE(answerer.asked().size(), 1);
}

void FileTest::openShowsTheDesign() {
    const QString path = WriteDesign(File(QStringLiteral("rich.tovrelplan")), RichDesign());
    Planner p;
    ScriptedDialogs& answerer = p.dialogs();
    answerer.QueuePath(path);
    Press(Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(answerer.fileDialogCaptions(), QStringList{"Open a Design"});

    QCOMPARE(p.Combo("scaleCombo")->currentText(), QStringLiteral("Custom\u2026"));
    QCOMPARE(p.Edit("customScaleEdit")->text(), QStringLiteral("80"));
    QVERIFY(p.Radio("prototypeMmRadio")->isChecked());
    QCOMPARE(p.Edit("prototypeMmEdit")->text(), QStringLiteral("1750"));
    QCOMPARE(p.Edit("targetEdit")->text(), QStringLiteral("100"));
    QCOMPARE(p.Combo("targetUnitCombo")->currentText(), QStringLiteral("km/h"));
    QVERIFY(p.Radio("noLoadRadio")->isChecked());
    QCOMPARE((QStringList{p.Edit("noLoadRpmEdit")->text(), p.Edit("ratedVoltsEdit")->text(),
                          p.Edit("supplyVoltsEdit")->text(), p.Edit("shareEdit")->text()}),
             (QStringList{"9800", "12", "", "75"}));
    QVERIFY(p.Radio("trainRadio")->isChecked());
    QCOMPARE(p.Find<StageTable>("stageTable")->Train(), std::get<plan::GearTrain>(*RichDesign().gearing));
    QCOMPARE(p.Edit("offersEdit")->text(), QStringLiteral("30, 38.5"));
    QCOMPARE(p.Combo("speedUnitCombo")->currentText(), QStringLiteral("km/h"));
    QCOMPARE(p.ShownTitle(), QStringLiteral("rich.tovrelplan \u2014 Tovrel Planner"));
    // 1750 mm ÷ 80 = 21.875 mm; 7,350 rpm; 100 km/h ÷ 80 = 20,833 mm/min.
    QCOMPARE(p.Label("idealLabel")->text(), QStringLiteral("24.25 : 1"));

    // What is on screen is the design: saved elsewhere, it is the same file.
    answerer.QueuePath(File(QStringLiteral("copy.tovrelplan")));
    Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(ReadAll(File(QStringLiteral("copy.tovrelplan"))), ReadAll(path));
    QCOMPARE(p.ShownTitle(), QStringLiteral("copy.tovrelplan \u2014 Tovrel Planner"));
    QVERIFY(answerer.messages().isEmpty());
    QVERIFY(answerer.asked(Kind::SaveQuestion).isEmpty());
}

// File > Export CSV… writes exactly what tovrel-plan --csv prints.
void FileTest::exportIsTovrelPlansCsv() {
    plan::PlanInputs inputs = WorkedExample();
    inputs.motor = plan::NoLoadMotor{9800, 12, std::nullopt, 75};
    inputs.offers = {20, 26, 30};
    const QString design = WriteDesign(File(QStringLiteral("jinty.tovrelplan")), inputs);
    Planner p;
    QVERIFY(!p.window().LoadDesign(design));
    ScriptedDialogs& answerer = p.dialogs();
    answerer.QueuePath(File(QStringLiteral("jinty.csv")));
    ChooseFromMenuBar(p.Menu("fileMenu"), p.Action("actionExportCsv"));
    QTRY_COMPARE(answerer.fileDialogs(), 1);

    QProcess plan;
    plan.start(QStringLiteral(TOVREL_PLAN_PROGRAM), {design, QStringLiteral("--csv")});
    QVERIFY(plan.waitForFinished());
    QCOMPARE(plan.exitCode(), 0);
    const QByteArray expected = plan.readAllStandardOutput();
    QVERIFY(expected.startsWith("kind,ratio,model_m_min,scale_mph,scale_kmh,percent_of_target,nem661\n"));
    QTRY_COMPARE(ReadAll(File(QStringLiteral("jinty.csv"))), expected);
    QVERIFY(!p.window().isWindowModified());
}

// Closing (Ctrl+Q), New and Open with unsaved changes ask first; Save saves
// and goes on, Discard goes on, Cancel leaves everything as it was.
void FileTest::unsavedChangesAreAskedAbout_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<SaveChoice>("answer");
    for (const auto& [name, key] :
         {std::pair{"close", Qt::Key_Q}, std::pair{"new", Qt::Key_N}, std::pair{"open", Qt::Key_O}}) {
        for (const auto& [answerName, answer] :
             {std::pair{"save", SaveChoice::Save}, std::pair{"discard", SaveChoice::Discard},
              std::pair{"cancel", SaveChoice::Cancel}}) {
            QTest::addRow("%s, %s", name, answerName) << key << answer;
        }
    }
}

void FileTest::unsavedChangesAreAskedAbout() {
    QFETCH(Qt::Key, key);
    QFETCH(SaveChoice, answer);
    const QString other = WriteDesign(File(QStringLiteral("other.tovrelplan")), RichDesign());
    const QString saved = File(QStringLiteral("saved.tovrelplan"));
    QFile::remove(saved);
    Planner p;
    Retype(p.Edit("targetEdit"), QStringLiteral("60"));
    QVERIFY(p.window().isWindowModified());
    const QStringList before = Screen(p);

    ScriptedDialogs& answerer = p.dialogs();
    answerer.QueueAnswer(answer);
    if (answer == SaveChoice::Save) answerer.QueuePath(saved);
    if (key == Qt::Key_O && answer != SaveChoice::Cancel) answerer.QueuePath(other);
    Press(key, Qt::ControlModifier);

    // Asked once, about the design by its name.
    QCOMPARE(answerer.texts(Kind::SaveQuestion), QStringList{"Untitled"});
    QVERIFY(answerer.messages().isEmpty());

    QCOMPARE(QFile::exists(saved), answer == SaveChoice::Save);
    if (answer == SaveChoice::Save) QCOMPARE(ReadDesign(saved).target->value, 60.0);
    if (answer == SaveChoice::Cancel) {
        QCOMPARE(answerer.fileDialogs(), 0);
        QVERIFY(p.window().isVisible());
        QCOMPARE(Screen(p), before);
        return;
    }
    switch (key) {
        case Qt::Key_Q: QTRY_VERIFY(!p.window().isVisible()); break;
        case Qt::Key_N:
            QVERIFY(p.Edit("targetEdit")->text().isEmpty());
            QCOMPARE(p.ShownTitle(), QStringLiteral("Untitled \u2014 Tovrel Planner"));
            break;
        default:
            QCOMPARE(p.Edit("targetEdit")->text(), QStringLiteral("100"));
            QCOMPARE(p.ShownTitle(), QStringLiteral("other.tovrelplan \u2014 Tovrel Planner"));
    }
}

// A value typed back as it was is no change.
void FileTest::noQuestionWithoutChanges() {
    const QString path = WriteDesign(File(QStringLiteral("worked.tovrelplan")), WorkedExample());
    Planner p;
    QVERIFY(!p.window().LoadDesign(path));
    Retype(p.Edit("targetEdit"), QStringLiteral("6"));
    QVERIFY(p.window().isWindowModified());
    Type(QStringLiteral("0"));
    QVERIFY(!p.window().isWindowModified());
    Press(Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(!p.window().isVisible());
    QVERIFY(p.dialogs().asked().isEmpty());
}

// One message, naming the file and the problem as the planning core words
// it; the design on screen stays exactly as it was.
void FileTest::badFileLeavesTheScreenAsItWas_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not JSON") << QByteArray("{\"format\": \"tovrel-plan\",");
    QTest::newRow("value out of range")
        << QByteArray::fromStdString(plan::WriteDesignText(WorkedExample())).replace("9800", "0");
    QTest::newRow("another program's JSON") << QByteArray("{\"format\": \"something-else\", \"version\": 1}");
    QTest::newRow("empty") << QByteArray();
}

void FileTest::badFileLeavesTheScreenAsItWas() {
    QFETCH(QByteArray, content);
    const QString good = WriteDesign(File(QStringLiteral("good.tovrelplan")), RichDesign());
    const QString bad = File(QStringLiteral("bad.tovrelplan"));
    WriteAll(bad, content);
    QString expected;
    try {
        ReadDesign(bad);
    } catch (const plan::DesignFileError& error) {
        expected = QString::fromUtf8(error.what());
    }
    QVERIFY(expected.startsWith(bad + QLatin1Char(':')));

    Planner p;
    QVERIFY(!p.window().LoadDesign(good));
    Retype(p.Edit("offersEdit"), QStringLiteral("30, 40"));  // unsaved, and kept
    const QStringList before = Screen(p);
    ScriptedDialogs& answerer = p.dialogs();
    answerer.QueueAnswer(SaveChoice::Discard);
    answerer.QueuePath(bad);
    Press(Qt::Key_O, Qt::ControlModifier);

    // The unsaved changes, the file to open, then the message.
    QCOMPARE(answerer.asked().size(), 3);
    QCOMPARE(answerer.asked().first().kind, Kind::SaveQuestion);
    const ScriptedDialogs::Asked& box = answerer.asked().last();
    QCOMPARE(box.kind, Kind::Message);
    QCOMPARE(box.text, expected);
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(Screen(p), before);
    QVERIFY(p.window().isWindowModified());
}

void FileTest::vanishedRecentFileLeavesTheScreenAsItWas() {
    const QString gone = WriteDesign(File(QStringLiteral("gone.tovrelplan")), RichDesign());
    const QString kept = WriteDesign(File(QStringLiteral("kept.tovrelplan")), WorkedExample());
    Planner p;
    QVERIFY(!p.window().LoadDesign(gone));
    QVERIFY(!p.window().LoadDesign(kept));
    QVERIFY(QFile::remove(gone));
    const QStringList before = Screen(p);
    Press(Qt::Key_F, Qt::AltModifier);
    Press(Qt::Key_R);
    Press(Qt::Key_2);
    QTRY_COMPARE(p.dialogs().messages().size(), 1);
    QVERIFY(p.dialogs().messages().first().startsWith(gone + QLatin1Char(':')));
    QCOMPARE(Screen(p), before);
}

void FileTest::unusableValueIsNotSaved() {
    const QString path = WriteDesign(File(QStringLiteral("worked.tovrelplan")), WorkedExample());
    const QByteArray original = ReadAll(path);
    Planner p;
    QVERIFY(!p.window().LoadDesign(path));
    Retype(p.Edit("topRpmEdit"), QStringLiteral("0"));
    Press(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(p.dialogs().messages(),
             QStringList{"\u201cworked.tovrelplan\u201d was not saved: The motor speed at top speed must be from 1 to "
                         "200,000 rpm."});
    QCOMPARE(ReadAll(path), original);
    QVERIFY(p.window().isWindowModified());
}

// The eight files last opened or saved, most recent first, kept in the
// settings for the next start; chosen from File > Open Recent by its number.
void FileTest::recentFilesKeepTheLastEight() {
    QVERIFY(QSettings().fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + QLatin1Char('/')));
    QStringList paths;
    for (int i = 1; i <= 10; ++i) {
        plan::PlanInputs inputs = WorkedExample();
        inputs.target->value = 50 + i;
        paths << WriteDesign(File(QStringLiteral("loco%1.tovrelplan").arg(i)), inputs);
    }
    {
        Planner p;
        QVERIFY(!p.Menu("recentMenu")->isEnabled());
        for (const QString& path : paths) QVERIFY(!p.window().LoadDesign(path));
    }
    Planner p;  // a new start
    QMenu* recent = p.Menu("recentMenu");
    QStringList shown;
    for (const QAction* action : recent->actions()) shown << action->text();
    QCOMPARE(shown, (QStringList{"&1  loco10.tovrelplan", "&2  loco9.tovrelplan", "&3  loco8.tovrelplan",
                                 "&4  loco7.tovrelplan", "&5  loco6.tovrelplan", "&6  loco5.tovrelplan",
                                 "&7  loco4.tovrelplan", "&8  loco3.tovrelplan"}));
    QCOMPARE(recent->actions().at(2)->toolTip(), paths[7]);

    Press(Qt::Key_F, Qt::AltModifier);
    Press(Qt::Key_R);
    Press(Qt::Key_3);
    QTRY_COMPARE(p.ShownTitle(), QStringLiteral("loco8.tovrelplan \u2014 Tovrel Planner"));
    QCOMPARE(p.Edit("targetEdit")->text(), QStringLiteral("58"));
    QCOMPARE(recent->actions().first()->text(), QStringLiteral("&1  loco8.tovrelplan"));
    QCOMPARE(recent->actions().at(1)->text(), QStringLiteral("&2  loco10.tovrelplan"));
    QCOMPARE(recent->actions().size(), 8);
}

// Values typed for the motor choice not in use are kept and saved.
void FileTest::theMotorsOtherFormIsSavedToo() {
    Planner p;
    TypeWorkedExample(p);  // the motor at 9,800 rpm under load
    Click(p.Radio("noLoadRadio"));
    Retype(p.Edit("noLoadRpmEdit"), QStringLiteral("12000"));
    Retype(p.Edit("ratedVoltsEdit"), QStringLiteral("12"));
    Click(p.Radio("topRpmRadio"));
    const QString path = File(QStringLiteral("both.tovrelplan"));
    p.dialogs().QueuePath(path);
    Press(Qt::Key_S, Qt::ControlModifier);
    const plan::PlanInputs saved = ReadDesign(path);
    QCOMPARE(saved.motor, plan::MotorInput(plan::TopRpmMotor{9800}));
    QCOMPARE(saved.motorAside, (plan::MotorAside{std::nullopt, 12000, 12, std::nullopt, 75}));

    Planner again;
    QVERIFY(!again.window().LoadDesign(path));
    QCOMPARE(again.Edit("noLoadRpmEdit")->text(), QStringLiteral("12000"));
    QVERIFY(!again.window().isWindowModified());
}

TOVREL_PLANNER_TEST_MAIN(FileTest)
#include "file_test.moc"
