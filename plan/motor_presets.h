// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

namespace tovrel::plan {

struct MotorPreset {
    std::string_view caption;
    int topRpm;
};

// The calculator's Motor menu presets, in menu order, with their captions;
// the one without a speed (Veskor 0615, 0 rpm) is left out. They must stay
// the same as the menu's.
inline constexpr std::array<MotorPreset, 6> kMotorPresets{{
    {"Faulhaber 8v 0816 (max recommended)", 13000},
    {"Faulhaber 1016 (max recommended)", 13000},
    {"Mashima 9/16", 19200},
    {"Mashima 9/19", 16500},
    {"Veskor 0612 Low Voltage Micro Motor", 25000},
    {"Veskor 1012", 25000},
}};

}  // namespace tovrel::plan
