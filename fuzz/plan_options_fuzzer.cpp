// SPDX-License-Identifier: GPL-3.0-or-later
// Reads any bytes as tovrel-plan's command line and checks what comes of it:
// either one message saying what is wrong, or a command whose inputs are all
// in range and complete, whose plan or gear search runs, and whose texts read
// back the same.
//
// Input: the arguments after the program's name, separated by newlines or
// NUL bytes. The argument "design.tovrelplan" names a design file holding
// the worked example with a no-load motor; any other file is missing.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "fuzz_check.h"
#include "plan/cli/command_line.h"
#include "plan/cli/measure_report.h"
#include "plan/cli/pulling_report.h"
#include "plan/cli/report.h"
#include "plan/cli/search_table.h"
#include "plan/csv_export.h"
#include "plan/decoder.h"
#include "plan/design_check.h"
#include "plan/design_file.h"
#include "plan/gear_search.h"
#include "plan/gear_train.h"
#include "plan/measure_inputs.h"
#include "plan/plan.h"
#include "plan/pulling.h"
#include "plan/resolved_inputs.h"

namespace {

using namespace tovrel::plan;
using namespace tovrel::plan::cli;
using fuzz::Quoted;

PlanInputs ServeDesign(const std::string& path) {
    if (path != "design.tovrelplan") throw DesignFileError(path + ": No such file or directory");
    PlanInputs design;
    design.scale = ListedScale{8};
    design.wheel = PrototypeWheelFeetInches{4, 7};
    design.target = TargetInput{60, SpeedUnit::Mph};
    design.motor = NoLoadMotor{9800, 12, std::nullopt, 75};
    design.gearing = GearTrain{{1, 38, true}};
    design.offers = {30, 40};
    return design;
}

std::vector<std::string> Arguments(std::string_view input) {
    std::vector<std::string> arguments{"tovrel-plan"};
    std::string current;
    for (const char c : input) {
        if (c == '\n' || c == '\0') {
            arguments.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!input.empty()) arguments.push_back(current);
    return arguments;
}

// The rows of a search: at most kSearchRows, each ratio and stage count
// once, trains as built (a worm first when there is one, every spur stage
// reducing), the rows that fit before those that do not and, among each,
// those within the band before the rest (for the band) or the nearer
// first (near a ratio); and its writers run.
void CheckSearchRows(const SearchRequest& request, const PlanCommand& command) {
    // Only searches that stay quick: one spur stage after a worm, or two
    // alone, take milliseconds over the widest sets.
    const int spurStages = SpurStages(request);
    if (spurStages > (request.worm ? 1 : 2)) return;
    const Plan plan = ComputePlan(command.inputs);
    const SearchOutcome outcome = SearchGearTrains(request, plan);
    FUZZ_CHECK(!outcome.cancelled, "a search stopped without being asked");
    FUZZ_CHECK(outcome.rows.size() <= kSearchRows, "%zu rows", outcome.rows.size());
    std::vector<std::tuple<std::uint64_t, std::uint64_t, std::size_t>> seen;
    std::tuple<bool, bool, long double> previous{false, false, 0};
    for (const SearchRow& row : outcome.rows) {
        FUZZ_CHECK(!row.train.empty() && row.train.size() <= static_cast<std::size_t>(kMaxSearchStages), "%zu stages",
                   row.train.size());
        FUZZ_CHECK(row.train.front().worm == request.worm, "a train that does not start as asked");
        for (std::size_t i = 1; i < row.train.size(); ++i) {
            const GearStage& stage = row.train[i];
            FUZZ_CHECK(!stage.worm && stage.driver < stage.driven, "a spur stage that does not reduce");
        }
        if (!request.worm) FUZZ_CHECK(row.train.front().driver < row.train.front().driven, "a stage that speeds up");
        const auto key = std::make_tuple(row.numerator, row.denominator, row.train.size());
        FUZZ_CHECK(std::find(seen.begin(), seen.end(), key) == seen.end(), "two rows of one ratio and stage count");
        seen.push_back(key);
        FUZZ_CHECK(ReadGearTrain(WriteGearTrain(row.train)) == row.train, "train text does not read back");
        // Nearness only orders rows near a ratio; in the band, stages come first.
        const long double nearness = request.nearRatio ? std::fabs(row.errorPercent) : 0;
        const std::tuple<bool, bool, long double> rank{
            !row.geometry.Fits(), !request.nearRatio && row.plan.verdict != Verdict::Within, nearness};
        FUZZ_CHECK(
            std::get<0>(rank) > std::get<0>(previous) ||
                (std::get<0>(rank) == std::get<0>(previous) &&
                 (std::get<1>(rank) > std::get<1>(previous) ||
                  (std::get<1>(rank) == std::get<1>(previous) && std::get<2>(rank) >= std::get<2>(previous) - 1e-9L))),
            "rows out of order");
        previous = rank;
    }
    CsvDocument document;
    AddSearchSection(document, outcome, plan.inputs.gearSizes);
    WriteSearchTable(request, plan, command.inputs.speedUnit, outcome);
}

}  // namespace

// The parts library is looked for in the data folder; the fuzzer's must be
// empty whatever machine it runs on, so that --motor NAME always misses.
const bool kNoDataFolder = [] {
    ::setenv("XDG_DATA_HOME", "/nonexistent/tovrel-fuzz", 1);
    return true;
}();

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> arguments = Arguments({reinterpret_cast<const char*>(data), size});
    PlanCommand command;
    try {
        command = ReadCommandLine(arguments, ServeDesign);
    } catch (const OptionError& error) {
        const std::string message = error.what();
        FUZZ_CHECK(!message.empty(), "empty message");
        return 0;
    } catch (const DesignFileError& error) {
        FUZZ_CHECK(std::string(error.what()).find(": No such file") != std::string::npos, "unexpected file error %s",
                   Quoted(error.what()).c_str());
        return 0;
    }

