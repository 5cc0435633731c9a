// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "plan/inputs.h"

namespace tovrel::planner {

// The design as the window holds it: its own inputs and its variants, and
// which of them the window shows. The inputs panel edits what is shown;
// an edit to a variant is kept as the inputs that differ from the
// design's, so that a variant follows the design in everything it does not
// change. The loco's name and notes, the ratios on offer, the unit of scale
// speeds and the track measurements are the design's own, whichever is
// shown.
class Workbench {
  public:
    // A design opened or begun: its own inputs shown.
    void SetDesign(plan::PlanInputs design);
    const plan::PlanInputs& Design() const { return design_; }

    // The variant shown, by its index; none while the design's own inputs are.
    std::optional<std::size_t> ShownVariant() const { return shown_; }
    // What the window shows and plans: the design's own inputs (without its
    // variants), or the variant's as plan::ApplyVariant makes them.
    plan::PlanInputs ShownInputs() const;
    // An index past the variants shows the design.
    void Show(std::optional<std::size_t> variant);

    // The inputs as the panel reads them after an edit, into the design or
    // into the variant shown.
    void Take(const plan::PlanInputs& edited);

    // A variant with the inputs shown now, added after the others and shown.
    // The name is kept as given: plan::VariantNameProblems says what is wrong
    // with it.
    std::size_t AddVariant(std::string name);
    void RenameVariant(std::size_t index, std::string name);
    // The design is shown when its variant was.
    void RemoveVariant(std::size_t index);

  private:
    plan::PlanInputs design_;
    std::optional<std::size_t> shown_;
};

// The inputs of `edited` that differ from the design's, as a variant: what
// plan::ApplyVariant turns back into `edited` (but for an input the design
// has and `edited` lacks, which a variant cannot take away).
plan::Variant VariantOf(const plan::PlanInputs& design, const plan::PlanInputs& edited, std::string name);

}  // namespace tovrel::planner
