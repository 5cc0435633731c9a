// SPDX-License-Identifier: GPL-3.0-or-later
// Help > Index: OpenHelpFile against fake and real desktop openers, for each
// program's help file: every test runs once with the calculator's (through the
// call the calculator makes) and once with the planner's.
//
// Each test builds its own desktop in a temporary folder: a bin folder put
// first on PATH with stand-ins for xdg-open and xdg-mime, and empty XDG data
// and config folders, so the machine's own associations never leak in. The
// stand-in opener records its working folder and arguments, which shows
// exactly what the program handed over.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>
#include <memory>
#include <optional>

#include "desktop/help_opener.h"

using tovrel::kCalculatorHelpFile;
using tovrel::kPlannerHelpFile;
using tovrel::OpenHelpFile;
using tovrel::ProgramFolder;

namespace {

constexpr int kFileNotFound = 2;
constexpr int kAccessDenied = 5;
constexpr int kNoAssociation = 31;
constexpr int kLaunchFailed = 0;
constexpr int kLastFailureCode = 32;

// Long enough for a stray launch to show itself in a test that expects none.
constexpr int kStrayLaunchGraceMs = 500;
constexpr int kOpenerTimeoutMs = 15000;

// clang-format off
const char* const kEnvironment[] = {
    "PATH",          "DISPLAY",         "WAYLAND_DISPLAY", "XDG_DATA_HOME", "XDG_DATA_DIRS",
    "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
    "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
};
// clang-format on

// What the stand-in opener saw: its working folder and its arguments.
struct Launch {
    QString workingFolder;
    QStringList arguments;
};

}  // namespace

class HelpOpenerTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data();
    void init();
    void cleanup();

    void missingHelpFileGives2_data();
    void missingHelpFileGives2();
    void noApplicationForTheTypeGives31_data();
    void noApplicationForTheTypeGives31();
    void registeredApplicationOpensTheHelpFile_data();
    void registeredApplicationOpensTheHelpFile();
    void hostileFolderOpensTheHelpFileAndNothingElse_data();
    void hostileFolderOpensTheHelpFileAndNothingElse();
    void realOpenerHandsHostileFolderToTheViewer_data();
    void realOpenerHandsHostileFolderToTheViewer();
    void returnsWhileTheViewerIsStillOpen();
    void unreadableHelpFileGives5();
    void openerThatCannotStartGives0();
    void programFolderIsTheRealExecutablesFolder_data();
    void programFolderIsTheRealExecutablesFolder();

  private:
    // The help file of the current global row, its compiled copy in the build,
    // and the call that program makes to open it.
    static QString helpName();
    static QString otherHelpName();
    static QString compiledHelp(const QString& name);
    static int openHelp(const QString& folder);

    QString path(const QString& relative) const { return root_->filePath(relative); }
    QString makeFolder(const QString& relative) const;
    QString makeHelpFolder(const QString& relative) const;
    void writeScript(const QString& relative, const QByteArray& body) const;
    void installRecordingOpener(const QString& relative = QStringLiteral("bin/xdg-open")) const;
    void installXdgMime(const QByteArray& defaultApplication) const;
    void useIsolatedDesktop(bool withSystemTools) const;
    void registerViewerDesktopEntry() const;
    Launch waitForLaunch() const;
    bool launchedWithin(int ms) const;
    QStringList strayFiles(const QString& name) const;

    std::unique_ptr<QTemporaryDir> root_;
    QList<QPair<QByteArray, std::optional<QByteArray>>> savedEnvironment_;
};

// clang-format off
void HelpOpenerTest::initTestCase_data() {
    QTest::addColumn<QString>("helpName");
    QTest::addColumn<QString>("otherHelpName");
    QTest::newRow("calculator, tovrel.chm") << QString(kCalculatorHelpFile) << QString(kPlannerHelpFile);
    QTest::newRow("planner, tovrel-planner.chm") << QString(kPlannerHelpFile) << QString(kCalculatorHelpFile);
}
// clang-format on