    if (command.helpText) {
        FUZZ_CHECK(command.helpText->find("G (1:22.5)") != std::string::npos, "help without the scales");
        return 0;
    }
    FUZZ_CHECK(FindProblems(command.inputs).empty(), "accepted inputs with problems");
    if (command.inputs.gearing) {
        if (const auto* train = std::get_if<GearTrain>(&*command.inputs.gearing)) {
            FUZZ_CHECK(ReadGearTrain(WriteGearTrain(*train)) == *train, "train text does not read back");
        }
    }
    if (command.search) {
        FUZZ_CHECK(CheckSearch(*command.search, ComputePlan(command.inputs)).empty(), "accepted a bad search");
        CheckSearchRows(*command.search, command);
    }
    // What was measured on the track, whatever else is given.
    const Plan measuredPlan = ComputePlan(command.inputs);
    const MeasureInputs measureInputs = MeasureInputsOf(command.inputs, measuredPlan.inputs);
    const MeasureResults measured = ComputeMeasureResults(measureInputs);
    FUZZ_CHECK(measured.problems.empty(), "measurements accepted with problems");
    if (measured.decoder) {
        for (const CvOutcome& outcome : measured.decoder->values) {
            FUZZ_CHECK(outcome.value || !outcome.why.empty(), "CV%d has neither a value nor a reason", outcome.cv);
            if (outcome.value)
                FUZZ_CHECK(*outcome.value >= 0 && *outcome.value <= 255, "CV%d = %d", outcome.cv, *outcome.value);
        }
    }
    CsvDocument measureCsv;
    AddMeasureSections(measureCsv, measured);
    WriteMeasureReport(measureInputs, measured);
    // What it can pull, from whatever the line gives.
    const PullingResults pulling = WorkOutPulling(PullingInputsOf(command.inputs, measuredPlan.inputs));
    FUZZ_CHECK(pulling.problems.empty(), "pulling inputs accepted with problems");
    if (pulling.onLevel.value) FUZZ_CHECK(pulling.onLevel.value->vehicles >= 0, "a negative train");
    CsvDocument pullingCsv;
    AddPullingSection(pullingCsv, pulling);
    WritePullingReport(pulling, command.inputs.speedUnit);
    if (!command.plan) {
        FUZZ_CHECK(
            command.search || HasMeasurements(command.inputs.measurements) || HasTraction(command.inputs.traction),
            "no plan and nothing else");
        return 0;
    }
    FUZZ_CHECK(command.inputs.scale && command.inputs.wheel && command.inputs.target && command.inputs.motor,
               "a plan without its required inputs");
    const Plan plan = ComputePlan(command.inputs);
    FUZZ_CHECK(plan.inputs.problems.empty(), "plan finds problems");
    FUZZ_CHECK(!plan.rows.empty() && plan.rows.front().kind == RowKind::Ideal, "no ideal ratio with every input given");
    for (const PlanRow& row : plan.rows) {
        FUZZ_CHECK(row.verdict.has_value() && row.scaleMph && std::isfinite(*row.percentOfTarget),
                   "a row without its results");
    }
    WritePlanCsv(plan, command.inputs);
    WritePlanTable(command.inputs, plan);
    // The inputs as a design file, and back.
    FUZZ_CHECK(ReadDesignText(WriteDesignText(command.inputs), "x") == command.inputs, "design does not read back");
    return 0;
}
