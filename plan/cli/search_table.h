// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "plan/gear_search.h"
#include "plan/plan.h"

namespace tovrel::plan::cli {

// What was searched and how it ranks, the rows (with the speeds the plan
// has, in the design's unit, and the sizes when the plan's gear sizes give
// any), then how many more rows there are. `plan` is the one the search ran
// with; `unit` the design's unit for scale speeds.
std::string WriteSearchTable(const SearchRequest& request, const Plan& plan, SpeedUnit unit,
                             const SearchOutcome& outcome);

// What a design's gear train comes to with its sizes (Plan::trainGeometry):
// "centres 6.40 mm; axle gear 8.40 mm across, clears the rail".
std::string TrainSizesText(const TrainGeometry& geometry);

// "fouls the rail", "too small for the axle", both, or nothing.
std::string FitWords(const TrainGeometry& geometry);

}  // namespace tovrel::plan::cli
