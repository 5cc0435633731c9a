// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/fixed_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "calc/powers_of_ten.h"

namespace tovrel::plan {
namespace {

// Enough powers for any number of decimals shown.
constexpr auto kPowersOfTen = PowersOfTen<Extended, 19>();

// The digits of a whole, non-negative extended value, however many: every
// integer in the extended range prints exactly.
std::string WholeDigits(Extended whole) {
    // With no buffer and size 0, snprintf writes nothing and returns the length it needs, not
    // counting the closing null.
    const int length = std::snprintf(nullptr, 0, "%.0Lf", whole);
    std::string digits(static_cast<std::size_t>(length), '\0');
    // The extra one makes room for the null, which falls on the string's own terminator.
    std::snprintf(digits.data(), digits.size() + 1, "%.0Lf", whole);
    return digits;
}

// Rounds first, then places point and commas in the digits, so the text is exactly what ShownUnits
// says. 7350.5 with 1 decimal is 73505: width 5, integer 4, a comma before index 1, giving
// "7,350.5".
std::string Format(Extended value, int decimals, bool grouped) {
    const Extended units = ShownUnits(value, decimals);
    if (!std::isfinite(units)) return std::isnan(units) ? "nan" : (units < 0 ? "-inf" : "inf");
    const std::string digits = WholeDigits(std::fabs(units));
    const auto fraction = static_cast<std::size_t>(decimals);
    // At least one digit before the point: 5 thousandths are 0.005.
    const std::size_t width = std::max(digits.size(), fraction + 1);
    // 5 units with 3 decimals have width 4 and so 3 leading zeros.
    const std::size_t zeros = width - digits.size();
    const std::size_t integer = width - fraction;

    std::string text;
    text.reserve(width + width / 3 + 2);
    // The sign comes from the rounded units: -0.0001 with 3 decimals becomes -0, which is not
    // below 0.
    if (units < 0) text += '-';
    for (std::size_t i = 0; i < width; ++i) {
        if (i == integer) text += '.';
        if (grouped && i > 0 && i < integer && (integer - i) % 3 == 0) text += ',';
        text += i < zeros ? '0' : digits[i - zeros];
    }
    return text;
}

}  // namespace

Extended ShownUnits(Extended value, int decimals) {
    // at() throws for decimals beyond the table, negative ones included, since the cast makes them
    // huge.
    return std::round(value * kPowersOfTen.at(static_cast<std::size_t>(decimals)));
}

std::string FormatFixed(Extended value, int decimals) { return Format(value, decimals, false); }

std::string FormatSignedFixed(Extended value, int decimals) {
    // 0.0004 with 3 decimals rounds to 0 and gets no plus.
    return (ShownUnits(value, decimals) > 0 ? "+" : "") + FormatFixed(value, decimals);
}

std::string FormatTrimmed(Extended value, int maxDecimals) {
    std::string text = FormatFixed(value, maxDecimals);
    // Without a point the zeros belong to the whole number: "200" must not become "2".
    if (text.find('.') == std::string::npos) return text;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string FormatGrouped(Extended value, int decimals) { return Format(value, decimals, true); }

}  // namespace tovrel::plan
