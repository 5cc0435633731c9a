// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "calc/scale_table.h"
#include "plan/nem661.h"
#include "plan/resolved_inputs.h"
#include "plan/scales.h"

namespace {

using namespace tovrel::plan;
using tovrel::kScales;

PlanInputs WithScale(const ScaleInput& scale) {
    PlanInputs inputs;
    inputs.scale = scale;
    return inputs;
}

TEST(PlanScales, SixteenScalesSmallestFirstWithTheirClasses) {
    struct Row {
        const char* text;
        double ratio;
        SizeClass sizeClass;
    };
    // clang-format off
    const Row expected[] = {
        {"Z (1:220)", 220, SizeClass::Z},
        {"1.9mm (1:160)", 160, SizeClass::N},
        {"2mm (1:152.4)", 152.4, SizeClass::N},
        {"N (1:148)", 148, SizeClass::N},
        {"TT (1:120)", 120, SizeClass::TT},
        {"3mm (1:101.6)", 101.6, SizeClass::TT},
        {"3.5mm (1:87.1)", 87.1, SizeClass::H0},
        {"H0 (1:87)", 87, SizeClass::H0},
        {"4mm (1:76.2)", 76.2, SizeClass::H0},
        {"S (1:64)", 64, SizeClass::S},
        {"O (1:48)", 48, SizeClass::Zero},
        {"O (1:45)", 45, SizeClass::Zero},
        {"7mm (1:43.5)", 43.5, SizeClass::Zero},
        {"Gauge 1 (1:32)", 32, SizeClass::IAndLarger},
        {"10mm (1:30.5)", 30.5, SizeClass::IAndLarger},
        {"G (1:22.5)", 22.5, SizeClass::IAndLarger},
    };
    // clang-format on
    ASSERT_EQ(kScales.size(), std::size(expected));
    for (std::size_t i = 0; i < kScales.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(kScales[i].text, expected[i].text);
        EXPECT_EQ(ListedScaleRatio(i), expected[i].ratio);
        EXPECT_EQ(kScales[i].sizeClass, expected[i].sizeClass);
    }
}

TEST(PlanScales, TheCalculatorsNineAreThereWithTheSameTextAndHundredths) {
    for (const tovrel::ScaleEntry& entry : tovrel::kScaleTable) {
        SCOPED_TRACE(std::string(entry.text));
        const std::vector<std::size_t> found = ListedScalesNamed(entry.text);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(kScales[found[0]].hundredths, entry.hundredths);
    }
}

TEST(PlanScales, ToleranceByClass) {
    // clang-format off
    const std::pair<SizeClass, int> expected[] = {
        {SizeClass::Z, 60}, {SizeClass::N, 50}, {SizeClass::TT, 40},         {SizeClass::H0, 30},
        {SizeClass::S, 20}, {SizeClass::Zero, 10}, {SizeClass::IAndLarger, 0},
    };
    // clang-format on
    for (const auto& [sizeClass, percent] : expected) {
        EXPECT_EQ(TolerancePercent(sizeClass), percent) << SizeClassName(sizeClass);
    }
    EXPECT_EQ(SizeClassName(SizeClass::Zero), "0");
    EXPECT_EQ(SizeClassName(SizeClass::IAndLarger), "I and larger");
}

TEST(PlanScales, NamesInAnyCaseAndUniqueShortNames) {
    struct Case {
        const char* name;
        std::vector<std::string> found;
    };
    // clang-format off
    const Case cases[] = {
        {"4mm (1:76.2)", {"4mm (1:76.2)"}},
        {"4MM (1:76.2)", {"4mm (1:76.2)"}},
        {"gauge 1 (1:32)", {"Gauge 1 (1:32)"}},
        {"h0", {"H0 (1:87)"}},
        {"4mm", {"4mm (1:76.2)"}},
        {"O (1:45)", {"O (1:45)"}},
        {"o", {"O (1:48)", "O (1:45)"}},
        // The names builders type: OO, EM, P4 and S4 are 4mm scale, HO is H0;
        // the letter O and the digit 0 are written either way.
        {"HO", {"H0 (1:87)"}},
        {"ho", {"H0 (1:87)"}},
        {"OO", {"4mm (1:76.2)"}},
        {"00", {"4mm (1:76.2)"}},
        {"0o", {"4mm (1:76.2)"}},
        {"EM", {"4mm (1:76.2)"}},
        {"p4", {"4mm (1:76.2)"}},
        {"S4", {"4mm (1:76.2)"}},
        {"0", {"O (1:48)", "O (1:45)"}},
        {"OOO", {}},
        {"P", {}},
        {"4mm (1:76.2", {}},
        {"", {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> found;
        for (const std::size_t index : ListedScalesNamed(c.name)) found.emplace_back(kScales[index].text);
        EXPECT_EQ(found, c.found);
    }
}

TEST(PlanScales, ListsShowTheOtherNamesBesideTheScale) {
    EXPECT_EQ(ListedScaleLabel(*ListedScaleWithText("4mm (1:76.2)")), "4mm / OO, EM, P4, S4 (1:76.2)");
    EXPECT_EQ(ListedScaleLabel(*ListedScaleWithText("H0 (1:87)")), "H0 / HO (1:87)");
    EXPECT_EQ(ListedScaleLabel(*ListedScaleWithText("S (1:64)")), "S (1:64)");
    // The calculator's list keeps its own texts.
    for (const tovrel::ScaleEntry& entry : tovrel::kScaleTable) EXPECT_EQ(entry.text.find('/'), std::string::npos);
}

TEST(PlanScales, ACustomRatioEqualToAListedOneIsThatEntry) {
    for (std::size_t i = 0; i < kScales.size(); ++i) {
        const double ratio = kScales[i].hundredths / 100.0;
        EXPECT_EQ(ListedScaleWithRatio(ratio), i) << kScales[i].text;
        const ResolvedInputs resolved = ResolveInputs(WithScale(CustomScale{ratio}));
        ASSERT_TRUE(resolved.scale.has_value());
        EXPECT_EQ(resolved.scale->listedIndex, i);
        EXPECT_EQ(resolved.scale->text, kScales[i].text);
        // 1:101.6 alone would be nearer H0 than TT on a log scale; as the listed 3mm it is TT.
        EXPECT_EQ(resolved.scale->sizeClass, kScales[i].sizeClass);
    }
    EXPECT_FALSE(ListedScaleWithRatio(76.25).has_value());
    EXPECT_FALSE(ListedScaleWithRatio(std::nextafter(76.2, 0.0)).has_value());
}

TEST(PlanScales, CustomScaleTakesTheNearestClassOnALogScale) {
    struct Case {
        double ratio;
        SizeClass sizeClass;
    };
    // clang-format off
    const Case cases[] = {
        {1000, SizeClass::Z},  {200, SizeClass::Z},    {187, SizeClass::N},   {160, SizeClass::N},
        {139, SizeClass::N},   {138, SizeClass::TT},   {103, SizeClass::TT},  {101.6, SizeClass::H0},
        {100, SizeClass::H0},  {75, SizeClass::H0},    {74, SizeClass::S},    {54, SizeClass::S},
        {53, SizeClass::Zero}, {38, SizeClass::Zero},  {37.9, SizeClass::IAndLarger}, {22.5, SizeClass::IAndLarger},
        {1, SizeClass::IAndLarger},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(NearestSizeClass(c.ratio), c.sizeClass) << c.ratio;
}

// The boundary between neighbours a > b lies at √(a·b), and exactly there
// the smaller size (a) wins. No two NEM 010 neighbours have a rational
// geometric mean, so no ratio sits exactly on one; the doubles either side
// of each show the boundary is placed to the last bit, and the double
// nearest each boundary (which lies just above it) goes to the smaller size.
TEST(PlanScales, CustomScaleClassBoundariesToTheLastBit) {
    struct Boundary {
        double larger, smaller;
        SizeClass largerClass, smallerClass;  // of the larger and the smaller ratio
    };
    // clang-format off
    const Boundary boundaries[] = {
        {220, 160, SizeClass::Z, SizeClass::N},     {160, 120, SizeClass::N, SizeClass::TT},
        {120, 87, SizeClass::TT, SizeClass::H0},    {87, 64, SizeClass::H0, SizeClass::S},
        {64, 45, SizeClass::S, SizeClass::Zero},    {45, 32, SizeClass::Zero, SizeClass::IAndLarger},
    };
    // clang-format on
    for (const Boundary& b : boundaries) {
        SCOPED_TRACE(b.larger);
        const double nearest = std::sqrt(b.larger * b.smaller);  // correctly rounded, above the true root
        EXPECT_EQ(NearestSizeClass(nearest), b.largerClass);
        EXPECT_EQ(NearestSizeClass(std::nextafter(nearest, 0.0)), b.smallerClass);
        EXPECT_EQ(NearestSizeClass(std::nextafter(nearest, 1e9)), b.largerClass);
    }
}

TEST(PlanScales, CustomScaleTextShowsTheRatioAsWritten) {
    for (const auto& [ratio, text] : std::vector<std::pair<double, std::string>>{
             {80, "1:80"}, {87.5, "1:87.5"}, {1, "1:1"}, {1000, "1:1000"}, {80.125, "1:80.125"}}) {
        const ResolvedInputs resolved = ResolveInputs(WithScale(CustomScale{ratio}));
        ASSERT_TRUE(resolved.scale.has_value());
        EXPECT_EQ(resolved.scale->text, text);
        EXPECT_FALSE(resolved.scale->listedIndex.has_value());
    }
}

TEST(Nem661, JudgedOnTheSpeedsAsShownToThreeDecimals) {
    struct Case {
        double speed, target;
        int tolerance;
        Verdict verdict;
    };
    // clang-format off
    const Case cases[] = {
        {60, 60, 30, Verdict::Within},
        {59.9996, 60, 30, Verdict::Within},  // shown 60.000
        {59.9994, 60, 30, Verdict::Slow},    // shown 59.999
        {78, 60, 30, Verdict::Within},
        {78.0004, 60, 30, Verdict::Within},  // shown 78.000
        {78.0006, 60, 30, Verdict::Fast},    // shown 78.001
        {60.0004, 60, 0, Verdict::Within},   // class I and larger: the target is the limit
        {60.0006, 60, 0, Verdict::Fast},
        // Below the target, but shown equal to it.
        {60.0001, 60.0004, 30, Verdict::Within},
        // The upper limit is rounded too: 33.3333 × 1.3 = 43.33329, shown 43.333.
        {43.3334, 33.3333, 30, Verdict::Within},
        {43.3336, 33.3333, 30, Verdict::Fast},
        {96.56064 * 1.6, 96.56064, 60, Verdict::Within},
        {0, 0.1, 60, Verdict::Slow},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(JudgeSpeed(c.speed, c.target, c.tolerance), c.verdict)
            << c.speed << " against " << c.target << " + " << c.tolerance << " %";
    }
    EXPECT_EQ(VerdictName(Verdict::Slow), "slow");
    EXPECT_EQ(VerdictName(Verdict::Within), "within");
    EXPECT_EQ(VerdictName(Verdict::Fast), "fast");
}

}  // namespace
