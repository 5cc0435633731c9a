// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/number_text.h"

#include <locale.h>
#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "calc/decimal_digits.h"
#include "calc/powers_of_ten.h"

namespace tovrel {
namespace {

std::string gSeparator = ".";

constexpr int kPrecision = 7;        // significant digits shown
constexpr int kExponentLimit = 500;  // exponent digits are taken below this

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the UTF-8 sequence led by `lead`, or 0 when it cannot lead one.
std::size_t Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool IsSingleCodePoint(std::string_view text) {
    if (text.empty()) return false;
    const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(text[0]));
    if (length == 0 || length != text.size()) return false;
    if (!std::all_of(text.begin() + 1, text.end(),
                     [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; })) {
        return false;
    }
    // These leads allow only part of the continuation range: the rest would
    // be overlong forms, surrogates or code points above U+10FFFF.
    const auto lead = static_cast<unsigned char>(text[0]);
    const auto second = length > 1 ? static_cast<unsigned char>(text[1]) : 0;
    if (lead == 0xE0) return second >= 0xA0;
    if (lead == 0xED) return second <= 0x9F;
    if (lead == 0xF0) return second >= 0x90;
    if (lead == 0xF4) return second <= 0x8F;
    return true;
}

// 10^0 … 10^27 are exact in a 64-bit mantissa (5^27 < 2^64).
constexpr auto kExactPowersOfTen = PowersOfTen<Extended, 28>();

// The digits of a number with leading zeros removed, and the power of ten
// that scales them to the value.
struct Significand {
    std::string_view integerDigits;
    std::string_view fractionDigits;
    std::int64_t exponent = 0;  // as written after "E"
};

// Decimal digits × 10^exponent, correctly rounded to extended precision.
// No value when it overflows the extended range; underflow gives a denormal
// or zero, as the arithmetic does.
std::optional<Extended> ValueOf(const Significand& number) {
    // Joins integer and fraction digits, dropping leading zeros.
    std::string digits;
    digits.reserve(number.integerDigits.size() + number.fractionDigits.size());
    for (std::string_view part : {number.integerDigits, number.fractionDigits}) {
        for (char c : part) {
            if (digits.empty() && c == '0') continue;
            digits.push_back(c);
        }
    }
    std::int64_t power = number.exponent - static_cast<std::int64_t>(number.fractionDigits.size());
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++power;
    }
    if (digits.empty()) {
        // Zero times a power of ten beyond the extended range is 0 × infinity:
        // an invalid operation, so the text is no number.
        if (power > std::numeric_limits<Extended>::max_exponent10) return std::nullopt;
        return Extended{0};
    }

    const auto count = static_cast<std::int64_t>(digits.size());
    if (count <= 19 && power >= -27 && power <= 27) {
        // Both operands exact, so one multiplication or division rounds once.
        std::uint64_t whole = 0;
        for (char c : digits) whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
        const Extended mantissa = static_cast<Extended>(whole);
        const Extended scale = kExactPowersOfTen[static_cast<std::size_t>(power < 0 ? -power : power)];
        return power < 0 ? mantissa / scale : mantissa * scale;
    }

    // The decimal magnitude settles the far ends without the C library.
    const std::int64_t magnitude = count + power;  // value in [10^(m-1), 10^m)
    if (magnitude > std::numeric_limits<Extended>::max_exponent10 + 1) return std::nullopt;
    if (magnitude < std::numeric_limits<Extended>::min_exponent10 - 30) return Extended{0};

    digits += 'e';
    digits += std::to_string(power);
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    const Extended value = strtold_l(digits.c_str(), nullptr, cLocale);
    if (std::isinf(value)) return std::nullopt;
    return value;
}

// The digits a value is shown with: 0.d1 … d(count) × 10^exponent, with at
// most kPrecision digits and no trailing zeros.
struct ShownDigits {
    std::array<char, kPrecision> digits{};  // '0'–'9'
    int count = 0;
    int exponent = 0;
};

