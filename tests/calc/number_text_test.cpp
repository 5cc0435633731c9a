/*
 * Checks that ParseNumber reads a plain run of digits as a whole number.
 */
#include <gtest/gtest.h>

#include "number_text.h"

TEST(NumberText, ReadsPlainInteger) { EXPECT_EQ(tovrel::ParseNumber("16500"), 16500.0L); }
