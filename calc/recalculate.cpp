// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/recalculate.h"

#include "calc/checked_arithmetic.h"
#include "calc/drive_units.h"
#include "calc/number_text.h"

namespace tovrel {
namespace {

using checked::Divide;
using checked::Multiply;
using checked::Store;

// How a box's text relates to the working value: the working units in one
// unit shown, and the decimals shown.
struct BoxUnit {
    Extended workingPerShown;
    int decimals;
};

BoxUnit UnitOf(ValueBox box) {
    // Model speed: metres per minute shown, millimetres per minute worked.
    if (box == ValueBox::Speed) return {kMillimetresPerMetre, 2};
    return {1, 0};
}

// Reads one unlocked box. An unreadable text counts as 0 and is reported only
// when this box is the one the user just left; a value beyond the double
// range overflows when it is stored.
double ReadBox(WindowOperations& window, ValueBox box, std::uint8_t source) {
    const std::optional<Extended> value = ParseNumber(window.BoxText(box));
    if (!value) {
        if (source == static_cast<std::uint8_t>(box)) window.ShowMessage(kNotANumberMessage);
        return 0;
    }
    return Store(Multiply(*value, UnitOf(box).workingPerShown));
}

// Writes a working value into its box, in the box's unit and decimals.
void WriteAnswer(WindowOperations& window, ValueBox box, double value) {
    const BoxUnit unit = UnitOf(box);
    window.SetBoxText(box, FormatNumber(Divide(value, unit.workingPerShown), unit.decimals));
}

}  // namespace

void Recalculate(WindowOperations& window, std::uint8_t source) {
    double rpm = 0;
    double gear = 0;
    double wheel = 0;
    double speed = 0;  // mm per minute
    double mph = 0;

    const bool motorLocked = window.IsLocked(Lock::Motor);
    const bool gearLocked = window.IsLocked(Lock::Gear);
    const bool wheelLocked = window.IsLocked(Lock::Wheel);
    const bool speedLocked = window.IsLocked(Lock::Speed);

    if (!motorLocked) rpm = ReadBox(window, ValueBox::Rpm, source);
    if (!gearLocked) gear = ReadBox(window, ValueBox::GearRatio, source);
    if (!wheelLocked) wheel = ReadBox(window, ValueBox::WheelSize, source);
    if (!speedLocked) {
        speed = ReadBox(window, ValueBox::Speed, source);
        mph = ReadBox(window, ValueBox::ScaleSpeed, source);
    }

    const double ratio = Store(RatioFromHundredths(window.SelectedScaleHundredths()));

    if (!speedLocked && source == static_cast<std::uint8_t>(ValueBox::ScaleSpeed)) {
        speed = Store(ModelSpeedFromScaleSpeed(mph, ratio));
        WriteAnswer(window, ValueBox::Speed, speed);
    }

    if (motorLocked) {
        rpm = Store(Multiply(Divide(speed, WheelCircumference(wheel)), gear));
        WriteAnswer(window, ValueBox::Rpm, rpm);
    } else if (gearLocked) {
        gear = Store(GearRatioFromDrive(WheelCircumference(wheel), rpm, speed));
        WriteAnswer(window, ValueBox::GearRatio, gear);
    } else if (wheelLocked) {
        wheel = Store(Divide(Multiply(Divide(Multiply(speed, gear), rpm), 2), kTwoPi));
        WriteAnswer(window, ValueBox::WheelSize, wheel);
    } else if (speedLocked) {
        // Left to right, as written: the circumference first, so that its
        // overflow is the fault reported when the division fails as well.
        // (The order of evaluating function arguments is the compiler's.)
        const double circumference = WheelCircumference(wheel);
        speed = Store(ModelSpeedFromDrive(circumference, rpm, gear));
        mph = Store(ScaleSpeedFromModelSpeed(speed, ratio));
        WriteAnswer(window, ValueBox::Speed, speed);
        WriteAnswer(window, ValueBox::ScaleSpeed, mph);
    }
}

}  // namespace tovrel