QString HelpOpenerTest::helpName() {
    QFETCH_GLOBAL(QString, helpName);
    return helpName;
}

QString HelpOpenerTest::otherHelpName() {
    QFETCH_GLOBAL(QString, otherHelpName);
    return otherHelpName;
}

QString HelpOpenerTest::compiledHelp(const QString& name) {
    return name == kPlannerHelpFile ? QStringLiteral(TOVREL_TEST_PLANNER_HELP_FILE)
                                    : QStringLiteral(TOVREL_TEST_HELP_FILE);
}

// The calculator opens its help with the one-argument call, as it always has.
int HelpOpenerTest::openHelp(const QString& folder) {
    const QString name = helpName();
    return name == kCalculatorHelpFile ? OpenHelpFile(folder) : OpenHelpFile(folder, name);
}

void HelpOpenerTest::init() {
    savedEnvironment_.clear();
    for (const char* name : kEnvironment) {
        savedEnvironment_.append(
            {name, qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt});
    }
    root_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/tovrel-help-opener-XXXXXX");
    QVERIFY(root_->isValid());
    makeFolder("bin");
    useIsolatedDesktop(false);
}

void HelpOpenerTest::cleanup() {
    for (const auto& [name, value] : savedEnvironment_) {
        if (value) {
            qputenv(name.constData(), *value);
        } else {
            qunsetenv(name.constData());
        }
    }
    root_.reset();
}

QString HelpOpenerTest::makeFolder(const QString& relative) const {
    const QString folder = path(relative);
    [&] { QVERIFY(QDir().mkpath(folder)); }();
    return folder;
}

// A folder holding a copy of the real, compiled help file of the current row.
QString HelpOpenerTest::makeHelpFolder(const QString& relative) const {
    const QString folder = makeFolder(relative);
    [&] { QVERIFY(QFile::copy(compiledHelp(helpName()), folder + '/' + helpName())); }();
    return folder;
}

// A shell script that finds its own tools whatever PATH the test has set.
void HelpOpenerTest::writeScript(const QString& relative, const QByteArray& body) const {
    QFile script(path(relative));
    QVERIFY(script.open(QIODevice::WriteOnly));
    const qsizetype firstLineEnd = body.indexOf('\n') + 1;
    script.write(body.left(firstLineEnd) + "PATH=/usr/bin:/bin\n" + body.mid(firstLineEnd));
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                  QFile::ExeGroup));
}

// Writes its working folder and each argument, NUL-separated, and renames
// the record into place so that a reader never sees half of it.
void HelpOpenerTest::installRecordingOpener(const QString& relative) const {
    const QByteArray record = path("launch").toUtf8();
    // clang-format off
    writeScript(relative, "#!/bin/sh\n"
                          "printf '%s\\0' \"$(pwd -P)\" \"$@\" > '" + record + ".part'\n"
                          "mv '" + record + ".part' '" + record + "'\n");
    // clang-format on
}

// Answers "xdg-mime query default TYPE" with the given desktop entry, or with
// nothing, as the real one does for a type without an application.
void HelpOpenerTest::installXdgMime(const QByteArray& defaultApplication) const {
    // clang-format off
    writeScript("bin/xdg-mime", "#!/bin/sh\n"
                                "[ \"$1\" = query ] && [ \"$2\" = default ] || exit 1\n"
                                "printf '%s' '" + defaultApplication + "'\n");
    // clang-format on
}

