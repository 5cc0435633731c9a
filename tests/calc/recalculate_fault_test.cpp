// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/error_text.h"
#include "calc/errors.h"
#include "calc/recalculate.h"
#include "tests/calc/run_expectations.h"
#include "tests/support/recording_window.h"
#include "tests/support/scoped_separator.h"

using namespace tovrel::test;

// These runs end in an arithmetic fault or the list error. The effects show
// where each run stopped: nothing is read, shown or written after the fault.
// The build compiles these at -O2; the faults must still be caught there.

namespace {

using tovrel::Lock;
using tovrel::Recalculate;
using tovrel::ValueBox;

constexpr const char* kDivisionByZero = "Floating point division by zero";
constexpr const char* kInvalidOperation = "Invalid floating point operation";
constexpr const char* kOverflow = "Floating point overflow";
constexpr const char* kNoScaleSelected = "List index out of bounds (-1)";

struct FaultCase {
    const char* name;
    std::vector<std::pair<ValueBox, std::string>> typed;
    std::vector<Lock> locks;
    std::uint8_t source;
    std::optional<int> hundredths;  // no value: no scale entry selected
    std::vector<WindowEffect> effectsUntilFault;
    const char* message;
};

// clang-format off
const std::vector<FaultCase> kFaultCases = {
    // Zero divisions that ordinary input reaches.
    {"SpeedLockedGearZero", {{kGear, "0"}}, {Lock::Speed}, 1, 15240,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kWheel), ScaleLookup()}, kDivisionByZero},
    {"SpeedLockedGearAndMotorZero", {{kGear, "0"}, {kRpm, "0"}}, {Lock::Speed}, 1, 15240,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kWheel), ScaleLookup()}, kInvalidOperation},
    {"UnreadableGearCountsAsZero", {{kGear, "x"}}, {Lock::Speed}, 1, 15240,
     {ReadBox(kRpm), ReadBox(kGear), NotANumberMessage(), ReadBox(kWheel), ScaleLookup()}, kDivisionByZero},
    {"MotorLockedWheelZero", {{kWheel, "0"}}, {Lock::Motor}, 2, 15240,
     {ReadBox(kGear), ReadBox(kWheel), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup()}, kDivisionByZero},
    {"MotorLockedWheelAndSpeedZero", {{kWheel, "0"}, {kSpeed, "0"}}, {Lock::Motor}, 2, 15240,
     {ReadBox(kGear), ReadBox(kWheel), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup()}, kInvalidOperation},
    {"GearLockedSpeedZero", {{kSpeed, "0"}}, {Lock::Gear}, 3, 15240,
     {ReadBox(kRpm), ReadBox(kWheel), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup()}, kDivisionByZero},
    {"GearLockedSpeedAndMotorZero", {{kSpeed, "0"}, {kRpm, "0"}}, {Lock::Gear}, 3, 15240,
     {ReadBox(kRpm), ReadBox(kWheel), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup()}, kInvalidOperation},
    {"WheelLockedMotorZero", {{kRpm, "0"}}, {Lock::Wheel}, 0, 15240,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup()}, kDivisionByZero},
    {"WheelLockedMotorAndSpeedZero", {{kRpm, "0"}, {kSpeed, "0"}}, {Lock::Wheel}, 0, 15240,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup()}, kInvalidOperation},
    {"AllLockedSolvesMotorFromNothing", {}, {Lock::Motor, Lock::Gear, Lock::Wheel, Lock::Speed}, 0, 15240,
     {ScaleLookup()}, kInvalidOperation},

    // A parsed value beyond the double range overflows when it is stored:
    // the run ends at that box.
    {"MotorSpeedBeyondDoubleRange", {{kRpm, "1E400"}}, {Lock::Speed}, 0, 15240, {ReadBox(kRpm)}, kOverflow},
    {"GearBeyondDoubleRange", {{kGear, "1E400"}}, {Lock::Speed}, 0, 15240,
     {ReadBox(kRpm), ReadBox(kGear)}, kOverflow},
    {"NegativeWheelBeyondDoubleRange", {{kWheel, "-1E400"}}, {Lock::Speed}, 2, 15240,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kWheel)}, kOverflow},
    {"ModelSpeedOverflowsWhenTurnedToMillimetres", {{kSpeed, "1E306"}}, {Lock::Motor}, 3, 15240,
     {ReadBox(kGear), ReadBox(kWheel), ReadBox(kSpeed)}, kOverflow},
    {"ModelSpeedOverflowsExtendedRangeWhenTurnedToMillimetres", {{kSpeed, "1E4931"}}, {Lock::Motor}, 3, 15240,
     {ReadBox(kGear), ReadBox(kWheel), ReadBox(kSpeed)}, kOverflow},
    {"ScaleSpeedBeyondDoubleRange", {{kMph, "1E400"}}, {Lock::Motor}, 4, 15240,
     {ReadBox(kGear), ReadBox(kWheel), ReadBox(kSpeed), ReadBox(kMph)}, kOverflow},
    {"OverflowAfterMessage", {{kRpm, "x"}, {kGear, "1E400"}}, {Lock::Speed}, 0, 15240,
     {ReadBox(kRpm), NotANumberMessage(), ReadBox(kGear)}, kOverflow},

    // Overflow inside the wheel circumference of a huge diameter.
    {"HugeWheelSpeedLocked", {{kWheel, "1E308"}}, {Lock::Speed}, 2, 15240,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kWheel), ScaleLookup()}, kOverflow},
    {"HugeWheelAndGearZero", {{kWheel, "1E308"}, {kGear, "0"}}, {Lock::Speed}, 2, 15240,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kWheel), ScaleLookup()}, kOverflow},  // left to right: circumference first
    {"HugeWheelMotorLocked", {{kWheel, "1E308"}}, {Lock::Motor}, 2, 15240,
     {ReadBox(kGear), ReadBox(kWheel), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup()}, kOverflow},

    // Overflow when a result is stored.
    {"ModelSpeedResultTooLarge", {{kRpm, "1E308"}, {kGear, "0.001"}}, {Lock::Speed}, 0, 15240,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kWheel), ScaleLookup()}, kOverflow},
    {"MotorResultTooLarge", {{kSpeed, "1E305"}, {kGear, "100"}}, {Lock::Motor}, 3, 15240,
     {ReadBox(kGear), ReadBox(kWheel), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup()}, kOverflow},
    {"GearResultTooLarge", {{kRpm, "1E300"}, {kWheel, "1E300"}, {kSpeed, "1E-300"}}, {Lock::Gear}, 3, 15240,
     {ReadBox(kRpm), ReadBox(kWheel), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup()}, kOverflow},
    {"WheelResultTooLarge", {{kSpeed, "1E300"}, {kGear, "1E10"}, {kRpm, "1E-10"}}, {Lock::Wheel}, 0, 15240,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup()}, kOverflow},
    {"ModelSpeedFromScaleSpeedTooLarge", {{kMph, "1E306"}}, {}, 4, 3050,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kWheel), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup()}, kOverflow},

    // A fault after the scale speed was turned into a model speed: SpeedBox
    // keeps its new text, nothing else is written.
    {"ScaleSpeedEnteredThenWheelZero", {{kWheel, "0"}}, {Lock::Motor}, 4, 15240,
     {ReadBox(kGear), ReadBox(kWheel), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup(), WriteBox(kSpeed, "13.73")},
     kDivisionByZero},
    {"ZeroScaleSpeedEnteredThenWheelZero", {{kWheel, "0"}, {kMph, "0"}}, {Lock::Motor}, 4, 15240,
     {ReadBox(kGear), ReadBox(kWheel), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup(), WriteBox(kSpeed, "0.00")},
     kInvalidOperation},
    {"ZeroScaleSpeedEnteredGearLocked", {{kMph, "0"}}, {Lock::Gear}, 4, 15240,
     {ReadBox(kRpm), ReadBox(kWheel), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup(), WriteBox(kSpeed, "0.00")},
     kDivisionByZero},
    {"ScaleSpeedEnteredThenResultTooLarge", {{kMph, "1E300"}, {kRpm, "1E-300"}}, {Lock::Wheel}, 4, 15240,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup(),
      WriteBox(kSpeed, "1.76E299")},
     kOverflow},

    // No scale entry selected: the lookup fails after the reads and their
    // messages, before anything is written.
    {"NoScaleAfterMessage", {{kRpm, "x"}}, {Lock::Speed}, 0, std::nullopt,
     {ReadBox(kRpm), NotANumberMessage(), ReadBox(kGear), ReadBox(kWheel), ScaleLookup()}, kNoScaleSelected},
    {"NoScaleBeforeScaleSpeedWritten", {{kMph, "x"}}, {}, 4, std::nullopt,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kWheel), ReadBox(kSpeed), ReadBox(kMph), NotANumberMessage(),
      ScaleLookup()},
     kNoScaleSelected},
    {"NoScaleMotorLocked", {}, {Lock::Motor}, 5, std::nullopt,
     {ReadBox(kGear), ReadBox(kWheel), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup()}, kNoScaleSelected},
    {"NoScaleNoLock", {}, {}, 5, std::nullopt,
     {ReadBox(kRpm), ReadBox(kGear), ReadBox(kWheel), ReadBox(kSpeed), ReadBox(kMph), ScaleLookup()},
     kNoScaleSelected},
};
// clang-format on

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class RecalculateFault : public ::testing::TestWithParam<std::tuple<FaultCase, std::string>> {};

