// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/variants.h"
#include "plan/design_check.h"

#include <set>

#include "plan/pulling.h"
#include "plan/resolved_inputs.h"

namespace tovrel::plan {
namespace {

// Lays a variant's values over its design to get a full set of inputs, which then goes through the
// same checks and planning as a design. FirstVariantProblem and CompareVariants both rely on
// ApplyVariant for this, while VariantNameProblems looks at the names alone. All of it works on
// copies or reads only, so the design is left unchanged.
template <typename T>
void Override(T& input, const std::optional<T>& value) {
    if (value) input = *value;
}

// Chosen over the template above when the input is itself optional. An empty value keeps the
// design's, so a variant can replace an input but not clear it.
template <typename T>
void Override(std::optional<T>& input, const std::optional<T>& value) {
    if (value) input = *value;
}

}  // namespace

PlanInputs ApplyVariant(const PlanInputs& design, const Variant& variant) {
    PlanInputs inputs = design;
    // The result stands for a single drive, so the design's list of variants must not travel with
    // it.
    inputs.variants.clear();
    Override(inputs.scale, variant.scale);
    Override(inputs.wheel, variant.wheel);
    Override(inputs.target, variant.target);
    Override(inputs.motor, variant.motor);
    Override(inputs.gearing, variant.gearing);
    Override(inputs.gearSizes, variant.gearSizes);
    Override(inputs.traction, variant.traction);
    Override(inputs.motorPart, variant.motorPart);
    Override(inputs.gearboxPart, variant.gearboxPart);
    return inputs;
}

const Variant* FindVariant(const PlanInputs& design, std::string_view name) {
    for (const Variant& variant : design.variants) {
        // The pointer is into design.variants: it holds only while the design lives and that list
        // is not changed. Of two variants with the same name the first is found.
        if (variant.name == name) return &variant;
    }
    return nullptr;
}

std::vector<Problem> VariantNameProblems(const PlanInputs& design) {
    std::vector<Problem> problems;
    std::set<std::string> names;
    for (std::size_t i = 0; i < design.variants.size(); ++i) {
        const std::string& name = design.variants[i].name;
        const FieldRef where{Field::Variant, static_cast<int>(i)};
        if (name.empty()) {
            // Empty names stay out of the set, so two unnamed variants are each reported as empty,
            // not as repeated.
            problems.push_back({where, ProblemKind::EmptyName});
        } else if (!names.insert(name).second) {
            // Only the later ones are reported: for "A", "B", "A" that is index 2.
            problems.push_back({where, ProblemKind::NameRepeated});
        }
    }
    return problems;
}

std::optional<VariantProblem> FirstVariantProblem(const PlanInputs& design) {
    for (std::size_t i = 0; i < design.variants.size(); ++i) {
        const std::vector<Problem> problems = FindProblems(ApplyVariant(design, design.variants[i]));
        if (!problems.empty()) return VariantProblem{i, problems.front()};
    }
    return std::nullopt;
}

VariantSummary SummariseDrive(std::string name, const PlanInputs& inputs) {
    // Filled by position, so these values must follow the order of the members in VariantSummary.
    VariantSummary summary{std::move(name), {}, {}, {}, {}, false, 0};
    const Plan plan = ComputePlan(inputs);
    summary.problems = plan.inputs.problems.size();
    if (plan.inputs.motor) summary.motorTopRpm = plan.inputs.motor->topRpm;
    for (const PlanRow& row : plan.rows) {
        if (row.kind == RowKind::Gearing) summary.gearing = row;
    }
    // Without traction inputs the pull and the vehicle count stay empty.
    if (HasTraction(inputs.traction)) {
        const PullingResults pulling = WorkOutPulling(PullingInputsOf(inputs, plan.inputs));
        summary.stallPullGrams = pulling.stallPullGrams.value;
        // The grade's result comes first; the flag tells the reader which of the two the count is
        // for.
        if (pulling.onGrade.value) {
            summary.vehicles = pulling.onGrade.value->vehicles;
            summary.vehiclesOnGrade = true;
        } else if (pulling.onLevel.value) {
            summary.vehicles = pulling.onLevel.value->vehicles;
        }
    }
    return summary;
}

std::vector<VariantSummary> CompareVariants(const PlanInputs& design) {
    std::vector<VariantSummary> summaries;
    summaries.reserve(design.variants.size() + 1);
    PlanInputs base = design;
    base.variants.clear();
    // The design takes place 0, so variant i is found at i + 1.
    summaries.push_back(SummariseDrive("", base));
    for (const Variant& variant : design.variants) {
        summaries.push_back(SummariseDrive(variant.name, ApplyVariant(design, variant)));
    }
    return summaries;
}

}  // namespace tovrel::plan