// PATH holds the test's bin folder, followed by the system's own folders only
// when the real xdg-utils are wanted. The desktop database is empty.
void HelpOpenerTest::useIsolatedDesktop(bool withSystemTools) const {
    const QString bin = path("bin");
    qputenv("PATH", (withSystemTools ? bin + ":/usr/bin:/bin" : bin).toLocal8Bit());
    qputenv("XDG_DATA_HOME", makeFolder("data").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", makeFolder("config").toLocal8Bit());
    qputenv("XDG_DATA_DIRS", makeFolder("system-data").toLocal8Bit());
    // The system's MIME database, and nothing else of the system's data: the
    // real xdg-mime reads a file's type from it (through File::MimeInfo's
    // mimetype where that is installed) but finds no application there.
    QFile::link(QStringLiteral("/usr/share/mime"), path("system-data/mime"));
    qputenv("XDG_CONFIG_DIRS", makeFolder("system-config").toLocal8Bit());
    // A generic desktop: the real xdg-utils then read only the folders above.
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                             "WAYLAND_DISPLAY"}) {
        qunsetenv(name);
    }
    qputenv("DISPLAY", ":tovrel-test");
}

// A viewer registered for CHM files in the isolated desktop: the recording
// opener under another name, started by the real xdg-open.
void HelpOpenerTest::registerViewerDesktopEntry() const {
    makeFolder("viewer");
    installRecordingOpener("viewer/record-launch");
    makeFolder("data/applications");
    QFile entry(path("data/applications/tovrel-test-viewer.desktop"));
    QVERIFY(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Test viewer\nExec=" + path("viewer/record-launch").toUtf8() +
                " %f\nMimeType=application/vnd.ms-htmlhelp;\n");
    entry.close();
    QFile associations(path("config/mimeapps.list"));
    QVERIFY(associations.open(QIODevice::WriteOnly));
    associations.write(
        "[Default Applications]\n"
        "application/vnd.ms-htmlhelp=tovrel-test-viewer.desktop\n");
}

Launch HelpOpenerTest::waitForLaunch() const {
    Launch launch;
    const QString record = path("launch");
    [&] { QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), kOpenerTimeoutMs); }();
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly)) {
        return launch;
    }
    QList<QByteArray> fields = file.readAll().split('\0');
    fields.removeLast();  // after the final NUL
    if (!fields.isEmpty()) {
        launch.workingFolder = QString::fromUtf8(fields.takeFirst());
    }
    for (const QByteArray& field : fields) {
        launch.arguments << QString::fromUtf8(field);
    }
    return launch;
}

bool HelpOpenerTest::launchedWithin(int ms) const {
    QTest::qWait(ms);
    return QFile::exists(path("launch"));
}

// Files of that name anywhere in the test's folder or the current folder.
QStringList HelpOpenerTest::strayFiles(const QString& name) const {
    QStringList found;
    for (const QString& top : {root_->path(), QDir::currentPath()}) {
        QDirIterator it(top, {name}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            found << it.next();
        }
    }
    return found;
}

// clang-format off
void HelpOpenerTest::missingHelpFileGives2_data() {
    QTest::addColumn<QString>("setup");
    QTest::newRow("folder without the help file") << "empty";
    QTest::newRow("folder that does not exist") << "absent";
    QTest::newRow("help file name taken by a folder") << "folder";
    QTest::newRow("help file is a dangling link") << "dangling";
    QTest::newRow("only the other program's help file") << "other";
}
// clang-format on

void HelpOpenerTest::missingHelpFileGives2() {
    QFETCH(QString, setup);
    installRecordingOpener();
    installXdgMime("xchm.desktop");
    QString folder = path("program");
    if (setup == "empty") {
        makeFolder("program");
    } else if (setup == "folder") {
        makeFolder("program/" + helpName());
    } else if (setup == "dangling") {
        makeFolder("program");
        QVERIFY(QFile::link(path("nowhere.chm"), folder + '/' + helpName()));
    } else if (setup == "other") {
        makeFolder("program");
        QVERIFY(QFile::copy(compiledHelp(otherHelpName()), folder + '/' + otherHelpName()));
    }

    QCOMPARE(openHelp(folder), kFileNotFound);
    QVERIFY(!launchedWithin(kStrayLaunchGraceMs));
}

// clang-format off
void HelpOpenerTest::noApplicationForTheTypeGives31_data() {
    QTest::addColumn<QString>("desktop");
    QTest::newRow("xdg-mime knows no application") << "fake xdg-mime, no answer";
    QTest::newRow("no xdg-open on PATH") << "no opener";
    QTest::newRow("real xdg-mime, empty desktop database") << "real xdg-mime";
}
// clang-format on

