// SPDX-License-Identifier: GPL-3.0-or-later
// The planner window while the user types: one key in an input, the plan
// worked out again, and the results table and the chart painted. Also the
// parts alone: the key without painting, and painting alone.
//
//   tovrel_bench_planner [--benchmark_...]
//
// Runs on the offscreen platform unless there is a display (DISPLAY) or
// QT_QPA_PLATFORM says otherwise. Settings go to a folder of their own.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "plan/design_file.h"
#include "planner/planner_application.h"
#include "planner/planner_window.h"

namespace {

using namespace tovrel;

// The worked example with a no-load motor, a two-stage train and six ratios
// on offer: a full table and seven lines and the band on the chart.
plan::PlanInputs FullDesign() {
    plan::PlanInputs inputs;
    inputs.scale = plan::ListedScale{8};  // 4mm (1:76.2)
    inputs.wheel = plan::PrototypeWheelFeetInches{4, 7};
    inputs.target = plan::TargetInput{60, plan::SpeedUnit::Mph};
    inputs.motor = plan::NoLoadMotor{9800, 12, 12, 75};
    inputs.gearing = plan::GearTrain{{12, 24, false}, {1, 38, true}};
    inputs.offers = {20, 24, 26, 30, 34, 38};
    return inputs;
}

// The window shown with the design, the keyboard in the target field.
class ShownDesign {
  public:
    ShownDesign() {
        const QString path = folder_.filePath(QStringLiteral("bench.tovrelplan"));
        plan::WriteDesignFile(QFile::encodeName(path).toStdString(), FullDesign());
        if (window_.LoadDesign(path)) qFatal("the design did not open");
        window_.show();
        if (!QTest::qWaitForWindowExposed(&window_)) qFatal("the window was not shown");
        target_ = window_.findChild<QLineEdit*>(QStringLiteral("targetEdit"));
        target_->setFocus();
        target_->end(false);
        QCoreApplication::processEvents();
    }

    // 60 → 6 → 60 …: each key is a change the plan, table and chart follow.
    void Key() {
        QTest::keyClick(target_, typed_ ? Qt::Key_Backspace : Qt::Key_0);
        typed_ = !typed_;
    }

    // Paints the window now, as the next frame would.
    void Paint() { window_.repaint(); }

  private:
    QTemporaryDir folder_;
    planner::PlannerWindow window_;
    QLineEdit* target_ = nullptr;
    bool typed_ = true;
};

void BM_KeyToResultsAndChartPainted(benchmark::State& state) {
    ShownDesign shown;
    for (auto _ : state) {
        shown.Key();
        shown.Paint();
    }
}
BENCHMARK(BM_KeyToResultsAndChartPainted)->Unit(benchmark::kMillisecond);

void BM_KeyToResultsAndChartUpdated(benchmark::State& state) {
    ShownDesign shown;
    for (auto _ : state) shown.Key();
}
BENCHMARK(BM_KeyToResultsAndChartUpdated)->Unit(benchmark::kMillisecond);

void BM_PaintOnly(benchmark::State& state) {
    ShownDesign shown;
    for (auto _ : state) shown.Paint();
}
BENCHMARK(BM_PaintOnly)->Unit(benchmark::kMillisecond);

// The offscreen platform says on every new layout that it cannot pass size
// hints to a window manager; that is no news here.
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
