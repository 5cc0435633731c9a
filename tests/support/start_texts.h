// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

namespace tovrel::test {

// What the program's five value boxes hold at start, by source number.
inline constexpr std::array<std::string_view, 5> kStartTexts{"16500", "38", "10", "13.64", "78"};

}  // namespace tovrel::test
