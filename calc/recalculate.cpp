#include "recalculate.h"

#include "checked_arithmetic.h"
#include "drive_units.h"
#include "number_text.h"

namespace tovrel {
namespace {

using checked::Divide;
using checked::Multiply;
using checked::Store;

// Reads one unlocked box. An unreadable text counts as 0 and is reported only
// when this box is the one the user just left; a value beyond the double
// range overflows when it is stored.
double ReadBox(WindowOperations& window, ValueBox box, std::uint8_t source, Extended unitFactor = 1) {
    const std::optional<Extended> value = ParseNumber(window.BoxText(box));
    if (!value) {
        if (source == static_cast<std::uint8_t>(box)) window.ShowMessage(kNotANumberMessage);
        return 0;
    }
    return Store(Multiply(*value, unitFactor));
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
        speed = ReadBox(window, ValueBox::Speed, source, 1000);  // metres to millimetres
        mph = ReadBox(window, ValueBox::ScaleSpeed, source);
    }

    const double ratio = Store(RatioFromHundredths(window.SelectedScaleHundredths()));

    if (!speedLocked && source == static_cast<std::uint8_t>(ValueBox::ScaleSpeed)) {
        speed = Store(ModelSpeedFromScaleSpeed(mph, ratio));
        window.SetBoxText(ValueBox::Speed, FormatNumber(Divide(speed, 1000), 2));
    }

    if (motorLocked) {
        rpm = Store(Multiply(Divide(speed, WheelCircumference(wheel)), gear));
        window.SetBoxText(ValueBox::Rpm, FormatNumber(rpm, 0));
    } else if (gearLocked) {
        gear = Store(Divide(Multiply(WheelCircumference(wheel), rpm), speed));
        window.SetBoxText(ValueBox::GearRatio, FormatNumber(gear, 0));
    } else if (wheelLocked) {
        wheel = Store(Divide(Multiply(Divide(Multiply(speed, gear), rpm), 2), kTwoPi));
        window.SetBoxText(ValueBox::WheelSize, FormatNumber(wheel, 0));
    } else if (speedLocked) {
        // Left to right, as written: the circumference first, so that its
        // overflow is the fault reported when the division fails as well.
        // (The order of evaluating function arguments is the compiler's.)
        const double circumference = WheelCircumference(wheel);
        speed = Store(Multiply(circumference, Divide(rpm, gear)));
        mph = Store(ScaleSpeedFromModelSpeed(speed, ratio));
        window.SetBoxText(ValueBox::Speed, FormatNumber(Divide(speed, 1000), 2));
        window.SetBoxText(ValueBox::ScaleSpeed, FormatNumber(mph, 0));
    }
}

}  // namespace tovrel
