// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/gear_train.h"

#include <climits>

#include "calc/checked_arithmetic.h"

namespace tovrel::plan {
namespace {

// Turns typed gear trains and teeth sets into values and back into text, and works out a train's
// overall ratio. Reading splits the text at commas, then at colons or a dash, and ends in one
// strict digit reader, so a single bad piece makes the whole text unreadable. Counts are not
// judged here: a zero, or a range with its ends reversed, comes back as typed.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

std::optional<int> ReadCount(std::string_view text) {
    text = Trimmed(text);
    if (text.empty()) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Clamping at each digit keeps the next step, at most INT_MAX × 10 + 9, well inside a long
        // long however many digits follow.
        if (value > INT_MAX) value = INT_MAX;  // out of range either way; the check says so
    }
    return static_cast<int>(value);
}

std::optional<GearStage> ReadStage(std::string_view text) {
    text = Trimmed(text);
    const bool worm = !text.empty() && (text.front() == 'w' || text.front() == 'W');
    if (worm) text.remove_prefix(1);
    // A second colon, as in "1:2:3", stays in the driven part, where ReadCount refuses it.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::optional<int> driver = ReadCount(text.substr(0, colon));
    const std::optional<int> driven = ReadCount(text.substr(colon + 1));
    if (!driver || !driven) return std::nullopt;
    return GearStage{*driver, *driven, worm};
}

}  // namespace

Extended TrainRatio(const GearTrain& train) {
    Extended driven = 1;
    Extended drivers = 1;
    // For "w1:38,12:24" the products are 912 and 12, which gives 76; an empty train gives 1.
    for (const GearStage& stage : train) {
        driven = checked::Multiply(driven, stage.driven);
        drivers = checked::Multiply(drivers, stage.driver);
    }
    return checked::Divide(driven, drivers);
}

std::optional<GearTrain> ReadGearTrain(std::string_view text) {
    GearTrain train;
    while (true) {
        const std::size_t comma = text.find(',');
        // Without a comma, npos makes substr take all that is left. Empty text or a trailing comma
        // yields an empty stage, which is refused, so a train returned here has at least one
        // stage.
        const std::optional<GearStage> stage = ReadStage(text.substr(0, comma));
        if (!stage) return std::nullopt;
        train.push_back(*stage);
        if (comma == std::string_view::npos) return train;
        text.remove_prefix(comma + 1);
    }
}

std::string WriteGearTrain(const GearTrain& train) {
    std::string text;
    for (const GearStage& stage : train) {
        if (!text.empty()) text += ',';
        if (stage.worm) text += 'w';
        text += std::to_string(stage.driver) + ':' + std::to_string(stage.driven);
    }
    return text;
}

std::optional<TeethSet> ReadTeethSet(std::string_view text) {
    // A dash settles the form: both sides must then be plain counts, so "10-20,30" is refused.
    const std::size_t dash = text.find('-');
    if (dash != std::string_view::npos) {
        const std::optional<int> min = ReadCount(text.substr(0, dash));
        const std::optional<int> max = ReadCount(text.substr(dash + 1));
        if (!min || !max) return std::nullopt;
        return TeethRange{*min, *max};
    }
    TeethList list;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::optional<int> teeth = ReadCount(text.substr(0, comma));
        if (!teeth) return std::nullopt;
        list.push_back(*teeth);
        if (comma == std::string_view::npos) return list;
        text.remove_prefix(comma + 1);
    }
}

std::string WriteTeethSet(const TeethSet& set) {
    if (const auto* range = std::get_if<TeethRange>(&set)) {
        return std::to_string(range->min) + "-" + std::to_string(range->max);
    }
    std::string text;
    for (const int teeth : std::get<TeethList>(set)) text += (text.empty() ? "" : ",") + std::to_string(teeth);
    return text;
}

}  // namespace tovrel::plan
