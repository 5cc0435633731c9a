// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/speed_text.h"

#include <array>

#include "plan/ascii_case.h"
#include "plan/number_input.h"

namespace tovrel::plan {
namespace {

// Reads a target speed by matching its ending against the known unit spellings and giving what
// stands before it to ReadNumber. The speed is returned in the unit typed, without conversion or a
// range check.
struct UnitSpelling {
    std::string_view text;  // lower case
    SpeedUnit unit;
};
// No spelling is the ending of another, so the order does not affect the match.
constexpr std::array<UnitSpelling, 3> kSpellings{{
    {"mph", SpeedUnit::Mph},
    {"km/h", SpeedUnit::Kmh},
    {"kmh", SpeedUnit::Kmh},
}};

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    // The length test must come first: for a text shorter than the suffix the subtraction would
    // wrap round and substr would throw.
    return text.size() >= suffix.size() && SameIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace

std::optional<TargetInput> ReadTargetSpeed(std::string_view text, std::string_view separator) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    for (const UnitSpelling& spelling : kSpellings) {
        if (!EndsWithIgnoringCase(text, spelling.text)) continue;
        const std::string_view number = text.substr(0, text.size() - spelling.text.size());
        // The rest must be a number on its own: "60e" + "mph" is no speed.
        const std::optional<double> value = ReadNumber(number, separator);
        // The first matching unit is final. "96 km/h" leaves "96 " here, blank included.
        if (!value) return std::nullopt;
        return TargetInput{*value, spelling.unit};
    }
    return std::nullopt;
}

// The views are of string literals, so they stay valid for the whole run.
std::string_view SpeedUnitName(SpeedUnit unit) { return unit == SpeedUnit::Mph ? "mph" : "km/h"; }

}  // namespace tovrel::plan
