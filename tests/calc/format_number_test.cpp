// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "calc/number_text.h"
#include "tests/support/scoped_separator.h"

using namespace tovrel::test;

namespace {

using tovrel::Extended;
using tovrel::FormatNumber;

// Expected texts use "."; each table runs with ".", "," and U+066B.
struct Row {
    Extended value;
    int decimals;
    const char* text;
};

// clang-format off
const Row kRows[] = {
    // Two decimals.
    {13.641125995850418L, 2, "13.64"},
    {13.728L, 2, "13.73"},
    {0.004L, 2, "0.00"},
    {0.005, 2, "0.01"},
    {-0.004L, 2, "0.00"},  // shown as zero: no sign
    {-0.005, 2, "-0.01"},
    {-2.5L, 2, "-2.50"},
    {123456.789L, 2, "123456.80"},  // seven significant digits, then zeros
    {1234567.891L, 2, "1234568.00"},
    {12345.678L, 2, "12345.68"},
    {0, 2, "0.00"},
    {-0.0L, 2, "0.00"},
    {0.1L, 2, "0.10"},
    {0.05L, 2, "0.05"},
    {0.045, 2, "0.04"},      // the double is just below 0.045
    {0.995, 2, "0.99"},      // and just below 0.995
    {0.125L, 2, "0.13"},     // an exact tie rounds away from zero
    {-0.125L, 2, "-0.13"},
    {0.375L, 2, "0.38"},
    {99999.995, 2, "99999.99"},
    {99999.996, 2, "100000.00"},
    {9999999.996, 2, "1E7"},  // the carry reaches ten million
    {12345678.9L, 2, "1.234568E7"},
    {-12345678.9L, 2, "-1.234568E7"},
    {1e-300, 2, "0.00"},
    {-1e-300, 2, "0.00"},
    {100000, 2, "100000.00"},
    {1000000, 2, "1000000.00"},
    {9999999.49L, 2, "9999999.00"},  // seven digits kept, the decimals filled with zeros
    {826734.9088394192, 2, "826734.90"},
    // Rounding to 18 digits comes first: this extended value just below 0.005
    // has 18 digits 499999999999999999|47… → 0.500000000000000000 × 10^-2.
    {0xa.3d70a3d70a3d709p-11L, 2, "0.01"},
    {0xa.3d70a3d70a3d6f5p-11L, 2, "0.00"},  // further below, the 18 digits stay below 5

    // No decimals.
    {77.50639770369555L, 0, "78"},
    {76.5L, 0, "77"},  // half away from zero, not half to even
    {-76.5L, 0, "-77"},
    {2.5L, 0, "3"},
    {1.5L, 0, "2"},
    {0.49L, 0, "0"},
    {0.5L, 0, "1"},
    {-0.5L, 0, "-1"},
    {-0.49L, 0, "0"},
    {16498.638L, 0, "16499"},
    {16605.081L, 0, "16605"},
    {0, 0, "0"},
    {-0.0L, 0, "0"},
    {0x9.8ffffffffffffffp+3L, 0, "77"},  // 76.4999999999999999993: 18 digits give 76.5
    {0x9.8fffffffffffff2p+3L, 0, "76"},  // 76.4999999999999999903
    {9999999, 0, "9999999"},
    {9999999.4L, 0, "9999999"},
    {9999999.6L, 0, "1E7"},
    {-9999999.6L, 0, "-1E7"},
    {10000000, 0, "1E7"},
    {12345678, 0, "1.234568E7"},
    {-12345678, 0, "-1.234568E7"},
    {123456789, 0, "1.234568E8"},
    {123456700, 0, "1.234567E8"},
    {120000000, 0, "1.2E8"},
    {99999995, 0, "1E8"},
    {99999994, 0, "9.999999E7"},
    {1234567.5L, 0, "1234568"},
    {100, 0, "100"},
    {1000000, 0, "1000000"},
    {1e-4, 0, "0"},

    // The ends of the double range, and beyond it in extended precision.
    {DBL_MAX, 0, "1.797693E308"},
    {-DBL_MAX, 2, "-1.797693E308"},
    {1e308, 0, "1E308"},
    {DBL_MIN, 0, "0"},
    {std::numeric_limits<double>::denorm_min(), 2, "0.00"},
    {-std::numeric_limits<double>::denorm_min(), 0, "0"},
    {1.2345678e4000L, 2, "1.234568E4000"},
    {LDBL_MAX, 0, "1.189731E4932"},
    {-LDBL_MAX, 0, "-1.189731E4932"},
    {1e-4000L, 2, "0.00"},
    {std::numeric_limits<Extended>::denorm_min(), 0, "0"},
};
// clang-format on

class FormatNumberTable : public ::testing::TestWithParam<std::string> {};

TEST_P(FormatNumberTable, Rows) {
    const std::string separator = GetParam();
    for (const Row& row : kRows) {
        EXPECT_EQ(FormatNumber(row.value, row.decimals, separator), WithSeparator(row.text, separator))
            << std::hexfloat << row.value << " with " << row.decimals << " decimals";
    }
}

TEST_P(FormatNumberTable, FollowsTheDecimalSeparatorSetting) {
    ScopedDecimalSeparator scoped(GetParam());
    EXPECT_EQ(FormatNumber(13.641L, 2), WithSeparator("13.64", GetParam()));
    EXPECT_EQ(FormatNumber(12345678, 0), WithSeparator("1.234568E7", GetParam()));
    EXPECT_EQ(FormatNumber(-0.004L, 2), WithSeparator("0.00", GetParam()));
    EXPECT_EQ(FormatNumber(16498.638L, 0), "16499");
}

INSTANTIATE_TEST_SUITE_P(Separators, FormatNumberTable,
                         ::testing::Values(std::string("."), std::string(","), std::string("\xD9\xAB")),
                         [](const auto& info) {
                             const std::string& separator = info.param;
                             return separator == "." ? "Point" : separator == "," ? "Comma" : "ArabicSeparator";
                         });

// Every text shown as zero is "0" or "0.00": no "-0", for any tiny value.
TEST(FormatNumber, NoSignOnAnythingShownAsZero) {
    for (Extended magnitude = 0.0049L; magnitude > 1e-4900L; magnitude /= 7) {
        EXPECT_EQ(FormatNumber(-magnitude, 2, "."), "0.00") << magnitude;
        EXPECT_EQ(FormatNumber(-magnitude * 100, 0, "."), "0") << magnitude * 100;
    }
}

// Whether the value's 18 significant digits lie below half the last place
// shown, judged from the C library's correctly rounded digits.
bool DigitsBelowHalfLastPlace(Extended value, int decimals) {
    char printed[64];
    std::snprintf(printed, sizeof printed, "%.17Le", value);  // d.ddd…e-x
    const std::string text = printed;
    const int exponent = std::atoi(text.c_str() + text.find('e') + 1);
    const std::string digits = text.substr(0, 1) + text.substr(2, 17);
    const int halfExponent = -(decimals + 1);  // half the place is 5 × 10^halfExponent
    return exponent < halfExponent || (exponent == halfExponent && digits < "500000000000000000");
}

// Near half the last place, above and below it, on both sides of any
// shortcut the formatting may take for small values: zero exactly when the
// 18 digits say so.
TEST(FormatNumber, ZeroExactlyBelowHalfTheLastPlace) {
    for (int decimals : {0, 2}) {
        const Extended half = decimals == 0 ? 0.5L : 0.005L;
        const std::string zero = decimals == 0 ? "0" : "0.00";
        const std::string one = decimals == 0 ? "1" : "0.01";
        std::vector<Extended> values;
        for (int step = -400; step <= 400; ++step) values.push_back(half * (1 + step * 1e-6L));
        Extended below = half;
        Extended above = half;
        for (int step = 0; step < 60; ++step) {
            values.push_back(below = std::nextafter(below, 0.0L));
            values.push_back(above = std::nextafter(above, 1.0L));
        }
        for (const Extended value : values) {
            const std::string expected = DigitsBelowHalfLastPlace(value, decimals) ? zero : one;
            EXPECT_EQ(FormatNumber(value, decimals, "."), expected) << std::hexfloat << value;
            EXPECT_EQ(FormatNumber(-value, decimals, "."), expected == zero ? zero : "-" + expected)
                << std::hexfloat << -value;
        }
    }
}

// The shown text, read back, is the value rounded to what was shown.
TEST(FormatNumber, ReadsBackWithinHalfAUnitOfTheLastPlace) {
    const Extended values[] = {0.01L,      0.37L,       1.5L,        13.641L,     77.5L,
                               152.4L,     999.999L,    16498.638L,  123456.789L, 1234567.891L,
                               9999999.4L, 12345678.9L, 3.14159e20L, 2.71828e-1L};
    for (const Extended value : values) {
        for (int decimals : {0, 2}) {
            const std::string text = FormatNumber(value, decimals, ".");
            const auto back = tovrel::ParseNumber(text, ".");
            ASSERT_TRUE(back.has_value()) << text;
            const int exponent = static_cast<int>(std::floor(std::log10(value))) + 1;
            const Extended unit = std::pow(10.0L, std::max(-decimals, exponent - 7));
            EXPECT_LE(std::fabs(*back - value), unit / 2 * (1 + 1e-15L)) << value << " shown as " << text;
        }
    }
}

}  // namespace
