// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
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

// The entry whose text is this one, ignoring ASCII case ("4MM (1:76.2)"), or
// else every entry whose name before the ratio is this one ("h0", "4mm";
// "O" names two).
std::vector<std::size_t> ListedScalesNamed(std::string_view name);

}  // namespace tovrel::plan
