// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

#include "plan/measure_inputs.h"

namespace tovrel::plan {

// What a builder types for the track measurements. Numbers in the given
// decimal separator, units in any case, spaces allowed around the number and
// its unit. Each reader is empty when the text is not of its form; a value of
// the form but out of range (a negative time) is read, for the input checks
// to name.

// A length in millimetres: "500mm", "1m", "36in", "3ft".
std::optional<double> ReadLengthMm(std::string_view text, std::string_view separator = ".");

// A time in seconds, the unit optional: "2.5", "2.5s".
std::optional<double> ReadSeconds(std::string_view text, std::string_view separator = ".");

// A timed run, LENGTH/SECONDS: "1m/2.5s", "36in/3".
std::optional<Run> ReadRun(std::string_view text, std::string_view separator = ".");

// A speed with its unit: "77.85mph", "125kmh", "125 km/h", "24m/min", "400mm/s".
std::optional<GivenSpeed> ReadMeasuredSpeed(std::string_view text, std::string_view separator = ".");

// A speed measured at a drive level, LEVEL:SPEED: "128:35mph".
std::optional<LevelSpeed> ReadLevelSpeed(std::string_view text, std::string_view separator = ".");

// The trims in force, FORWARD:REVERSE (CV66:CV95): "120:128".
struct TrimsInForce {
    double forward;
    double reverse;
    friend bool operator==(const TrimsInForce&, const TrimsInForce&) = default;
};
std::optional<TrimsInForce> ReadTrims(std::string_view text, std::string_view separator = ".");

}  // namespace tovrel::plan
