// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <initializer_list>
#include <random>
#include <utility>
#include <vector>

namespace tovrel::soak {

// The soak's one source of chance: a seeded generator, so that a run can be
// replayed from its seed.
class RandomSource {
  public:
    explicit RandomSource(std::uint64_t seed) : engine_(seed) {}

    // A whole number in [0, count).
    int Below(int count) { return std::uniform_int_distribution<int>(0, count - 1)(engine_); }
    // A whole number in [low, high].
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
    double Fraction() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }
    bool Chance(double probability) { return Fraction() < probability; }

    template <typename T>
    const T& Pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
    }

    // An index chosen with the given relative weights.
    int Weighted(std::initializer_list<int> weights) {
        int total = 0;
        for (int weight : weights) total += weight;
        int roll = Below(total);
        int index = 0;
        for (int weight : weights) {
            if (roll < weight) return index;
            roll -= weight;
            ++index;
        }
        return index - 1;
    }

    // One of the items, each as likely as its weight.
    template <typename T>
    const T& PickWeighted(const std::vector<std::pair<T, int>>& items) {
        int total = 0;
        for (const auto& item : items) total += item.second;
        int roll = Below(total);
        for (const auto& item : items) {
            if (roll < item.second) return item.first;
            roll -= item.second;
        }
        return items.back().first;
    }

  private:
    std::mt19937_64 engine_;
};

}  // namespace tovrel::soak
