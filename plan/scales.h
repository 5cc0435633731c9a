// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/scale_table.h"

namespace tovrel::plan {

// The listed scales are kScales (calc/scale_table.h), by index.

// The scale ratio of a listed entry, as the calculator stores it.
double ListedScaleRatio(std::size_t index);

// The listed entry whose ratio is exactly this one, if any.
std::optional<std::size_t> ListedScaleWithRatio(double scaleRatio);

// The entry whose text is exactly this one ("4mm (1:76.2)"), if any.
std::optional<std::size_t> ListedScaleWithText(std::string_view text);

// The entry whose text is this one ("4MM (1:76.2)"), or else every entry
// whose name before the ratio or one of whose other names is this one
// ("h0", "4mm", "OO", "p4"; "O" names two). Names are compared ignoring
// ASCII case, and the letter O and the digit 0 count as one (OO and 00, HO
// and H0 are both written).
std::vector<std::size_t> ListedScalesNamed(std::string_view name);

// A listed scale with its other names, as a list shows it:
// "4mm / OO, EM, P4, S4 (1:76.2)"; the text alone when it has none.
std::string ListedScaleLabel(std::size_t index);

}  // namespace tovrel::plan
