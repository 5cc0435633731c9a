// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/errors.h"
#include "calc/number_text.h"
#include "calc/recalculate.h"
#include "tests/support/recording_window.h"
#include "tests/support/scoped_separator.h"

using namespace tovrel::test;

// Faults the fuzz targets found, each pinned with the input that showed it
// and the cases next to it. Their fuzz inputs sit in fuzz/corpus as well.

namespace {

using tovrel::Lock;
using tovrel::Recalculate;
using tovrel::ValueBox;

// 0.01 in extended precision lies just below 0.01, and its digits came out
// one place short, so it was shown as "0.00". A speed of 10 mm/min reaches
// FormatNumber as exactly that value (10 ÷ 1000 in extended precision).
TEST(Regression, ExtendedHundredthIsShownAsOneHundredth) {
    const long double hundredth = 10.0L / 1000;
    EXPECT_EQ(tovrel::FormatNumber(hundredth, 2, "."), "0.01");
    EXPECT_EQ(tovrel::FormatNumber(hundredth, 2, ","), "0,01");
    EXPECT_EQ(tovrel::FormatNumber(-hundredth, 2, "."), "-0.01");
    EXPECT_EQ(tovrel::FormatNumber(hundredth, 0, "."), "0");
    EXPECT_EQ(tovrel::FormatNumber(100 * hundredth, 0, "."), "1");
}

TEST(Regression, ScaleSpeedOfTenMillimetresPerMinuteShowsInSpeedBox) {
    ScopedDecimalSeparator point(".");
    RecordingWindow window;
    window.LockOnly({});
    // 10 mm/min at 1:152.4 is 10 ÷ 176 mph.
    window.Text(ValueBox::ScaleSpeed) = "0.056818181818181818";

    Recalculate(window, static_cast<std::uint8_t>(ValueBox::ScaleSpeed));

    // clang-format off
    const std::vector<WindowEffect> expected = {
        ReadBox(ValueBox::Rpm),   ReadBox(ValueBox::GearRatio),  ReadBox(ValueBox::WheelSize),
        ReadBox(ValueBox::Speed), ReadBox(ValueBox::ScaleSpeed), ScaleLookup(),
        WriteBox(ValueBox::Speed, "0.01"),
    };
    // clang-format on
    EXPECT_EQ(window.effects, expected);
}

// A locale symbol in overlong UTF-8 was taken as the separator. The limits
// on either side of each lead byte that allows only part of the
// continuation range.
TEST(Regression, LocaleSymbolIsUsedOnlyWhenWellFormedUtf8) {
    struct Case {
        const char* symbol;
        bool used;
    };
    // clang-format off
    const Case cases[] = {
        {"\xF0\x88\x8E\x94", false},  // overlong U+8394: the fuzz input
        {"\xE0\x9F\xBF", false},      // overlong U+07FF
        {"\xE0\xA0\x80", true},       // U+0800
        {"\xED\x9F\xBF", true},       // U+D7FF
        {"\xED\xA0\x80", false},      // U+D800, a surrogate
        {"\xED\xBF\xBF", false},      // U+DFFF, a surrogate
        {"\xEE\x80\x80", true},       // U+E000
        {"\xF0\x8F\xBF\xBF", false},  // overlong U+FFFF
        {"\xF0\x90\x80\x80", true},   // U+10000
        {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
    };
    // clang-format on
    ScopedDecimalSeparator restore(".");
    for (const Case& c : cases) {
        tovrel::SetDecimalSeparator(",");
        tovrel::SetDecimalSeparator(c.symbol);
        EXPECT_EQ(tovrel::DecimalSeparator(), c.used ? std::string(c.symbol) : std::string("."))
            << testing::PrintToString(std::string(c.symbol));
    }
}

// With the speed pair locked, speed := circumference × (rpm ÷ gear) is worked
// left to right: a huge wheel's circumference overflows before a zero gear
// divides. The compiler was free to evaluate the division first, and GCC
// did, reporting a division by zero instead.
TEST(Regression, HugeWheelOverflowsBeforeZeroGearDivides) {
    struct Case {
        const char* rpm;
        const char* gear;  // "x" is unreadable and counts as 0
    };
    const Case cases[] = {{"16500", "0"}, {"0", "0"}, {"16500", "-0"}, {"16500", "x"}};
    ScopedDecimalSeparator point(".");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("rpm ") + c.rpm + ", gear " + c.gear);
        RecordingWindow window;
        window.LockOnly({Lock::Speed});
        window.Text(ValueBox::Rpm) = c.rpm;
        window.Text(ValueBox::GearRatio) = c.gear;
        window.Text(ValueBox::WheelSize) = "1E308";

        EXPECT_THROW(Recalculate(window, static_cast<std::uint8_t>(ValueBox::WheelSize)), tovrel::OverflowFault);
        const std::vector<WindowEffect> expected = {ReadBox(ValueBox::Rpm), ReadBox(ValueBox::GearRatio),
                                                    ReadBox(ValueBox::WheelSize), ScaleLookup()};
        EXPECT_EQ(window.effects, expected);
    }
}

}  // namespace
