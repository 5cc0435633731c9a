// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/extended.h"
#include "plan/fields.h"
#include "plan/inputs.h"
#include "plan/measurements.h"
#include "plan/nem661.h"
#include "plan/resolved_inputs.h"

namespace tovrel::plan {

// What the track measurements are worked from: the design's measurements,
// with its scale, target and unit of scale speeds.
struct MeasureInputs : Measurements {
    std::optional<double> scaleRatio;  // 1:ratio; without it only ranges are checked
    SizeClass sizeClass = SizeClass::H0;
    std::optional<TargetInput> target;     // the prototype's top speed
    SpeedUnit speedUnit = SpeedUnit::Mph;  // the unit the design shows scale speeds in
    friend bool operator==(const MeasureInputs&, const MeasureInputs&) = default;
};

// The settings as a decoder acts on them (NMRA S-9.2.2): CV5 0 or 1 is
// unused, i.e. 255; a trim (CV66, CV95) of 0 is unused, i.e. 128.
Extended Cv5InEffect(double cv5);
Extended TrimInEffect(double trim);
// The drive level at full throttle: CV5 × the direction's trim ÷ 128.
Extended FullThrottleLevel(const DecoderInForce& inForce, Direction direction);  // a speed, or at least one run

// The unit speeds are compared and worked in: the target's (the unit the
// verdict uses), else the design's.
SpeedUnit WorkingUnit(const MeasureInputs& inputs);

inline constexpr Limit kRunLengthMm{1, 100000, "mm"};
inline constexpr Limit kRunSeconds{0.001, 86400, "s"};
inline constexpr Limit kMeasuredMph{0.001, 1000, "mph"};
// The same range in km/h (1 mph = 1.609344 km/h exactly).
inline constexpr Limit kMeasuredKmh{0.001609344, 1609.344, "km/h", LimitForm::Plain, &kMeasuredMph};
inline constexpr Limit kMeasuredMetresPerMinute{0.001, 1000, "m/min"};
inline constexpr Limit kMeasuredMmPerSecond{0.01, 20000, "mm/s"};
// NMRA S-9.2.2: configuration variables hold one byte.
inline constexpr Limit kCvByte{0, 255, ""};
// A loco that starts at 255 never runs below full throttle.
inline constexpr Limit kStartLevel{0, 254, ""};
inline constexpr Limit kDriveLevel{1, 255, ""};

// The ranges of the values worked out, applied after rounding. NMRA
// S-9.2.2: CV5 0 and 1 mean "unused", so 2 is the least CV5 that acts; a
// trim or table entry of 0 is unused or stops the loco.
inline constexpr Limit kCv5Written{2, 255, ""};
inline constexpr Limit kTrimWritten{1, 255, ""};
inline constexpr Limit kTableEntry{1, 255, ""};

// Every input out of its range or at odds with another, each at its input,
// in the order of the fields. Checks only: no result is worked out. Without
// the scale, only each value's own range is checked.
std::vector<Problem> CheckMeasureInputs(const MeasureInputs& inputs);

// The design's measurements with its scale, target and unit as resolved (a
// scale or target with a problem is left out).
MeasureInputs MeasureInputsOf(const PlanInputs& inputs, const ResolvedInputs& resolved);

// Whether the design holds any measurement or a timing length: what makes
// its measuring results worth working out.
bool HasMeasurements(const Measurements& measurements);

}  // namespace tovrel::plan
