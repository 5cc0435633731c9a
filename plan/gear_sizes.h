// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <vector>

#include "calc/extended.h"
#include "plan/inputs.h"

namespace tovrel::plan {

// What the sizes of a design's gears (PlanInputs::gearSizes) give.

// Sizes are compared as they are shown, in thousandths of a millimetre, so
// that one typed to come out equal does: a 0.4 module gear of 18 teeth is
// 8 mm across, though 0.4 × 20 in binary is a hair over 8.
inline constexpr int kSizeDecimals = 3;

// Whether there are sizes to show: a module of either kind.
bool SizesGiven(const GearSizes& sizes);

// The gear on the driving axle: the last stage's driven gear.
struct AxleGear {
    Extended outsideMm;                   // tip diameter m(z + 2)
    Extended rootMm;                      // root diameter m(z − 2.5)
    std::optional<bool> clearsRail;       // with the model wheel's diameter
    std::optional<bool> tooSmallForAxle;  // with the axle's diameter
};

struct TrainGeometry {
    // Each stage's centre distance from the motor, when every stage's sizes
    // are given: spur m(z₁ + z₂) ÷ 2, worm (d₁ + m·z₂) ÷ 2.
    std::optional<std::vector<Extended>> centreDistancesMm;
    std::optional<AxleGear> axleGear;  // when the module of its kind is given

    // False only when the axle gear is known to foul the rail or to be too
    // small for the axle; a train whose sizes are not known is not marked.
    bool Fits() const;
};

// The axle gear of a train whose last stage is `last` (a worm wheel when it
// is a worm stage). It clears the rail when its outside diameter is at most
// the model wheel's diameter less twice the clearance, and it is too small
// for the axle when its root diameter is less than the axle's plus 1 mm
// (less than half a millimetre of metal round the bore); both compared as
// shown to kSizeDecimals. The sizes must be in their ranges (ResolvedInputs'
// are).
std::optional<AxleGear> MeasureAxleGear(const GearStage& last, const GearSizes& sizes,
                                        std::optional<double> modelWheelMm);

// The geometry of any train of positive counts, a design's own as well as
// one the search found.
TrainGeometry MeasureTrain(const GearTrain& train, const GearSizes& sizes, std::optional<double> modelWheelMm);

// The largest outside diameter among the train's gears, the worm's d₁ + 2m
// included, when every gear's size is known.
std::optional<Extended> LargestGearMm(const GearTrain& train, const GearSizes& sizes);

}  // namespace tovrel::plan
