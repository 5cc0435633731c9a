// SPDX-License-Identifier: GPL-3.0-or-later
// Design files: save, open, export, the question about unsaved changes, a
// bad file, and the recent files.

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "plan/design_file.h"
#include "planner/planner_application.h"
#include "planner/planner_window.h"
#include "planner/search_panel.h"
#include "planner/stage_table.h"
#include "tests/planner/planner_test_support.h"

using namespace tovrel::planner;
using namespace tovrel::planner::test;
namespace plan = tovrel::plan;
using Kind = ScriptedDialogs::Kind;

namespace {

QByteArray ReadAll(const QString& path) {
    // A file that is missing or cannot be opened reads as empty bytes. That lets QTRY_COMPARE poll
    // for a file still to be written, but it also makes two missing files compare equal.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Opening for writing truncates what was there. The write is tried only if the open succeeded,
    // and a short count is taken as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Gives the path back so that a test can write a design and name it in one expression. The
// planning core does the writing, so what the window shows is checked against a file it had no
// hand in.
QString WriteDesign(const QString& path, const plan::PlanInputs& inputs) {
    plan::WriteDesignFile(QFile::encodeName(path).toStdString(), inputs);
    return path;
}

// A file the core cannot read throws plan::DesignFileError, which badFileLeavesTheScreenAsItWas
// catches for its wording.
plan::PlanInputs ReadDesign(const QString& path) { return plan::ReadDesignFile(QFile::encodeName(path).toStdString()); }

mode_t Mode(const QString& path) {
    // The word struct is needed here, as the function stat hides the type of the same name.
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return 0;
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky:
    // 0100444 for a read-only regular file becomes 0444. A file that cannot be examined gives 0.
    return status.st_mode & 07777;
}

// The names in a folder as the system has them (bytes, sorted).
QByteArrayList Names(const QByteArray& folder) {
    QByteArrayList names;
    // std::filesystem hands the names over as raw bytes, where QDir would decode them and could
    // not give back one that is not UTF-8. A leftover temporary file would be listed too.
    for (const auto& entry : std::filesystem::directory_iterator(folder.toStdString())) {
        names << QByteArray::fromStdString(entry.path().filename().string());
    }
    // The system lists a folder in no fixed order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    return names;
}

// As a user who may not write where the permissions forbid it. Root may
// write anywhere: as root the test gives up that privilege
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) for as long as this lives, on
// this thread, which is the one that saves.
class WithoutRootsOverride {
  public:
    WithoutRootsOverride() {
        // For an ordinary user nothing is changed, and with lowered_ still false the destructor
        // does nothing either.
        if (::geteuid() != 0) return;
        // Version 3 splits the 64 capability bits over two structs of 32, hence the arrays of two.
        // The pid stays 0 from the initialiser, which means the calling thread.
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (::syscall(SYS_capget, &header_, saved_) != 0) qFatal("capget failed");
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        // Only the effective bits are cleared. The permitted ones stay, and they are what lets the
        // destructor raise the privilege again. The two capabilities are numbers 1 and 2, so the
        // bits cleared are 0x6 in the first struct.
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        if (::syscall(SYS_capset, &header_, lowered) != 0) qFatal("capset failed");
        // Set only once the change has taken effect, so the destructor restores nothing that was
        // not lowered.
        lowered_ = true;
    }
    ~WithoutRootsOverride() {
        if (lowered_) ::syscall(SYS_capset, &header_, saved_);
    }
    // Not copied: the first copy to be destroyed would give the privilege back while the other was
    // still meant to withhold it.
    WithoutRootsOverride(const WithoutRootsOverride&) = delete;
    WithoutRootsOverride& operator=(const WithoutRootsOverride&) = delete;

