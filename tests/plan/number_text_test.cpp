// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "plan/number_text.h"

namespace {

using namespace tovrel::plan;

// Checks how numbers are turned into text and how typed numbers are read back. Rounding goes by
// the decimals shown, with halves away from zero, and the sign is settled after rounding, so a
// value that rounds to zero carries none. DecimalUnits gives the same rounded figure as a whole
// number of the last decimal place. Reading is strict: a group separator counts only between
// complete groups of three digits, and anything else gives no value.
TEST(FixedText, RoundsHalfAwayFromZeroAndShowsNoSignOnZero) {
    struct Case {
        long double value;
        int decimals;
        const char* fixed;
        const char* grouped;
    };
    // clang-format off
    const Case cases[] = {
        {40.088031256744757L, 3, "40.088", "40.088"},
        {0.125L, 2, "0.13", "0.13"},  // exactly half
        {-0.125L, 2, "-0.13", "-0.13"},
        {2.5L, 0, "3", "3"},
        {-0.0004L, 3, "0.000", "0.000"},
        {-0.0L, 1, "0.0", "0.0"},
        {999.9996L, 3, "1000.000", "1,000.000"},
        {7350, 0, "7350", "7,350"},
        {200000, 0, "200000", "200,000"},
        {1234567.891L, 3, "1234567.891", "1,234,567.891"},
        {0.05L, 3, "0.050", "0.050"},
        {-12345.5L, 1, "-12345.5", "-12,345.5"},
        {3.9062500e22L, 0, "39062500000000000000000", "39,062,500,000,000,000,000,000"},
        // 2^240: more digits than any fixed buffer would have held
        {0x1p240L, 0, "1766847064778384329583297500742918515827483896875618958121606201292619776",
         "1,766,847,064,778,384,329,583,297,500,742,918,515,827,483,896,875,618,958,121,606,201,292,619,776"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.fixed) << static_cast<double>(c.value);
        EXPECT_EQ(FormatGrouped(c.value, c.decimals), c.grouped) << static_cast<double>(c.value);
    }
}

TEST(FixedText, SignedOnlyWhenShownAboveZero) {
    EXPECT_EQ(FormatSignedFixed(0.125L, 3), "+0.125");
    EXPECT_EQ(FormatSignedFixed(-0.5L, 3), "-0.500");
    // The plus sign depends on the rounded figure: 0.0004 becomes 0.000, so it gets no sign
    // although it is above zero.
    EXPECT_EQ(FormatSignedFixed(0.0004L, 3), "0.000");
    EXPECT_EQ(FormatSignedFixed(-0.0004L, 3), "0.000");
}

TEST(FixedText, DecimalUnitsAreWhatIsWritten) {
    // 40.0885 in thousandths is 40,088.5, and the half goes away from zero to 40,089.
    EXPECT_EQ(DecimalUnits(40.0885L, 3), 40089);
    EXPECT_EQ(DecimalUnits(-2.5L, 0), -3);
    EXPECT_EQ(DecimalUnits(59.9994L, 3), 59999);
}

TEST(FixedText, TrimmedKeepsOnlyTheDecimalsThatCount) {
    EXPECT_EQ(FormatTrimmed(76.2, 6), "76.2");
    EXPECT_EQ(FormatTrimmed(55, 6), "55");
    EXPECT_EQ(FormatTrimmed(7.25, 6), "7.25");
    // Rounded to six decimals this is 1.000000; the zeros are then dropped, and the bare point
    // with them.
    EXPECT_EQ(FormatTrimmed(1.0000004, 6), "1");
    EXPECT_EQ(FormatTrimmed(100, 0), "100");  // no point: the zeros are the number's own
}

TEST(FixedText, RatiosWithMoreDecimalsWhenSmaller) {
    // RatioDecimals picks the number of decimals from the values it is given: two for 26.7, 40 and
    // 2.345, three for 0.0125, which would otherwise show as 0.01.
    EXPECT_EQ(RatioText(26.725354171163L, RatioDecimals({26.725354171163L})), "26.73 : 1");
    EXPECT_EQ(RatioText(40, RatioDecimals({40})), "40.00 : 1");
    EXPECT_EQ(RatioText(2.345L, RatioDecimals({2.345L})), "2.35 : 1");
    EXPECT_EQ(RatioText(0.0125L, RatioDecimals({0.0125L})), "0.013 : 1");
}

TEST(NumberText, GroupSeparatorsInGroupsOfThreeAreRead) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // clang-format off
    const Case english[] = {
        {"9,800", 9800}, {"9800", 9800}, {"1,234,567.5", 1234567.5}, {" 200,000 ", 200000}, {"-1,000", -1000},
        {"12,345e2", 1234500}, {"0.125", 0.125}, {"999", 999},
        {"1,5", std::nullopt}, {"12,34", std::nullopt}, {",800", std::nullopt}, {"9,800,", std::nullopt},
        {"1,0000", std::nullopt}, {"1234,567", std::nullopt}, {"9,,800", std::nullopt}, {"1.234,5", std::nullopt},
        {"9,800x", std::nullopt}, {"", std::nullopt},
    };
    // The same text can mean different numbers: 9,800 is 9800 in the English table and 9.8 here.
    const Case german[] = {
        {"9.800", 9800}, {"9.800,5", 9800.5}, {"1,5", 1.5}, {"1.234.567", 1234567},
        {"1.5", std::nullopt}, {"9,800", 9.8},
    };
    // clang-format on
    for (const Case& c : english) EXPECT_EQ(ReadGroupedNumber(c.text), c.value) << c.text;
    // The decimal mark comes first in the braces and the group separator second.
    for (const Case& c : german) EXPECT_EQ(ReadGroupedNumber(c.text, {",", "."}), c.value) << c.text;
}

}  // namespace
