// SPDX-License-Identifier: GPL-3.0-or-later
// The builder's parts library: what a program pays to start with a library
// of 500 parts (reading and checking it, from text and from the file), and
// to save it after an edit.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "plan/parts_library.h"

namespace {

using namespace tovrel::plan;

// 250 motors and 250 gearboxes, every optional value given and every
// gearbox a two-stage train with its sizes: the largest file 500 parts make.
PartsLibrary FiveHundredParts() {
    PartsLibrary library;
    for (int i = 0; i < 250; ++i) {
        library.motors.push_back(
            {"Motor " + std::to_string(i) + " from the drawer", 8000.0 + i * 37.5, 12, 25.5, 0.85, 0.045});
        library.gearboxes.push_back({"Gearbox " + std::to_string(i) + ", worm and spur",
                                     GearTrain{{1, 20 + i % 40, true}, {12, 18 + i % 20, false}},
                                     GearSizes{0.3, 5, 0.4, 1, 2}});
    }
    return library;
}

void BM_ReadFiveHundredParts(benchmark::State& state) {
    const std::string text = WritePartsText(FiveHundredParts());
    for (auto _ : state) benchmark::DoNotOptimize(ReadPartsText(text, "parts.json"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadFiveHundredParts)->Unit(benchmark::kMillisecond);

void BM_WriteFiveHundredPartsText(benchmark::State& state) {
    const PartsLibrary library = FiveHundredParts();
    for (auto _ : state) benchmark::DoNotOptimize(WritePartsText(library));
}
BENCHMARK(BM_WriteFiveHundredPartsText)->Unit(benchmark::kMillisecond);

// A folder of its own under the system's temporary folder for the file benchmarks.
class BenchFolder {
  public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tovrel-parts-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    std::string File() const { return (path_ / "parts.json").string(); }
    bool Made() const { return !path_.empty(); }

  private:
    std::filesystem::path path_;
};

// What start-up adds: the file found, read and checked.
void BM_StartWithFiveHundredParts(benchmark::State& state) {
    const BenchFolder folder;
    if (!folder.Made()) return state.SkipWithError("no temporary folder");
    WritePartsFile(folder.File(), FiveHundredParts());
    for (auto _ : state) benchmark::DoNotOptimize(ReadPartsFileIfPresent(folder.File()));
}
BENCHMARK(BM_StartWithFiveHundredParts)->Unit(benchmark::kMillisecond);

// Start-up with no library yet: the file looked for and not found.
void BM_StartWithNoLibrary(benchmark::State& state) {
    const BenchFolder folder;
    if (!folder.Made()) return state.SkipWithError("no temporary folder");
    for (auto _ : state) benchmark::DoNotOptimize(ReadPartsFileIfPresent(folder.File()));
}
BENCHMARK(BM_StartWithNoLibrary);

// A save: checked, written, flushed to disk and renamed into place. The
// flushes make it depend on the disk more than on this code.
void BM_SaveFiveHundredParts(benchmark::State& state) {
    const BenchFolder folder;
    if (!folder.Made()) return state.SkipWithError("no temporary folder");
    const PartsLibrary library = FiveHundredParts();
    for (auto _ : state) WritePartsFile(folder.File(), library);
}
BENCHMARK(BM_SaveFiveHundredParts)->Unit(benchmark::kMillisecond);

}  // namespace