  private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

// Everything the window shows: every field, choice and result, and the title.
QStringList Screen(const Planner& p) {
    // Taken before and after an action, two of these lists are equal only if nothing noted here
    // has changed.
    QStringList shown{p.ShownTitle()};
    for (const QLineEdit* edit : p.window().findChildren<QLineEdit*>()) {
        // Fields without an object name are left out, as their entries could not be told apart.
        if (!edit->objectName().isEmpty()) shown << edit->objectName() + "=" + edit->text();
    }
    for (const QRadioButton* radio : p.window().findChildren<QRadioButton*>()) {
        shown << radio->objectName() + "=" + (radio->isChecked() ? "on" : "off");
    }
    for (const QComboBox* combo : p.window().findChildren<QComboBox*>()) {
        shown << combo->objectName() + "=" + combo->currentText();
    }
    const auto* stages = p.Find<StageTable>("stageTable");
    // From the table itself only the number of rows is noted.
    shown << "stages=" + QString::number(stages->rowCount());
    // Row by row and then column by column, so results in another order make another list.
    for (int row = 0; row < p.ResultRows(); ++row) {
        for (int column = 0; column < p.Results()->model()->columnCount(); ++column) shown << p.Result(row, column);
    }
    return shown;
}

// The search's most spur stages, typed into its box.
void ChooseSpurStagesByKeys(const Planner& p, int stages) {
    auto* spin = p.Find<QSpinBox>("spurStagesSpin");
    Click(spin);
    // Selects the number already in the box, so that the typing replaces it and is not added to
    // it.
    Press(Qt::Key_A, Qt::ControlModifier);
    Type(QString::number(stages));
    // A spin box may refuse or adjust what is typed. Stopping here keeps a search from running
    // with another limit than the test names.
    if (spin->value() != stages) qFatal("the spur stages did not take %d", stages);
}

// A design with every kind of input the worked example leaves out.
plan::PlanInputs RichDesign() {
    plan::PlanInputs inputs;
    inputs.scale = plan::CustomScale{80};
    inputs.wheel = plan::PrototypeWheelMm{1750};
    inputs.target = plan::TargetInput{100, plan::SpeedUnit::Kmh};
    // The supply voltage is left out on purpose: openShowsTheDesign expects its field to be empty.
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
    // Runs before every test and data row, so without a temporary folder each of them fails at
    // once.
    void init() { QVERIFY(folder_.isValid()); }
    // The recent files outlive a Planner, as they are kept in the settings. Without this a test
    // would start with the list of the one before, and recentFilesKeepTheLastEight expects to find
    // the menu disabled.
    void cleanup() { QSettings().remove(QStringLiteral("recentFiles")); }
    // Qt cannot remove a file whose name is not UTF-8: removed by its bytes.
    void cleanupTestCase() {
        // Done before folder_ is destroyed, so that QTemporaryDir finds only names it can remove.
        std::filesystem::remove_all(QFile::encodeName(File(QStringLiteral("latin1"))).toStdString());
    }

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
    void gearSizesGoWithTheDesign();
    void exportAfterASearchAddsItsSection();
    void nameThatIsNotUtf8();
    void readOnlyDesignIsAskedAbout_data();
    void readOnlyDesignIsAskedAbout();
    void folderThatCannotBeWrittenGivesTheFileError();
    void controlCharactersInNamesAreShownEscaped();

  private:
    QString File(const QString& name) const { return folder_.filePath(name); }
    // A folder of the test's own, empty. Removed by its bytes: Qt cannot
    // remove a file whose name is not UTF-8.
    QString Folder(const QString& name) const {
        const QString path = File(name);
        // Emptied at every call because the data rows of a test use the same folder name. A folder
        // that does not exist yet is no error for remove_all.
        std::filesystem::remove_all(QFile::encodeName(path).toStdString());
        if (!QDir().mkpath(path)) qFatal("cannot make %s", qPrintable(path));
        return path;
    }

    // One folder for the whole class, deleted with it. Files written by one test or row are still
    // there for the next, so a test that checks whether a file exists has to remove it first or
    // use a name of its own.
    QTemporaryDir folder_;
};

void FileTest::saveWritesWhatIsOnScreen() {
    Planner p;
    TypeWorkedExample(p);
    QCOMPARE(p.ShownTitle(), QStringLiteral("Untitled* \u2014 Tovrel Planner"));
    ScriptedDialogs& answerer = p.dialogs();
    const QString path = File(QStringLiteral("worked.tovrelplan"));
    // Queued before the key press, because the window asks for the path while it handles the key.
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
    // Still the one dialog of the first save: the second went to the path the window already had.
    QCOMPARE(answerer.fileDialogs(), 1);
    QCOMPARE(ReadDesign(path).target->value, 75.0);
    QVERIFY(!p.window().isWindowModified());
    // Counts questions of every kind, so no message or confirmation came up either.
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
    // Compared as a whole train, so the order of the stages and the third value of each count as
    // well as the teeth.
    QCOMPARE(p.Find<StageTable>("stageTable")->Train(), std::get<plan::GearTrain>(*RichDesign().gearing));
    QCOMPARE(p.Edit("offersEdit")->text(), QStringLiteral("30, 38.5"));
    QCOMPARE(p.Combo("speedUnitCombo")->currentText(), QStringLiteral("km/h"));
    QCOMPARE(p.ShownTitle(), QStringLiteral("rich.tovrelplan \u2014 Tovrel Planner"));
    // 1750 mm ÷ 80 = 21.875 mm; 7,350 rpm; 100 km/h ÷ 80 = 20,833 mm/min.
    QCOMPARE(p.Label("idealLabel")->text(), QStringLiteral("24.25 : 1"));

    // What is on screen is the design: saved elsewhere, it is the same file.
    answerer.QueuePath(File(QStringLiteral("copy.tovrelplan")));
    Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // Compared byte for byte, so an input lost or altered between opening and saving would show.
    QCOMPARE(ReadAll(File(QStringLiteral("copy.tovrelplan"))), ReadAll(path));
    QCOMPARE(p.ShownTitle(), QStringLiteral("copy.tovrelplan \u2014 Tovrel Planner"));
    QVERIFY(answerer.messages().isEmpty());
    // The window had no changes when the design was opened over it, so there was nothing to ask
    // about.
    QVERIFY(answerer.asked(Kind::SaveQuestion).isEmpty());
}

// File > Export CSV… writes exactly what tovrel-plan --csv prints.
void FileTest::exportIsTovrelPlansCsv() {
    plan::PlanInputs inputs = WorkedExample();
    inputs.motor = plan::NoLoadMotor{9800, 12, std::nullopt, 75};
    inputs.offers = {20, 26, 30};
    const QString design = WriteDesign(File(QStringLiteral("jinty.tovrelplan")), inputs);
    Planner p;
    // LoadDesign gives back the text of the problem, or nothing when the design was loaded, so the
    // negation means success.
    QVERIFY(!p.window().LoadDesign(design));
    ScriptedDialogs& answerer = p.dialogs();
    answerer.QueuePath(File(QStringLiteral("jinty.csv")));
    ChooseFromMenuBar(p.Menu("fileMenu"), p.Action("actionExportCsv"));
    // Waited for, as the action chosen from the menu may run only after ChooseFromMenuBar has
    // returned.
    QTRY_COMPARE(answerer.fileDialogs(), 1);

    QProcess plan;
    // The command-line program reads the same file the window loaded, so both outputs start from
    // the same inputs.
    plan.start(QStringLiteral(TOVREL_PLAN_PROGRAM), {design, QStringLiteral("--csv")});
    QVERIFY(plan.waitForFinished());
    QCOMPARE(plan.exitCode(), 0);
    const QByteArray expected = plan.readAllStandardOutput();
    // Guards the comparison below, which would also pass if the program printed nothing and the
    // export were missing.
    QVERIFY(expected.startsWith("kind,ratio,model_m_min,scale_mph,scale_kmh,percent_of_target,nem661\n"));
    QTRY_COMPARE(ReadAll(File(QStringLiteral("jinty.csv"))), expected);
    // An export leaves the design as unchanged as it was.
    QVERIFY(!p.window().isWindowModified());
}

// Closing (Ctrl+Q), New and Open with unsaved changes ask first; Save saves
// and goes on, Discard goes on, Cancel leaves everything as it was.
void FileTest::unsavedChangesAreAskedAbout_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<SaveChoice>("answer");
    // Three ways to leave the design by three answers make nine rows, named like "close, save".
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
    // The rows share the folder, and a file saved by an earlier row would spoil the check that
    // only Save writes one.
    QFile::remove(saved);
    Planner p;
    // One field typed into a new window is enough: the design counts as changed and can be saved
    // though the rest is blank.
    Retype(p.Edit("targetEdit"), QStringLiteral("60"));
    QVERIFY(p.window().isWindowModified());
    const QStringList before = Screen(p);

