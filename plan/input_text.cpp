// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/input_text.h"

#include <array>
#include <initializer_list>

#include "plan/number_text.h"

namespace tovrel::plan {
namespace {

// Reads speeds, prototype wheel sizes and ratios as builders type them, and writes a wheel back as
// text. A speed is split at the unit it ends with, a ratio at its slash. A wheel is read from left
// to right by a cursor that takes a number and a unit, then perhaps a second pair, after which
// nothing may be left over. Text that does not fit gives an empty result, not a partial one.
struct Fraction {
    std::string_view text;  // UTF-8
    double value;
};
constexpr std::array<Fraction, 3> kFractions{{{"\u00BD", 0.5}, {"\u00BC", 0.25}, {"\u00BE", 0.75}}};

struct UnitSpelling {
    std::string_view text;  // lower case
    SpeedUnit unit;
};
constexpr std::array<UnitSpelling, 3> kSpellings{{
    {"mph", SpeedUnit::Mph},
    {"km/h", SpeedUnit::Kmh},
    {"kmh", SpeedUnit::Kmh},
}};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A cursor over the text: rest_ is what is still unread, and what a method accepts is cut from its
// front. It holds views only, so the text and the decimal mark must outlive it. When Number fails,
// part of the text may already be gone, so the caller has to give up.
class WheelReader {
  public:
    WheelReader(std::string_view text, std::string_view point) : rest_(text), point_(point) {}

    void SkipSpaces() {
        while (!rest_.empty() && (rest_.front() == ' ' || rest_.front() == '\t')) rest_.remove_prefix(1);
    }

    bool AtEnd() {
        SkipSpaces();
        return rest_.empty();
    }

    // Digits with an optional decimal part; or a whole number with a
    // fraction after it, "7½" or "7 1/2"; or a fraction alone, "½", "1/2".
    std::optional<double> Number() {
        SkipSpaces();
        std::size_t length = 0;
        while (length < rest_.size() && IsDigit(rest_[length])) ++length;
        bool decimal = false;
        // The mark counts only when a digit follows it; otherwise it stays unread and the caller
        // finds no unit there.
        if (rest_.substr(length).starts_with(point_)) {
            std::size_t end = length + point_.size();
            while (end < rest_.size() && IsDigit(rest_[end])) ++end;
            if (end > length + point_.size()) {
                length = end;
                decimal = true;
            }
        }
        double value = 0;
        if (length > 0) {
            const std::optional<double> read = ReadNumber(rest_.substr(0, length), point_);
            if (!read) return std::nullopt;
            value = *read;
            rest_.remove_prefix(length);
        }
        // After decimals no fraction is tried: "7.5 1/2" gives 7.5 and leaves "1/2", which matches
        // no unit.
        if (!decimal) {
            // A slash right after the digits makes them the numerator, so "1/2" gives 0.5. A
            // failure here is final: "5/2" has no value, rather than being read as 5.
            if (length > 0 && rest_.starts_with('/')) return FractionOver(value);
            // With no digits before the sign, value is still 0, so "½" gives 0.5 and "7 ½" gives
            // 7.5.
            if (const std::optional<double> fraction = VulgarFraction()) return value + *fraction;
            if (length > 0) {
                if (const std::optional<double> fraction = TypedFraction()) return value + *fraction;
            }
        }
        return length > 0 ? std::optional<double>(value) : std::nullopt;
    }

    // Any of the spellings of a unit: "ft", "'".
    bool Unit(std::initializer_list<std::string_view> spellings) {
        for (const std::string_view spelling : spellings) {
            if (Unit(spelling)) return true;
        }
        return false;
    }

    // A mismatch uses up nothing but leading spaces, so several units can be tried in turn. What
    // follows the unit is not looked at, which lets "4ft7in" be read without a space.
    bool Unit(std::string_view unit) {
        SkipSpaces();
        if (!SameIgnoringCase(rest_.substr(0, unit.size()), unit)) return false;
        rest_.remove_prefix(unit.size());
        return true;
    }

  private:
    // "/2" after the numerator: a proper fraction of whole numbers.
    std::optional<double> FractionOver(double numerator) {
        rest_.remove_prefix(1);
        std::size_t length = 0;
        while (length < rest_.size() && IsDigit(rest_[length])) ++length;
        const std::optional<double> denominator = length > 0 ? ReadNumber(rest_.substr(0, length)) : std::nullopt;
        // The numerator comes from digits and is at least 0, so demanding that it be the smaller
        // also refuses a zero denominator before the division.
        if (!denominator || !(numerator < *denominator)) return std::nullopt;
        rest_.remove_prefix(length);
        return numerator / *denominator;
    }

