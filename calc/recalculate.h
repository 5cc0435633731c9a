#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tovrel {

// The five value boxes, numbered by the source number each carries.
enum class ValueBox : std::uint8_t { Rpm = 0, GearRatio = 1, WheelSize = 2, Speed = 3, ScaleSpeed = 4 };

// What the user just changed: a value box by its number, or the scale list.
inline constexpr std::uint8_t kScaleListSource = 5;

enum class Lock : std::uint8_t { Motor, Gear, Wheel, Speed };

inline constexpr std::string_view kNotANumberMessage =
    "Sorry, but what you typed is not a recognisable number.";

// The operations a run needs of the window. The window owns all state; a run
// reads and writes it only through these.
class WindowOperations {
  public:
    virtual ~WindowOperations() = default;
    virtual std::string BoxText(ValueBox box) const = 0;
    virtual void SetBoxText(ValueBox box, std::string_view text) = 0;
    virtual bool IsLocked(Lock lock) const = 0;
    // The selected scale entry's ratio in hundredths; throws ListIndexError
    // (-1) when no entry is selected.
    virtual int SelectedScaleHundredths() const = 0;
    // Shows a plain message and returns once the user has dismissed it.
    virtual void ShowMessage(std::string_view text) = 0;
};

// Reads the unlocked boxes, turns a scale speed just entered into a model
// speed, and solves the drive equation for the first checked lock (motor,
// gear, wheel, speed), writing the answer into its box. An unreadable number
// counts as 0, with a message only for the box named by `source`. Arithmetic
// faults (ArithmeticFault) and the list error (ListIndexError) end the run
// and propagate to the caller.
void Recalculate(WindowOperations& window, std::uint8_t source);

}  // namespace tovrel