void HelpOpenerTest::noApplicationForTheTypeGives31() {
    QFETCH(QString, desktop);
    const QString folder = makeHelpFolder("program");
    if (desktop == "fake xdg-mime, no answer") {
        installRecordingOpener();
        installXdgMime("");
    } else if (desktop == "no opener") {
        installXdgMime("xchm.desktop");
    } else {
        if (!QFile::exists("/usr/bin/xdg-mime")) {
            QSKIP("xdg-utils is not installed");
        }
        installRecordingOpener();
        useIsolatedDesktop(true);
    }

    QCOMPARE(openHelp(folder), kNoAssociation);
    QVERIFY(!launchedWithin(kStrayLaunchGraceMs));
}

// clang-format off
void HelpOpenerTest::registeredApplicationOpensTheHelpFile_data() {
    QTest::addColumn<bool>("realXdgMime");
    QTest::newRow("fake xdg-mime names a viewer") << false;
    QTest::newRow("real xdg-mime finds the registered viewer") << true;
}
// clang-format on

void HelpOpenerTest::registeredApplicationOpensTheHelpFile() {
    QFETCH(bool, realXdgMime);
    const QString folder = makeHelpFolder("program");
    installRecordingOpener();
    if (realXdgMime) {
        if (!QFile::exists("/usr/bin/xdg-mime")) {
            QSKIP("xdg-utils is not installed");
        }
        useIsolatedDesktop(true);
        registerViewerDesktopEntry();
    } else {
        installXdgMime("xchm.desktop");
    }

    QVERIFY(openHelp(folder) > kLastFailureCode);
    const Launch launch = waitForLaunch();
    QCOMPARE(launch.arguments, QStringList{folder + '/' + helpName()});
    QCOMPARE(launch.workingFolder, QFileInfo(folder).canonicalFilePath());
}

// clang-format off
void HelpOpenerTest::hostileFolderOpensTheHelpFileAndNothingElse_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("spaces") << "Model Railway Tools";
    QTest::newRow("quotes") << "Tovrel's \"help\" folder";
    QTest::newRow("command substitution") << "$(touch INJECTED)";
    QTest::newRow("backquotes") << "`touch INJECTED`";
    QTest::newRow("semicolon") << "help; touch INJECTED; echo";
    QTest::newRow("ampersand and pipe") << "a & touch INJECTED | b";
    QTest::newRow("all at once") << "it's \"$(touch INJECTED)\"; `touch INJECTED` & x";
}
// clang-format on

void HelpOpenerTest::hostileFolderOpensTheHelpFileAndNothingElse() {
    QFETCH(QString, name);
    const QString folder = makeHelpFolder("hostile/" + name);
    installRecordingOpener();
    installXdgMime("xchm.desktop");

    QVERIFY(openHelp(folder) > kLastFailureCode);
    const Launch launch = waitForLaunch();
    QCOMPARE(launch.arguments, QStringList{folder + '/' + helpName()});
    QCOMPARE(launch.workingFolder, QFileInfo(folder).canonicalFilePath());
    QCOMPARE(strayFiles("INJECTED"), QStringList{});
}

// The same names through the real xdg-open and xdg-mime to a registered
// viewer: the path reaches the viewer whole, and nothing on the way runs it.
// clang-format off
void HelpOpenerTest::realOpenerHandsHostileFolderToTheViewer_data() {
    hostileFolderOpensTheHelpFileAndNothingElse_data();
}
// clang-format on

