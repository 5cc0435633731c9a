// SPDX-License-Identifier: GPL-3.0-or-later
// Reads any bytes as a box text and checks ParseNumber against a second,
// independently written reading of the same number format, with the C
// library's correctly rounded strtold as the judge of the value.
//
// Input: the first byte picks the decimal separator (byte % 4):
//   0 ","   1 "٫" (Arabic, two bytes in UTF-8)   2 "."   3 a locale symbol:
//   the bytes up to the first newline are handed to SetDecimalSeparator, as
//   the locale's decimal symbol would be, and the separator is what it chose.
// The remaining bytes are the text.

#include <locale.h>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "calc/number_text.h"
#include "fuzz/fuzz_check.h"

namespace {

using fuzz::Quoted;

constexpr std::string_view kArabicSeparator = "\xD9\xAB";

bool AllDigits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF):
// true when `text` is exactly one code point.
bool IsOneCodePoint(std::string_view text) {
    if (text.empty()) return false;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t codePoint = 0;
    if (lead < 0x80) {
        length = 1;
        codePoint = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return false;
    }
    if (text.size() != length) return false;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return false;
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    constexpr char32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < kSmallestOfLength[length]) return false;  // overlong
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return false;
    return codePoint <= 0x10FFFF;
}

// The parts of an accepted text, as written.
struct Parts {
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    bool negativeExponent = false;
    std::string_view exponentDigits;
};

// The number format read by cutting the text at its landmarks: trim spaces,
// take the sign, split at the first "E"/"e", split the mantissa at the
// separator. Exponent digits are read while the exponent so far is below
// 500, so a text is accepted only if all its exponent digits but the last
// make a number below 500.
std::optional<Parts> ReferenceParts(std::string_view text, std::string_view separator) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    const std::size_t last = text.find_last_not_of(' ');
    std::string_view rest = text.substr(first, last - first + 1);

    Parts parts;
    if (rest.front() == '+' || rest.front() == '-') {
        parts.negative = rest.front() == '-';
        rest.remove_prefix(1);
    }

    const std::size_t e = rest.find_first_of("Ee");
    const std::string_view mantissa = rest.substr(0, e);
    if (mantissa.empty()) return std::nullopt;
    const std::size_t point = mantissa.find(separator);
    parts.integerDigits = mantissa.substr(0, point);
    if (point != std::string_view::npos) parts.fractionDigits = mantissa.substr(point + separator.size());
    if (!AllDigits(parts.integerDigits) || !AllDigits(parts.fractionDigits)) return std::nullopt;

    if (e != std::string_view::npos) {
        std::string_view exponent = rest.substr(e + 1);
        if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) {
            parts.negativeExponent = exponent.front() == '-';
            exponent.remove_prefix(1);
        }
        if (!AllDigits(exponent)) return std::nullopt;
        long allButLast = 0;
        for (std::size_t i = 0; i + 1 < exponent.size() && allButLast < 500; ++i) {
            allButLast = allButLast * 10 + (exponent[i] - '0');
        }
        if (allButLast >= 500) return std::nullopt;
        parts.exponentDigits = exponent;
    }
    return parts;
}

// The value of accepted parts, correctly rounded to extended precision by the
// C library. Infinite when it lies beyond the extended range.
long double ReferenceValue(const Parts& parts) {
    std::string text = parts.negative ? "-" : "";
    text += parts.integerDigits.empty() && parts.fractionDigits.empty() ? "0" : std::string(parts.integerDigits);
    text += '.';
    text += parts.fractionDigits;
    text += parts.negativeExponent ? "e-" : "e";
    text += parts.exponentDigits.empty() ? "0" : std::string(parts.exponentDigits);
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    char* end = nullptr;
    const long double value = strtold_l(text.c_str(), &end, cLocale);
    FUZZ_CHECK(end == text.c_str() + text.size(), "reference text %s not read whole", Quoted(text).c_str());
    return value;
}

// Digits that are all zeros times a power of ten beyond the extended range:
// zero times infinity, an invalid operation, so the text is no number.
bool ZeroTimesPowerBeyondRange(const Parts& parts) {
    if (parts.integerDigits.find_first_not_of('0') != std::string_view::npos ||
        parts.fractionDigits.find_first_not_of('0') != std::string_view::npos) {
        return false;
    }
    long exponent = 0;  // below 5000, as the reading takes it
    for (char c : parts.exponentDigits) exponent = exponent * 10 + (c - '0');
    if (parts.negativeExponent) exponent = -exponent;
    return exponent - static_cast<long>(parts.fractionDigits.size()) > 4932;
}

