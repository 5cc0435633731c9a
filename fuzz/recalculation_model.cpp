// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/recalculation_model.h"

#include <cfenv>
#include <string_view>

#include "calc/number_text.h"

#ifdef __clang__
#pragma STDC FENV_ACCESS ON
#endif

namespace fuzz {
namespace {

// Predicts the events and fault that one recalculation should produce, for comparison with a real
// run. Run reads the unlocked boxes, looks up the scale, converts an entered scale speed, then
// solves for the first locked quantity. Its arithmetic goes through Times, Over and Stored, which
// turn FPU flags into a Fault that ends the run. Events recorded before the fault are kept, so the
// order of reads, operations and writes is part of the result.
constexpr long double kMmPerMinutePerMph = 26822.4L;
constexpr long double kTwoPi = 6.283185307179586477L;
constexpr std::string_view kNotANumber = "Sorry, but what you typed is not a recognisable number.";

// The values index the box texts and are compared with the source, so their order must match the
// window's. Both speed boxes, 3 and 4, share lock 3.
enum Box { kRpm, kGear, kWheel, kSpeed, kMph };
enum LockIndex { kMotorLock, kGearLock, kWheelLock, kSpeedLock };

struct Fault {
    std::string message;
};

// Raises the fault that the FPU flagged since the flags were last cleared.
// Underflow and inexact results are not faults.
void ThrowFlaggedFault() {
    // Dividing 0 by 0 raises only the invalid flag, while 5 by 0 raises divide-by-zero, so the
    // operands decide the message.
    const int flags = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    if (flags & FE_INVALID) throw Fault{"Invalid floating point operation"};
    if (flags & FE_DIVBYZERO) throw Fault{"Floating point division by zero"};
    if (flags & FE_OVERFLOW) throw Fault{"Floating point overflow"};
}

// One operation each. The volatiles keep the operation between clearing and
// testing the flags.
long double Times(long double a, long double b) {
    volatile long double x = a;
    volatile long double y = b;
    std::feclearexcept(FE_ALL_EXCEPT);
    volatile long double result = x * y;
    ThrowFlaggedFault();
    return result;
}

long double Over(long double a, long double b) {
    volatile long double x = a;
    volatile long double y = b;
    std::feclearexcept(FE_ALL_EXCEPT);
    volatile long double result = x / y;
    ThrowFlaggedFault();
    return result;
}

// Storing a working value rounds it to a double.
double Stored(long double value) {
    // A value such as 1E400 fits the x87 extended format but overflows here, while 1E-400 quietly
    // becomes 0 and may fault in a later division.
    volatile long double x = value;
    std::feclearexcept(FE_ALL_EXCEPT);
    volatile double result = x;
    ThrowFlaggedFault();
    return result;
}

double Circumference(double diameter) { return Stored(Times(Over(diameter, 2), kTwoPi)); }

class Run {
  public:
    explicit Run(const RunSetup& setup) : setup_(setup) {}

    RunOutcome Outcome() {
        try {
            Steps();
        } catch (const Fault& fault) {
            outcome_.fault = fault.message;
        }
        return outcome_;
    }

  private:
    bool Locked(LockIndex lock) const { return setup_.locks[lock]; }

    // An unreadable text counts as 0, with a message only for the box the
    // user just left.
    double Read(Box box, long double unitFactor = 1) {
        // Recorded before parsing, so the read still shows when the conversion below faults.
        outcome_.events.push_back(tovrel::test::ReadBox(static_cast<tovrel::ValueBox>(box)));
        const std::optional<long double> value = tovrel::ParseNumber(setup_.texts[box], setup_.separator);
        if (!value) {
            if (setup_.source == box) {
                outcome_.events.push_back(tovrel::test::Message(kNotANumber));
            }
            return 0;
        }
        return Stored(unitFactor == 1 ? *value : Times(*value, unitFactor));
    }

    void Write(Box box, long double value, int decimals) {
        outcome_.events.push_back(tovrel::test::WriteBox(static_cast<tovrel::ValueBox>(box),
                                                         tovrel::FormatNumber(value, decimals, setup_.separator)));
    }

    void Steps() {
        double rpm = 0, gear = 0, wheel = 0, speed = 0, mph = 0;
        if (!Locked(kMotorLock)) rpm = Read(kRpm);
        if (!Locked(kGearLock)) gear = Read(kGear);
        if (!Locked(kWheelLock)) wheel = Read(kWheel);
        if (!Locked(kSpeedLock)) {
            speed = Read(kSpeed, 1000);  // metres to millimetres per minute
            mph = Read(kMph);
        }

        // Recorded before the check, so a run without a selected scale still shows its reads and
        // this lookup.
        outcome_.events.push_back(tovrel::test::ScaleLookup());
        if (!setup_.selectedHundredths) throw Fault{"List index out of bounds (-1)"};
        const double ratio = Stored(Over(*setup_.selectedHundredths, 100));

        if (!Locked(kSpeedLock) && setup_.source == kMph) {
            // With 60 mph and a ratio of 76.2, 60 * 26822.4 / 76.2 gives 21120 mm per minute,
            // written as 21.12. This replaces the speed read above for the solving step.
            speed = Stored(Over(Times(kMmPerMinutePerMph, mph), ratio));
            Write(kSpeed, Over(speed, 1000), 2);
        }

        // Only the first lock in this order is solved; any other locked quantity was not read and
        // enters the formula as 0.
        if (Locked(kMotorLock)) {
            const double circumference = Circumference(wheel);
            rpm = Stored(Times(Over(speed, circumference), gear));
            Write(kRpm, rpm, 0);
        } else if (Locked(kGearLock)) {
            const double circumference = Circumference(wheel);
            gear = Stored(Over(Times(circumference, rpm), speed));
            Write(kGear, gear, 0);
        } else if (Locked(kWheelLock)) {
            // speed * gear / rpm is the circumference; doubling it and dividing by two pi gives
            // the diameter.
            wheel = Stored(Over(Times(Over(Times(speed, gear), rpm), 2), kTwoPi));
            Write(kWheel, wheel, 0);
        } else if (Locked(kSpeedLock)) {
            const double circumference = Circumference(wheel);
            const long double perGear = Over(rpm, gear);
            speed = Stored(Times(circumference, perGear));
            // Worked out before either write, so a fault here leaves both speed boxes unwritten.
            mph = Stored(Times(Over(speed, kMmPerMinutePerMph), ratio));
            Write(kSpeed, Over(speed, 1000), 2);
            Write(kMph, mph, 0);
        }
    }

    // Held by reference, so the setup must outlive the Run.
    const RunSetup& setup_;
    RunOutcome outcome_;
};

}  // namespace

RunOutcome ExpectedRun(const RunSetup& setup) { return Run(setup).Outcome(); }

}  // namespace fuzz
