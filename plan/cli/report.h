// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plan/number_text.h"
#include "plan/plan.h"

namespace tovrel::plan::cli {

// The loco's name (when it has one), the inputs as understood, the table of
// ratios and the speed curve, for reading on a terminal. `inputs` are the
// ones the plan was computed from.
std::string WritePlanTable(const PlanInputs& inputs, const Plan& plan);

// The inputs as understood, a line each, as the plan table heads them:
// ("Scale", "4mm (1:76.2); NEM 661 class …"), ("Wheel", …), ("Target", …),
// ("Motor", …), ("Gearing", …), then "At target", "Gear sizes" and "Train"
// where the design has them. A value may run on to a second line ("\n").
struct InputLine {
    std::string label;
    std::string value;
};
// Numbers in `style` (the command line's: the point, commas between thousands).
std::vector<InputLine> UnderstoodInputs(const PlanInputs& inputs, const Plan& plan, const NumberStyle& style = {});

// The design and each of its variants side by side, a row each.
std::string WriteVariantsTable(const PlanInputs& design);

// A text typed by the user as one line a terminal shows as it is: line
// breaks and tabs as spaces, other control characters escaped ("\x1B").
std::string OneLine(std::string_view text);

}  // namespace tovrel::plan::cli
