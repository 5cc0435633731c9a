// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "plan/fields.h"
#include "plan/inputs.h"

namespace tovrel::plan {

// Every problem with a design's inputs, each at its field: the plan's inputs,
// the track measurements, the pulling inputs and the variants' names (a
// variant's own inputs are checked as the variant has them: see
// FirstVariantProblem). For the readers and writers that take a design only
// whole: design files, the command line.
std::vector<Problem> FindProblems(const PlanInputs& inputs);

}  // namespace tovrel::plan
