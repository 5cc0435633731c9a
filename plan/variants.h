// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/extended.h"
#include "plan/fields.h"
#include "plan/inputs.h"
#include "plan/plan.h"

namespace tovrel::plan {

// The design as one of its variants has it: the variant's inputs in place
// of the design's, the rest the design's. The result has no variants.
PlanInputs ApplyVariant(const PlanInputs& design, const Variant& variant);

// The variant named so (exactly as typed), or none.
const Variant* FindVariant(const PlanInputs& design, std::string_view name);

// Problems with the variants' names: each must have one, and no two the
// same, at {Field::Variant, index}.
std::vector<Problem> VariantNameProblems(const PlanInputs& design);

// The first problem of any variant's inputs as the variant has them, with
// the variant's index; none when every variant can be planned.
struct VariantProblem {
    std::size_t index;
    Problem problem;
};
std::optional<VariantProblem> FirstVariantProblem(const PlanInputs& design);

// One column of the side-by-side comparison: what the drive gives.
struct VariantSummary {
    std::string name;
    std::optional<Extended> motorTopRpm;
    std::optional<PlanRow> gearing;  // the ratio, top speeds, per cent of the target and verdict
    std::optional<Extended> stallPullGrams;
    std::optional<std::int64_t> vehicles;  // on the grade, or on the level without one
    bool vehiclesOnGrade = false;
    std::size_t problems = 0;  // how many of its inputs have problems
};

VariantSummary SummariseDrive(std::string name, const PlanInputs& inputs);

// The design first (named ""), then each variant in order.
std::vector<VariantSummary> CompareVariants(const PlanInputs& design);

}  // namespace tovrel::plan
