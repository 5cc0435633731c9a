// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/run_text.h"

#include <array>
#include <cfloat>
#include <cmath>

#include "calc/drive_units.h"
#include "calc/extended.h"
#include "plan/input_text.h"
#include "plan/number_text.h"

namespace tovrel::plan {
namespace {

// Turns short typed measurements into numbers. Each reader takes off a delimiter or a unit ending
// and leaves the bare remainder to ReadNumber, so one malformed piece empties the whole result.
// ReadRun and ReadLevelSpeed split the text first and pass the halves to the readers for a length,
// a time, a number or a speed; NumberAndUnit does the unit matching for both unit tables. Ranges
// are left to the callers, except that a length too large for a double after conversion reads as
// empty.
std::string_view TrimEnd(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The number before a unit: the rest of the text must be a number on its
// own, so "1e" + "m" or "m" alone is no length.
template <typename Unit, std::size_t N>
std::optional<std::pair<double, Unit>> NumberAndUnit(std::string_view text, std::string_view separator,
                                                     const std::array<std::pair<std::string_view, Unit>, N>& units) {
    // Blanks at the end have to go first, or "1m " would end in no known unit. Blanks between
    // number and unit stay in the part given to ReadNumber.
    text = TrimEnd(text);
    // Longer spellings first, so that "mm" is not taken for "m".
    for (const auto& [spelling, unit] : units) {
        if (!EndsWithIgnoringCase(text, spelling)) continue;
        const std::optional<double> value = ReadNumber(text.substr(0, text.size() - spelling.size()), separator);
        // The first spelling that matches settles it: when the rest is no number, no later
        // spelling is tried.
        if (!value) return std::nullopt;
        return std::pair{*value, unit};
    }
    return std::nullopt;
}

// The two sides of the one delimiter in the text.
std::optional<std::pair<std::string_view, std::string_view>> Split(std::string_view text, char delimiter) {
    const std::size_t at = text.find(delimiter);
    // A second delimiter refuses the text, so "1m/2/3" is no run. A side may come out empty, as in
    // "/3"; the reader given that side judges it.
    if (at == std::string_view::npos || text.find(delimiter, at + 1) != std::string_view::npos) return std::nullopt;
    return std::pair{text.substr(0, at), text.substr(at + 1)};
}

enum class LengthUnit { Millimetre, Metre, Inch, Foot };

// The order matters: with "m" ahead of "mm", "500mm" would leave "500m", which is not a number.
constexpr std::array<std::pair<std::string_view, LengthUnit>, 4> kLengthUnits{{
    {"mm", LengthUnit::Millimetre},
    {"m", LengthUnit::Metre},
    {"in", LengthUnit::Inch},
    {"ft", LengthUnit::Foot},
}};

// No spelling here is the ending of another, so these may stand in any order; a new one that ends
// in another must come before it.
constexpr std::array<std::pair<std::string_view, MeasuredUnit>, 5> kSpeedUnits{{
    {"mm/s", MeasuredUnit::MillimetresPerSecond},
    {"m/min", MeasuredUnit::MetresPerMinute},
    {"km/h", MeasuredUnit::Kmh},
    {"kmh", MeasuredUnit::Kmh},
    {"mph", MeasuredUnit::Mph},
}};

}  // namespace

std::optional<double> ReadLengthMm(std::string_view text, std::string_view separator) {
    const auto read = NumberAndUnit(text, separator, kLengthUnits);
    if (!read) return std::nullopt;
    const Extended value = read->first;
    Extended mm = value;
    switch (read->second) {
        case LengthUnit::Millimetre: break;
        case LengthUnit::Metre: mm = value * 1000; break;
        // 1 in = 25.4 mm and 1 ft = 12 in exactly; feet go through inches so
        // that "3ft" and "36in" are the same length.
        case LengthUnit::Inch: mm = value * kMmPerInch; break;
        // "3ft" becomes 3 * 12 = 36 and then takes the same multiplication as "36in", giving 914.4
        // mm.
        case LengthUnit::Foot: mm = value * 12 * kMmPerInch; break;
    }
    // As a number read: empty beyond the double range.
    if (std::fabs(mm) > DBL_MAX) return std::nullopt;
    // Narrowed only after the check above, because converting a value outside the double range is
    // undefined.
    return static_cast<double>(mm);
}

std::optional<double> ReadSeconds(std::string_view text, std::string_view separator) {
    text = TrimEnd(text);
    // Takes off one "s" at most: "2.5 s" leaves "2.5 ", and "2.5ss" leaves "2.5s" for ReadNumber
    // to judge.
    if (EndsWithIgnoringCase(text, "s")) text.remove_suffix(1);
    return ReadNumber(text, separator);
}

std::optional<Run> ReadRun(std::string_view text, std::string_view separator) {
    const auto parts = Split(text, '/');
    if (!parts) return std::nullopt;
    const std::optional<double> length = ReadLengthMm(parts->first, separator);
    const std::optional<double> seconds = ReadSeconds(parts->second, separator);
    // Tests whether the values were read, not what they are: a zero or negative time passes.
    // "1m/2.5s" gives 1000 mm and 2.5 s.
    if (!length || !seconds) return std::nullopt;
    return Run{*length, *seconds};
}

std::optional<GivenSpeed> ReadMeasuredSpeed(std::string_view text, std::string_view separator) {
    const auto read = NumberAndUnit(text, separator, kSpeedUnits);
    if (!read) return std::nullopt;
    // The speed stays in the unit typed: "125km/h" gives 125 with Kmh, unconverted.
    return GivenSpeed{read->first, read->second};
}

std::optional<LevelSpeed> ReadLevelSpeed(std::string_view text, std::string_view separator) {
    // Splitting at ':' leaves the '/' inside a unit alone, so "128:125km/h" works.
    const auto parts = Split(text, ':');
    if (!parts) return std::nullopt;
    const std::optional<double> level = ReadNumber(parts->first, separator);
    const std::optional<GivenSpeed> speed = ReadMeasuredSpeed(parts->second, separator);
    if (!level || !speed) return std::nullopt;
    return LevelSpeed{*level, *speed};
}

std::optional<TrimsInForce> ReadTrims(std::string_view text, std::string_view separator) {
    const auto parts = Split(text, ':');
    if (!parts) return std::nullopt;
    const std::optional<double> forward = ReadNumber(parts->first, separator);
    const std::optional<double> reverse = ReadNumber(parts->second, separator);
    if (!forward || !reverse) return std::nullopt;
    return TrimsInForce{*forward, *reverse};
}

}  // namespace tovrel::plan