void HelpOpenerTest::realOpenerHandsHostileFolderToTheViewer() {
    QFETCH(QString, name);
    if (!QFile::exists("/usr/bin/xdg-open") || !QFile::exists("/usr/bin/xdg-mime")) {
        QSKIP("xdg-utils is not installed");
    }
    const QString folder = makeHelpFolder("hostile/" + name);
    useIsolatedDesktop(true);
    registerViewerDesktopEntry();

    QVERIFY(openHelp(folder) > kLastFailureCode);
    const Launch launch = waitForLaunch();
    QCOMPARE(launch.arguments, QStringList{folder + '/' + helpName()});
    QCOMPARE(launch.workingFolder, QFileInfo(folder).canonicalFilePath());
    QCOMPARE(strayFiles("INJECTED"), QStringList{});
}

// The opener stays open until the test lets it go, as xdg-open does while its
// viewer runs; the call must have returned by then.
void HelpOpenerTest::returnsWhileTheViewerIsStillOpen() {
    const QString folder = makeHelpFolder("program");
    installXdgMime("xchm.desktop");
    const QByteArray record = path("launch").toUtf8();
    const QByteArray release = path("release").toUtf8();
    const QByteArray closed = path("closed").toUtf8();
    // clang-format off
    writeScript("bin/xdg-open", "#!/bin/sh\n"
                                "printf '%s\\0' \"$(pwd -P)\" \"$@\" > '" + record + ".part'\n"
                                "mv '" + record + ".part' '" + record + "'\n"
                                "i=0\n"
                                "while [ ! -e '" + release + "' ] && [ $i -lt 300 ]; do\n"
                                "  sleep 0.1; i=$((i + 1))\n"
                                "done\n"
                                "touch '" + closed + "'\n");
    // clang-format on

    QVERIFY(openHelp(folder) > kLastFailureCode);
    waitForLaunch();
    QVERIFY2(!QFile::exists(closed), "OpenHelpFile waited for the viewer to close");

    QFile releaseFile(release);
    QVERIFY(releaseFile.open(QIODevice::WriteOnly));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(closed), kOpenerTimeoutMs);
}

void HelpOpenerTest::unreadableHelpFileGives5() {
    if (geteuid() == 0) {
        QSKIP("root can read every file");
    }
    const QString folder = makeHelpFolder("program");
    installRecordingOpener();
    installXdgMime("xchm.desktop");
    QVERIFY(QFile::setPermissions(folder + '/' + helpName(), QFile::WriteOwner));

    QCOMPARE(openHelp(folder), kAccessDenied);
    QVERIFY(!launchedWithin(kStrayLaunchGraceMs));
}

void HelpOpenerTest::openerThatCannotStartGives0() {
    const QString folder = makeHelpFolder("program");
    installXdgMime("xchm.desktop");
    writeScript("bin/xdg-open", "#!/nonexistent/interpreter\n");

    QCOMPARE(openHelp(folder), kLaunchFailed);
}

// clang-format off
void HelpOpenerTest::programFolderIsTheRealExecutablesFolder_data() {
    QTest::addColumn<QStringList>("links");  // each link points to the one before
    QTest::newRow("started directly") << QStringList{};
    QTest::newRow("through a link") << QStringList{"bin/tovrel"};
    QTest::newRow("through a chain of links, spaces in the name")
        << QStringList{"first link/tovrel", "second link/tovrel"};
}
// clang-format on

void HelpOpenerTest::programFolderIsTheRealExecutablesFolder() {
    QFETCH(QStringList, links);
    const QString program = QStringLiteral(TOVREL_TEST_PRINT_PROGRAM_FOLDER);
    QString started = program;
    for (const QString& link : links) {
        makeFolder(QFileInfo(link).path());
        QVERIFY(QFile::link(started, path(link)));
        started = path(link);
    }

    QProcess run;
    run.setWorkingDirectory(root_->path());
    run.start(started, {});
    QVERIFY(run.waitForFinished(kOpenerTimeoutMs));
    QCOMPARE(run.exitCode(), 0);
    const QString printed = QString::fromLocal8Bit(run.readAllStandardOutput()).trimmed();
    QCOMPARE(printed, QFileInfo(program).canonicalPath());
    QVERIFY(!printed.endsWith('/'));
}

QTEST_GUILESS_MAIN(HelpOpenerTest)

#include "help_opener_test.moc"
