// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "calc/extended.h"
#include "plan/gear_sizes.h"
#include "plan/inputs.h"
#include "plan/nem661.h"
#include "plan/resolved_inputs.h"

namespace tovrel::plan {

// The ideal ratio, the design's gearing (a gear train or an overall ratio),
// or a ratio on offer.
enum class RowKind { Ideal, Gearing, Offer };

// One ratio and what it gives at the motor's top speed. Each result is
// there only when the inputs it needs are: model speed needs the wheel and
// motor, scale speed also the scale, the per cent and verdict also the target.
struct PlanRow {
    RowKind kind;
    std::size_t offerIndex = 0;  // Offer rows: the index in PlanInputs::offers
    Extended ratio;
    std::optional<Extended> modelMmPerMinute;
    std::optional<Extended> scaleMph;
    std::optional<Extended> scaleKmh;
    std::optional<Extended> percentOfTarget;
    std::optional<Verdict> verdict;
};

// The gearing's scale speed from standstill to top: against the supply
// voltage when the motor is given by its no-load speed, else against the
// share of full throttle. Speed is taken as proportional to voltage.
struct CurvePoint {
    Extended x;  // volts, or per cent of full throttle
    Extended modelMmPerMinute;
    std::optional<Extended> scaleMph;
    std::optional<Extended> scaleKmh;
};

enum class CurveAxis { SupplyVolts, ThrottlePercent };

struct SpeedCurve {
    CurveAxis axis;
    std::vector<CurvePoint> points;  // kCurvePoints, evenly spaced
};

inline constexpr int kCurvePoints = 21;

struct Plan {
    ResolvedInputs inputs;      // including the problems found, each at its field
    std::vector<PlanRow> rows;  // the ideal (needs the target), the gearing, the offers in order
    std::optional<SpeedCurve> curve;
    // The gear train's sizes, when the gearing is a train and SizesGiven.
    std::optional<TrainGeometry> trainGeometry;
};

// Works out everything the inputs allow. Never throws for any inputs: every
// value is range-checked before it is used.
Plan ComputePlan(const PlanInputs& inputs);

// What one more ratio gives with these inputs, as a row of the gearing's
// kind: the same arithmetic and verdict as the plan's own rows.
PlanRow RatioRow(const ResolvedInputs& inputs, Extended ratio);

// How many decimals a table shows a row's figures with: the ratios all
// alike, with as many as it takes for ratios that differ to read apart; the
// scale speed (in `unit`) and the per cent of the target each with as many
// as it takes never to read as inside NEM 661's band when the row's verdict
// is not, nor outside it when it is (one decimal at least).
struct RowDecimals {
    int ratio;
    int speed;
    int percent;
};
std::vector<RowDecimals> ShownDecimals(const Plan& plan, SpeedUnit unit);

// Where a verdict puts a speed against NEM 661's band, for DecimalsToShowSide.
Side SideOf(Verdict verdict);
// The same for rows worked out from these inputs by RatioRow.
std::vector<RowDecimals> ShownDecimals(const ResolvedInputs& inputs, const std::vector<PlanRow>& rows, SpeedUnit unit);

}  // namespace tovrel::plan
