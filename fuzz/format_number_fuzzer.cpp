// SPDX-License-Identifier: GPL-3.0-or-later
// Writes any finite value with FormatNumber and checks the text: its shape,
// its sign, and that ParseNumber reads it back to within half a unit of the
// last digit it shows.
//
// Input: three header bytes, then the value.
//   1st: decimals, 2 when bit 1 is set ('2'), else 0 ('0').
//   2nd: separator by byte % 3: 0 "٫" (e.g. 'c'), 1 "." ('.'), 2 "," (',').
//   3rd: how the value is given, by byte % 4:
//     0 ('t') decimal or hex text read by strtold, then rounded to a double;
//     1 ('e') the same text kept in extended precision (as the speed box
//             gets it: a double divided by 1000);
//     2 ('r') 8 raw bytes of a double;
//     3 ('s') 8 bytes of mantissa and 2 of binary exponent of an extended.

#include <locale.h>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "calc/decimal_digits.h"
#include "calc/number_text.h"
#include "fuzz/fuzz_check.h"

namespace {

using fuzz::Quoted;

constexpr int kShownDigits = 7;

std::optional<long double> ValueFromInput(unsigned char kind, std::string_view bytes) {
    switch (kind % 4) {
        case 0:
        case 1: {
            static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
            const std::string text(bytes);
            if (text.empty() || text.find('\0') != std::string::npos) return std::nullopt;
            char* end = nullptr;
            const long double value = strtold_l(text.c_str(), &end, cLocale);
            if (end != text.c_str() + text.size()) return std::nullopt;
            return kind % 4 == 0 ? static_cast<long double>(static_cast<double>(value)) : value;
        }
        case 2: {
            if (bytes.size() != sizeof(double)) return std::nullopt;
            double value;
            std::memcpy(&value, bytes.data(), sizeof value);
            return value;
        }
        default: {
            if (bytes.size() != 10) return std::nullopt;
            std::uint64_t mantissa;
            std::int16_t exponent;
            std::memcpy(&mantissa, bytes.data(), sizeof mantissa);
            std::memcpy(&exponent, bytes.data() + 8, sizeof exponent);
            return std::ldexp(static_cast<long double>(mantissa), exponent);
        }
    }
}

// |value| to 18 significant digits, as the C library rounds it.
tovrel::DecimalDigits PrintedDigits(long double absValue) {
    tovrel::DecimalDigits out;
    if (absValue == 0) return out;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", absValue);
    const char* p = buffer;
    for (int i = 0; i < tovrel::DecimalDigits::kCount; ++p) {
        if (*p != '.') out.digits[static_cast<std::size_t>(i++)] = static_cast<unsigned char>(*p - '0');
    }
    FUZZ_CHECK(*p == 'e', "unexpected printf output %s", buffer);
    out.exponent = std::atoi(p + 1) + 1;
    return out;
}

std::string DigitText(const tovrel::DecimalDigits& decimal) {
    std::string text;
    for (unsigned char d : decimal.digits) text += static_cast<char>('0' + d);
    return text + " E" + std::to_string(decimal.exponent);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t CountDigits(std::string_view text, std::size_t pos) {
    std::size_t count = 0;
    while (pos + count < text.size() && IsDigit(text[pos + count])) ++count;
    return count;
}

// Significant digits among the digits of a fixed or scientific text.
std::size_t SignificantDigits(std::string digits) {
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return 0;
    const std::size_t last = digits.find_last_not_of('0');
    return last - first + 1;
}

// Checks the written form: "-"? digits, then either the separator and
// exactly `decimals` digits (fixed), or a short mantissa and "E" exponent
// (scientific). Returns whether the text is scientific.
bool CheckShape(std::string_view text, int decimals, std::string_view separator) {
    std::size_t pos = text.starts_with('-') ? 1 : 0;
    const std::size_t start = pos;
    const std::size_t integerDigits = CountDigits(text, pos);
    FUZZ_CHECK(integerDigits > 0, "%s has no integer digits", Quoted(text).c_str());
    FUZZ_CHECK(integerDigits == 1 || text[pos] != '0', "%s has a leading zero", Quoted(text).c_str());
    std::string digits(text.substr(pos, integerDigits));
    pos += integerDigits;

    std::size_t fractionDigits = 0;
    if (text.substr(pos).starts_with(separator)) {
        pos += separator.size();
        fractionDigits = CountDigits(text, pos);
        digits += text.substr(pos, fractionDigits);
        pos += fractionDigits;
    }
    const bool scientific = pos < text.size() && text[pos] == 'E';
    FUZZ_CHECK(SignificantDigits(digits) <= kShownDigits, "%s shows more than 7 significant digits",
               Quoted(text).c_str());
    if (!scientific) {
        FUZZ_CHECK(pos == text.size(), "%s has something after its digits", Quoted(text).c_str());
        FUZZ_CHECK(fractionDigits == static_cast<std::size_t>(decimals) &&
                       (decimals > 0) == (text.find(separator) != std::string_view::npos),
                   "%s does not show exactly %d decimals", Quoted(text).c_str(), decimals);
        return false;
    }
    FUZZ_CHECK(integerDigits == 1 && text[start] != '0', "%s: scientific mantissa not one non-zero digit",
               Quoted(text).c_str());
    FUZZ_CHECK(fractionDigits == 0 || text[pos - 1] != '0', "%s: trailing zero in the mantissa", Quoted(text).c_str());
    ++pos;
    const std::size_t exponentDigits = CountDigits(text, pos);
    FUZZ_CHECK(exponentDigits > 0 && pos + exponentDigits == text.size() && text[pos] != '0',
               "%s: exponent not plain digits without a leading zero", Quoted(text).c_str());
    FUZZ_CHECK(std::atoi(std::string(text.substr(pos)).c_str()) >= 7, "%s: scientific below 1E7", Quoted(text).c_str());
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const int decimals = (data[0] & 2) ? 2 : 0;
    static constexpr std::string_view kSeparators[] = {"\xD9\xAB", ".", ","};
    const std::string_view separator = kSeparators[data[1] % 3];
    const std::optional<long double> input =
        ValueFromInput(data[2], std::string_view(reinterpret_cast<const char*>(data) + 3, size - 3));
    if (!input || !std::isfinite(*input)) return 0;
    const long double value = *input;

    // The first rounding, to 18 digits, agrees with the C library's.
    const tovrel::DecimalDigits digits = tovrel::ToDecimalDigits(std::fabs(value));
    const tovrel::DecimalDigits expectedDigits = PrintedDigits(std::fabs(value));
    FUZZ_CHECK(digits.digits == expectedDigits.digits && digits.exponent == expectedDigits.exponent,
               "%.21Lg (%La) to 18 digits gave %s, expected %s", value, value, DigitText(digits).c_str(),
               DigitText(expectedDigits).c_str());

    const std::string text = tovrel::FormatNumber(value, decimals, separator);
    const auto describe = [&] {
        static char buffer[256];
        std::snprintf(buffer, sizeof buffer, "%.21Lg (%La) with %d decimals gave %s", value, value, decimals,
                      Quoted(text).c_str());
        return buffer;
    };

    // The separator only ever stands where "." would, and the program-wide
    // separator gives the same text.
    std::string withPoint = tovrel::FormatNumber(value, decimals, ".");
    if (const std::size_t point = withPoint.find('.'); point != std::string::npos) {
        withPoint.replace(point, 1, separator);
    }
    FUZZ_CHECK(text == withPoint, "%s; with \".\" it is %s", describe(), Quoted(withPoint).c_str());
    tovrel::SetDecimalSeparator(separator);
    FUZZ_CHECK(tovrel::FormatNumber(value, decimals) == text, "%s; not so through the program's separator", describe());

    const bool scientific = CheckShape(text, decimals, separator);
    const std::optional<long double> parsed = tovrel::ParseNumber(text, separator);
    FUZZ_CHECK(parsed, "%s, which does not read back", describe());
    FUZZ_CHECK(scientific == (std::fabs(*parsed) >= 1e7L), "%s: scientific form must be used from 1E7 up", describe());

    if (*parsed == 0) {
        const std::string zero = decimals == 0 ? "0" : "0" + std::string(separator) + "00";
        FUZZ_CHECK(text == zero, "%s; a value shown as zero is written %s", describe(), Quoted(zero).c_str());
    } else {
        FUZZ_CHECK(std::signbit(*parsed) == std::signbit(value), "%s, of the wrong sign", describe());
    }

    // Kept digits: at most 7, and none beyond the last decimal. Rounding to
    // them moves the value by at most half a unit of the last one, plus what
    // the first rounding to 18 digits moved it.
    const int exponent = expectedDigits.exponent;
    const int kept = std::min(exponent + decimals, kShownDigits);
    if (kept < 0) {
        FUZZ_CHECK(*parsed == 0, "%s; it should show zero", describe());
        return 0;
    }
    const long double allowed =
        (0.5L * std::pow(10.0L, exponent - kept) + 0.5L * std::pow(10.0L, exponent - 18)) * (1 + 1e-9L);
    FUZZ_CHECK(std::fabs(*parsed - value) <= allowed, "%s, which reads back as %.21Lg, off by more than %Lg",
               describe(), *parsed, allowed);
    return 0;
}
