// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <string>
#include <string_view>

#include "calc/number_text.h"
#include "calc/recalculate.h"
#include "tests/support/no_op_window.h"

namespace {

using tovrel::Extended;

// Texts as they stand in the boxes: the start texts and a typed exponent.
constexpr std::array<std::string_view, 6> kBoxTexts{"16500", "38", "10", "13.64", "78", "1e3"};

void BM_ParseNumber(benchmark::State& state) {
    const std::string_view text = kBoxTexts[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string("'") + std::string(text) + "'");
    for (auto _ : state) {
        std::string_view input = text;
        benchmark::DoNotOptimize(input);
        benchmark::DoNotOptimize(tovrel::ParseNumber(input));
    }
}
BENCHMARK(BM_ParseNumber)->DenseRange(0, kBoxTexts.size() - 1);

// Results as a run writes them: motor speed, gear, wheel and scale speed with
// no decimals, model speed in metres per minute with two.
struct Shown {
    Extended value;
    int decimals;
};
constexpr std::array<Shown, 8> kResults{{
    {16498.638L, 0},
    {38.003L, 0},
    {9.9992L, 0},
    {77.50639770369555L, 0},
    {12345678, 0},
    {13.641125995850418L, 2},
    {0.004L, 2},
    {1234567.891L, 2},
}};

void BM_FormatNumber(benchmark::State& state) {
    const Shown shown = kResults[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(tovrel::FormatNumber(shown.value, shown.decimals) + " (" + std::to_string(shown.decimals) +
                   " decimals)");
    for (auto _ : state) {
        Extended value = shown.value;
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(tovrel::FormatNumber(value, shown.decimals));
    }
}
BENCHMARK(BM_FormatNumber)->DenseRange(0, kResults.size() - 1);

void BM_RecalculateRun(benchmark::State& state) {
    tovrel::test::NoOpWindow window;
    for (auto _ : state) tovrel::Recalculate(window, 0);
}
BENCHMARK(BM_RecalculateRun);

std::string RandomDigits(std::size_t count) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> digit(0, 9);
    std::string digits(count, '0');
    for (char& c : digits) c = static_cast<char>('0' + digit(random));
    return digits;
}

// Long texts: the time should grow in step with the length.
void BM_ParseNumberLongFraction(benchmark::State& state) {
    const std::string text = "13." + RandomDigits(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(tovrel::ParseNumber(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseNumberLongFraction)->RangeMultiplier(4)->Range(1 << 12, 1 << 20)->Complexity(benchmark::oN);

void BM_ParseNumberLongInteger(benchmark::State& state) {
    const std::string text = "1" + RandomDigits(static_cast<std::size_t>(state.range(0)));  // overflows: fails
    for (auto _ : state) benchmark::DoNotOptimize(tovrel::ParseNumber(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseNumberLongInteger)->RangeMultiplier(4)->Range(1 << 12, 1 << 20)->Complexity(benchmark::oN);

// A box takes any length: spaces pasted before a digit, up to and beyond the
// 40,000 a user was seen to paste.
void BM_ParseNumberLeadingSpaces(benchmark::State& state) {
    const std::string text = std::string(static_cast<std::size_t>(state.range(0)), ' ') + "5";
    for (auto _ : state) benchmark::DoNotOptimize(tovrel::ParseNumber(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseNumberLeadingSpaces)
    ->Arg(2500)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(160000)
    ->Arg(640000)
    ->Complexity(benchmark::oN);

}  // namespace
