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
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "plan/cli/command_line.h"
#include "plan/cli/report.h"
#include "plan/csv_export.h"
#include "plan/design_file.h"
#include "plan/gear_search.h"
#include "plan/gear_train.h"
#include "plan/plan.h"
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

void CheckMaxSearchRows(const SearchRequest& request) {
    // Only searches that stay quick: the widest take a tenth of a second.
    const long long spur = request.spurTeeth.max - request.spurTeeth.min + 1;
    const long long worm = request.wormTeeth.max - request.wormTeeth.min + 1;
    if (spur * spur * worm > 400000) return;
    const std::vector<SearchResult> results = SearchGearTrains(request);
    FUZZ_CHECK(results.size() <= kMaxSearchRows, "%zu results", results.size());
    long double previous = 0;
    for (const SearchResult& result : results) {
        const long double error = std::fabs(result.errorPercent);
        FUZZ_CHECK(error >= previous - 1e-9L, "results not ranked by error");
        previous = error;
        const GearStage& worm = result.train.back();
        FUZZ_CHECK(worm.worm && worm.driven >= request.wormTeeth.min && worm.driven <= request.wormTeeth.max,
                   "worm wheel out of range");
        FUZZ_CHECK(ReadGearTrain(WriteGearTrain(result.train)) == result.train, "train text does not read back");
    }
    WriteSearchCsv(results);
    WriteSearchTable(request, results);
}

}  // namespace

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
        FUZZ_CHECK(tovrel::plan::CheckSearch(*command.search).empty(), "accepted a bad search");
        CheckMaxSearchRows(*command.search);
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
