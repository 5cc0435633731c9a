// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "calc/number_text.h"
#include "tests/support/scoped_separator.h"

using namespace tovrel::test;

namespace {

using tovrel::DecimalSeparator;
using tovrel::SetDecimalSeparator;

// A locale symbol of exactly one character (one UTF-8 code point) is the
// separator; anything else falls back to ".". Each case starts from "," so a
// fallback cannot pass by leaving the earlier setting in place.
TEST(DecimalSeparator, OneCharacterIsUsedAnythingElseGivesPoint) {
    struct Case {
        std::string symbol;
        std::string used;
    };
    // clang-format off
    const Case cases[] = {
        {".", "."},
        {",", ","},
        {"'", "'"},
        {"\xD9\xAB", "\xD9\xAB"},            // U+066B Arabic decimal separator
        {"\xC2\xB7", "\xC2\xB7"},            // U+00B7 middle dot
        {"\xE2\x8E\x96", "\xE2\x8E\x96"},    // U+2396 decimal separator key symbol
        {"\xF0\x9F\x9A\x82", "\xF0\x9F\x9A\x82"},  // U+1F682 steam locomotive
        {"", "."},
        {",,", "."},
        {", ", "."},
        {"ab", "."},
        {"\xD9\xAB\xD9\xAB", "."},           // two characters
        {",\xD9\xAB", "."},
        {"\xD9", "."},                       // a lead byte alone
        {"\xAB", "."},                       // a continuation byte alone
        {"\xD9,", "."},                      // a lead byte without its continuation
        {"\xFF", "."},
        {"\xF8\x88\x80\x80\x80", "."},       // five-byte form, not UTF-8
        {"\xC0\xAE", "."},                   // overlong "."
        {"\xC1\xAC", "."},                   // overlong ","
        {"\xE0\x80\xAE", "."},               // overlong "." in three bytes
        {"\xF0\x80\x80\xAE", "."},           // overlong "." in four bytes
        {"\xED\xA0\x80", "."},               // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", "."},           // beyond U+10FFFF
    };
    // clang-format on
    ScopedDecimalSeparator restore(".");
    for (const Case& c : cases) {
        SetDecimalSeparator(",");
        SetDecimalSeparator(c.symbol);
        EXPECT_EQ(DecimalSeparator(), c.used) << testing::PrintToString(c.symbol);
    }
}

TEST(DecimalSeparator, ReadingAndWritingFollowTheSetting) {
    ScopedDecimalSeparator restore(".");
    SetDecimalSeparator(",");
    EXPECT_EQ(tovrel::ParseNumber("13,64"), 13.64L);
    EXPECT_FALSE(tovrel::ParseNumber("13.64").has_value());
    EXPECT_EQ(tovrel::FormatNumber(13.641L, 2), "13,64");

    SetDecimalSeparator("..");  // not one character: back to "."
    EXPECT_EQ(tovrel::ParseNumber("13.64"), 13.64L);
    EXPECT_FALSE(tovrel::ParseNumber("13,64").has_value());
    EXPECT_EQ(tovrel::FormatNumber(13.641L, 2), "13.64");
}

}  // namespace