    ScriptedDialogs& answerer = p.dialogs();
    answerer.QueueAnswer(answer);
    // Paths are queued in the order they will be asked for. With Open and Save the first is where
    // to save the old design and the second is the one to open. With Cancel none is queued, as no
    // file dialog may come up.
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
        // After Cancel the whole screen is compared, not just the field that was edited.
        QCOMPARE(Screen(p), before);
        return;
    }
    switch (key) {
        // Waited for, as the window may close only after the key press has been handled.
        case Qt::Key_Q: QTRY_VERIFY(!p.window().isVisible()); break;
        case Qt::Key_N:
            QVERIFY(p.Edit("targetEdit")->text().isEmpty());
            QCOMPARE(p.ShownTitle(), QStringLiteral("Untitled \u2014 Tovrel Planner"));
            break;
        default:
            // The target of RichDesign, so the other design has replaced the 60 that was typed.
            QCOMPARE(p.Edit("targetEdit")->text(), QStringLiteral("100"));
            QCOMPARE(p.ShownTitle(), QStringLiteral("other.tovrelplan \u2014 Tovrel Planner"));
    }
}

// A value typed back as it was is no change.
void FileTest::noQuestionWithoutChanges() {
    const QString path = WriteDesign(File(QStringLiteral("worked.tovrelplan")), WorkedExample());
    Planner p;
    QVERIFY(!p.window().LoadDesign(path));
    // The saved target is 60. "6" alone differs from it, and the "0" typed next into the same
    // field makes it 60 again, so the mark for changes has to go.
    Retype(p.Edit("targetEdit"), QStringLiteral("6"));
    QVERIFY(p.window().isWindowModified());
    Type(QStringLiteral("0"));
    QVERIFY(!p.window().isWindowModified());
    Press(Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(!p.window().isVisible());
    QVERIFY(p.dialogs().asked().isEmpty());
}

// One message, naming the file and the problem as the planning core words
// it (in plain words for a file that is empty or no design; the JSON
// reader's only for a design that is damaged); the design on screen stays
// exactly as it was.
void FileTest::badFileLeavesTheScreenAsItWas_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("words");
    // The text is 25 characters long and ends after the comma, so the reader meets the end of the
    // input at column 26.
    QTest::newRow("damaged design") << QByteArray("{\"format\": \"tovrel-plan\",")
                                    << "is not valid JSON (line 1, column 26): unexpected end of input; expected "
                                       "string literal";
    QTest::newRow("value out of range")
        << QByteArray::fromStdString(plan::WriteDesignText(WorkedExample())).replace("9800", "0")
        << "motor.topRpm: must be from 1 to 200,000 rpm";
    QTest::newRow("another program's JSON")
        << QByteArray("{\"format\": \"something-else\", \"version\": 1}") << "is not a Tovrel design";
    QTest::newRow("not JSON") << QByteArray("Dear Sir,\n") << "is not a Tovrel design";
    QTest::newRow("empty") << QByteArray() << "is empty";
}

