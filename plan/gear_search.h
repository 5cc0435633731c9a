// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <variant>
#include <vector>

#include "calc/extended.h"
#include "plan/fields.h"
#include "plan/gear_sizes.h"
#include "plan/gear_train.h"
#include "plan/plan.h"

namespace tovrel::plan {

// The search's teeth sets are TeethSet (plan/gear_train.h). A list is a set
// of sizes: each may be used in any number of stages, and a count listed
// twice counts once.

// The counts of a set, each once, fewest first.
std::vector<int> ListTeeth(const TeethSet& set);

// A gear's teeth. Larger gears are not model gears, and the bound keeps the
// numerator and denominator of every ratio the search meets below 2^24
// (200³ × 2 starts), which its exact arithmetic relies on.
inline constexpr Limit kSearchTeeth{5, 200, "teeth"};

// How many gears a set may hold. The search counts every distinct ratio
// (SearchOutcome::moreRows), so its work grows with the products it must
// look at: (2 × worm wheels) × (spur pairs)² ÷ 2 with two spur stages after
// a worm, (spur pairs)³ ÷ 2 with three spur stages alone, far fewer with one
// or two. At these limits the worst sets (large counts, nearly every ratio
// distinct: wheels 141-200, spur gears 161-200 or 171-200) take about 0.4 s
// on one core of the development machine, 60 × 2 × 780² ÷ 2 = 37 million
// products, or 435³ ÷ 2 = 41 million; the default search under 1 ms. That
// leaves room under the 2 s a search may take in the window on a slower
// machine.
inline constexpr Limit kWormWheelsAllowed{1, 60, "worm wheels"};
inline constexpr Limit kSpurGearsAllowed{1, 60, "gears"};  // one spur stage after a worm, or up to two alone
inline constexpr Limit kSpurGearsTwoAfterWorm{1, 40, "gears with two spur stages after a worm"};
inline constexpr Limit kSpurGearsThreeStages{1, 30, "gears with three spur stages"};

inline constexpr int kMaxWormStarts = 2;    // the worms tried: 1 and 2 starts
inline constexpr int kMaxSearchStages = 3;  // a worm and two spur stages, or three spur stages
inline constexpr Limit kSpurStagesAfterWorm{0, 2, "after a worm"};
inline constexpr Limit kSpurStagesAlone{1, 3, "without a worm"};

// What to search for. Trains are written from the motor. With a worm: a worm
// stage first, then up to spurStages reducing spur stages (the last spur
// gear is then the axle gear). Without: up to spurStages reducing spur
// stages. A spur stage reduces: its driver has fewer teeth than its driven
// gear. Trains whose ratio lies beyond kRatio are not found.
struct SearchRequest {
    std::optional<double> nearRatio;  // near this ratio n : 1; empty: the plan's NEM 661 band
    TeethSet spurTeeth = TeethRange{10, 40};
    TeethSet wormTeeth = TeethRange{10, 60};  // the worm wheels
    bool worm = true;
    std::optional<int> spurStages;  // the most; empty: 1 after a worm, 2 without
    friend bool operator==(const SearchRequest&, const SearchRequest&) = default;
};

int SpurStages(const SearchRequest& request);  // as asked, or the shape's default

// Problems with the request, each naming its field; none means it can run.
// The band needs the plan's scale, wheel, target and motor: each missing one
// is a problem at its field. So is a gear size out of its range, which the
// plan leaves out: a search without it would pass over what the builder
// typed.
std::vector<Problem> CheckSearch(const SearchRequest& request, const Plan& plan);

inline constexpr std::size_t kSearchRows = 20;  // rows shown; the rest are counted

// One ratio, with as many stages, and the train shown for it.
struct SearchRow {
    GearTrain train;
    std::uint64_t numerator;  // the ratio in lowest terms
    std::uint64_t denominator;
    Extended ratio;                 // as TrainRatio works it
    Extended errorPercent;          // (ratio − aim) ÷ aim × 100
    std::uint64_t sameRatioTrains;  // the other trains with this ratio and as many stages
    PlanRow plan;                   // RatioRow: speeds, per cent of target and verdict as far as the plan has them
    TrainGeometry geometry;         // MeasureTrain, with the plan's gear sizes and model wheel
};

struct SearchOutcome {
    Extended aim = 0;             // the wanted ratio, or the plan's ideal for the band
    std::vector<SearchRow> rows;  // best first, at most kSearchRows
    // How many more rows the search found: ratio and stage count pairs beyond
    // those listed (not trains: the trains of a row are its sameRatioTrains).
    std::uint64_t moreRows = 0;
    bool cancelled = false;  // stopped on request: no rows
};

// For a search run off the window's thread. Both cost nothing when unused.
struct SearchControl {
    std::stop_token stop;                  // a stop request ends the search soon after
    std::function<void(double)> progress;  // the fraction done, 0 to 1, on the searching thread
};

// The best kSearchRows rows. Trains of equal ratio (as exact fractions) and
// stage count are one row, shown by the row rule: a train that fits (its
// axle gear clears the rail and, with an axle diameter, is large enough for
// the axle) before one that does not; then the smallest largest gear (by
// outside diameter as shown when the sizes of the train's gears are given,
// else by teeth); then the fewest teeth in all, a worm's starts counting;
// then the smaller numbers in the order written.
//
// Rows whose train does not fit rank after every row that does. Then:
// - near a ratio R: by |ratio − R| ÷ R, then fewer stages, then the row rule;
// - the NEM 661 band: trains the plan judges "within" (RatioRow's verdict,
//   the results table's own) first; among them fewer stages, then nearer the
//   ideal, then the row rule; the trains outside follow in the same order.
//   Where the class allows nothing over the target the band is the ideal
//   alone, so nearness comes before stages: within first, then nearest.
// Errors that agree to 1e-9 per cent count as equal, so that two ratios as
// far above and below a decimal ratio tie as they do on paper.
//
// The gear sizes are the plan's (Plan::inputs.gearSizes).
//
// Empty for a request with problems (CheckSearch). Never throws but
// std::bad_alloc. It reads only its arguments, which must not change while
// it runs, so it may run on any thread.
SearchOutcome SearchGearTrains(const SearchRequest& request, const Plan& plan, const SearchControl& control = {});

}  // namespace tovrel::plan
