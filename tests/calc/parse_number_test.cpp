// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <locale.h>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "calc/number_text.h"
#include "tests/support/scoped_separator.h"

using namespace tovrel::test;

namespace {

using tovrel::Extended;
using tovrel::ParseNumber;

// Texts use "." for the decimal separator; each table runs with ".", "," and
// the one-character, two-byte Arabic decimal separator U+066B.
struct Accepted {
    const char* text;
    // Compared exactly, so a fraction needs the L suffix: 13.64 without it is the nearest double,
    // a different value from 13.64L.
    Extended value;
};

// clang-format off
const Accepted kAccepted[] = {
    {"16500", 16500},
    {"  13.64  ", 13.64L},
    {"+2", 2},
    {"-2.5", -2.5L},
    {".5", 0.5L},
    {"5.", 5},
    {".", 0},
    {"-.", 0},
    {"+.", 0},
    {"0", 0},
    {"007", 7},
    {"0.000", 0},
    {"1e3", 1000},
    {"1E-2", 0.01L},
    {"1E+2", 100},
    {"5E", 5},
    {"5e+", 5},
    {"5E-", 5},
    {".E5", 0},
    {"0E4932", 0},       // zero times the largest power of ten in range
    {"0.0E4933", 0},     // 10^(4933 - 1)
    {"-0.0000E4936", 0},
    {"0E-4999", 0},
    {"1.5e2", 150},
    {"   -1E+2  ", -100},
    {"0.1", 0.1L},
    {"13.641125995850418", 13.641125995850418L},
    {"1E600", 1e600L},  // inside the extended range
    {"1E0500", 1e500L},
    {"1E0000000000600", 1e600L},  // leading zeros keep the exponent below 500
    {"1E4932", 1e4932L},
    {"1.18E4932", 1.18e4932L},
    {"-1E4932", -1e4932L},
    {"1E-4950", 1e-4950L},  // a denormal
    {"1E-4999", 0},          // below the smallest denormal
    {"9999999999999999999", 9999999999999999999.0L},
    {"18446744073709551615", 18446744073709551615.0L},
    {"123456789012345678901234567890", 123456789012345678901234567890.0L},
    {"0.000000000000000000000000000001", 1e-30L},
    {"1E27", 1e27L},
    {"1E28", 1e28L},
    {"1E-27", 1e-27L},
    {"1E-28", 1e-28L},
    {"123456789E-20", 123456789e-20L},
};
// clang-format on

// clang-format off
const char* const kRejected[] = {
    "",
    " ",
    "    ",
    "+",
    "-",
    "+-1",
    "--1",
    "E5",
    "e5",
    "-E5",
    "1 2",
    "\t1",
    "1\t",
    "\n1",
    "12abc",
    "1E5 5",
    "1E+-2",
    "1.2.3",
    "..",
    "1E5000",   // the last 0 is not taken
    "1E-5000",
    "1E05000",
    "1E50000",
    "1E4999",   // taken, but beyond the extended range
    "1E4933",
    "2E4932",
    "1.19E4932",
    "-1E4999",
    "0E4933",     // zero times a power of ten beyond the range is invalid
    "-0E4999",
    ".E4999",
    "0.0E4934",
    "000E4933",
    "0x10",
    "inf",
    "nan",
    "Infinity",
    "1,2,3",
    "1_000",
    "\xEF\xBC\x91",  // fullwidth digit one
};
// clang-format on

class ParseNumberTable : public ::testing::TestWithParam<std::string> {};

TEST_P(ParseNumberTable, AcceptedTexts) {
    const std::string separator = GetParam();
    for (const Accepted& row : kAccepted) {
        const std::string text = WithSeparator(row.text, separator);
        const std::optional<Extended> value = ParseNumber(text, separator);
        // Stops at the first text refused, because reading the value of an empty optional is
        // undefined.
        ASSERT_TRUE(value.has_value()) << "'" << text << "'";
        EXPECT_EQ(*value, row.value) << "'" << text << "'";
    }
}

// The rows must stay invalid under all three separators. That is why "1,2,3" has two commas: with
// "," in use, "1,2" would be a valid number, while a second separator is refused.
TEST_P(ParseNumberTable, RejectedTexts) {
    const std::string separator = GetParam();
    for (const char* row : kRejected) {
        const std::string text = WithSeparator(row, separator);
        EXPECT_FALSE(ParseNumber(text, separator).has_value()) << "'" << text << "'";
    }
}

TEST_P(ParseNumberTable, FollowsTheDecimalSeparatorSetting) {
    ScopedDecimalSeparator scoped(GetParam());
    const std::string text = WithSeparator("  13.64  ", GetParam());
    // Without a separator argument ParseNumber uses the setting, here the one given to the scoped
    // object above.
    ASSERT_TRUE(ParseNumber(text).has_value());
    EXPECT_EQ(*ParseNumber(text), 13.64L);
}

INSTANTIATE_TEST_SUITE_P(Separators, ParseNumberTable,
                         ::testing::Values(std::string("."), std::string(","), std::string("\xD9\xAB")),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // separators themselves cannot serve as names.
                             const std::string& separator = info.param;
                             return separator == "." ? "Point" : separator == "," ? "Comma" : "ArabicSeparator";
                         });

