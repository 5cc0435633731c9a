// SPDX-License-Identifier: GPL-3.0-or-later
// A random user at the real window: thousands of actions chosen from a
// seeded generator, every box shown dismissed and checked, every run of the
// recalculation compared with the core. TOVREL_SOAK_SEED replays a run,
// TOVREL_SOAK_ACTIONS sets its length (and lifts Qt Test's time limit for a
// test function to fit it, unless QTEST_FUNCTION_TIMEOUT is set),
// TOVREL_SOAK_VERBOSE=1 lists each action as it is done.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include "tests/soak/box_dismisser.h"
#include "tests/soak/fake_desktop.h"
#include "tests/soak/random_source.h"
#include "tests/soak/random_user.h"
#include "tests/soak/run_checker.h"
#include "tests/soak/soak_application.h"
#include "tests/soak/soak_report.h"
#include "tests/soak/watchdog.h"
#include "tests/window/window_test_support.h"
#include "window/main_form.h"

using namespace tovrel::soak;

namespace {

constexpr int kDefaultActions = 3000;
constexpr std::chrono::seconds kActionLimit{30};
// The slowest a run has gone: 12 to 17 ms an action in the optimised build,
// 14 to 16 ms in the sanitizer build (seeds 1 to 3, 300 and 1,000 actions,
// on two shared processors).
constexpr std::chrono::milliseconds kSlowestPace{20};
// Qt Test's own limit for a test function when QTEST_FUNCTION_TIMEOUT is
// not set.
constexpr std::chrono::milliseconds kQtsDefaultLimit{std::chrono::minutes(5)};
// What a run is given, lengthened with its number of actions: a minute to
// start, and five times the slowest pace seen for each action, room for a
// busy machine. (A hung action is the watchdog's to report, within
// kActionLimit.)
constexpr std::chrono::milliseconds kStartAllowance{std::chrono::minutes(1)};
constexpr std::chrono::milliseconds kActionAllowance{100};

bool userSetQtsLimit = false;  // QTEST_FUNCTION_TIMEOUT as the test started

std::uint64_t Seed() {
    bool ok = false;
    const std::uint64_t seed = qEnvironmentVariable("TOVREL_SOAK_SEED").toULongLong(&ok);
    if (ok) return seed;
    std::random_device device;
    return (std::uint64_t{device()} << 32) | device();
}

int ActionCount() {
    bool ok = false;
    const int count = qEnvironmentVariableIntValue("TOVREL_SOAK_ACTIONS", &ok);
    return ok && count >= 0 ? count : kDefaultActions;
}

SoakApplication& App() { return *static_cast<SoakApplication*>(qApp); }

// Straight to the output: Qt Test caps the number of messages it passes on.
template <typename... Args>
void Say(const char* format, Args... args) {
    std::printf("soak: ");
    std::printf(format, args...);
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

class SoakTest : public QObject {
    Q_OBJECT

  public:
    explicit SoakTest(FakeDesktop& desktop) : desktop_(desktop) {}

  private slots:
    void lengthFitsQtsTimeLimit();
    void randomUser();

  private:
    FakeDesktop& desktop_;
};

// Qt Test ends a test function that runs past its limit, however well it
// is going: the run's length must fit in the limit at the slowest pace seen,
// so that a long run ends by its own checks. A limit the user set is theirs.
void SoakTest::lengthFitsQtsTimeLimit() {
    if (userSetQtsLimit) QSKIP("QTEST_FUNCTION_TIMEOUT is the user's own");
    // Read as Qt reads it when the first test function starts.
    bool set = false;
    const int limit = qEnvironmentVariableIntValue("QTEST_FUNCTION_TIMEOUT", &set);
    const std::chrono::milliseconds applied = set && limit > 0 ? std::chrono::milliseconds(limit) : kQtsDefaultLimit;
    const std::chrono::milliseconds needed = ActionCount() * kSlowestPace;
    QVERIFY2(applied >= needed, qPrintable(QStringLiteral("%1 actions at %2 ms need %3 s; Qt's limit is %4 s")
                                               .arg(ActionCount())
                                               .arg(kSlowestPace.count())
                                               .arg(needed.count() / 1000)
                                               .arg(applied.count() / 1000)));
}

void SoakTest::randomUser() {
    const std::uint64_t seed = Seed();
    const int actions = ActionCount();
    const bool verbose = qEnvironmentVariableIntValue("TOVREL_SOAK_VERBOSE") != 0;
    const QByteArray replay =
        QStringLiteral("replay with TOVREL_SOAK_SEED=%1 TOVREL_SOAK_ACTIONS=%2").arg(seed).arg(actions).toUtf8();
    Say("seed %llu, %d actions; %s", static_cast<unsigned long long>(seed), actions, replay.constData());

    SoakReport report;
    BoxDismisser boxes;
    RunChecker checker(boxes, report);  // before the window: it hears focus moves first
    tovrel::test::Window window;
    checker.Attach(window.form());
    App().OnEventBoundary([&checker] { checker.EventBoundary(); });

    RandomSource random(seed);
    RandomUser user(window, random, boxes, desktop_, report);
    Watchdog watchdog(kActionLimit, replay.toStdString());
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < actions; ++i) {
        const QString what = QStringLiteral("action %1 (%2)").arg(i).arg(user.Choose());
        if (verbose) Say("%s", qPrintable(what));
        report.SetContext(what);
        watchdog.Begin(what.toStdString());
        user.Act();
        watchdog.End();
    }
    const qint64 elapsed = clock.elapsed();

    App().OnEventBoundary(nullptr);
    checker.Detach();

    for (auto count = report.counts().cbegin(); count != report.counts().cend(); ++count) {
        Say("%6d %s", count.value(), qPrintable(count.key()));
    }
    Say("%6d boxes dismissed, %d of them by force", boxes.count(), boxes.stubborn());
    const QStringList opened = desktop_.Opened(user.helpFilesOpened(), 5000);
    desktop_.SetHelpFilePresent(false);
    Say("%6d help files handed to the desktop's opener", static_cast<int>(opened.size()));
    Say("%d actions in %.1f s, seed %llu, %d failed checks", actions, elapsed / 1000.0,
        static_cast<unsigned long long>(seed), report.failureCount());

    QVERIFY2(report.failureCount() == 0,
             qPrintable(QStringLiteral("%1 failed checks (%2):\n").arg(report.failureCount()).arg(replay) +
                        report.failures().join(QLatin1Char('\n'))));
    QCOMPARE(boxes.stubborn(), 0);
    QCOMPARE(opened, QStringList(user.helpFilesOpened(), desktop_.helpFile()));
    // Thousands of actions always include runs that solve for one lock; none
    // would mean the checker never heard of a run.
    if (actions >= 500) QVERIFY(report.count(QStringLiteral("runs completed with exactly one lock")) > 0);
}

namespace {

// Qt Test ends a test function that runs longer than QTEST_FUNCTION_TIMEOUT
// milliseconds (five minutes when it is not set), read from the environment
// as the first test function starts. TOVREL_SOAK_ACTIONS alone lengthens a
// run: the limit grows with it, unless the user has set it.
void FitQtsTimeLimitToTheLength() {
    userSetQtsLimit = qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT");
    if (userSetQtsLimit) return;
    const long long wanted = kStartAllowance.count() + ActionCount() * static_cast<long long>(kActionAllowance.count());
    // Qt reads the limit as an int.
    const long long limit = std::clamp<long long>(wanted, kQtsDefaultLimit.count(), std::numeric_limits<int>::max());
    qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(limit));
}

}  // namespace

int main(int argc, char** argv) {
    FitQtsTimeLimitToTheLength();
    FakeDesktop desktop;  // on PATH before anything can look for a viewer
    SoakApplication app(argc, argv);
    // A quicker hand than the desktop default: the open scale list ignores a
    // button release for this long after it opened.
    QApplication::setDoubleClickInterval(100);
    SoakTest tests(desktop);
    return QTest::qExec(&tests, argc, argv);
}

#include "soak_test.moc"
