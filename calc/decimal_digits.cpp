#include "decimal_digits.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace tovrel {
namespace {

__extension__ typedef unsigned __int128 U128;

constexpr U128 Pow10(int n) {
    U128 result = 1;
    for (int i = 0; i < n; ++i) result *= 10;
    return result;
}

constexpr U128 k10e17 = Pow10(17);
constexpr U128 k10e18 = Pow10(18);
constexpr U128 k10e19 = Pow10(19);

int CountDigits(U128 n) {
    int count = 1;
    while (n >= 10) {
        n /= 10;
        ++count;
    }
    return count;
}

DecimalDigits FromInteger(std::uint64_t leading18, int exponent) {
    DecimalDigits out;
    for (int i = DecimalDigits::kCount - 1; i >= 0; --i) {
        out.digits[static_cast<std::size_t>(i)] = static_cast<unsigned char>(leading18 % 10);
        leading18 /= 10;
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
    int binaryExponent = 0;
    const Extended fraction = std::frexp(value, &binaryExponent);  // [0.5, 1)
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    const int shift = binaryExponent - 64;  // value = mantissa × 2^shift

    if (shift >= 0) {
        if (shift > 63) return false;
        const U128 n = static_cast<U128>(mantissa) << shift;
        const int digits = CountDigits(n);
        if (digits <= DecimalDigits::kCount) {
            out = FromInteger(static_cast<std::uint64_t>(n * Pow10(DecimalDigits::kCount - digits)),
                              digits);
            return true;
        }
        const U128 divisor = Pow10(digits - DecimalDigits::kCount);
        const U128 q = n / divisor;
        const U128 twiceRemainder = (n % divisor) * 2;
        const int cmp = twiceRemainder > divisor ? 1 : (twiceRemainder == divisor ? 0 : -1);
        out = RoundTo18(q, cmp, digits);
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
        const int cmp = fractionBits > halfBit ? 1 : (fractionBits == halfBit ? 0 : -1);
        out = RoundTo18(whole, cmp, exponent);
        return true;
    }
    const U128 divisor = Pow10(digits - DecimalDigits::kCount);
    const U128 q = whole / divisor;
    const U128 twiceRemainder = (whole % divisor) * 2;
    int cmp = twiceRemainder > divisor ? 1 : (twiceRemainder == divisor ? 0 : -1);
    if (cmp == 0 && fractionBits != 0) cmp = 1;
    out = RoundTo18(q, cmp, exponent);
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
