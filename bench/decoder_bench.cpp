// SPDX-License-Identifier: GPL-3.0-or-later
// Track measurements and decoder values as the planner window works them out
// on every keystroke: both directions timed over three laps each, speeds
// measured at three drive levels, a 28-step speed table, the trims, a second
// loco matched and a timing card.

#include <benchmark/benchmark.h>

#include "plan/decoder.h"

namespace {

using namespace tovrel::plan;

MeasureInputs DoubleHeadedH0() {
    MeasureInputs inputs;
    inputs.scaleRatio = 87;
    inputs.sizeClass = SizeClass::H0;
    inputs.target = TargetInput{60, SpeedUnit::Mph};
    inputs.forward = Runs{{1000, 2.50}, {1000, 2.52}, {1000, 2.48}};
    inputs.reverse = Runs{{1000, 2.60}, {1000, 2.62}, {1000, 2.58}};
    inputs.inForce = {255, 12, 128, 128, 6};
    inputs.measuredAt = {{64, {14, MeasuredUnit::Mph}}, {128, {33, MeasuredUnit::Mph}}, {192, {53, MeasuredUnit::Mph}}};
    inputs.choices = {true, std::nullopt, GivenSpeed{64, MeasuredUnit::Mph}, 255};
    inputs.timingLengthMm = 1000;
    return inputs;
}

void BM_WholeDecoderCalculation(benchmark::State& state) {
    const MeasureInputs inputs = DoubleHeadedH0();
    if (!ComputeMeasureResults(inputs).decoder) {
        state.SkipWithError("the bench inputs give no decoder values");
        return;
    }
    for (auto _ : state) {
        MeasureResults results = ComputeMeasureResults(inputs);
        benchmark::DoNotOptimize(results);
    }
}
BENCHMARK(BM_WholeDecoderCalculation)->Repetitions(15)->ReportAggregatesOnly(true);

// The checks alone, which run before every result.
void BM_InputChecks(benchmark::State& state) {
    const MeasureInputs inputs = DoubleHeadedH0();
    for (auto _ : state) benchmark::DoNotOptimize(CheckMeasureInputs(inputs));
}
BENCHMARK(BM_InputChecks)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace
