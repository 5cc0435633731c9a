// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>

namespace tovrel {

// 10^0 … 10^(N-1) in T, worked out at compile time; the caller makes sure
// every one of them is exact in T.
template <typename T, std::size_t N>
constexpr std::array<T, N> PowersOfTen() {
    std::array<T, N> powers{};
    T power = 1;
    for (T& slot : powers) {
        slot = power;
        power *= 10;
    }
    return powers;
}

}  // namespace tovrel
