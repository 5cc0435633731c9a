// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/workbench.h"

#include <utility>

#include "plan/variants.h"

namespace tovrel::planner {
namespace {

// Empty when the edit left the input as the design has it, so the variant goes on following the
// design there.
template <typename T>
std::optional<T> IfDiffers(const T& edited, const T& design) {
    return edited == design ? std::nullopt : std::optional<T>(edited);
}

// More specialised than the template above, so optional inputs land here and T stays the inner
// type. An input emptied by the edit also gives nullopt, which reads as no change.
template <typename T>
std::optional<T> IfDiffers(const std::optional<T>& edited, const std::optional<T>& design) {
    return edited == design ? std::nullopt : edited;
}

}  // namespace

plan::Variant VariantOf(const plan::PlanInputs& design, const plan::PlanInputs& edited, std::string name) {
    plan::Variant variant;
    variant.name = std::move(name);
    variant.scale = IfDiffers(edited.scale, design.scale);
    variant.wheel = IfDiffers(edited.wheel, design.wheel);
    variant.target = IfDiffers(edited.target, design.target);
    variant.motor = IfDiffers(edited.motor, design.motor);
    variant.gearing = IfDiffers(edited.gearing, design.gearing);
    variant.gearSizes = IfDiffers(edited.gearSizes, design.gearSizes);
    variant.traction = IfDiffers(edited.traction, design.traction);
    variant.motorPart = IfDiffers(edited.motorPart, design.motorPart);
    variant.gearboxPart = IfDiffers(edited.gearboxPart, design.gearboxPart);
    return variant;
}

void Workbench::SetDesign(plan::PlanInputs design) {
    design_ = std::move(design);
    shown_.reset();
}

plan::PlanInputs Workbench::ShownInputs() const {
    // The index is not checked here because SetDesign, Show, AddVariant and RemoveVariant leave it
    // empty or within the variants.
    if (shown_) return plan::ApplyVariant(design_, design_.variants[*shown_]);
    plan::PlanInputs own = design_;
    own.variants.clear();
    return own;
}

void Workbench::Show(std::optional<std::size_t> variant) {
    shown_ = variant && *variant < design_.variants.size() ? variant : std::nullopt;
}

void Workbench::Take(const plan::PlanInputs& edited) {
    if (!shown_) {
        // Assigning the edited inputs replaces the whole design, so the variants are set aside
        // first and put back.
        std::vector<plan::Variant> variants = std::move(design_.variants);
        design_ = edited;
        design_.variants = std::move(variants);
        return;
    }
    // What belongs to the design whichever is shown. The motor's other form,
    // kept aside, is the design's: a variant's is not kept.
    design_.name = edited.name;
    design_.notes = edited.notes;
    design_.offers = edited.offers;
    design_.offerNames = edited.offerNames;
    design_.speedUnit = edited.speedUnit;
    design_.measurements = edited.measurements;
    // The differences are rebuilt on each edit, so an input set back to the design's value follows
    // the design again.
    plan::Variant& variant = design_.variants[*shown_];
    variant = VariantOf(design_, edited, std::move(variant.name));
}

std::size_t Workbench::AddVariant(std::string name) {
    // Differences are taken from the design even while another variant is shown, so variants do
    // not build on each other.
    design_.variants.push_back(VariantOf(design_, ShownInputs(), std::move(name)));
    shown_ = design_.variants.size() - 1;
    return *shown_;
}

void Workbench::RenameVariant(std::size_t index, std::string name) {
    // at() throws std::out_of_range for a bad index, where RemoveVariant returns quietly.
    design_.variants.at(index).name = std::move(name);
}

void Workbench::RemoveVariant(std::size_t index) {
    if (index >= design_.variants.size()) return;
    design_.variants.erase(design_.variants.begin() + static_cast<std::ptrdiff_t>(index));
    if (shown_ == index) {
        shown_.reset();
    } else if (shown_ && *shown_ > index) {
        // Later variants moved down one: with 2 shown, removing 0 leaves the same variant at 1.
        --*shown_;
    }
}

}  // namespace tovrel::planner
