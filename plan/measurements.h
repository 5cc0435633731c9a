// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace tovrel::plan {

// What the builder has measured on the track and the decoder settings in
// force, unchecked, as a design keeps them. Numbers are held as typed
// (doubles); configuration variable values too, so that 12.5 or 300 can be
// named as wrong rather than lost in a conversion.

enum class Direction { Forward, Reverse };

std::string_view DirectionName(Direction direction);  // "forward", "reverse"

// One timed lap: the model covered lengthMm in seconds.
struct Run {
    double lengthMm;
    double seconds;
    friend bool operator==(const Run&, const Run&) = default;
};

// A speed as typed: scale speeds in mph or km/h, model speeds in m/min or mm/s.
enum class MeasuredUnit { Mph, Kmh, MetresPerMinute, MillimetresPerSecond };

std::string_view MeasuredUnitName(MeasuredUnit unit);  // "mph", "km/h", "m/min", "mm/s"

struct GivenSpeed {
    double value;
    MeasuredUnit unit;
    friend bool operator==(const GivenSpeed&, const GivenSpeed&) = default;
};

// A direction's top speed (at the full-throttle level in force): timed runs,
// all over the same length, or a speed read elsewhere (a rolling road). An
// empty list of runs is a direction not measured.
using Runs = std::vector<Run>;
using TopSpeedInput = std::variant<Runs, GivenSpeed>;

// A speed measured at a drive level (the decoder's output, 1–255, after the
// trim), in the direction the decoder values are worked from: forward, or
// the slower one when both directions are measured.
struct LevelSpeed {
    double level;
    GivenSpeed speed;
    friend bool operator==(const LevelSpeed&, const LevelSpeed&) = default;
};

// The decoder's settings while the runs were timed (NMRA S-9.2.2).
struct DecoderInForce {
    double cv5 = 255;            // Vhigh; 0 or 1 mean unused, i.e. 255
    double startLevel = 0;       // the drive level at which the loco starts to move
    double forwardTrim = 128;    // CV66; 0 means unused, i.e. 128
    double reverseTrim = 128;    // CV95; likewise
    std::optional<double> cv29;  // configuration; empty when not known
    friend bool operator==(const DecoderInForce&, const DecoderInForce&) = default;
};

struct DecoderChoices {
    bool speedTable = false;          // CV67–CV94 instead of CV5
    std::optional<GivenSpeed> step1;  // the table's scale speed at step 1; empty: 1 mph (1.609344 km/h)
    std::optional<GivenSpeed> match;  // another loco's top speed, to run with it
    double otherCv5 = 255;            // that loco's CV5 in force; 0 or 1 mean 255
    friend bool operator==(const DecoderChoices&, const DecoderChoices&) = default;
};

struct Measurements {
    TopSpeedInput forward;
    TopSpeedInput reverse;
    std::vector<LevelSpeed> measuredAt;
    DecoderInForce inForce;
    DecoderChoices choices;
    std::optional<double> timingLengthMm;  // a timing card over this length
    friend bool operator==(const Measurements&, const Measurements&) = default;
};

bool IsMeasured(const TopSpeedInput& top);

}  // namespace tovrel::plan
