// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/decimal_digits.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "calc/powers_of_ten.h"

namespace tovrel {
namespace {

__extension__ typedef unsigned __int128 U128;

// 10^0 … 10^38, every power of ten below 2^128. A table, because a run
// formats several numbers and dividing 128-bit values by 10 in a loop is
// what used to dominate the time.
constexpr auto kPowersOfTen = PowersOfTen<U128, 39>();

constexpr U128 Pow10(int n) { return kPowersOfTen[static_cast<std::size_t>(n)]; }

constexpr U128 k10e17 = Pow10(17);
constexpr U128 k10e18 = Pow10(18);
constexpr U128 k10e19 = Pow10(19);

// -1, 0 or 1 as a is below, equal to or above b.
int Compare(U128 a, U128 b) { return a > b ? 1 : (a == b ? 0 : -1); }

// n ÷ divisor, and how the remainder compares with half the divisor: what
// rounding the quotient to the nearest integer needs.
struct Quotient {
    U128 whole;
    int remainderAgainstHalf;
};
Quotient DivideForRounding(U128 n, U128 divisor) { return {n / divisor, Compare((n % divisor) * 2, divisor)}; }

int BitWidth(U128 n) {
    const auto high = static_cast<std::uint64_t>(n >> 64);
    return high != 0 ? 64 + std::bit_width(high) : std::bit_width(static_cast<std::uint64_t>(n));
}

// Decimal digits of n ≥ 1. The bit width times log10(2) (1233 / 4096, just
// below it) never overshoots, so counting up from there takes a step or two.
int CountDigits(U128 n) {
    int count = BitWidth(n) * 1233 >> 12;
    while (count < static_cast<int>(kPowersOfTen.size()) && n >= kPowersOfTen[static_cast<std::size_t>(count)]) {
        ++count;
    }
    return count;
}

DecimalDigits FromInteger(std::uint64_t leading18, int exponent) {
    static_assert(DecimalDigits::kCount == 18);
    // Two halves of nine digits: 32-bit steps, and the two chains overlap.
    auto high = static_cast<std::uint32_t>(leading18 / 1000000000);
    auto low = static_cast<std::uint32_t>(leading18 % 1000000000);
    DecimalDigits out;
    for (std::size_t i = 9; i-- > 0;) {
        out.digits[i] = static_cast<unsigned char>(high % 10);
        out.digits[i + 9] = static_cast<unsigned char>(low % 10);
        high /= 10;
        low /= 10;
    }
    out.exponent = exponent;
    return out;
}

// Rounds q + (remainder / divisor) to an integer, ties to even, and keeps it
// at 18 digits: a carry to 10^18 becomes 10^17 with the exponent raised.
DecimalDigits RoundTo18(U128 q, int cmpHalf, int exponent) {
    if (cmpHalf > 0 || (cmpHalf == 0 && (q & 1))) ++q;
    if (q == k10e18) {
        q = k10e17;
        ++exponent;
    }
    return FromInteger(static_cast<std::uint64_t>(q), exponent);
}

// Exact digits of m × 2^shift with integer arithmetic, for values from 0.01 up
// to 2^127, which covers every number a modeller meets. Returns false outside.
bool ExactDigits(Extended value, DecimalDigits& out) {
    // The extended format holds a 64-bit significand with its leading bit
    // explicit, then the sign and a 15-bit exponent biased by 16383. Reading
    // the fields directly is much cheaper than frexp and ldexp.
    static_assert(sizeof(Extended) >= 10);
    std::uint64_t mantissa = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&mantissa, &value, sizeof mantissa);
    std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&value) + sizeof mantissa,
                sizeof signAndExponent);
    const int shift = (signAndExponent & 0x7FFF) - 16383 - 63;  // value = mantissa × 2^shift

    if (shift >= 0) {
        if (shift > 63) return false;
        const U128 n = static_cast<U128>(mantissa) << shift;
        const int digits = CountDigits(n);
        if (digits <= DecimalDigits::kCount) {
            out = FromInteger(static_cast<std::uint64_t>(n * Pow10(DecimalDigits::kCount - digits)), digits);
            return true;
        }
        const Quotient q = DivideForRounding(n, Pow10(digits - DecimalDigits::kCount));
        out = RoundTo18(q.whole, q.remainderAgainstHalf, digits);
        return true;
    }

    // value × 10^19 = n / 2^k with n exact in 128 bits (mantissa < 2^64,
    // 10^19 < 2^64).
    const int k = -shift;
    if (value < 0.01L || k > 127) return false;
    const U128 n = static_cast<U128>(mantissa) * k10e19;
    const U128 whole = n >> k;
    const U128 fractionBits = n & ((static_cast<U128>(1) << k) - 1);
    const U128 halfBit = static_cast<U128>(1) << (k - 1);
    const int digits = CountDigits(whole);
    // 0.01L lies just below 0.01, so it passes the test above with only 17
    // digits here; the C library handles it.
    if (digits < DecimalDigits::kCount) return false;
    const int exponent = digits - 19;
    if (digits == DecimalDigits::kCount) {
        out = RoundTo18(whole, Compare(fractionBits, halfBit), exponent);
        return true;
    }
    Quotient q = DivideForRounding(whole, Pow10(digits - DecimalDigits::kCount));
    // Bits below the whole part break a tie upwards.
    if (q.remainderAgainstHalf == 0 && fractionBits != 0) q.remainderAgainstHalf = 1;
    out = RoundTo18(q.whole, q.remainderAgainstHalf, exponent);
    return true;
}

// The C library prints extended values exactly rounded; used for the far
// ends of the range.
DecimalDigits PrintedDigits(Extended value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", value);  // d.ddddddddddddddddde±x
    DecimalDigits out;
    int index = 0;
    const char* p = buffer;
    for (; *p != 'e' && *p != '\0'; ++p) {
        if (*p >= '0' && *p <= '9' && index < DecimalDigits::kCount) {
            out.digits[static_cast<std::size_t>(index++)] = static_cast<unsigned char>(*p - '0');
        }
    }
    out.exponent = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
    return out;
}

}  // namespace

DecimalDigits ToDecimalDigits(Extended absValue) {
    if (absValue == 0 || !std::isfinite(absValue)) return {};
    DecimalDigits out;
    if (ExactDigits(absValue, out)) return out;
    return PrintedDigits(absValue);
}

}  // namespace tovrel
