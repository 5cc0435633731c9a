// SPDX-License-Identifier: GPL-3.0-or-later
// The builder's workbench in the planner window: one key in an input with
// a design of two variants, a gear train and a motor by its no-load speed,
// so that the plan, the headroom, the shaft speeds and every variant's
// column are worked out again and the window painted; and the window's
// start-up with a parts library of 500 parts against none.
//
//   tovrel_bench_workbench [--benchmark_...]
//
// Runs on the offscreen platform unless there is a display (DISPLAY) or
// QT_QPA_PLATFORM says otherwise. Settings and data go to folders of their
// own.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "plan/design_file.h"
#include "plan/parts_library.h"
#include "planner/planner_application.h"
#include "planner/planner_window.h"

namespace {

using namespace tovrel;

plan::PlanInputs WorkbenchDesign() {
    plan::PlanInputs inputs;
    inputs.name = "Jinty 3F 0-6-0T";
    inputs.scale = plan::ListedScale{8};  // 4mm (1:76.2)
    inputs.wheel = plan::PrototypeWheelFeetInches{4, 7};
    inputs.target = plan::TargetInput{60, plan::SpeedUnit::Mph};
    inputs.motor = plan::NoLoadMotor{9800, 12, 12, 75};
    inputs.gearing = plan::GearTrain{{12, 24, false}, {1, 38, true}};
    inputs.offers = {20, 24, 26, 30, 34, 38};
    inputs.traction.stallTorque = plan::StallTorque{20, plan::TorqueUnit::GramCentimetres};
    inputs.traction.locoGrams = 400;
    inputs.traction.vehicleGrams = 100;
    inputs.variants.push_back({.name = "can motor, 30:1",
                               .motor = plan::NoLoadMotor{14000, 12, std::nullopt, 75},
                               .gearing = plan::OverallRatio{30}});
    inputs.variants.push_back({.name = "two-stage 38:1", .gearing = plan::GearTrain{{1, 19, true}, {10, 20, false}}});
    return inputs;
}

// The window shown with the design and the Variants tab in front, the
// keyboard in the target field.
class ShownWorkbench {
  public:
    ShownWorkbench() {
        const QString path = folder_.filePath(QStringLiteral("bench.tovrelplan"));
        plan::WriteDesignFile(QFile::encodeName(path).toStdString(), WorkbenchDesign());
        if (window_.LoadDesign(path)) qFatal("the design did not open");
        auto* tabs = window_.findChild<QTabWidget*>(QStringLiteral("resultsTabs"));
        tabs->setCurrentWidget(window_.findChild<QWidget*>(QStringLiteral("variantsPanel")));
        window_.show();
        if (!QTest::qWaitForWindowExposed(&window_)) qFatal("the window was not shown");
        target_ = window_.findChild<QLineEdit*>(QStringLiteral("targetEdit"));
        target_->setFocus();
        target_->end(false);
        QCoreApplication::processEvents();
    }

    // 60 → 6 → 60 …: each key a change that everything follows.
    void Key() {
        QTest::keyClick(target_, typed_ ? Qt::Key_Backspace : Qt::Key_0);
        typed_ = !typed_;
    }
    void Paint() { window_.repaint(); }

  private:
    QTemporaryDir folder_;
    planner::PlannerWindow window_;
    QLineEdit* target_ = nullptr;
    bool typed_ = true;
};

void BM_WorkbenchKeyToAllPainted(benchmark::State& state) {
    ShownWorkbench shown;
    for (auto _ : state) {
        shown.Key();
        shown.Paint();
    }
}
BENCHMARK(BM_WorkbenchKeyToAllPainted)->Unit(benchmark::kMillisecond);

// The same without painting: the plan, the variants, the headroom and the
// shafts worked out and put in the widgets.
void BM_WorkbenchKeyToAllUpdated(benchmark::State& state) {
    ShownWorkbench shown;
    for (auto _ : state) shown.Key();
}
BENCHMARK(BM_WorkbenchKeyToAllUpdated)->Unit(benchmark::kMillisecond);

// A library of 250 motors and 250 gearboxes (half of them trains).
plan::PartsLibrary FiveHundredParts() {
    plan::PartsLibrary library;
    for (int i = 0; i < 250; ++i) {
        library.motors.push_back({"motor " + std::to_string(i), 8000.0 + 20 * i, 12, 20, 0.8, 0.05});
        if (i % 2 == 0) {
            library.gearboxes.push_back(
                {"box " + std::to_string(i), plan::OverallRatio{10.0 + i / 10.0}, std::nullopt});
        } else {
            library.gearboxes.push_back(
                {"box " + std::to_string(i), plan::GearTrain{{1, 10 + i % 40, true}, {12, 24, false}}, std::nullopt});
        }
    }
    return library;
}

// From nothing to the window shown and its first events handled, with the
// data folder given (empty, or holding the library).
void StartUp(benchmark::State& state, const QString& dataFolder) {
    qputenv("XDG_DATA_HOME", dataFolder.toLocal8Bit());
    for (auto _ : state) {
        planner::PlannerWindow window;
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) qFatal("the window was not shown");
        QCoreApplication::processEvents();
    }
}

void BM_StartUpWithoutParts(benchmark::State& state) {
    QTemporaryDir data;
    StartUp(state, data.path());
}
BENCHMARK(BM_StartUpWithoutParts)->Unit(benchmark::kMillisecond);

void BM_StartUpWith500Parts(benchmark::State& state) {
    QTemporaryDir data;
    plan::WritePartsFile(QFile::encodeName(data.filePath(QStringLiteral("tovrel/parts.json"))).toStdString(),
                         FiveHundredParts());
    StartUp(state, data.path());
}
BENCHMARK(BM_StartUpWith500Parts)->Unit(benchmark::kMillisecond);

// The read alone, for what of the start-up it takes.
void BM_Read500Parts(benchmark::State& state) {
    QTemporaryDir data;
    const std::string path = QFile::encodeName(data.filePath(QStringLiteral("tovrel/parts.json"))).toStdString();
    plan::WritePartsFile(path, FiveHundredParts());
    for (auto _ : state) benchmark::DoNotOptimize(plan::ReadPartsFileIfPresent(path));
}
BENCHMARK(BM_Read500Parts)->Unit(benchmark::kMillisecond);

QtMessageHandler standardHandler = nullptr;

void QuietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("does not support propagateSizeHints"))) return;
    standardHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    standardHandler = qInstallMessageHandler(QuietOffscreenNotes);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    tovrel::planner::NameApplication();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