// Keeps the first `kept` digits and rounds half away from zero on the next
// one; a carry out of the first digit leaves the single digit 1 and raises
// the exponent.
ShownDigits KeepAndRound(const DecimalDigits& decimal, int kept) {
    ShownDigits shown;
    shown.exponent = decimal.exponent;
    shown.count = kept;
    for (int i = 0; i < kept; ++i) {
        shown.digits[static_cast<std::size_t>(i)] =
            static_cast<char>('0' + decimal.digits[static_cast<std::size_t>(i)]);
    }
    if (decimal.digits[static_cast<std::size_t>(kept)] >= 5) {
        int i = kept - 1;
        while (i >= 0 && shown.digits[static_cast<std::size_t>(i)] == '9')
            shown.digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++shown.digits[static_cast<std::size_t>(i)];
        } else {
            shown.digits[0] = '1';
            shown.count = 1;
            ++shown.exponent;
        }
    }
    while (shown.count > 0 && shown.digits[static_cast<std::size_t>(shown.count - 1)] == '0') --shown.count;
    return shown;
}

std::string ZeroText(int decimals, std::string_view separator) {
    std::string text = "0";
    if (decimals > 0) {
        text += separator;
        text.append(static_cast<std::size_t>(decimals), '0');
    }
    return text;
}

}  // namespace

void SetDecimalSeparator(std::string_view localeSymbol) {
    gSeparator = IsSingleCodePoint(localeSymbol) ? std::string(localeSymbol) : std::string(".");
}

std::string_view DecimalSeparator() { return gSeparator; }

std::optional<Extended> ParseNumber(std::string_view text) { return ParseNumber(text, gSeparator); }

std::optional<Extended> ParseNumber(std::string_view text, std::string_view separator) {
    std::size_t pos = 0;
    const std::size_t end = text.size();
    auto takeDigits = [&] {
        const std::size_t start = pos;
        while (pos < end && IsDigit(text[pos])) ++pos;
        return text.substr(start, pos - start);
    };

    while (pos < end && text[pos] == ' ') ++pos;

    bool negative = false;
    if (pos < end && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';

    Significand number;
    const std::size_t mantissaStart = pos;
    number.integerDigits = takeDigits();
    if (!separator.empty() && text.substr(pos).starts_with(separator)) {
        pos += separator.size();
        number.fractionDigits = takeDigits();
    }
    if (pos == mantissaStart) return std::nullopt;

    if (pos < end && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < end && (text[pos] == '+' || text[pos] == '-')) negativeExponent = text[pos++] == '-';
        std::int64_t exponent = 0;
        while (pos < end && IsDigit(text[pos]) && exponent < kExponentLimit) {
            exponent = exponent * 10 + (text[pos++] - '0');
        }
        number.exponent = negativeExponent ? -exponent : exponent;
    }

    while (pos < end && text[pos] == ' ') ++pos;
    if (pos != end) return std::nullopt;

    const std::optional<Extended> value = ValueOf(number);
    if (!value) return std::nullopt;
    return negative ? -*value : *value;
}

std::string FormatNumber(Extended value, int decimals) { return FormatNumber(value, decimals, gSeparator); }

std::string FormatNumber(Extended value, int decimals, std::string_view separator) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";

    // A value clearly below half the last place shown is zero whatever its
    // digits; skipping the expansion spares the slow C library path that
    // values below 0.01 take. The exact cut-off, at half the place, is left
    // to the rounding below.
    Extended belowHalfLastPlace = 0.4999L;
    for (int place = 0; place < decimals; ++place) belowHalfLastPlace /= 10;
    if (std::fabs(value) < belowHalfLastPlace) return ZeroText(decimals, separator);

    const DecimalDigits decimal = ToDecimalDigits(std::fabs(value));
    const int kept = std::min(decimal.exponent + decimals, kPrecision);
    if (kept < 0) return ZeroText(decimals, separator);
    const ShownDigits shown = KeepAndRound(decimal, kept);
    if (shown.count == 0) return ZeroText(decimals, separator);

    std::string text;
    if (value < 0) text += '-';
    auto digit = [&](int i) { return i < shown.count ? shown.digits[static_cast<std::size_t>(i)] : '0'; };

    if (shown.exponent > kPrecision) {
        text += shown.digits[0];
        if (shown.count > 1) {
            text += separator;
            text.append(shown.digits.data() + 1, static_cast<std::size_t>(shown.count - 1));
        }
        text += 'E';
        text += std::to_string(shown.exponent - 1);
        return text;
    }

    if (shown.exponent <= 0) {
        text += '0';
    } else {
        for (int i = 0; i < shown.exponent; ++i) text += digit(i);
    }
    if (decimals > 0) {
        text += separator;
        for (int place = 0; place < decimals; ++place) {
            const int index = shown.exponent + place;  // digit position after the point
            text += index < 0 ? '0' : digit(index);
        }
    }
    return text;
}

}  // namespace tovrel
