// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "plan/gear_search.h"
#include "plan/plan.h"

namespace tovrel::plan {

// The inputs as understood, the table of ratios and the speed curve, for
// reading. `inputs` are the ones the plan was computed from.
std::string WritePlanTable(const PlanInputs& inputs, const Plan& plan);

// One header line, then a row for the ideal ratio, the gearing and each ratio
// on offer: "." and three decimals; a result the inputs do not allow is empty.
std::string WritePlanCsv(const Plan& plan);

std::string WriteSearchTable(const SearchRequest& request, const std::vector<SearchResult>& results);
std::string WriteSearchCsv(const std::vector<SearchResult>& results);

// "26.7 : 1": one decimal from 10 up, two from 1, three below.
std::string RatioText(Extended ratio);

}  // namespace tovrel::plan
