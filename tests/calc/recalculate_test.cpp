// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "calc/recalculate.h"
#include "tests/calc/run_expectations.h"
#include "tests/support/recording_window.h"
#include "tests/support/scoped_separator.h"

using namespace tovrel::test;

namespace {

using tovrel::Lock;
using tovrel::Recalculate;
using tovrel::ValueBox;

// One completed run: box texts that differ from the start texts, the checked
// locks, the scale, the source, and everything the run should do, in order.
// Texts are written with "."; each case also runs with "," as the separator.
struct RunCase {
    const char* name;
    std::vector<std::pair<ValueBox, std::string>> typed;
    std::vector<Lock> locks;
    std::uint8_t source;
    int hundredths;
    std::vector<WindowEffect> expected;
};

// clang-format off
const std::vector<RunCase> kRunCases = {
    // Speed pair locked: motor, gear and wheel are read, both speed boxes written.
    {"StartTextsAgree", {}, {Lock::Speed}, 0, 15240,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kWheel), ScaleLookup(), WriteBox(kSpeed, "13.64"), WriteBox(kMph, "78")}},
    {"ScaleChangedTo4mm", {}, {Lock::Speed}, 5, 7620,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kWheel), ScaleLookup(), WriteBox(kSpeed, "13.64"), WriteBox(kMph, "39")}},
    {"ScaleChangedTo10mm", {}, {Lock::Speed}, 5, 3050,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kWheel), ScaleLookup(), WriteBox(kSpeed, "13.64"), WriteBox(kMph, "16")}},
    {"MashimaPresetSpeed", {{kRpm, "19200"}}, {Lock::Speed}, 0, 15240,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kWheel), ScaleLookup(), WriteBox(kSpeed, "15.87"), WriteBox(kMph, "90")}},
    {"TypedScaleSpeedIsNotReadWhenPairLocked", {{kMph, "100"}}, {Lock::Speed}, 4, 15240,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kWheel), ScaleLookup(), WriteBox(kSpeed, "13.64"), WriteBox(kMph, "78")}},
    {"TypedModelSpeedIsOverwrittenWhenPairLocked", {{kSpeed, "99"}}, {Lock::Speed}, 3, 15240,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kWheel), ScaleLookup(), WriteBox(kSpeed, "13.64"), WriteBox(kMph, "78")}},
    {"NegativeMotorSpeed", {{kRpm, "-16500"}}, {Lock::Speed}, 0, 15240,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kWheel), ScaleLookup(), WriteBox(kSpeed, "-13.64"), WriteBox(kMph, "-78")}},
    {"MotorSpeedZero", {{kRpm, "0"}}, {Lock::Speed}, 0, 15240,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kWheel), ScaleLookup(), WriteBox(kSpeed, "0.00"), WriteBox(kMph, "0")}},
    {"NumberTextWithSpacesAndExponent", {{kRpm, "  1.65e4 "}, {kGear, "+38."}, {kWheel, ".1E2"}}, {Lock::Speed}, 0, 15240,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kWheel), ScaleLookup(), WriteBox(kSpeed, "13.64"), WriteBox(kMph, "78")}},
    {"UnderflowIsNoFault", {{kRpm, "1E-300"}, {kGear, "1E10"}}, {Lock::Speed}, 0, 15240,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kWheel), ScaleLookup(), WriteBox(kSpeed, "0.00"), WriteBox(kMph, "0")}},
    {"ParsedValueBelowDoubleRangeIsZero", {{kRpm, "1E-400"}}, {Lock::Speed}, 0, 15240,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kWheel), ScaleLookup(), WriteBox(kSpeed, "0.00"), WriteBox(kMph, "0")}},
    {"LargeResultsKeepSevenDigits", {{kRpm, "1E9"}}, {Lock::Speed}, 0, 15240,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kWheel), ScaleLookup(), WriteBox(kSpeed, "826734.90"),
      WriteBox(kMph, "4697357")}},
    {"ResultsFromTenMillionShownScientific", {{kRpm, "1E11"}}, {Lock::Speed}, 0, 15240,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kWheel), ScaleLookup(), WriteBox(kSpeed, "8.267349E7"),
      WriteBox(kMph, "4.697357E8")}},

    // Unreadable texts count as 0; only the box just left gets the message.
    {"UnreadableMotorSpeedLeft", {{kRpm, "abc"}}, {Lock::Speed}, 0, 15240,
     {ReadBox(kRpm), NotANumberMessage(), ReadBox(kGear), ReadBox(kWheel), ScaleLookup(), WriteBox(kSpeed, "0.00"),
      WriteBox(kMph, "0")}},
    {"UnreadableMotorSpeedElsewhere", {{kRpm, "abc"}}, {Lock::Speed}, 1, 15240,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kWheel), ScaleLookup(), WriteBox(kSpeed, "0.00"), WriteBox(kMph, "0")}},
    {"SpacesOnlyAreUnreadable", {{kRpm, "   "}}, {Lock::Speed}, 0, 15240,
     {ReadBox(kRpm), NotANumberMessage(), ReadBox(kGear), ReadBox(kWheel), ScaleLookup(), WriteBox(kSpeed, "0.00"),
      WriteBox(kMph, "0")}},
    {"UnreadableWheelLeft", {{kWheel, "x"}}, {Lock::Speed}, 2, 15240,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kWheel), NotANumberMessage(), ScaleLookup(), WriteBox(kSpeed, "0.00"),
      WriteBox(kMph, "0")}},
    {"UnreadableTextInSourceFiveIsSilent", {{kWheel, "x"}}, {Lock::Speed}, 5, 15240,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kWheel), ScaleLookup(), WriteBox(kSpeed, "0.00"), WriteBox(kMph, "0")}},

    // Motor locked: the motor speed is solved, the speed pair read.
    {"MotorFromModelSpeed", {}, {Lock::Motor}, 3, 15240,
     {ReadBox(kGear), ReadBox(kWheel), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup(), WriteBox(kRpm, "16499")}},
    {"MotorFromTypedModelSpeed", {{kSpeed, "12"}}, {Lock::Motor}, 3, 15240,
     {ReadBox(kGear), ReadBox(kWheel), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup(), WriteBox(kRpm, "14515")}},
    {"MotorFromScaleSpeed", {}, {Lock::Motor}, 4, 15240,
     {ReadBox(kGear), ReadBox(kWheel), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup(), WriteBox(kSpeed, "13.73"),
      WriteBox(kRpm, "16605")}},
    {"MotorFromScaleSpeedAtAnotherScale", {{kMph, "39"}}, {Lock::Motor}, 4, 7620,
     {ReadBox(kGear), ReadBox(kWheel), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup(), WriteBox(kSpeed, "13.73"),
      WriteBox(kRpm, "16605")}},
    {"TypedMotorSpeedIsOverwrittenWhenLocked", {{kRpm, "99999"}}, {Lock::Motor}, 0, 15240,
     {ReadBox(kGear), ReadBox(kWheel), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup(), WriteBox(kRpm, "16499")}},
    {"ScaleChangeLeavesScaleSpeedWhenMotorLocked", {}, {Lock::Motor}, 5, 7620,
     {ReadBox(kGear), ReadBox(kWheel), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup(), WriteBox(kRpm, "16499")}},
    {"UnreadableModelSpeedLeft", {{kSpeed, "x"}}, {Lock::Motor}, 3, 15240,
     {ReadBox(kGear), ReadBox(kWheel), ReadBox(kSpeed), NotANumberMessage(), ReadBox(kMph), ScaleLookup(),
      WriteBox(kRpm, "0")}},
    {"UnreadableScaleSpeedLeft", {{kMph, "x"}}, {Lock::Motor}, 4, 15240,
     {ReadBox(kGear), ReadBox(kWheel), ReadBox(kSpeed), ReadBox(kMph), NotANumberMessage(), ScaleLookup(),
      WriteBox(kSpeed, "0.00"), WriteBox(kRpm, "0")}},

    // Gear or wheel locked.
    {"GearSolved", {}, {Lock::Gear}, 0, 15240,
     {ReadBox(kRpm), ReadBox(kWheel), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup(), WriteBox(kGear, "38")}},
    {"GearSolvedFromScaleSpeed", {{kMph, "39"}}, {Lock::Gear}, 4, 15240,
     {ReadBox(kRpm), ReadBox(kWheel), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup(), WriteBox(kSpeed, "6.86"),
      WriteBox(kGear, "76")}},
    {"WheelSolved", {}, {Lock::Wheel}, 0, 15240,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup(), WriteBox(kWheel, "10")}},
    {"WheelSolvedFromScaleSpeed", {}, {Lock::Wheel}, 4, 15240,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup(), WriteBox(kSpeed, "13.73"),
      WriteBox(kWheel, "10")}},

    // No lock: only an entered scale speed writes anything.
    {"NoLockScaleSpeedEntered", {}, {}, 4, 15240,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kWheel), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup(),
      WriteBox(kSpeed, "13.73")}},
    {"NoLockScaleSpeedEnteredAt4mm", {}, {}, 4, 7620,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kWheel), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup(),
      WriteBox(kSpeed, "27.46")}},

    // Two or more locks: the first in the order motor, gear, wheel, speed is
    // solved and none of the checked boxes is read.
    {"MotorAndSpeedLocked", {}, {Lock::Motor, Lock::Speed}, 0, 15240,
     {ReadBox(kGear), ReadBox(kWheel), ScaleLookup(), WriteBox(kRpm, "0")}},
    {"GearAndWheelLocked", {}, {Lock::Gear, Lock::Wheel}, 0, 15240,
     {ReadBox(kRpm), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup(), WriteBox(kGear, "0")}},
    {"MotorAndGearLocked", {}, {Lock::Motor, Lock::Gear}, 3, 15240,
     {ReadBox(kWheel), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup(), WriteBox(kRpm, "0")}},
    {"WheelAndSpeedLocked", {}, {Lock::Wheel, Lock::Speed}, 4, 15240,
     {ReadBox(kRpm), ReadBox(kGear), ScaleLookup(), WriteBox(kWheel, "0")}},
};
// clang-format on

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class RecalculateRun : public ::testing::TestWithParam<std::tuple<RunCase, std::string>> {};

