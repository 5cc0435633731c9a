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

// The worked example's NEM 661 band over the default sets: a worm (wheels
// 10-60) then up to one spur stage (10-40).
void BM_GearSearchDefaultRanges(benchmark::State& state) {
    const Plan plan = ComputePlan(FullPlan());
    const SearchRequest request;
    for (auto _ : state) benchmark::DoNotOptimize(SearchGearTrains(request, plan));
}
BENCHMARK(BM_GearSearchDefaultRanges)->Unit(benchmark::kMillisecond);

// The widest sets allowed with two spur stages after a worm: 60 wheels and
// 40 spur gears, from the smallest counts (many equal ratios) and from the
// largest (nearly every ratio distinct, the most work); with sizes, so that
// fitting and fouling are weighed too.
void GearSearchWidest(benchmark::State& state, TeethRange spur, TeethRange worm) {
    PlanInputs inputs = FullPlan();
    inputs.gearSizes.wormModule = 0.3;
    inputs.gearSizes.wormPitchDiameterMm = 5;
    inputs.gearSizes.spurModule = 0.4;
    const Plan plan = ComputePlan(inputs);
    const SearchRequest request{std::nullopt, spur, worm, true, 2};
    for (auto _ : state) benchmark::DoNotOptimize(SearchGearTrains(request, plan));
}
BENCHMARK_CAPTURE(GearSearchWidest, SmallCounts, TeethRange{5, 44}, TeethRange{5, 64})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GearSearchWidest, LargeCounts, TeethRange{161, 200}, TeethRange{141, 200})
    ->Unit(benchmark::kMillisecond);

// Three spur stages alone over the widest set allowed, 30 gears.
void BM_GearSearchThreeSpurStages(benchmark::State& state) {
    const Plan plan = ComputePlan(FullPlan());
    const SearchRequest request{1.2, TeethRange{171, 200}, TeethRange{10, 60}, false, 3};
    for (auto _ : state) benchmark::DoNotOptimize(SearchGearTrains(request, plan));
}
BENCHMARK(BM_GearSearchThreeSpurStages)->Unit(benchmark::kMillisecond);

void BM_ReadDesignText(benchmark::State& state) {
    const std::string text = WriteDesignText(FullPlan());
    for (auto _ : state) benchmark::DoNotOptimize(ReadDesignText(text, "bench.tovrelplan"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadDesignText);

}  // namespace
