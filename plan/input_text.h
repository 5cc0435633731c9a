// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plan/number_text.h"

#include "plan/inputs.h"

namespace tovrel::plan {

// Texts a builder types for an input that has a unit, read and written back.

// Scale names, units and option words are ASCII: a letter's case is folded
// by hand, whatever the process locale.
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

constexpr bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && SameIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

// Characters of a UTF-8 text, as limits on names and notes count them:
// every byte but a continuation byte starts one.
constexpr std::size_t CodePoints(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// A prototype's speed with its unit: "60mph", "96kmh", "96 km/h"; the unit in
// any case. Empty when the text is not a number followed by one of those.
std::optional<TargetInput> ReadTargetSpeed(std::string_view text, std::string_view point = ".");

// A prototype's driving wheel as written: feet and/or inches ("4ft7in",
// "4ft7.5in", "4 ft 7½ in", "4'7\"", "4' 7 1/2\"", "55in", "4ft"; ½ ¼ ¾
// after a whole number or alone, or a fraction of whole numbers, "7 1/2",
// "1/2"; ' ′ ’ for feet, " '' ″ ” for inches), or millimetres ("1750mm").
// Units in any case, spaces between the parts. Empty when the text is none
// of these.
std::optional<WheelInput> ReadPrototypeWheel(std::string_view text, std::string_view point = ".");

// The same wheel written back the way it is read: "4ft 7.5in", "55in", "1750mm".
std::string WritePrototypeWheel(const WheelInput& wheel);

// A ratio n : 1 as typed: a number ("26.7", "9,800" grouped as the style
// groups) or a fraction of tooth counts, "43/16" (whole numbers from 1,
// spaces around them allowed), worked out as 43 ÷ 16. Empty when it is
// neither; its range is checked later, with the other inputs.
std::optional<double> ReadRatio(std::string_view text, const NumberStyle& style = {});

// Whether the text is a ratio written as a fraction ("43/16"), for showing
// its decimal value beside it.
bool IsFractionRatio(std::string_view text);

}  // namespace tovrel::plan
