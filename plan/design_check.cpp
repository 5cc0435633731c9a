// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/design_check.h"

#include "plan/measure_inputs.h"
#include "plan/pulling.h"
#include "plan/resolved_inputs.h"
#include "plan/variants.h"

namespace tovrel::plan {

std::vector<Problem> FindProblems(const PlanInputs& inputs) {
    const ResolvedInputs resolved = ResolveInputs(inputs);
    std::vector<Problem> problems = resolved.problems;
    const auto add = [&](const std::vector<Problem>& more) {
        problems.insert(problems.end(), more.begin(), more.end());
    };
    // The measurements and pulling inputs are checked against the scale,
    // target, motor and gearing as resolved; those already have their own
    // problems above.
    add(CheckMeasureInputs(MeasureInputsOf(inputs, resolved)));
    add(CheckPullingInputs(PullingInputsOf(inputs, resolved)));
    add(VariantNameProblems(inputs));
    return problems;
}

}  // namespace tovrel::plan
