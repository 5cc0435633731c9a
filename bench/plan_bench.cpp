// SPDX-License-Identifier: GPL-3.0-or-later
// The planning core: a whole plan as the planner window works one out on
// every keystroke, the gear search, and reading a design file.

#include <benchmark/benchmark.h>

#include <string>

#include "plan/design_file.h"
#include "plan/gear_search.h"
#include "plan/plan.h"

namespace {

using namespace tovrel::plan;

// The worked example with a no-load motor, a two-stage train and twenty
// ratios on offer: the ideal, the train, twenty offers and the speed curve.
PlanInputs FullPlan() {
    PlanInputs inputs;
    inputs.scale = ListedScale{8};  // 4mm (1:76.2)
    inputs.wheel = PrototypeWheelFeetInches{4, 7};
    inputs.target = TargetInput{60, SpeedUnit::Mph};
    inputs.motor = NoLoadMotor{9800, 12, 12, 75};
    inputs.gearing = GearTrain{{1, 38, true}, {12, 24, false}};
    for (int i = 0; i < 20; ++i) inputs.offers.push_back(10 + 2.5 * i);
    return inputs;
}

void BM_WholePlan(benchmark::State& state) {
    const PlanInputs inputs = FullPlan();
    for (auto _ : state) {
        Plan plan = ComputePlan(inputs);
        benchmark::DoNotOptimize(plan);
    }
}
BENCHMARK(BM_WholePlan);

void BM_GearSearchDefaultRanges(benchmark::State& state) {
    const SearchRequest request{26.7};
    for (auto _ : state) benchmark::DoNotOptimize(SearchGearTrains(request));
}
BENCHMARK(BM_GearSearchDefaultRanges)->Unit(benchmark::kMillisecond);

// The widest ranges the options allow.
void BM_GearSearchWidestRanges(benchmark::State& state) {
    const SearchRequest request{26.7, {1, 500}, {1, 500}};
    for (auto _ : state) benchmark::DoNotOptimize(SearchGearTrains(request));
}
BENCHMARK(BM_GearSearchWidestRanges)->Unit(benchmark::kMillisecond);

void BM_ReadDesignText(benchmark::State& state) {
    const std::string text = WriteDesignText(FullPlan());
    for (auto _ : state) benchmark::DoNotOptimize(ReadDesignText(text, "bench.tovrelplan"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadDesignText);

}  // namespace