std::string ReplaceFirst(std::string_view text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    return std::string(text.substr(0, at)) + std::string(to) + std::string(text.substr(at + from.size()));
}

std::string PickSeparator(std::string_view& input) {
    const unsigned char choice = static_cast<unsigned char>(input.front());
    input.remove_prefix(1);
    switch (choice % 4) {
        case 0: return ",";
        case 1: return std::string(kArabicSeparator);
        case 2: return ".";
        default: break;
    }
    const std::size_t newline = input.find('\n');
    const std::string_view symbol = input.substr(0, newline);
    input = newline == std::string_view::npos ? std::string_view{} : input.substr(newline + 1);

    tovrel::SetDecimalSeparator(symbol);
    const std::string chosen(tovrel::DecimalSeparator());
    const std::string expected = IsOneCodePoint(symbol) ? std::string(symbol) : ".";
    FUZZ_CHECK(chosen == expected, "locale symbol %s gave separator %s, expected %s", Quoted(symbol).c_str(),
               Quoted(chosen).c_str(), Quoted(expected).c_str());
    return chosen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string separator = PickSeparator(input);
    const std::string_view text = input;
    // A locale could name a digit, a space, a sign or "E" as its symbol; the
    // format is ambiguous then, and no locale in use does it.
    if (separator.find_first_of("0123456789 +-Ee") != std::string::npos) return 0;

    const std::optional<long double> parsed = tovrel::ParseNumber(text, separator);
    if (parsed) {
        FUZZ_CHECK(std::isfinite(*parsed), "%s read as a non-finite value", Quoted(text).c_str());
    }

    // The reading through the program-wide separator is the same.
    tovrel::SetDecimalSeparator(separator);
    const std::optional<long double> parsedWithGlobal = tovrel::ParseNumber(text);
    FUZZ_CHECK(parsed.has_value() == parsedWithGlobal.has_value() &&
                   (!parsed || std::signbit(*parsed) == std::signbit(*parsedWithGlobal)) &&
                   (!parsed || *parsed == *parsedWithGlobal),
               "%s reads differently through the program's separator %s", Quoted(text).c_str(),
               Quoted(separator).c_str());

    const std::optional<Parts> parts = ReferenceParts(text, separator);
    const std::optional<long double> expected =
        parts ? std::optional<long double>(ReferenceValue(*parts)) : std::nullopt;
    if (!expected || std::isinf(*expected) || ZeroTimesPowerBeyondRange(*parts)) {
        FUZZ_CHECK(!parsed, "%s with separator %s should fail, read as %.21Lg", Quoted(text).c_str(),
                   Quoted(separator).c_str(), *parsed);
        return 0;
    }
    FUZZ_CHECK(parsed, "%s with separator %s should read as %.21Lg, but failed", Quoted(text).c_str(),
               Quoted(separator).c_str(), *expected);
    FUZZ_CHECK(*parsed == *expected && std::signbit(*parsed) == std::signbit(*expected),
               "%s with separator %s read as %.21Lg (%La), correctly rounded is %.21Lg (%La)", Quoted(text).c_str(),
               Quoted(separator).c_str(), *parsed, *parsed, *expected, *expected);

    // Another separator in place of this one is no longer part of a number,
    // but reads the same when that other separator is the one in use.
    if (text.find(separator) != std::string_view::npos) {
        const std::string other = separator == "." ? "," : ".";
        const std::string swapped = ReplaceFirst(text, separator, other);
        FUZZ_CHECK(!tovrel::ParseNumber(swapped, separator), "%s read with separator %s", Quoted(swapped).c_str(),
                   Quoted(separator).c_str());
        const std::optional<long double> parsedSwapped = tovrel::ParseNumber(swapped, other);
        FUZZ_CHECK(parsedSwapped && *parsedSwapped == *parsed, "%s with separator %s does not read as %s did",
                   Quoted(swapped).c_str(), Quoted(other).c_str(), Quoted(text).c_str());
    }
    return 0;
}