TEST_P(RecalculateRun, DoesExactlyTheExpectedEffectsInOrder) {
    const auto& [run, separator] = GetParam();
    ScopedDecimalSeparator scoped(separator);
    RecordingWindow window;
    window.Arrange(run.typed, run.locks, run.hundredths, separator);

    const std::vector<WindowEffect> expected = WithSeparator(run.expected, separator);

    ASSERT_NO_THROW(Recalculate(window, run.source));
    EXPECT_EQ(window.effects, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecalculateRun,
                         ::testing::Combine(::testing::ValuesIn(kRunCases),
                                            ::testing::Values(std::string("."), std::string(","))),
                         CaseAndSeparatorName());

// With the speed pair locked, leaving any box or changing the scale gives the
// same answer from the start texts: they agree with one another.
TEST(Recalculate, EverySourceReproducesTheStartTexts) {
    for (std::uint8_t source = 0; source <= tovrel::kScaleListSource; ++source) {
        SCOPED_TRACE(testing::Message() << "source " << int{source});
        RecordingWindow window;
        Recalculate(window, source);
        for (std::size_t box = 0; box < window.texts.size(); ++box) {
            EXPECT_EQ(window.texts[box], kStartTexts[box]) << BoxName(static_cast<ValueBox>(box));
        }
        EXPECT_EQ(window.effects,
                  (std::vector<WindowEffect>{ReadBox(kRpm), ReadBox(kGear), ReadBox(kWheel), ScaleLookup(),
                                             WriteBox(kSpeed, "13.64"), WriteBox(kMph, "78")}));
    }
}

TEST(Recalculate, NoLockWritesNothingUnlessTheScaleSpeedWasLeft) {
    for (std::uint8_t source : {0, 1, 2, 3, 5}) {
        SCOPED_TRACE(testing::Message() << "source " << int{source});
        RecordingWindow window;
        window.LockOnly({});
        Recalculate(window, source);
        EXPECT_EQ(window.effects, (std::vector<WindowEffect>{ReadBox(kRpm), ReadBox(kGear), ReadBox(kWheel),
                                                             ReadBox(kSpeed), ReadBox(kMph), ScaleLookup()}));
    }
}

// Every box holding an unreadable text, left or not: the message comes right
// after that box is read, and only when it is the box just left.
TEST(Recalculate, MessageOnlyForTheBoxJustLeft) {
    const ValueBox boxes[] = {kRpm, kGear, kWheel, kSpeed, kMph};
    for (ValueBox bad : boxes) {
        for (std::uint8_t source = 0; source <= tovrel::kScaleListSource; ++source) {
            SCOPED_TRACE(testing::Message() << BoxName(bad) << " unreadable, source " << int{source});
            RecordingWindow window;
            window.LockOnly({});
            window.Text(bad) = "1..2";

            std::vector<WindowEffect> expected;
            for (ValueBox box : boxes) {
                expected.push_back(ReadBox(box));
                if (box == bad && source == static_cast<std::uint8_t>(bad)) expected.push_back(NotANumberMessage());
            }
            expected.push_back(ScaleLookup());
            if (source == static_cast<std::uint8_t>(kMph)) {
                // The scale speed entered becomes the model speed; unreadable, it is 0.
                expected.push_back(WriteBox(kSpeed, bad == kMph ? "0.00" : "13.73"));
            }

            Recalculate(window, source);
            EXPECT_EQ(window.effects, expected);
        }
    }
}

// A locked box is never read, so even an unreadable text there gives no
// message when it is the box just left.
TEST(Recalculate, LockedBoxIsNeverReadEvenWhenLeft) {
    struct Case {
        Lock lock;
        ValueBox box;
    };
    for (const Case& c : {Case{Lock::Motor, kRpm}, Case{Lock::Gear, kGear}, Case{Lock::Wheel, kWheel},
                          Case{Lock::Speed, kSpeed}, Case{Lock::Speed, kMph}}) {
        SCOPED_TRACE(BoxName(c.box));
        RecordingWindow window;
        window.LockOnly({c.lock});
        window.Text(c.box) = "not a number";
        Recalculate(window, static_cast<std::uint8_t>(c.box));
        for (const WindowEffect& effect : window.effects) {
            EXPECT_NE(effect.kind, WindowEffect::Kind::Message);
            EXPECT_FALSE(effect.kind == WindowEffect::Kind::ReadBox && effect.box == c.box);
        }
        EXPECT_NE(window.Text(c.box), "not a number") << "the solved box is overwritten";
    }
}

// A run keeps nothing: the same window contents give the same effects again.
TEST(Recalculate, KeepsNothingBetweenRuns) {
    RecordingWindow window;
    window.LockOnly({Lock::Motor});
    window.Text(kSpeed) = "12";
    Recalculate(window, 3);
    const std::vector<WindowEffect> first = window.effects;
    window.effects.clear();
    Recalculate(window, 3);
    EXPECT_EQ(window.effects, first);
    EXPECT_EQ(window.Text(kRpm), "14515");
}

TEST(Recalculate, PointTextIsUnreadableWithCommaSeparator) {
    ScopedDecimalSeparator comma(",");
    RecordingWindow window;
    window.LockOnly({Lock::Motor});
    window.Text(kSpeed) = "13.64";
    window.Text(kMph) = "78";
    Recalculate(window, 3);
    EXPECT_EQ(window.effects,
              (std::vector<WindowEffect>{ReadBox(kGear), ReadBox(kWheel), ReadBox(kSpeed), NotANumberMessage(),
                                         ReadBox(kMph), ScaleLookup(), WriteBox(kRpm, "0")}));
}

TEST(Recalculate, CommaTextIsUnreadableWithPointSeparator) {
    ScopedDecimalSeparator point(".");
    RecordingWindow window;
    window.LockOnly({Lock::Motor});
    window.Text(kSpeed) = "13,64";
    Recalculate(window, 3);
    EXPECT_EQ(window.effects,
              (std::vector<WindowEffect>{ReadBox(kGear), ReadBox(kWheel), ReadBox(kSpeed), NotANumberMessage(),
                                         ReadBox(kMph), ScaleLookup(), WriteBox(kRpm, "0")}));
}

// A separator of several bytes (one character) is written into results too.
TEST(Recalculate, WritesResultsWithAMultiByteSeparator) {
    ScopedDecimalSeparator arabic("\xD9\xAB");  // U+066B ARABIC DECIMAL SEPARATOR
    RecordingWindow window;
    window.LockOnly({Lock::Motor});
    window.Text(kSpeed) =
        "13\xD9\xAB"
        "64";
    Recalculate(window, 4);
    EXPECT_EQ(window.Text(kSpeed),
              "13\xD9\xAB"
              "73");
    EXPECT_EQ(window.Text(kRpm), "16605");
}

}  // namespace