// There is no grouping of thousands: "1,000" with "." in use is refused and not read as 1000, and
// likewise "1.000" with ",". A separator of two bytes has to match as a whole, so either byte
// alone is a stray character.
TEST(ParseNumber, OnlyTheSeparatorInUseMarksTheFraction) {
    struct Case {
        const char* separator;
        const char* text;
        std::optional<Extended> value;
    };
    // clang-format off
    const Case cases[] = {
        {".", "1,5", std::nullopt},
        {".", "1,000", std::nullopt},
        {".", "13.64", 13.64L},
        {",", "13,64", 13.64L},
        {",", "13.64", std::nullopt},
        {",", "1.000", std::nullopt},
        {"\xD9\xAB", "1\xD9\xAB" "5", 1.5L},
        {"\xD9\xAB", "1.5", std::nullopt},
        {"\xD9\xAB", "1,5", std::nullopt},
        {"\xD9\xAB", "1\xD9", std::nullopt},         // only the first byte of the separator
        {"\xD9\xAB", "1\xD9" "5", std::nullopt},
        {"\xD9\xAB", "\xD9\xAB", 0},
        {"\xD9\xAB", "1\xAB" "5", std::nullopt},     // only the second byte
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "separator '" << c.separator << "', text '" << c.text << "'");
        // Comparing the optionals covers both outcomes: nullopt equals only a refused text, and a
        // number only an accepted one.
        EXPECT_EQ(ParseNumber(c.text, c.separator), c.value);
    }
}

TEST(ParseNumber, NegativeZeroReadsAsZero) {
    for (const char* text : {"-.", "-0", "-0.0E5"}) {
        const auto value = ParseNumber(text, ".");
        ASSERT_TRUE(value.has_value()) << text;
        // Negative zero compares equal to 0, so either sign of zero passes.
        EXPECT_EQ(*value, 0) << text;
    }
}

TEST(ParseNumber, EmbeddedNulIsNotTheEnd) {
    using namespace std::string_literals;
    // The s suffix keeps the NUL inside the string's length; a plain literal would end at it and
    // leave the valid text "1". In the next case the literal is split because "\05" would be read
    // as a single octal escape.
    EXPECT_FALSE(ParseNumber("1\0"s, ".").has_value());
    // clang-format off
    EXPECT_FALSE(ParseNumber("1\0" "5"s, ".").has_value());
    // clang-format on
    EXPECT_FALSE(ParseNumber("\0"s, ".").has_value());
}

