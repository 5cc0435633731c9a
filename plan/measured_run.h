// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "calc/extended.h"
#include "plan/inputs.h"
#include "plan/measurements.h"
#include "plan/nem661.h"

namespace tovrel::plan {

// A full-size speed in both units. The one it was given in is exact; the
// other is converted at 1.609344 km/h per mph.
struct ScaleSpeed {
    Extended mph;
    Extended kmh;

    Extended In(SpeedUnit unit) const { return unit == SpeedUnit::Mph ? mph : kmh; }
};

ScaleSpeed ScaleSpeedIn(Extended value, SpeedUnit unit);

// A model's speed on the track and the full-size speed it stands for.
struct TrackSpeed {
    Extended modelMmPerMinute;
    ScaleSpeed scale;

    Extended MetresPerMinute() const { return modelMmPerMinute / 1000; }
    Extended MmPerSecond() const { return modelMmPerMinute / 60; }
};

// The functions below expect inputs inside their limits (CheckMeasureInputs
// finds none wrong); the scale ratio is 1:scaleRatio.
TrackSpeed TrackSpeedFromModel(Extended modelMmPerMinute, double scaleRatio);
TrackSpeed TrackSpeedFromScale(const ScaleSpeed& scale, double scaleRatio);
TrackSpeed TrackSpeedFromGiven(const GivenSpeed& speed, double scaleRatio);
TrackSpeed TrackSpeedOfRun(const Run& run, double scaleRatio);

// A direction's top speed and how it compares with the target.
struct DirectionSpeed {
    Direction direction;
    int laps;                              // the runs averaged; 0 for a speed given directly
    TrackSpeed speed;                      // over the mean time of the laps, or as given
    std::vector<TrackSpeed> lapSpeeds;     // each run's own, in order
    std::optional<TrackSpeed> slowestLap;  // runs only
    std::optional<TrackSpeed> fastestLap;
    std::optional<Extended> percentOfTarget;  // in the target's unit; needs the target
    std::optional<Verdict> verdict;           // NEM 661 at the size class; needs the target
};

// `measured` holds at least one run or a speed.
DirectionSpeed MeasureDirection(Direction direction, const TopSpeedInput& measured, double scaleRatio,
                                SizeClass sizeClass, const std::optional<TargetInput>& target);

// The direction the decoder values are worked from: the slower of the two
// when both are measured (forward when they are equal), else the one
// measured. `speeds` is not empty.
const DirectionSpeed& DecoderBasis(const std::vector<DirectionSpeed>& speeds);

// How long a run over a length takes at a share of the target.
struct TimingRow {
    Extended percentOfTarget;  // 10 … 100, and 100 + the tolerance for the NEM 661 limit
    bool nem661Limit;
    ScaleSpeed speed;
    Extended seconds;
};

// The run times, to the millisecond, whose speed lies between the target and
// the NEM 661 limit.
struct PassWindow {
    std::int64_t fromMilliseconds;  // the limit's time rounded up
    std::int64_t toMilliseconds;    // the target's time rounded down
};

struct TimingCard {
    double lengthMm;
    std::vector<TimingRow> rows;  // 10 % … 100 % of the target, then the limit (none for a 0 % class)
    // Empty for a 0 % class, whose limit is the target, or when no whole
    // millisecond lies between the two times (a very short length).
    std::optional<PassWindow> window;
};

TimingCard MakeTimingCard(const TargetInput& target, double lengthMm, double scaleRatio, SizeClass sizeClass);

}  // namespace tovrel::plan
