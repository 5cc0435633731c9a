// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "plan/gear_train.h"
#include "plan/input_text.h"
#include "tests/plan/plan_fixtures.h"

namespace {

using namespace plan_test;

// Checks the readers and writers that turn typed text for wheels, speeds, gear trains and sets of
// teeth into inputs and back. Tables pair a text with the value expected, or with nullopt where
// the whole text must be refused. Reading judges only the form of the text: 0mph, 0:0 and 40-10
// are read as they stand and left to a later check. The writers are held to an exact text, which
// must then read back as the value it came from.
TEST(WheelText, PrototypeWheelsInFeetAndInchesOrMillimetres) {
    struct Case {
        const char* text;
        // Compared in the units typed, so 55in is 0 ft 55 in and not 4 ft 7 in, though the lengths
        // are equal. The numbers are exact in binary, so plain equality of doubles will do. A
        // typed fraction needs a space after the whole number and must be below one: 7 1/2 gives
        // 7.5, but 71/2 and 7 3/2 are refused.
        std::optional<WheelInput> wheel;
    };
    using FI = PrototypeWheelFeetInches;
    // clang-format off
    const Case cases[] = {
        {"4ft7in", FI{4, 7}},
        {"4ft7.5in", FI{4, 7.5}},
        {"4 ft 7\u00BD in", FI{4, 7.5}},
        {"4ft 7 \u00BD in", FI{4, 7.5}},
        {"4ft7\u00BCin", FI{4, 7.25}},
        {"4ft7\u00BEin", FI{4, 7.75}},
        {"4ft\u00BDin", FI{4, 0.5}},
        {"55in", FI{0, 55}},
        {"4ft", FI{4, 0}},
        {"4.5ft", FI{4.5, 0}},
        {".5in", FI{0, 0.5}},
        {"  4FT 7IN  ", FI{4, 7}},
        {"1750mm", PrototypeWheelMm{1750}},
        {"1750 MM", PrototypeWheelMm{1750}},
        {"1750.5mm", PrototypeWheelMm{1750.5}},
        // Feet and inches marked as builders write them, fractions typed out.
        {"4'7\"", FI{4, 7}},
        {"4' 7\u00BD\"", FI{4, 7.5}},
        {"4ft 7 1/2in", FI{4, 7.5}},
        {"4' 7 3/4''", FI{4, 7.75}},
        {"4\u2032 7\u2033", FI{4, 7}},
        {"4\u2019 7\u201D", FI{4, 7}},
        {"55\"", FI{0, 55}},
        {"1/2in", FI{0, 0.5}},
        {"4ft 1/2in", FI{4, 0.5}},
        // Not a wheel.
        {"", std::nullopt},
        {"4", std::nullopt},
        {"1750", std::nullopt},
        {"4ft7", std::nullopt},
        {"7in4ft", std::nullopt},
        {"4ft7in3", std::nullopt},
        {"4ft7in7in", std::nullopt},
        {"4ft4ft", std::nullopt},
        {"mm", std::nullopt},
        {"ft7in", std::nullopt},
        {"4.ft", std::nullopt},
        {"-4ft", std::nullopt},
        {"+4ft", std::nullopt},
        {"4e1mm", std::nullopt},
        {"4ft 7.5\u00BDin", std::nullopt},
        {"4ft7in mm", std::nullopt},
        {"1750mm4ft", std::nullopt},
        {"4,5in", std::nullopt},
        {"4 f t", std::nullopt},
        {"\u00BD", std::nullopt},
        {"4\xC2", std::nullopt},
        {"4ft 7 1/0in", std::nullopt},
        {"4ft 7 3/2in", std::nullopt},
        {"4ft 7 1/in", std::nullopt},
        {"4ft 71/2in", std::nullopt},
        {"4ft 7.5 1/2in", std::nullopt},
        {"4'7", std::nullopt},
        {"4\"7'", std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(ReadPrototypeWheel(c.text), c.wheel) << '"' << c.text << '"';
}

// The chosen separator replaces the point and is not accepted beside it. Without the second
// argument it is the other way round, and the table above refuses 4,5in.
TEST(WheelText, CommaAsTheDecimalSeparatorWhenChosen) {
    EXPECT_EQ(ReadPrototypeWheel("4ft7,5in", ","), WheelInput(PrototypeWheelFeetInches{4, 7.5}));
    EXPECT_EQ(ReadPrototypeWheel("4ft7.5in", ","), std::nullopt);
}

TEST(WheelText, WrittenBackAsItIsRead) {
    const WheelInput wheels[] = {PrototypeWheelFeetInches{4, 7.5}, PrototypeWheelFeetInches{0, 55},
                                 PrototypeWheelFeetInches{4, 0}, PrototypeWheelMm{1750}, PrototypeWheelMm{1750.25}};
    // A part that is zero is left out, so 0 ft 55 in becomes 55in. The loop takes its bound from
    // the wheels, so a wheel added above needs its text here too, or the loop reads past the end.
    const char* texts[] = {"4ft 7.5in", "55in", "4ft", "1750mm", "1750.25mm"};
    for (std::size_t i = 0; i < std::size(wheels); ++i) {
        EXPECT_EQ(WritePrototypeWheel(wheels[i]), texts[i]);
        // Equality is exact, so the writer must keep enough digits: 1750.25 cut to 1750.3 would
        // read back as another wheel.
        EXPECT_EQ(ReadPrototypeWheel(WritePrototypeWheel(wheels[i])), wheels[i]) << texts[i];
    }
}

TEST(SpeedText, TargetWithItsUnit) {
    struct Case {
        const char* text;
        // The unit stays with the number and nothing is converted: 96km/h is 96 with Kmh. A huge
        // exponent such as 1e999999 gives nullopt, not infinity.
        std::optional<TargetInput> target;
    };
    // clang-format off
    const Case cases[] = {
        {"60mph", TargetInput{60, SpeedUnit::Mph}},
        {"60 mph", TargetInput{60, SpeedUnit::Mph}},
        {"60MPH", TargetInput{60, SpeedUnit::Mph}},
        {" 62.5mph ", TargetInput{62.5, SpeedUnit::Mph}},
        {"96kmh", TargetInput{96, SpeedUnit::Kmh}},
        {"96km/h", TargetInput{96, SpeedUnit::Kmh}},
        {"96 KM/H", TargetInput{96, SpeedUnit::Kmh}},
        {"0mph", TargetInput{0, SpeedUnit::Mph}},  // read; the range check refuses it
        {"60", std::nullopt},
        {"mph", std::nullopt},
        {"", std::nullopt},
        {"60 m/h", std::nullopt},
        {"60mphx", std::nullopt},
        {"60 kph", std::nullopt},
        {"sixty mph", std::nullopt},
        {"60 mph mph", std::nullopt},
        {"1e999999mph", std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(ReadTargetSpeed(c.text), c.target) << '"' << c.text << '"';
}

TEST(TrainText, StagesFromTheMotorWithWorms) {
    struct Case {
        const char* text;
        // Only the w sets the third member: 1:38 starts with 1 and is still no worm. A count too
        // big for an int is held at INT_MAX, so it is read and can be refused by its range. One
        // bad or empty stage refuses the whole train, as in 1:2,,3:4.
        std::optional<GearTrain> train;
    };
    // clang-format off
    const Case cases[] = {
        {"w1:38", GearTrain{{1, 38, true}}},
        {"w1:38,12:24", GearTrain{{1, 38, true}, {12, 24, false}}},
        {"1:38", GearTrain{{1, 38, false}}},
        {" W2 : 39 , 10:20 ", GearTrain{{2, 39, true}, {10, 20, false}}},
        {"0:0", GearTrain{{0, 0, false}}},  // read; the range check refuses it
        {"99999999999:1", GearTrain{{INT_MAX, 1, false}}},
        {"", std::nullopt},
        {"1", std::nullopt},
        {"1:", std::nullopt},
        {":2", std::nullopt},
        {"w:3", std::nullopt},
        {"1:2,", std::nullopt},
        {",1:2", std::nullopt},
        {"1:2,,3:4", std::nullopt},
        {"x1:2", std::nullopt},
        {"ww1:2", std::nullopt},
        {"1:2:3", std::nullopt},
        {"-1:2", std::nullopt},
        {"1.5:2", std::nullopt},
        {"1:2w", std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(ReadGearTrain(c.text), c.train) << '"' << c.text << '"';
}

TEST(TrainText, WrittenAsTheCommandLineTakesIt) {
    // A plain stage sits between two worms, so a w carried over from one stage to the next would
    // show in the text.
    const GearTrain train{{1, 38, true}, {12, 24, false}, {2, 45, true}};
    EXPECT_EQ(WriteGearTrain(train), "w1:38,12:24,w2:45");
    EXPECT_EQ(ReadGearTrain(WriteGearTrain(train)), train);
}

TEST(TrainText, TeethSetsAsARangeOrAList) {
    struct Case {
        const char* text;
        // The separator picks the alternative: a hyphen gives a range, commas give a list, and a
        // lone number is a list of one. Mixing them is refused. A list keeps its order and
        // duplicates, so 12,12 stays two entries, and 40-10 is not swapped.
        std::optional<TeethSet> set;
    };
    // clang-format off
    const Case cases[] = {
        {"10-40", TeethRange{10, 40}},
        {" 10 - 40 ", TeethRange{10, 40}},
        {"40-10", TeethRange{40, 10}},  // read; the search's check refuses it
        {"10,12,15,20,30", TeethList{10, 12, 15, 20, 30}},
        {"10, 12 ,15", TeethList{10, 12, 15}},
        {"20", TeethList{20}},
        {"12,12", TeethList{12, 12}},
        {"0-99999999999", TeethRange{0, INT_MAX}},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"10-", std::nullopt},
        {"-10", std::nullopt},
        {"10-20-30", std::nullopt},
        {"10-20,30", std::nullopt},
        {"10,20-30", std::nullopt},
        {"10,", std::nullopt},
        {",10", std::nullopt},
        {"10,,12", std::nullopt},
        {"10 12", std::nullopt},
        {"1.5", std::nullopt},
        {"a-b", std::nullopt},
        {"10;12", std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(ReadTeethSet(c.text), c.set) << '"' << c.text << '"';
}

TEST(TrainText, TeethSetsWrittenAsTheyAreRead) {
    // The list 30, 10, 12 is unsorted, so sorting it on the way out or back in would fail the
    // checks below.
    const TeethSet sets[] = {TeethRange{10, 40}, TeethList{30, 10, 12}, TeethList{20}};
    const char* texts[] = {"10-40", "30,10,12", "20"};
    for (std::size_t i = 0; i < std::size(sets); ++i) {
        EXPECT_EQ(WriteTeethSet(sets[i]), texts[i]);
        EXPECT_EQ(ReadTeethSet(WriteTeethSet(sets[i])), sets[i]);
    }
}

}  // namespace
