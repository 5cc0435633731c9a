// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "calc/error_text.h"

namespace {

// Only the last character decides, by its code against '.' (0x2E): space, '!' and ')' lie below
// it, digits, ':' and letters above. A text that already ends in '.' is not above it and stays as
// it is, as does an empty one. The é row ends in the byte 0xA9, which is negative where char is
// signed, so the comparison has to treat bytes as unsigned.
TEST(ErrorDisplayText, FullStopOnlyAfterACharacterAboveThePoint) {
    struct Case {
        const char* message;
        const char* shown;
    };
    // clang-format off
    const Case cases[] = {
        {"Floating point overflow", "Floating point overflow."},
        {"Floating point division by zero", "Floating point division by zero."},
        {"Invalid floating point operation", "Invalid floating point operation."},
        {"List index out of bounds (-1)", "List index out of bounds (-1)"},  // ')' is below '.'
        {"Sorry, but what you typed is not a recognisable number.", "Sorry, but what you typed is not a recognisable number."},
        {"", ""},
        {"Done!", "Done!"},
        {"range 1-", "range 1-"},        // '-' is just below '.'
        {"a, b,", "a, b,"},             // ',' too
        {"trailing space ", "trailing space "},
        {"path a/", "path a/."},         // '/' is just above '.'
        {"error 42", "error 42."},
        {"done:", "done:."},
        {"x", "x."},
        {"caf\xC3\xA9", "caf\xC3\xA9."},  // é: a non-ASCII last character is above '.'
        {"\xE2\x82\xAC", "\xE2\x82\xAC."},  // €
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(tovrel::ErrorDisplayText(c.message), c.shown) << '"' << c.message << '"';
}

}  // namespace
