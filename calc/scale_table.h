// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace tovrel {

struct ScaleEntry {
    std::string_view text;  // shown in the scale list
    int hundredths;         // scale ratio × 100, kept as the entry's data
};

// The modelling scales offered, smallest first. The ratio used in arithmetic
// is the whole number of hundredths divided by 100, never parsed from text.
inline constexpr std::array<ScaleEntry, 9> kScaleTable{{
    {"1.9mm (1:160)", 16000},
    {"2mm (1:152.4)", 15240},
    {"N (1:148)", 14800},
    {"3mm (1:101.6)", 10160},
    {"3.5mm (1:87.1)", 8710},
    {"4mm (1:76.2)", 7620},
    {"S (1:64)", 6400},
    {"7mm (1:43.5)", 4350},
    {"10mm (1:30.5)", 3050},
}};

inline constexpr std::size_t kDefaultScaleIndex = 1;  // "2mm (1:152.4)"

}  // namespace tovrel
