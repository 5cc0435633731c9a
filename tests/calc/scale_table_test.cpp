// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "calc/drive_units.h"
#include "calc/scale_table.h"

namespace {

using tovrel::kScaleTable;

// Pins the table by position as well as content, so adding, dropping or reordering an entry fails
// here until the expected rows follow.
TEST(ScaleTable, NineEntriesInOrderWithTheirHundredths) {
    struct Row {
        const char* text;
        // The ratio times 100 as a whole number: 1:87.1 is held as 8710.
        int hundredths;
        double ratio;
    };
    // clang-format off
    const Row expected[] = {
        {"1.9mm (1:160)", 16000, 160.0}, {"2mm (1:152.4)", 15240, 152.4}, {"N (1:148)", 14800, 148.0},
        {"3mm (1:101.6)", 10160, 101.6}, {"3.5mm (1:87.1)", 8710, 87.1}, {"4mm (1:76.2)", 7620, 76.2},
        {"S (1:64)", 6400, 64.0},        {"7mm (1:43.5)", 4350, 43.5},   {"10mm (1:30.5)", 3050, 30.5},
    };
    // clang-format on
    ASSERT_EQ(kScaleTable.size(), std::size(expected));
    // The size check above ends the test on a mismatch, so one index stays within both arrays.
    for (std::size_t i = 0; i < kScaleTable.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(kScaleTable[i].text, expected[i].text);
        EXPECT_EQ(kScaleTable[i].hundredths, expected[i].hundredths);
        // The ratio keeps its two decimals once stored as a double.
        EXPECT_EQ(static_cast<double>(tovrel::RatioFromHundredths(kScaleTable[i].hundredths)), expected[i].ratio);
    }
}

TEST(ScaleTable, DefaultEntryIs2mmFinescale) {
    // Fatal, unlike the checks after it: an index past the end must stop the test before it is
    // used to read the table.
    ASSERT_LT(tovrel::kDefaultScaleIndex, kScaleTable.size());
    EXPECT_EQ(tovrel::kDefaultScaleIndex, 1u);
    EXPECT_EQ(kScaleTable[tovrel::kDefaultScaleIndex].text, "2mm (1:152.4)");
    EXPECT_EQ(kScaleTable[tovrel::kDefaultScaleIndex].hundredths, 15240);
}

// Negative values fail too, and the loop carries on after a failure, naming each bad entry.
TEST(ScaleTable, NoRatioIsZero) {
    for (const auto& entry : kScaleTable) EXPECT_GT(entry.hundredths, 0) << entry.text;
}

}  // namespace