// A further exponent digit is taken only while the exponent so far is below 500. In "1E4990" 499
// is below, so the last 0 is taken and 10^4990 overflows, while "1E-4990" underflows to 0. In
// "1E5001" the digits stop at 500 and the leftover 1 makes the text invalid. Leading zeros leave
// the exponent at 0 and so do not use up digits.
TEST(ParseNumber, ExponentDigitsAreTakenWhileBelow500) {
    struct Case {
        const char* text;
        std::optional<Extended> value;
    };
    // clang-format off
    const Case cases[] = {
        {"1E499", 1e499L},     {"1E500", 1e500L},   {"1E4990", std::nullopt}, {"1E-4990", 0},
        {"1E999", 1e999L},     {"1E-999", 1e-999L}, {"1E5001", std::nullopt}, {"1E0499", 1e499L},
        {"1E00005", 100000},   {"1E49", 1e49L},     {"1E4932", 1e4932L},      {"1E-4932", 1e-4932L},
        {"1E5", 100000},       {"1E50", 1e50L},     {"1E5000 ", std::nullopt}, {"1E500 ", 1e500L},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(ParseNumber(c.text, "."), c.value) << c.text;
}

// The reference: the C library's conversion in the C locale.
Extended CLibraryValue(const std::string& text) {
    // Made once, on the first call, and kept for the rest of the run. With this locale strtold_l
    // takes "." as the separator whatever locale the process has set.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return strtold_l(text.c_str(), nullptr, cLocale);
}

// Whether the text's digits are all zeros and the power of ten that scales
// them, exponent minus fraction digits, lies beyond the extended range: zero
// times infinity, which the C library reads as 0 and the program rejects.
bool ZeroTimesPowerBeyondRange(const std::string& text) {
    // Without an exponent this is npos, and substr(0, npos) then takes the whole text as the
    // mantissa.
    const std::size_t e = text.find_first_of("Ee");
    const std::string mantissa = text.substr(0, e);
    // One digit other than zero is enough to rule the case out; overflow of such a number shows up
    // as an infinite reference instead.
    if (mantissa.find_first_of("123456789") != std::string::npos) return false;
    const std::size_t point = mantissa.find('.');
    // Counts every character after the point, so the text must not end in spaces.
    const long fractionDigits = point == std::string::npos ? 0 : static_cast<long>(mantissa.size() - point - 1);
    // A bare "E" at the end counts as exponent 0, as in "5E". std::stol throws when it finds no
    // digits, so a text with a sign after the E must have a digit after the sign.
    const long exponent = e == std::string::npos || e + 1 == text.size() ? 0 : std::stol(text.substr(e + 1));
    // "0.0E4933" scales by 10^(4933 - 1) = 10^4932, still in range, while "0.0E4934" scales by
    // 10^4933 and is refused.
    return exponent - fractionDigits > 4932;
}

// Holds ParseNumber to the exact value the C library gives, with underflow to 0 counted as a valid
// result. The two differ by design in two places: an infinite reference, and zero times a power
// beyond the range, must both be refused. The text has to use "." and keep its exponent within
// ±4999, since longer exponents are refused for their spelling alone.
void ExpectCorrectlyRounded(const std::string& text) {
    const Extended reference = CLibraryValue(text);
    const std::optional<Extended> value = ParseNumber(text, ".");
    if (std::isinf(reference) || ZeroTimesPowerBeyondRange(text)) {
        // Only the first 80 characters are printed, as some texts are a megabyte long.
        EXPECT_FALSE(value.has_value()) << "'" << text.substr(0, 80) << "' overflows";
    } else {
        // A failed ASSERT leaves this helper only; the calling test carries on.
        ASSERT_TRUE(value.has_value()) << "'" << text.substr(0, 80) << "'";
        EXPECT_EQ(*value, reference) << "'" << text.substr(0, 80) << "'";
    }
}

// The texts sit where rounding is hardest: ties, the ends of the double and extended ranges, and
// far more digits than a 64-bit mantissa holds. For instance 2^64 + 1 lies midway between 2^64 and
// 2^64 + 2, and the tie goes to the even mantissa, 2^64.
TEST(ParseNumber, CorrectlyRoundedLikeTheCLibrary) {
    // clang-format off
    const char* const texts[] = {
        "0.1", "0.2", "0.3", "13.64", "152.4", "87.1", "26822.4", "6.283185307179586477",
        "3.14159265358979323846264338327950288419716939937510",
        "18446744073709551617",    // 2^64 + 1: halfway between two extended values
        "18446744073709551619",    // just above halfway
        "36893488147419103231",    // 2^65 - 1
        "9223372036854775807.5",
        "1.7976931348623157E308", "1.7976931348623159E308", "2.2250738585072014E-308", "4.9406564584124654E-324",
        "1.18973149535723176502E4932", "3.6451995318824746025E-4951", "1.8225997659412373013E-4951",
        "0.000000000000000000000000000000000000123456789", "123456789012345678901234567890E-50",
        "9999999999999999999E27", "9999999999999999999E-27", "1E-26", "7E-28", "5E-324", "2.5E-4950",
        "1234567890123456789012345678901234567890.0987654321",
        "0.500000000000000000000000000000000000000000000000000000000000000000000000000000001",
        "4.4501477170144022721148195934182639518696390927032912960468522194496444440421538910330590478162701758282983178260792422137401728773891892910553144148156412434867599762821265346585071045737627442980259622449029037796981144446145705102663115100322610434964094719E-308",
    };
    // clang-format on
    for (const char* text : texts) ExpectCorrectlyRounded(text);
}

TEST(ParseNumber, RandomDigitStringsRoundLikeTheCLibrary) {
    // The fixed seed repeats the same texts on each run, so a failure can be reproduced.
    std::mt19937_64 random(20240517);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> length(1, 45);
    std::uniform_int_distribution<int> exponentKind(0, 3);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const int digits = length(random);
        // 0 puts the point before the first digit. A value equal to the digit count is never
        // reached in the loop, which leaves an integer without a point.
        const int point = std::uniform_int_distribution<int>(0, digits)(random);
        for (int d = 0; d < digits; ++d) {
            if (d == point) text += '.';
            text += static_cast<char>('0' + digit(random));
        }
        switch (exponentKind(random)) {
            case 0: break;
            case 1: text += "E" + std::to_string(std::uniform_int_distribution<int>(-30, 30)(random)); break;
            case 2: text += "e" + std::to_string(std::uniform_int_distribution<int>(-400, 400)(random)); break;
            // 4999 is the largest exponent whose digits are all taken. With 5000 a text such as
            // ".0001E5000" would be refused, although the C library reads a finite 10^4996.
            default: text += "E" + std::to_string(std::uniform_int_distribution<int>(-4999, 4999)(random)); break;
        }
        ExpectCorrectlyRounded(text);
        // The helper reports a failure without ending this loop, so one bad text would otherwise
        // be followed by thousands more.
        if (HasFailure()) break;
    }
}