    // " 1/2" after a whole number, a space between.
    std::optional<double> TypedFraction() {
        const std::string_view before = rest_;
        if (rest_.empty() || (rest_.front() != ' ' && rest_.front() != '\t')) return std::nullopt;
        SkipSpaces();
        std::size_t length = 0;
        while (length < rest_.size() && IsDigit(rest_[length])) ++length;
        if (length > 0 && rest_.substr(length).starts_with('/')) {
            const std::optional<double> numerator = ReadNumber(rest_.substr(0, length));
            rest_.remove_prefix(length);
            if (numerator) {
                if (const std::optional<double> fraction = FractionOver(*numerator)) return fraction;
            }
        }
        // FractionOver may have moved the cursor before failing, so the whole attempt is undone
        // and Number can still return the whole number alone.
        rest_ = before;
        return std::nullopt;
    }

    std::optional<double> VulgarFraction() {
        const std::string_view before = rest_;
        SkipSpaces();
        for (const Fraction& fraction : kFractions) {
            if (rest_.starts_with(fraction.text)) {
                rest_.remove_prefix(fraction.text.size());
                return fraction.value;
            }
        }
        // The skipped spaces must come back: TypedFraction runs next and insists on a space, so "7
        // 1/2" would fail without this.
        rest_ = before;
        return std::nullopt;
    }

    std::string_view rest_;
    std::string_view point_;
};

}  // namespace

std::optional<TargetInput> ReadTargetSpeed(std::string_view text, std::string_view point) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    for (const UnitSpelling& spelling : kSpellings) {
        if (!EndsWithIgnoringCase(text, spelling.text)) continue;
        const std::string_view number = text.substr(0, text.size() - spelling.text.size());
        // The rest must be a number on its own: "60e" + "mph" is no speed.
        const std::optional<double> value = ReadNumber(number, point);
        if (!value) return std::nullopt;
        return TargetInput{*value, spelling.unit};
    }
    return std::nullopt;
}

std::optional<WheelInput> ReadPrototypeWheel(std::string_view text, std::string_view point) {
    // Feet and inches as builders write them: 4ft 7in, 4' 7", with the
    // typographic marks word processors put in their place.
    const std::initializer_list<std::string_view> feet{"ft", "'", "\u2032", "\u2019"};
    const std::initializer_list<std::string_view> inches{"in", "\"", "''", "\u2033", "\u201D"};
    WheelReader reader(text, point);
    const std::optional<double> first = reader.Number();
    if (!first) return std::nullopt;
    if (reader.Unit("mm")) {
        if (!reader.AtEnd()) return std::nullopt;
        return PrototypeWheelMm{*first};
    }
    // Inches must be tried before feet, because two single quotes also begin with the foot mark.
    // With feet first, 7'' would be taken as 7 feet with a stray quote after it, and refused.
    if (reader.Unit(inches)) {
        if (!reader.AtEnd()) return std::nullopt;
        return PrototypeWheelFeetInches{0, *first};
    }
    if (!reader.Unit(feet)) return std::nullopt;
    // Feet may stand alone, but a second number needs its inch mark: "4ft 7" is refused.
    if (reader.AtEnd()) return PrototypeWheelFeetInches{*first, 0};
    const std::optional<double> second = reader.Number();
    if (!second || !reader.Unit(inches) || !reader.AtEnd()) return std::nullopt;
    return PrototypeWheelFeetInches{*first, *second};
}

std::string WritePrototypeWheel(const WheelInput& wheel) {
    // Enough decimals for any wheel a builder measures, none when whole.
    const auto number = [](double value) { return FormatTrimmed(value, 6); };
    if (const auto* imperial = std::get_if<PrototypeWheelFeetInches>(&wheel)) {
        if (imperial->feet == 0) return number(imperial->inches) + "in";
        if (imperial->inches == 0) return number(imperial->feet) + "ft";
        return number(imperial->feet) + "ft " + number(imperial->inches) + "in";
    }
    if (const auto* prototype = std::get_if<PrototypeWheelMm>(&wheel)) return number(prototype->mm) + "mm";
    // The "(model)" ending sets this apart from a prototype size in millimetres;
    // ReadPrototypeWheel refuses such text, since something follows the unit.
    return number(std::get<ModelWheel>(wheel).mm) + "mm (model)";
}

namespace {

// A tooth count: digits only, spaces around, from 1; at most 9 digits so
// that it fits an int.
std::optional<int> ReadToothCount(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1) return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> ReadRatio(std::string_view text, const NumberStyle& style) {
    const std::size_t slash = text.find('/');
    // The number style matters only without a slash. With one, the driven count comes first, so
    // "38/12" gives about 3.17; a second slash lands in the driver's part, which takes digits
    // only.
    if (slash == std::string_view::npos) return ReadGroupedNumber(text, style);
    const std::optional<int> driven = ReadToothCount(text.substr(0, slash));
    const std::optional<int> driver = ReadToothCount(text.substr(slash + 1));
    if (!driven || !driver) return std::nullopt;
    // One division of two exact whole numbers: the nearest double to the fraction.
    return static_cast<double>(*driven) / static_cast<double>(*driver);
}

bool IsFractionRatio(std::string_view text) {
    // The slash is tested as well because ReadRatio also accepts plain numbers. The default style
    // will do, since the style plays no part once there is a slash.
    return text.find('/') != std::string_view::npos && ReadRatio(text).has_value();
}

}  // namespace tovrel::plan
