// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "plan/cli/text_table.h"

namespace {

using tovrel::plan::cli::TextTable;

// The ² takes two bytes but one column: km² gets two spaces to match ideal, then the gap of two.
TEST(TextTable, ColumnsAlignedByTheirWidestCell) {
    TextTable table("LR");
    table.AddRow({"ideal", "26.7"});
    table.AddRow({"km\u00B2", "100.25", "x"});
    EXPECT_EQ(table.Text(),
              "ideal    26.7\n"
              "km\u00B2    100.25  x\n");
}

}  // namespace
