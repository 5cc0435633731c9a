// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

#include "calc/extended.h"
#include "plan/fields.h"
#include "plan/inputs.h"

namespace tovrel::plan {

struct TeethRange {
    int min;
    int max;
    friend bool operator==(const TeethRange&, const TeethRange&) = default;
};

// Trains near a wanted ratio: one worm stage, or a spur pair then a worm.
// Worms have 1 or 2 starts.
struct SearchRequest {
    double wantedRatio;
    TeethRange spurTeeth{10, 40};
    TeethRange wormTeeth{10, 60};  // the worm wheel
    friend bool operator==(const SearchRequest&, const SearchRequest&) = default;
};

inline constexpr std::size_t kMaxSearchRows = 20;

struct SearchResult {
    GearTrain train;
    Extended ratio;
    Extended errorPercent;  // (train − wanted) ÷ wanted × 100
};

// Problems with the request, each naming its field; none means it can run.
std::vector<Problem> CheckSearch(const SearchRequest& request);

// The best kMaxSearchRows trains: the smallest error either way first, then
// fewer stages, then fewer teeth in all (a worm's starts count), then the
// smaller numbers in the order written. Errors that agree to 1e-9 per cent
// count as equal, so that two trains as far above and below a decimal ratio
// tie as they do on paper. Empty for a request with problems.
std::vector<SearchResult> SearchGearTrains(const SearchRequest& request);

}  // namespace tovrel::plan
