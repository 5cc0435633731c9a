// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tovrel {

// The five value boxes, numbered by the source number each carries.
enum class ValueBox : std::uint8_t { Rpm = 0, GearRatio = 1, WheelSize = 2, Speed = 3, ScaleSpeed = 4 };

// What the user just changed: a value box by its number, or the scale list.
inline constexpr std::uint8_t kScaleListSource = 5;

// The lock boxes, in the order a run looks for the quantity to solve.
enum class Lock : std::uint8_t { Motor, Gear, Wheel, Speed };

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

}  // namespace tovrel
