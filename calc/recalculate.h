// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

#include "calc/window_operations.h"

namespace tovrel {

inline constexpr std::string_view kNotANumberMessage = "Sorry, but what you typed is not a recognisable number.";

// Reads the unlocked boxes, turns a scale speed just entered into a model
// speed, and solves the drive equation for the first checked lock (motor,
// gear, wheel, speed), writing the answer into its box. An unreadable number
// counts as 0, with a message only for the box named by `source`. Arithmetic
// faults (ArithmeticFault) and the list error (ListIndexError) end the run
// and propagate to the caller.
void Recalculate(WindowOperations& window, std::uint8_t source);

}  // namespace tovrel
