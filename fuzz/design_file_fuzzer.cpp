// SPDX-License-Identifier: GPL-3.0-or-later
// Reads any bytes as a design file and checks what comes of it: either one
// one-line message naming the file, or a design whose every value is in
// range, that writes out and reads back the same, and whose plan computes
// with speeds that agree with each other.
//
// Input: the bytes of the file.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "plan/cli/report.h"
#include "plan/csv_export.h"
#include "plan/design_check.h"
#include "plan/design_file.h"
#include "plan/plan.h"
#include "plan/resolved_inputs.h"

namespace {

using namespace tovrel::plan;
using namespace tovrel::plan::cli;
using fuzz::Quoted;

constexpr std::string_view kName = "fuzz.tovrelplan";

int VerdictRank(Verdict verdict) { return verdict == Verdict::Slow ? 0 : verdict == Verdict::Within ? 1 : 2; }

// Speeds scale as 1 / ratio, so speed × ratio is the same for every row; and
// a higher ratio is never judged faster than a lower one.
void CheckPlan(const Plan& plan) {
    const PlanRow* first = nullptr;
    for (const PlanRow& row : plan.rows) {
        FUZZ_CHECK(std::isfinite(row.ratio) && row.ratio > 0, "ratio %Lg", row.ratio);
        FUZZ_CHECK(row.verdict.has_value() == row.percentOfTarget.has_value(), "verdict without its per cent");
        if (row.scaleMph) {
            FUZZ_CHECK(std::isfinite(*row.scaleMph) && *row.scaleMph > 0, "scale speed %Lg", *row.scaleMph);
            FUZZ_CHECK(std::fabs(*row.scaleKmh / *row.scaleMph - 1.609344L) < 1e-15L, "km/h is not mph × 1.609344");
        }
        if (row.kind == RowKind::Ideal) {
            FUZZ_CHECK(row.verdict == Verdict::Within, "ideal ratio not within");
            const auto& target = plan.inputs.target;
            FUZZ_CHECK(std::fabs(*row.scaleMph / target->mph - 1) < 1e-15L, "ideal speed is not the target");
        }
        if (!row.modelMmPerMinute) continue;
        if (!first) {
            first = &row;
            continue;
        }
        const long double a = *first->modelMmPerMinute * first->ratio;
        const long double b = *row.modelMmPerMinute * row.ratio;
        FUZZ_CHECK(std::fabs(a / b - 1) < 1e-12L, "speed × ratio differs: %Lg and %Lg", a, b);
        if (row.verdict && first->verdict && row.ratio > first->ratio * (1 + 1e-12L)) {
            FUZZ_CHECK(VerdictRank(*row.verdict) <= VerdictRank(*first->verdict), "a higher ratio judged faster");
        }
    }
    if (plan.curve) {
        FUZZ_CHECK(plan.curve->points.size() == static_cast<std::size_t>(kCurvePoints), "curve of %zu points",
                   plan.curve->points.size());
        FUZZ_CHECK(plan.curve->points.front().modelMmPerMinute == 0, "curve does not start at standstill");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PlanInputs inputs;
    try {
        inputs = ReadDesignText(text, kName);
    } catch (const DesignFileError& error) {
        const std::string message = error.what();
        FUZZ_CHECK(message.rfind(std::string(kName) + ": ", 0) == 0, "message does not name the file: %s",
                   Quoted(message).c_str());
        FUZZ_CHECK(message.find('\n') == std::string::npos && message.size() > kName.size() + 2,
                   "message is not one line: %s", Quoted(message).c_str());
        return 0;
    }

    FUZZ_CHECK(FindProblems(inputs).empty(), "a design with problems was read");
    const std::string written = WriteDesignText(inputs);
    PlanInputs again;
    try {
        again = ReadDesignText(written, kName);
    } catch (const DesignFileError& error) {
        FUZZ_CHECK(false, "written design does not read back: %s\n%s", error.what(), written.c_str());
    }
    FUZZ_CHECK(again == inputs, "design reads back different:\n%s", written.c_str());

    const Plan plan = ComputePlan(inputs);
    FUZZ_CHECK(plan.inputs.problems.empty(), "plan finds problems the reader did not");
    CheckPlan(plan);
    const std::string csv = WritePlanCsv(plan, inputs);
    // The plan's section first: a header and a line for each row, then the inputs'.
    const std::size_t blank = csv.find("\n\n");
    FUZZ_CHECK(blank != std::string::npos, "CSV has no second section");
    FUZZ_CHECK(static_cast<std::size_t>(std::count(csv.begin(), csv.begin() + static_cast<long>(blank) + 1, '\n')) ==
                   plan.rows.size() + 1,
               "CSV rows do not match");
    FUZZ_CHECK(csv.compare(blank + 2, 17, "input,value,unit\n") == 0, "CSV inputs section missing");
    WritePlanTable(inputs, plan);
    return 0;
}
