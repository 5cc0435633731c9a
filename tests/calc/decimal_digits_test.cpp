// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "calc/decimal_digits.h"

namespace {

using tovrel::DecimalDigits;
using tovrel::Extended;
using tovrel::ToDecimalDigits;

// The reference: the C library prints an extended value correctly rounded
// (ties to even) to 18 significant digits with "%.17Le".
std::string Reference(Extended value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", value);
    std::string digits;
    const char* p = buffer;
    for (; *p != 'e'; ++p) {
        if (*p != '.') digits += *p;
    }
    // d.ddd…e±x is 0.dddd… × 10^(x + 1)
    return digits + " E" + std::to_string(std::atoi(p + 1) + 1);
}

std::string Written(const DecimalDigits& decimal) {
    std::string digits;
    for (unsigned char d : decimal.digits) digits += static_cast<char>('0' + d);
    return digits + " E" + std::to_string(decimal.exponent);
}

void ExpectSameAsCLibrary(Extended value) {
    EXPECT_EQ(Written(ToDecimalDigits(value)), Reference(value)) << std::hexfloat << value;
}

TEST(DecimalDigits, ZeroHasNoDigits) {
    const DecimalDigits zero = ToDecimalDigits(0);
    EXPECT_EQ(zero.exponent, 0);
    for (unsigned char d : zero.digits) EXPECT_EQ(d, 0);
}

TEST(DecimalDigits, KnownValues) {
    struct Case {
        Extended value;
        const char* written;
    };
    // clang-format off
    const Case cases[] = {
        {1, "100000000000000000 E1"},
        {13.64, "136400000000000006 E2"},  // the double nearest 13.64
        {13.64L, "136400000000000000 E2"},
        {0.5L, "500000000000000000 E0"},
        {0.01L, "100000000000000000 E-1"},
        {0.05, "500000000000000028 E-1"},
        {16500, "165000000000000000 E5"},
        {1234567890123456785, "123456789012345678 E19"},  // tie: 8 is even, stays
        {1234567890123456795, "123456789012345680 E19"},  // tie: 9 is odd, rounds up
        {1234567890123456786, "123456789012345679 E19"},
        {999999999999999999.5L, "100000000000000000 E19"},  // carry out of the first digit
        {123456789012345.6875L, "123456789012345688 E15"},  // tie below the point, to even
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(Written(ToDecimalDigits(c.value)), c.written) << std::hexfloat << c.value;
}

// Random extended values over the range that the integer path covers, from
// 0.01 up to 2^127, with every mantissa bit random.
TEST(DecimalDigits, RandomValuesMatchTheCLibrary) {
    std::mt19937_64 random(1987);
    std::uniform_int_distribution<int> binaryExponent(-7, 127);
    for (int i = 0; i < 200000 && !HasFailure(); ++i) {
        const std::uint64_t mantissa = random() | (std::uint64_t{1} << 63);
        const Extended value = std::ldexp(static_cast<Extended>(mantissa), binaryExponent(random) - 64);
        ExpectSameAsCLibrary(value);
    }
}

// Powers of ten and their neighbours a few units in the last place away,
// where the digit count and the exponent change.
TEST(DecimalDigits, AroundPowersOfTen) {
    for (int power = -2; power <= 38 && !HasFailure(); ++power) {
        const Extended exact = std::pow(10.0L, power);
        Extended below = exact;
        Extended above = exact;
        for (int step = 0; step < 20; ++step) {
            ExpectSameAsCLibrary(below);
            ExpectSameAsCLibrary(above);
            below = std::nextafter(below, 0.0L);
            above = std::nextafter(above, 1e40L);
        }
    }
}

// Values exactly halfway between two 18-digit decimals, and values a unit in
// the last place either side of such a tie.
TEST(DecimalDigits, TiesAndNearTies) {
    std::mt19937_64 random(42);
    std::uniform_int_distribution<std::uint64_t> eighteenDigits(100000000000000000ULL, 999999999999999999ULL);
    for (int i = 0; i < 20000 && !HasFailure(); ++i) {
        const std::uint64_t n = eighteenDigits(random);
        // n + 0.5 has 19 digits ending in 5 and is exact in 64 bits.
        const Extended half = static_cast<Extended>(n) + 0.5L;
        ExpectSameAsCLibrary(half);
        ExpectSameAsCLibrary(std::nextafter(half, 0.0L));
        ExpectSameAsCLibrary(std::nextafter(half, 1e40L));
        // n × 10 + 5 (19 digits, below 2^64): an integer tie.
        if (n < 1844674407370955161ULL) {
            const Extended tie = static_cast<Extended>(n * 10 + 5);
            ExpectSameAsCLibrary(tie);
            ExpectSameAsCLibrary(tie * 16);    // still exact, a tie further up
            ExpectSameAsCLibrary(tie / 1024);  // and one below the point
        }
    }
}

// Outside the integer path the digits still match the C library.
TEST(DecimalDigits, FarEndsOfTheRange) {
    // clang-format off
    const Extended values[] = {0.0099999L, 1e-5L, 1e-300L, 1e-4000L, 4.9406564584124654e-324L,
                               std::numeric_limits<Extended>::denorm_min(), std::numeric_limits<Extended>::min(),
                               std::ldexp(1.0L, 127), std::ldexp(1.0L, 127) * 1.5L, 1e308L, 1e4000L,
                               std::numeric_limits<Extended>::max()};
    // clang-format on
    for (const Extended value : values) ExpectSameAsCLibrary(value);
    EXPECT_EQ(Written(ToDecimalDigits(std::ldexp(1.0L, 127))), "170141183460469232 E39");
}

}  // namespace
