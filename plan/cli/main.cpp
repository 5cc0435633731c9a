// SPDX-License-Identifier: GPL-3.0-or-later
// tovrel-plan: the gearing plan on the command line.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "plan/cli/command_line.h"
#include "plan/cli/measure_report.h"
#include "plan/cli/pulling_report.h"
#include "plan/cli/report.h"
#include "plan/cli/search_table.h"
#include "plan/csv_export.h"
#include "plan/decoder.h"
#include "plan/design_file.h"
#include "plan/gear_search.h"
#include "plan/measure_inputs.h"
#include "plan/plan.h"
#include "plan/pulling.h"

namespace {

// Turns one command line into one text on standard output and an exit status. main copies the
// arguments, lets ReadCommandLine parse them with ReadDesignFile as the reader for a named design
// file, and passes the command to Output, which does the computing and returns the finished text.
// Nothing goes to stdout before that text is complete, so an exception while parsing or computing
// leaves stdout empty and ends in a message on stderr.
constexpr int kBadInput = 2;  // a bad option, input or design file
constexpr int kFailure = 1;   // anything else: output not written, out of memory

int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "tovrel-plan: %s\n", message.c_str());
    return status;
}

std::string Output(const tovrel::plan::cli::PlanCommand& command) {
    using namespace tovrel::plan;
    using namespace tovrel::plan::cli;
    // Help comes before any computing, so nothing below runs on the inputs of a help command.
    if (command.helpText) return *command.helpText;
    // The plan (when its inputs are given), what was measured on the track,
    // then the gear search, each only when there is one.
    if (command.allVariants) {
        // Both returns in this branch end the work here: a search or measurements in the same
        // command are not worked out when the variants are shown.
        if (!command.csv) return WriteVariantsTable(command.inputs);
        CsvDocument document;
        AddVariantsSection(document, command.inputs);
        return document.Text();
    }
    // Computed even when command.plan is false, because the measurements, the pulling figures and
    // the search all take the plan or its resolved inputs. The flag only decides whether the plan
    // itself is shown.
    const Plan plan = ComputePlan(command.inputs);
    const MeasureInputs measureInputs = MeasureInputsOf(command.inputs, plan.inputs);
    const MeasureResults measured = ComputeMeasureResults(measureInputs);
    std::optional<PullingResults> pulling;
    if (HasTraction(command.inputs.traction)) pulling = WorkOutPulling(PullingInputsOf(command.inputs, plan.inputs));
    std::optional<SearchOutcome> search;
    if (command.search) search = SearchGearTrains(*command.search, plan);

    if (command.csv) {
        CsvDocument document;
        if (command.plan) AddPlanSections(document, plan, command.inputs);
        AddMeasureSections(document, measured);
        if (pulling) AddPullingSection(document, *pulling);
        if (search) AddSearchSection(document, *search, plan.inputs.gearSizes);
        return document.Text();
    }
    std::vector<std::string> parts;
    if (command.plan) parts.push_back(WritePlanTable(command.inputs, plan));
    if (const std::string report = WriteMeasureReport(measureInputs, measured); !report.empty()) {
        parts.push_back(report);
    }
    if (pulling) parts.push_back(WritePullingReport(*pulling, command.inputs.speedUnit));
    if (search) parts.push_back(WriteSearchTable(*command.search, plan, command.inputs.speedUnit, *search));
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : "\n") + part;
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> arguments(argv, argv + argc);
        const std::string output = Output(tovrel::plan::cli::ReadCommandLine(arguments, tovrel::plan::ReadDesignFile));
        // A full disk or a closed pipe must not pass for success.
        if (std::fwrite(output.data(), 1, output.size(), stdout) != output.size() || std::fflush(stdout) != 0) {
            // The flush is tested as well as the write because stdout is buffered: fwrite can
            // accept all the bytes and the disk error appear only when they are flushed.
            return Fail(kFailure, std::string("cannot write the output: ") + std::strerror(errno));
        }
        return 0;
    } catch (const tovrel::plan::cli::OptionError& error) {
        // OptionError is itself a std::exception, so this handler has to stand before the general
        // one, or a mistyped option would end with status 1 instead of 2.
        return Fail(kBadInput, std::string(error.what()) + "\n(tovrel-plan --help lists the options)");
    } catch (const tovrel::plan::DesignFileError& error) {
        return Fail(kBadInput, error.what());
    } catch (const std::exception& error) {
        return Fail(kFailure, error.what());
    }
}
