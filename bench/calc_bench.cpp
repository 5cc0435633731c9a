#include <benchmark/benchmark.h>

#include "number_text.h"

static void BM_ParseNumber(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(tovrel::ParseNumber("13.64"));
}
BENCHMARK(BM_ParseNumber);