void FileTest::badFileLeavesTheScreenAsItWas() {
    QFETCH(QByteArray, content);
    QFETCH(QString, words);
    const QString good = WriteDesign(File(QStringLiteral("good.tovrelplan")), RichDesign());
    const QString bad = File(QStringLiteral("bad.tovrelplan"));
    WriteAll(bad, content);
    QString expected;
    // The wording comes from the core itself and is then checked against the row. If nothing is
    // thrown, expected stays empty and the comparison after the block fails.
    try {
        ReadDesign(bad);
    } catch (const plan::DesignFileError& error) {
        expected = QString::fromUtf8(error.what());
    }
    QCOMPARE(expected, bad + QStringLiteral(": ") + words);

    Planner p;
    QVERIFY(!p.window().LoadDesign(good));
    Retype(p.Edit("offersEdit"), QStringLiteral("30, 40"));  // unsaved, and kept
    const QStringList before = Screen(p);
    ScriptedDialogs& answerer = p.dialogs();
    // Discard only lets the window go on to the file dialog. The changes must not be dropped
    // before the new file has been read, which the last two checks show.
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
    // The edit to the offers is still there and still counts as unsaved, though the answer was
    // Discard.
    QVERIFY(p.window().isWindowModified());
}

void FileTest::vanishedRecentFileLeavesTheScreenAsItWas() {
    const QString gone = WriteDesign(File(QStringLiteral("gone.tovrelplan")), RichDesign());
    const QString kept = WriteDesign(File(QStringLiteral("kept.tovrelplan")), WorkedExample());
    Planner p;
    // Loaded first and so second in the recent files once the other has been opened, which is why
    // 2 is pressed below.
    QVERIFY(!p.window().LoadDesign(gone));
    QVERIFY(!p.window().LoadDesign(kept));
    // Removed only after both are loaded, so the menu still lists a path that leads nowhere.
    QVERIFY(QFile::remove(gone));
    const QStringList before = Screen(p);
    Press(Qt::Key_F, Qt::AltModifier);
    Press(Qt::Key_R);
    // Alt+F opens the File menu, R the recent files in it, and the digit picks the entry of that
    // number.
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
    // 0 lies just below the range of 1 to 200,000, so the save has to stop before it touches the
    // file.
    Retype(p.Edit("topRpmEdit"), QStringLiteral("0"));
    Press(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(p.dialogs().messages(),
             QStringList{"\u201cworked.tovrelplan\u201d was not saved: The motor speed at top speed must be from 1 to "
                         "200,000 rpm."});
    // The bytes on disk are as before, and the edit stays in the window to be put right.
    QCOMPARE(ReadAll(path), original);
    QVERIFY(p.window().isWindowModified());
}

// The eight files last opened or saved, most recent first, kept in the
// settings for the next start; chosen from File > Open Recent by its number.
void FileTest::recentFilesKeepTheLastEight() {
    // Makes sure the settings lie in the configuration folder set by the environment before the
    // test writes to them.
    QVERIFY(QSettings().fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + QLatin1Char('/')));
    QStringList paths;
    for (int i = 1; i <= 10; ++i) {
        plan::PlanInputs inputs = WorkedExample();
        // Targets 51 to 60, one for each file, so that the field shows which design was opened: 58
        // is loco8.
        inputs.target->value = 50 + i;
        paths << WriteDesign(File(QStringLiteral("loco%1.tovrelplan").arg(i)), inputs);
    }
    {
        Planner p;
        // The first window ends with this block, so what the second one lists can only have come
        // from the settings.
        QVERIFY(!p.Menu("recentMenu")->isEnabled());
        // Opened from 1 to 10, so loco10 is the latest. With eight places loco1 and loco2 drop
        // out.
        for (const QString& path : paths) QVERIFY(!p.window().LoadDesign(path));
    }
    Planner p;  // a new start
    QMenu* recent = p.Menu("recentMenu");
    QStringList shown;
    for (const QAction* action : recent->actions()) shown << action->text();
    QCOMPARE(shown, (QStringList{"&1  loco10.tovrelplan", "&2  loco9.tovrelplan", "&3  loco8.tovrelplan",
                                 "&4  loco7.tovrelplan", "&5  loco6.tovrelplan", "&6  loco5.tovrelplan",
                                 "&7  loco4.tovrelplan", "&8  loco3.tovrelplan"}));
    // The menu shows just the name, the tooltip the full path. The third entry is loco8, which is
    // paths[7] as the list counts from 0.
    QCOMPARE(recent->actions().at(2)->toolTip(), paths[7]);

    Press(Qt::Key_F, Qt::AltModifier);
    Press(Qt::Key_R);
    Press(Qt::Key_3);
    QTRY_COMPARE(p.ShownTitle(), QStringLiteral("loco8.tovrelplan \u2014 Tovrel Planner"));
    QCOMPARE(p.Edit("targetEdit")->text(), QStringLiteral("58"));
    // Opening an entry moves it to the front and does not add it twice: 10, 9, 8 becomes 8, 10, 9,
    // and the size stays at eight.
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
    // Back to the first form before saving, so the values just typed belong to the choice not in
    // use.
    Click(p.Radio("topRpmRadio"));
    const QString path = File(QStringLiteral("both.tovrelplan"));
    p.dialogs().QueuePath(path);
    Press(Qt::Key_S, Qt::ControlModifier);
    const plan::PlanInputs saved = ReadDesign(path);
    QCOMPARE(saved.motor, plan::MotorInput(plan::TopRpmMotor{9800}));
    // The first value is empty because the top speed is the motor in use and is saved as such. The
    // fourth, the supply voltage, was never typed.
    QCOMPARE(saved.motorAside, (plan::MotorAside{std::nullopt, 12000, 12, std::nullopt, 75}));

    Planner again;
    QVERIFY(!again.window().LoadDesign(path));
    QCOMPARE(again.Edit("noLoadRpmEdit")->text(), QStringLiteral("12000"));
    // The values set aside come back without making the freshly opened design count as changed.
    QVERIFY(!again.window().isWindowModified());
}

