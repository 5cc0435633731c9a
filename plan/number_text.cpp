// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/number_text.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "calc/number_text.h"
#include "calc/powers_of_ten.h"

namespace tovrel::plan {
namespace {

// Enough powers for any number of decimals shown.
constexpr auto kPowersOfTen = PowersOfTen<Extended, 19>();

// The digits of a whole, non-negative extended value, however many: every
// integer in the extended range prints exactly.
std::string WholeDigits(Extended whole) {
    // The first call writes nothing and returns the length without the terminator; the second then
    // has room for its terminator in the string's own closing null.
    const int length = std::snprintf(nullptr, 0, "%.0Lf", whole);
    std::string digits(static_cast<std::size_t>(length), '\0');
    std::snprintf(digits.data(), digits.size() + 1, "%.0Lf", whole);
    return digits;
}

std::string Format(Extended value, int decimals, bool grouped, const NumberStyle& style) {
    // Rounding happens once, here; what follows only places digits. For 0.005 at 3 decimals: units
    // 5, digits "5", width 4, zeros 3, integer 1.
    const Extended units = DecimalUnits(value, decimals);
    // Must come before WholeDigits, which would return letters for an infinity or NaN. A finite
    // value can also end here if the scaling overflows.
    if (!std::isfinite(units)) return std::isnan(units) ? "nan" : (units < 0 ? "-inf" : "inf");
    const std::string digits = WholeDigits(std::fabs(units));
    const auto fraction = static_cast<std::size_t>(decimals);
    // At least one digit before the point: 5 thousandths are 0.005.
    const std::size_t width = std::max(digits.size(), fraction + 1);
    const std::size_t zeros = width - digits.size();
    const std::size_t integer = width - fraction;

    std::string text;
    text.reserve(width + width / 3 * style.group.size() + style.point.size() + 1);
    // The sign comes from the rounded units, so -0.0004 at 3 decimals is "0.000" without a minus.
    if (units < 0) text += '-';
    for (std::size_t i = 0; i < width; ++i) {
        if (i == integer) text += style.point;
        // Counts back from the point: with seven whole digits, separators go before indexes 1 and
        // 4, as in 1,234,567.
        if (grouped && i > 0 && i < integer && (integer - i) % 3 == 0) text += style.group;
        text += i < zeros ? '0' : digits[i - zeros];
    }
    return text;
}

// Trailing zeros of the decimals, then a bare point, dropped.
std::string Trimmed(std::string text, const NumberStyle& style) {
    // Without a point the zeros belong to the whole part, so "100" must stay as it is.
    const std::size_t point = text.find(style.point);
    if (point == std::string::npos) return text;
    while (text.back() == '0') text.pop_back();
    if (text.size() == point + style.point.size()) text.resize(point);
    return text;
}

}  // namespace

std::optional<double> ReadNumber(std::string_view text, std::string_view point) {
    const std::optional<Extended> value = ParseNumber(text, point);
    if (!value || std::fabs(*value) > DBL_MAX) return std::nullopt;
    return static_cast<double>(*value);
}

// Checks the grouping of the whole part while copying it without separators, then leaves the rest
// of the syntax and the range to ReadNumber. Text with no separator goes there directly.
std::optional<double> ReadGroupedNumber(std::string_view text, const NumberStyle& style) {
    const std::size_t group = text.find(style.group);
    if (style.group.empty() || group == std::string_view::npos) return ReadNumber(text, style.point);
    // Grouped digits, then whatever a number may have after them.
    // The whole part: from the first digit to the point or the exponent.
    const std::size_t start = text.find_first_of("0123456789");
    if (start == std::string_view::npos || start > group) return std::nullopt;
    std::size_t end = text.find(style.point, start);
    // A failed find gives npos, the largest value, so the minimum picks whichever mark exists; the
    // loop caps the case where neither does.
    end = std::min(end, text.find_first_of("eE", start));
    if (group > end) return std::nullopt;  // a separator after the point: no grouping
    std::string plain(text.substr(0, start));
    std::size_t run = 0;  // digits since the last separator
    bool first = true;
    std::size_t i = start;
    while (i < std::min(end, text.size())) {
        if (text.substr(i).starts_with(style.group)) {
            // The first group may have one to three digits, later ones exactly three: "12,34,567"
            // fails at its second separator, where run is 2.
            if (run == 0 || run > 3 || (!first && run != 3)) return std::nullopt;
            first = false;
            run = 0;
            i += style.group.size();
            continue;
        }
        if (text[i] < '0' || text[i] > '9') break;
        plain += text[i++];
        ++run;
    }
    // The last group has no separator after it to trigger the check above, so "1,23" is refused
    // here.
    if (run != 3) return std::nullopt;
    plain += text.substr(i);  // the point and decimals, the exponent, spaces: as typed
    return ReadNumber(plain, style.point);
}

// Halves round away from zero: 1.25 at one decimal is 12.5 units and becomes 13. Formatting and
// comparisons share this rounding, so they agree on what is shown.
Extended DecimalUnits(Extended value, int decimals) {
    return std::round(value * kPowersOfTen.at(static_cast<std::size_t>(decimals)));
}

std::string FormatFixedOrEmpty(const std::optional<Extended>& value, int decimals) {
    return value ? FormatFixed(*value, decimals) : "";
}

std::string FormatFixed(Extended value, int decimals, const NumberStyle& style) {
    return Format(value, decimals, false, style);
}

std::string FormatSignedFixed(Extended value, int decimals, const NumberStyle& style) {
    // Tests the rounded value, so 0.0004 at 3 decimals gets no plus; a negative value brings its
    // own minus from FormatFixed.
    return (DecimalUnits(value, decimals) > 0 ? "+" : "") + FormatFixed(value, decimals, style);
}

std::string FormatTrimmed(Extended value, int maxDecimals, const NumberStyle& style) {
    return Trimmed(FormatFixed(value, maxDecimals, style), style);
}

std::string FormatGrouped(Extended value, int decimals, const NumberStyle& style) {
    return Format(value, decimals, true, style);
}

std::string FormatGroupedTrimmed(Extended value, int maxDecimals, const NumberStyle& style) {
    return Trimmed(FormatGrouped(value, maxDecimals, style), style);
}

std::string FormatMessageValue(Extended value, const NumberStyle& style) {
    if (std::fabs(value) < 1000) return FormatFixed(value, 3, style);
    if (std::fabs(value) < 1e24L) return FormatGrouped(value, 0, style);
    // NaN also arrives here, since it fails both comparisons above.
    return FormatNumber(value, 0, style.point);
}

std::string FormatShortest(double value, const NumberStyle& style) {
    // The shortest form that reads back to the same double needs at most 24 characters, so 32
    // suffice.
    char digits[32];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    std::string text(digits, error == std::errc() ? end : digits);
    const std::size_t point = text.find('.');
    if (point != std::string::npos) text.replace(point, 1, style.point);
    return text;
}

std::string RatioText(Extended ratio, int decimals, const NumberStyle& style) {
    return FormatFixed(ratio, decimals, style) + " : 1";
}

// Finds the fewest decimals at which unequal ratios look different. 12.341 and 12.344 both give
// 1234 units at two decimals but 12341 and 12344 at three, so the result is 3.
int RatioDecimals(const std::vector<Extended>& ratios) {
    constexpr int kMost = 6;
    int decimals = 2;
    for (const Extended ratio : ratios) {
        if (ratio < 1) decimals = 3;
    }
    for (; decimals < kMost; ++decimals) {
        bool apart = true;
        for (std::size_t i = 0; i < ratios.size() && apart; ++i) {
            for (std::size_t j = i + 1; j < ratios.size() && apart; ++j) {
                // Equal ratios count as apart, because no number of decimals could separate them.
                apart =
                    ratios[i] == ratios[j] || DecimalUnits(ratios[i], decimals) != DecimalUnits(ratios[j], decimals);
            }
        }
        if (apart) break;
    }
    return decimals;
}

// Adds decimals until the rounded value falls on the stated side of the equally rounded bounds.
// With 9.996 below a low of 10, two decimals show 10.00 for both; three show 9.996 against 10.000.
int DecimalsToShowSide(Extended value, Side side, Extended low, Extended high, int fewest) {
    constexpr int kMost = 12;
    int decimals = fewest;
    for (; decimals < kMost; ++decimals) {
        const Extended shown = DecimalUnits(value, decimals);
        const bool onItsSide = side == Side::Below ? shown < DecimalUnits(low, decimals)
                               : side == Side::Above
                                   ? shown > DecimalUnits(high, decimals)
                                   : shown >= DecimalUnits(low, decimals) && shown <= DecimalUnits(high, decimals);
        if (onItsSide) break;
    }
    // At kMost the loop ends without a test, so the side may still not show.
    return decimals;
}

}  // namespace tovrel::plan
