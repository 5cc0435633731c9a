// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/extended.h"
#include "plan/inputs.h"

namespace tovrel::plan {

// The overall ratio n : 1 of a train: the product of the driven teeth over
// the product of the drivers (teeth or worm starts), divided once, so that
// trains with the same ratio give the same value to the last bit. The
// stages must hold positive counts (the input checks' job).
Extended TrainRatio(const GearTrain& train);

// A gear train written as "driver:driven" per stage, in order from the
// motor, comma-separated, with "w" before a worm's starts: "w1:38,12:24".
// Spaces around the numbers are allowed. Empty when the text is not of that
// form; the counts themselves are checked later, with the other inputs (a
// count too large to hold reads as the largest int).
std::optional<GearTrain> ReadGearTrain(std::string_view text);

std::string WriteGearTrain(const GearTrain& train);

// The teeth one kind of gear may have: every count from min to max, or the
// counts listed (the gears the builder has).
struct TeethRange {
    int min;
    int max;
    friend bool operator==(const TeethRange&, const TeethRange&) = default;
};
using TeethList = std::vector<int>;
using TeethSet = std::variant<TeethRange, TeethList>;

// A teeth set as typed: a range "10-40" or a list "10,12,15,20,30" (one
// count alone is a list of one). Spaces around the numbers are allowed.
// Empty when the text is of neither form; the counts and how many there are
// are checked later (a count too large to hold reads as the largest int).
std::optional<TeethSet> ReadTeethSet(std::string_view text);

// "10-40", or the list as it was given: "10,12,15".
std::string WriteTeethSet(const TeethSet& set);

}  // namespace tovrel::plan
