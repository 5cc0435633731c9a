// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "plan/nem661.h"

namespace tovrel::plan {

struct PlanScale {
    std::string_view text;  // as the list shows it; the calculator's nine keep their texts
    int hundredths;         // scale ratio × 100
    SizeClass sizeClass;
};

// The calculator's nine scales and the common continental ones, smallest
// scale (largest ratio) first.
inline constexpr std::array<PlanScale, 16> kPlanScales{{
    {"Z (1:220)", 22000, SizeClass::Z},
    {"1.9mm (1:160)", 16000, SizeClass::N},
    {"2mm (1:152.4)", 15240, SizeClass::N},
    {"N (1:148)", 14800, SizeClass::N},
    {"TT (1:120)", 12000, SizeClass::TT},
    {"3mm (1:101.6)", 10160, SizeClass::TT},
    {"3.5mm (1:87.1)", 8710, SizeClass::H0},
    {"H0 (1:87)", 8700, SizeClass::H0},
    {"4mm (1:76.2)", 7620, SizeClass::H0},
    {"S (1:64)", 6400, SizeClass::S},
    {"O (1:48)", 4800, SizeClass::Zero},
    {"O (1:45)", 4500, SizeClass::Zero},
    {"7mm (1:43.5)", 4350, SizeClass::Zero},
    {"Gauge 1 (1:32)", 3200, SizeClass::IAndLarger},
    {"10mm (1:30.5)", 3050, SizeClass::IAndLarger},
    {"G (1:22.5)", 2250, SizeClass::IAndLarger},
}};

// The scale ratio of a listed entry, as the calculator stores it.
double ListedScaleRatio(std::size_t index);

// The listed entry whose ratio is exactly this one, if any.
std::optional<std::size_t> ListedScaleWithRatio(double scaleRatio);

// The entry whose text is exactly this one ("4mm (1:76.2)"), if any.
std::optional<std::size_t> ListedScaleWithText(std::string_view text);

// The entry whose text is this one, ignoring ASCII case ("4MM (1:76.2)"), or
// else every entry whose name before the ratio is this one ("h0", "4mm";
// "O" names two).
std::vector<std::size_t> ListedScalesNamed(std::string_view name);

}  // namespace tovrel::plan