TEST_P(RecalculateFault, StopsAtTheFaultWithItsMessage) {
    const auto& [fault, separator] = GetParam();
    ScopedDecimalSeparator scoped(separator);
    RecordingWindow window;
    window.Arrange(fault.typed, fault.locks, fault.hundredths, separator);
    const auto textsBefore = window.texts;

    const std::vector<WindowEffect> expected = WithSeparator(fault.effectsUntilFault, separator);

    std::string message;
    bool isArithmeticFault = false;
    bool isListError = false;
    try {
        Recalculate(window, fault.source);
        ADD_FAILURE() << "the run completed";
    } catch (const tovrel::ArithmeticFault& e) {
        isArithmeticFault = true;
        message = e.what();
    } catch (const tovrel::ListIndexError& e) {
        isListError = true;
        message = e.what();
    }

    EXPECT_EQ(message, fault.message);
    EXPECT_EQ(isListError, message == kNoScaleSelected);
    EXPECT_EQ(isArithmeticFault, message != kNoScaleSelected);
    EXPECT_EQ(window.effects, expected);

    // Boxes not written before the fault keep their texts.
    for (std::size_t box = 0; box < window.texts.size(); ++box) {
        const bool written = std::any_of(expected.begin(), expected.end(), [&](const WindowEffect& effect) {
            return effect.kind == WindowEffect::Kind::WriteBox && static_cast<std::size_t>(effect.box) == box;
        });
        if (!written) {
            EXPECT_EQ(window.texts[box], textsBefore[box]) << BoxName(static_cast<ValueBox>(box));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RecalculateFault,
                         ::testing::Combine(::testing::ValuesIn(kFaultCases),
                                            ::testing::Values(std::string("."), std::string(","))),
                         CaseAndSeparatorName());

// What the error display makes of each fault that reaches it.
TEST(RecalculateFaultDisplay, ArithmeticFaultsGainAFullStopTheListErrorDoesNot) {
    struct Case {
        std::vector<std::pair<ValueBox, std::string>> typed;
        std::optional<int> hundredths;
        const char* shown;
    };
    // clang-format off
    const Case cases[] = {
        {{{kGear, "0"}}, 15240, "Floating point division by zero."},
        {{{kGear, "0"}, {kRpm, "0"}}, 15240, "Invalid floating point operation."},
        {{{kRpm, "1E400"}}, 15240, "Floating point overflow."},
        {{}, std::nullopt, "List index out of bounds (-1)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        RecordingWindow window;
        for (const auto& [box, text] : c.typed) window.Text(box) = text;
        window.selectedHundredths = c.hundredths;
        std::string shown;
        try {
            Recalculate(window, 0);
        } catch (const std::exception& e) {
            shown = tovrel::ErrorDisplayText(e.what());
        }
        EXPECT_EQ(shown, c.shown);
    }
}

// A fault leaves nothing behind: once the user fixes the box, the next run
// works normally.
TEST(RecalculateFaultDisplay, WindowCarriesOnAfterAFault) {
    RecordingWindow window;
    window.Text(kGear) = "0";
    EXPECT_THROW(Recalculate(window, 1), tovrel::DivisionByZeroFault);
    window.Text(kGear) = "38";
    window.effects.clear();
    Recalculate(window, 1);
    EXPECT_EQ(window.Text(kSpeed), "13.64");
    EXPECT_EQ(window.Text(kMph), "78");
}

}  // namespace
