// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/extended.h"

namespace tovrel::plan {

// The symbols numbers are written with: "." and "," on the command line and
// in files, the locale's in a window. Each is one character (UTF-8).
struct NumberStyle {
    std::string_view point = ".";
    std::string_view group = ",";
};

// A typed number (sign, digits, the style's decimal point, an exponent;
// spaces around), stored as a double. Empty when the text is no number or
// its value lies beyond the double range.
std::optional<double> ReadNumber(std::string_view text, std::string_view point = ".");

// As ReadNumber, also taking the style's group separator between thousands
// when the digits before the decimal point stand in groups of three after a
// first group of one to three: "9,800", "1,234,567.5". "1,5", "12,34" and
// ",800" are no numbers.
std::optional<double> ReadGroupedNumber(std::string_view text, const NumberStyle& style = {});

// A value as it is shown with a fixed number of decimals, counted in units
// of the last decimal (40.0894 with 3 decimals is 40089), half away from
// zero. Comparisons "as shown" use this, and FormatFixed writes exactly it.
Extended DecimalUnits(Extended value, int decimals);

// "40.089": fixed decimals, no group separators, no sign on a value shown
// as zero.
std::string FormatFixed(Extended value, int decimals, const NumberStyle& style = {});
// The same, or nothing for a value not worked out (an empty table cell).
std::string FormatFixedOrEmpty(const std::optional<Extended>& value, int decimals);

// As FormatFixed with at most maxDecimals, trailing zeros and a bare point
// dropped: "76.2", "55", "7.25".
std::string FormatTrimmed(Extended value, int maxDecimals, const NumberStyle& style = {});

// As FormatFixed, with "+" before a value above zero as shown: "+0.125",
// "-0.500", "0.000".
std::string FormatSignedFixed(Extended value, int decimals, const NumberStyle& style = {});

// "200,000" / "7,350.5": as FormatFixed, with the group separator between
// thousands.
std::string FormatGrouped(Extended value, int decimals, const NumberStyle& style = {});

// As FormatGrouped, trimmed as FormatTrimmed: "1,609.344", "0.1".
std::string FormatGroupedTrimmed(Extended value, int maxDecimals, const NumberStyle& style = {});

// A worked-out value in a message, as far as it is useful to see it: three
// decimals below 1,000, grouped whole numbers below 10^24, and past that the
// calculator's scientific form ("1E70"), which says more than the digits.
std::string FormatMessageValue(Extended value, const NumberStyle& style = {});

// A stored value as typed back: the shortest text that reads as the same
// double, without grouping ("18.33", "9800", "0.1").
std::string FormatShortest(double value, const NumberStyle& style = {});

// "26.73 : 1": a ratio with this many decimals.
std::string RatioText(Extended ratio, int decimals, const NumberStyle& style = {});

// The fewest decimals that show ratios apart: two at least (three below 1),
// more while two ratios that differ would read the same, at most six.
int RatioDecimals(const std::vector<Extended>& ratios);

// Where a value stands against a band [low, high]: below it, in it, above it.
enum class Side { Below, Within, Above };

// The fewest decimals, from `fewest` up, at which a value shown rounded
// stands on its own side of the band as shown at the same decimals (a value
// below 60 never reads as 60.0), at most twelve. For showing a speed or a
// per cent beside its NEM 661 verdict without the two contradicting.
int DecimalsToShowSide(Extended value, Side side, Extended low, Extended high, int fewest);

}  // namespace tovrel::plan
