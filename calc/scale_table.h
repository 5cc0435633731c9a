// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace tovrel {

// The size classes of NEM 661 (2011 edition), smallest first: the planner
// judges a model's top speed by its scale's class. The calculator has no use
// for them.
enum class SizeClass { Z, N, TT, H0, S, Zero, IAndLarger };

// Every modelling scale Tovrel knows, smallest scale (largest ratio) first.
struct Scale {
    std::string_view text;     // "4mm (1:76.2)": the calculator's list shows it, design files name the scale by it
    int hundredths;            // scale ratio × 100; arithmetic divides by 100, never parses the text
    SizeClass sizeClass;       // NEM 661's
    std::string_view aliases;  // other names builders give it, comma-separated: "OO, EM, P4, S4"
    bool inCalculator;         // one of the calculator's nine
};

// 3mm is TT's scale in Britain (TT:3), so it takes TT's class although 1:101.6
// lies nearer H0's 1:87 than TT's 1:120. OO, EM and P4/S4 are the track
// standards of 4mm scale; HO is how NMRA documents and many builders write
// NEM's H0, both 1:87.
inline constexpr std::array<Scale, 16> kScales{{
    {"Z (1:220)", 22000, SizeClass::Z, "", false},
    {"1.9mm (1:160)", 16000, SizeClass::N, "", true},
    {"2mm (1:152.4)", 15240, SizeClass::N, "", true},
    {"N (1:148)", 14800, SizeClass::N, "", true},
    {"TT (1:120)", 12000, SizeClass::TT, "", false},
    {"3mm (1:101.6)", 10160, SizeClass::TT, "", true},
    {"3.5mm (1:87.1)", 8710, SizeClass::H0, "", true},
    {"H0 (1:87)", 8700, SizeClass::H0, "HO", false},
    {"4mm (1:76.2)", 7620, SizeClass::H0, "OO, EM, P4, S4", true},
    {"S (1:64)", 6400, SizeClass::S, "", true},
    {"O (1:48)", 4800, SizeClass::Zero, "", false},
    {"O (1:45)", 4500, SizeClass::Zero, "", false},
    {"7mm (1:43.5)", 4350, SizeClass::Zero, "", true},
    {"Gauge 1 (1:32)", 3200, SizeClass::IAndLarger, "", false},
    {"10mm (1:30.5)", 3050, SizeClass::IAndLarger, "", true},
    {"G (1:22.5)", 2250, SizeClass::IAndLarger, "", false},
}};

// An entry of the calculator's scale list: its text and its ratio in
// hundredths, which the list keeps as the entry's data.
struct ScaleEntry {
    std::string_view text;
    int hundredths;
};

namespace scale_table_detail {

inline constexpr std::size_t kCalculatorScaleCount = static_cast<std::size_t>(
    std::count_if(kScales.begin(), kScales.end(), [](const Scale& s) { return s.inCalculator; }));

constexpr std::array<ScaleEntry, kCalculatorScaleCount> CalculatorScales() {
    std::array<ScaleEntry, kCalculatorScaleCount> entries{};
    std::size_t next = 0;
    for (const Scale& scale : kScales) {
        if (scale.inCalculator) entries[next++] = {scale.text, scale.hundredths};
    }
    return entries;
}

}  // namespace scale_table_detail

// The calculator's nine, in the same order.
inline constexpr std::array<ScaleEntry, scale_table_detail::kCalculatorScaleCount> kScaleTable =
    scale_table_detail::CalculatorScales();

inline constexpr std::size_t kDefaultScaleIndex = 1;  // "2mm (1:152.4)"

}  // namespace tovrel