// The gear sizes typed are saved with the design and shown again when it is
// opened, with nothing to save; one out of its range is marked and stops the
// save.
void FileTest::gearSizesGoWithTheDesign() {
    Planner p;
    TypeWorkedExample(p);
    Retype(p.Edit("wormModuleEdit"), QStringLiteral("0.3"));
    Retype(p.Edit("wormDiameterEdit"), QStringLiteral("5"));
    Retype(p.Edit("spurModuleEdit"), QStringLiteral("0.4"));
    Retype(p.Edit("railClearanceEdit"), QStringLiteral("0.75"));
    Retype(p.Edit("axleEdit"), QStringLiteral("3"));
    const QString path = File(QStringLiteral("sized.tovrelplan"));
    p.dialogs().QueuePath(path);
    Press(Qt::Key_S, Qt::ControlModifier);
    // Every size has a different value, so two of them swapped on the way to the file would show.
    QCOMPARE(ReadDesign(path).gearSizes, (plan::GearSizes{0.3, 5, 0.4, 0.75, 3}));
    QVERIFY(!p.window().isWindowModified());
    Retype(p.Edit("axleEdit"), QStringLiteral("3.5"));
    QVERIFY(p.window().isWindowModified());
    // The mark follows the comparison with the saved design, not the fact of typing: 3.5 sets it
    // and going back to 3 clears it.
    Retype(p.Edit("axleEdit"), QStringLiteral("3"));
    QVERIFY(!p.window().isWindowModified());  // as saved again

    Planner again;
    QVERIFY(!again.window().LoadDesign(path));
    QCOMPARE((QStringList{again.Edit("wormModuleEdit")->text(), again.Edit("wormDiameterEdit")->text(),
                          again.Edit("spurModuleEdit")->text(), again.Edit("railClearanceEdit")->text(),
                          again.Edit("axleEdit")->text()}),
             (QStringList{"0.3", "5", "0.4", "0.75", "3"}));
    QVERIFY(!again.window().isWindowModified());

    const QByteArray saved = ReadAll(path);
    // 25 is over the limit of 20 mm. The same sentence has to appear beside the sizes and in the
    // message that refuses the save.
    Retype(again.Edit("railClearanceEdit"), QStringLiteral("25"));
    QVERIFY(IsMarked(again.Edit("railClearanceEdit")));
    QCOMPARE(again.Label("sizesReason")->text(), QStringLiteral("The rail clearance must be from 0 to 20 mm."));
    Press(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(again.dialogs().messages(),
             QStringList{"\u201csized.tovrelplan\u201d was not saved: The rail clearance must be from 0 to 20 mm."});
    QCOMPARE(ReadAll(path), saved);
}

// After a search, File > Export CSV… writes the plan's sections and then the
// search's, as tovrel-plan --search --csv prints them. The first row is
// hand-worked: 26.5 : 1 runs 21.12 m/min × 26.72535 ÷ 26.5 = 21.2996 m/min,
// 60.5102 mph = 97.3818 km/h, 100.850 % of the target, 0.843 % below the ideal.
void FileTest::exportAfterASearchAddsItsSection() {
    plan::PlanInputs inputs = WorkedExample();
    inputs.gearSizes.wormModule = 0.3;
    inputs.gearSizes.wormPitchDiameterMm = 5;
    const QString design = WriteDesign(File(QStringLiteral("searched.tovrelplan")), inputs);
    Planner p;
    QVERIFY(!p.window().LoadDesign(design));
    auto* tabs = p.Find<QTabWidget>("resultsTabs");
    // The search panel has to be the tab in front before its fields can be typed into and its
    // button clicked.
    tabs->setCurrentIndex(tabs->indexOf(p.Find<QWidget>("searchPanel")));
    Retype(p.Edit("wormTeethEdit"), QStringLiteral("26,53"));
    // With no spur stages allowed, the candidates are trains of a worm and its wheel alone.
    ChooseSpurStagesByKeys(p, 0);
    Click(p.Find<QPushButton>("searchButton"));
    // The search goes on after the click, so the export has to wait until it has ended. Events are
    // handled meanwhile, for 60 seconds at most.
    QVERIFY(QTest::qWaitFor([&] { return !p.Find<SearchPanel>("searchPanel")->Running(); }, 60000));
    ScriptedDialogs& answerer = p.dialogs();
    answerer.QueuePath(File(QStringLiteral("searched.csv")));
    ChooseFromMenuBar(p.Menu("fileMenu"), p.Action("actionExportCsv"));
    QTRY_COMPARE(answerer.fileDialogs(), 1);

    QProcess plan;
    plan.start(QStringLiteral(TOVREL_PLAN_PROGRAM),
               {design, QStringLiteral("--search"), QStringLiteral("--csv"), QStringLiteral("--worm-teeth"),
                QStringLiteral("26,53"), QStringLiteral("--spur-stages"), QStringLiteral("0")});
    QVERIFY(plan.waitForFinished());
    QCOMPARE(plan.exitCode(), 0);
    const QByteArray expected = plan.readAllStandardOutput();
    QTRY_COMPARE(ReadAll(File(QStringLiteral("searched.csv"))), expected);
    // The two line breaks leave an empty line between the plan's sections and the search's.
    const QByteArray search =
        "\n\ntrain,stages,ratio,error_percent,same_ratio_trains,model_m_min,scale_mph,scale_kmh,"
        "percent_of_target,nem661,centre_distances_mm,axle_gear_od_mm,clears_rail";
    QVERIFY(expected.contains(search));
    // The sizes in this row can be worked by hand too: a wheel of 53 teeth at module 0.3 is 15.9
    // mm across its pitch circle. With the worm's 5 mm the centres are (5 + 15.9) ÷ 2 = 10.45 mm
    // apart, and the outside diameter is 15.9 + 2 × 0.3 = 16.5 mm.
    QVERIFY(expected.contains("\nw2:53,1,26.500,-0.843,0,21.300,60.510,97.382,100.850,within,10.450,16.500,no"));

    // Without a search the export is the plan's alone, as tovrel-plan --csv.
    Planner fresh;
    // The same design file, gear sizes included, so only the search that was run can account for
    // the extra section.
    QVERIFY(!fresh.window().LoadDesign(design));
    fresh.dialogs().QueuePath(File(QStringLiteral("plain.csv")));
    ChooseFromMenuBar(fresh.Menu("fileMenu"), fresh.Action("actionExportCsv"));
    QTRY_VERIFY(QFile::exists(File(QStringLiteral("plain.csv"))));
    QVERIFY(!ReadAll(File(QStringLiteral("plain.csv"))).contains("train,stages,ratio"));
}

// A name that is not UTF-8 (Latin-1 "grün") is the system's bytes all the
// way: opened, shown with the byte written out, saved back to the same file
// and opened again from the recent files after a new start.
void FileTest::nameThatIsNotUtf8() {
    const QByteArray folder = QFile::encodeName(Folder(QStringLiteral("latin1")));
    // Built from bytes throughout, as a QString could not carry the lone byte FC to the file
    // system and back. The letter n is no hex digit, so the escape ends before it.
    const QByteArray path = folder + "/gr\xFCn.tovrelplan";
    plan::WriteDesignFile(path.toStdString(), WorkedExample());
    {
        Planner p;
        const std::optional<QString> problem = p.window().LoadDesign(path);
        QVERIFY2(!problem, qPrintable(problem.value_or(QString())));
        // The doubled backslash stands for one: the title shows the four characters \xFC in place
        // of the byte.
        QCOMPARE(p.ShownTitle(), QStringLiteral("gr\\xFCn.tovrelplan \u2014 Tovrel Planner"));
        Retype(p.Edit("targetEdit"), QStringLiteral("75"));
        Press(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(p.dialogs().asked().isEmpty());
        QVERIFY(!p.window().isWindowModified());
        QCOMPARE(plan::ReadDesignFile(path.toStdString()).target->value, 75.0);
        // One file only: a save under a re-encoded name would have left a second beside it.
        QCOMPARE(Names(folder), QByteArrayList{"gr\xFCn.tovrelplan"});
    }
    Planner p;  // a new start
    QMenu* recent = p.Menu("recentMenu");
    QCOMPARE(recent->actions().first()->text(), QStringLiteral("&1  gr\\xFCn.tovrelplan"));
    QCOMPARE(recent->actions().first()->toolTip(), QFile::decodeName(folder) + QStringLiteral("/gr\\xFCn.tovrelplan"));
    Press(Qt::Key_F, Qt::AltModifier);
    Press(Qt::Key_R);
    Press(Qt::Key_1);
    // 75 is the value saved by the first window, so the entry led back to that same file and not
    // just to one shown alike.
    QTRY_COMPARE(p.Edit("targetEdit")->text(), QStringLiteral("75"));
    QCOMPARE(p.ShownTitle(), QStringLiteral("gr\\xFCn.tovrelplan \u2014 Tovrel Planner"));
    QVERIFY(p.dialogs().messages().isEmpty());
}

// A design the user made read-only is saved only when they say so, as an
// editor asks; saved, it is as read-only as before. Asked again when the
// window closes and the changes are to be saved.
void FileTest::readOnlyDesignIsAskedAbout_data() {
    QTest::addColumn<bool>("closing");
    QTest::addColumn<bool>("yes");
    QTest::newRow("save, yes") << false << true;
    QTest::newRow("save, no") << false << false;
    QTest::newRow("close and save, yes") << true << true;
    QTest::newRow("close and save, no") << true << false;
}

void FileTest::readOnlyDesignIsAskedAbout() {
    QFETCH(bool, closing);
    QFETCH(bool, yes);
    // The folder can be emptied between the rows although the file in it is read-only, as removing
    // a file depends on the permissions of its folder.
    const QString folder = Folder(QStringLiteral("read-only"));
    const QString path = WriteDesign(folder + QStringLiteral("/worked.tovrelplan"), WorkedExample());
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // Checked before the window is used, so that the 0444 found after the save is known to be what
    // the file had.
    QCOMPARE(Mode(path), mode_t{0444});
    const QByteArray before = ReadAll(path);

    Planner p;
    QVERIFY(!p.window().LoadDesign(path));
    Retype(p.Edit("targetEdit"), QStringLiteral("75"));
    ScriptedDialogs& answerer = p.dialogs();
    // When closing, the window asks about the unsaved changes first and about the read-only file
    // second, although the answers are queued here the other way round.
    answerer.QueueConfirmation(yes);
    if (closing) {
        answerer.QueueAnswer(SaveChoice::Save);
        Press(Qt::Key_Q, Qt::ControlModifier);
    } else {
        Press(Qt::Key_S, Qt::ControlModifier);
    }

    const QList<ScriptedDialogs::Asked> asked = answerer.asked(Kind::Confirmation);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().text, QStringLiteral("\u201cworked.tovrelplan\u201d is read-only. Save it anyway?"));
    QCOMPARE(asked.first().yes, QStringLiteral("Save Anyway"));
    QVERIFY(answerer.messages().isEmpty());
    QCOMPARE(answerer.fileDialogs(), 0);
    // Holds for both answers: a save that was allowed gives the file its old permissions again.
    QCOMPARE(Mode(path), mode_t{0444});
    // Nothing else lies in the folder, so no temporary file was left behind whichever way it was
    // answered.
    QCOMPARE(Names(QFile::encodeName(folder)), QByteArrayList{"worked.tovrelplan"});
    if (yes) {
        QCOMPARE(ReadDesign(path).target->value, 75.0);
        if (closing) QTRY_VERIFY(!p.window().isVisible());
        if (!closing) QVERIFY(!p.window().isWindowModified());
    } else {
        QCOMPARE(ReadAll(path), before);
        // After a no the window stays open even when it was asked to close, as the changes would
        // otherwise be lost.
        QVERIFY(p.window().isVisible());
        QVERIFY(p.window().isWindowModified());
    }
}

// A folder the user may not write in makes no design read-only: no
// question, and the save fails with the file's own message.
void FileTest::folderThatCannotBeWrittenGivesTheFileError() {
    const QString folder = Folder(QStringLiteral("locked"));
    const QString path = WriteDesign(folder + QStringLiteral("/worked.tovrelplan"), WorkedExample());
    const QByteArray before = ReadAll(path);
    Planner p;
    QVERIFY(!p.window().LoadDesign(path));
    Retype(p.Edit("targetEdit"), QStringLiteral("75"));
    // The folder becomes 0555 while the file in it keeps its own write permission. A save makes a
    // temporary file in the folder, and that is the step that fails.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                              QFile::ReadOther | QFile::ExeOther));
    {
        // Confined to the key press, so everything else in the test runs with the usual
        // privileges.
        const WithoutRootsOverride asAUser;
        Press(Qt::Key_S, Qt::ControlModifier);
    }
    // Opened up again before the checks. A failed QCOMPARE leaves the function at once, and a
    // locked folder could then not be cleared away.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QVERIFY(p.dialogs().asked(Kind::Confirmation).isEmpty());
    QCOMPARE(p.dialogs().messages(),
             QStringList{path + QStringLiteral(": not saved: cannot create a temporary file in ") + folder +
                         QStringLiteral(": Permission denied")});
    QCOMPARE(ReadAll(path), before);
    QVERIFY(p.window().isWindowModified());
}

// Control characters in a file's name are written out ("\x1B") wherever the
// window names the file: the title, the question about unsaved changes,
// its messages, the recent files.
void FileTest::controlCharactersInNamesAreShownEscaped() {
    const QString folder = Folder(QStringLiteral("escapes"));
    // The name holds a line break (0A) and an escape character (1B). Both are legal in a Linux
    // file name, where only the slash and the zero byte are not.
    const QString path = WriteDesign(folder + QStringLiteral("/new\nline \x1B[31mred.tovrelplan"), WorkedExample());
    // Each control character becomes four visible ones, a backslash, an x and two hex digits,
    // while the rest, "[31m" included, stays as it is.
    const QString shown = QStringLiteral("new\\x0Aline \\x1B[31mred.tovrelplan");
    {
        Planner p;
        QVERIFY(!p.window().LoadDesign(path));
        QCOMPARE(p.ShownTitle(), shown + QStringLiteral(" \u2014 Tovrel Planner"));
        ScriptedDialogs& answerer = p.dialogs();
        Retype(p.Edit("targetEdit"), QStringLiteral("75"));
        // Cancel keeps the design on screen, so the following steps still work on the file with
        // the odd name.
        answerer.QueueAnswer(SaveChoice::Cancel);
        Press(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(answerer.texts(Kind::SaveQuestion), QStringList{shown});
        Retype(p.Edit("topRpmEdit"), QStringLiteral("0"));
        Press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(answerer.messages(), QStringList{QStringLiteral("\u201c") + shown +
                                                  QStringLiteral("\u201d was not saved: The motor speed at top speed "
                                                                 "must be from 1 to 200,000 rpm.")});
        // An export to a folder that is not there.
        Retype(p.Edit("topRpmEdit"), QStringLiteral("9800"));
        answerer.QueuePath(folder + QStringLiteral("/gone\x1B]0;/jinty.csv"));
        ChooseFromMenuBar(p.Menu("fileMenu"), p.Action("actionExportCsv"));
        QTRY_COMPARE(answerer.messages().size(), 2);
        // The folder is named twice, in the path and in the reason, and is escaped both times. The
        // slashes between the parts stay as they are.
        QCOMPARE(answerer.messages().last(),
                 folder + QStringLiteral("/gone\\x1B]0;/jinty.csv: not written: cannot create a temporary file in ") +
                     folder + QStringLiteral("/gone\\x1B]0;: No such file or directory"));
    }
    Planner p;  // a new start
    QMenu* recent = p.Menu("recentMenu");
    QCOMPARE(recent->actions().first()->text(), QStringLiteral("&1  ") + shown);
    // The tooltip escapes the name in the same way but puts the whole path before it.
    QCOMPARE(recent->actions().first()->toolTip(), folder + QLatin1Char('/') + shown);
    // Removed after the new window has listed it, so that choosing it fails and the message has to
    // name the file.
    QVERIFY(QFile::remove(path));
    Press(Qt::Key_F, Qt::AltModifier);
    Press(Qt::Key_R);
    Press(Qt::Key_1);
    QTRY_COMPARE(p.dialogs().messages(),
                 QStringList{folder + QLatin1Char('/') + shown + QStringLiteral(": No such file or directory")});
}

TOVREL_PLANNER_TEST_MAIN(FileTest)
#include "file_test.moc"