// Any length: a megabyte of digits is read in full and rounded correctly.
class ParseNumberLongText : public ::testing::Test {
  protected:
    static constexpr std::size_t kMegabyte = 1 << 20;
    // Seeded anew on each call, so the same count gives the same digits.
    static std::string RandomDigits(std::size_t count) {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> digit(0, 9);
        std::string digits(count, '0');
        for (char& c : digits) c = static_cast<char>('0' + digit(random));
        // A first digit other than zero fixes the magnitude: as an integer, the string is at least
        // 7 × 10^(count - 1).
        digits.front() = '7';
        return digits;
    }
};

TEST_F(ParseNumberLongText, MegabyteFraction) {
    const std::string digits = RandomDigits(kMegabyte);
    ExpectCorrectlyRounded("0." + digits);
    ExpectCorrectlyRounded("16500." + digits);
    // About 7 × 10^399, beyond a double but well inside the extended range.
    ExpectCorrectlyRounded("." + digits + "E400");
}

// The exponent -4999 cannot bring the integer back into range: 1048575 - 4999 still leaves a power
// of 1043576. The last text keeps 4000 digits before the point, about 7 × 10^3999, below the limit
// near 10^4932.
TEST_F(ParseNumberLongText, MegabyteInteger) {
    const std::string digits = RandomDigits(kMegabyte);
    EXPECT_FALSE(ParseNumber(digits, ".").has_value()) << "10^1048575 overflows the extended range";
    EXPECT_FALSE(ParseNumber("-" + digits + "E-4999", ".").has_value());
    // Digits split between integer and fraction, the value well inside the range.
    ExpectCorrectlyRounded(digits.substr(0, 4000) + "." + digits);
}

// Zeros that carry no value must not count towards any limit: a megabyte of them before a number,
// after its point or at the start of its exponent changes nothing. Zeros after the 1 do count, and
// 1048576 - 4999 is still far too large a power. The last row shows that the end of a long text is
// checked too.
TEST_F(ParseNumberLongText, MegabyteOfZerosAndSpaces) {
    const std::string zeros(kMegabyte, '0');
    const std::string spaces(kMegabyte, ' ');
    struct Case {
        std::string text;
        std::optional<Extended> value;
    };
    // clang-format off
    const Case cases[] = {
        {zeros + "16500", 16500},
        {zeros + "16500." + zeros, 16500},
        {"0." + zeros + "1", 0},  // 10^-1048577 underflows to 0
        {"1" + zeros + "E-4999", std::nullopt},  // still far beyond the range
        {"1E" + zeros + "5", 100000},
        {spaces + "13.64" + spaces, 13.64L},
        {spaces, std::nullopt},
        {zeros + "x", std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Shortens the text to its two ends. Each text must have at least 10 characters, or the
        // subtraction wraps round and substr throws.
        SCOPED_TRACE(c.text.substr(0, 20) + "…" + c.text.substr(c.text.size() - 10));
        EXPECT_EQ(ParseNumber(c.text, "."), c.value);
    }
}

}  // namespace
