// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calc/extended.h"

namespace tovrel {

// The decimal separator used to read and write numbers: one character (one
// UTF-8 code point) taken from the user's locale, or "." when the locale's
// symbol is anything else (empty, several characters, invalid UTF-8).
void SetDecimalSeparator(std::string_view localeSymbol);
std::string_view DecimalSeparator();

// Reads a box text as a number. No value means a conversion error: the text
// is not a number in the program's format, or it overflows the extended range.
// Accepts: spaces, optional sign, digits with an optional decimal separator
// and fraction, optional exponent, spaces. Runs in time linear in the text.
std::optional<Extended> ParseNumber(std::string_view text);
std::optional<Extended> ParseNumber(std::string_view text, std::string_view separator);

// Writes a value with 7 significant digits and the given number of decimals
// (0 or 2 in this program); scientific form from 10,000,000 up.
std::string FormatNumber(Extended value, int decimals);
std::string FormatNumber(Extended value, int decimals, std::string_view separator);

}  // namespace tovrel
