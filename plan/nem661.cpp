// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/nem661.h"

#include <array>
#include <cmath>

#include "plan/number_text.h"

namespace tovrel::plan {
namespace {

// NEM 661 (2011): permitted excess of the model's top speed over the
// prototype's, by size class.
struct ClassFacts {
    SizeClass sizeClass;
    std::string_view name;
    int tolerancePercent;
};
constexpr std::array<ClassFacts, 7> kClasses{{
    {SizeClass::Z, "Z", 60},
    {SizeClass::N, "N", 50},
    {SizeClass::TT, "TT", 40},
    {SizeClass::H0, "H0", 30},
    {SizeClass::S, "S", 20},
    {SizeClass::Zero, "0", 10},
    {SizeClass::IAndLarger, "I and larger", 0},
}};

// NEM 010: the nominal scale of each size, largest ratio (smallest size)
// first. Gauge II counts with I and larger.
struct NominalScale {
    double ratio;
    SizeClass sizeClass;
};
constexpr std::array<NominalScale, 8> kNominalScales{{
    {220, SizeClass::Z},
    {160, SizeClass::N},
    {120, SizeClass::TT},
    {87, SizeClass::H0},
    {64, SizeClass::S},
    {45, SizeClass::Zero},
    {32, SizeClass::IAndLarger},
    {22.5, SizeClass::IAndLarger},
}};

const ClassFacts& Facts(SizeClass sizeClass) { return kClasses[static_cast<std::size_t>(sizeClass)]; }

// x² ≥ product, exactly: the square of a double needs 106 bits, so it is
// split into its rounded value and the rounding error (fma gives the latter
// exactly). The products of neighbouring nominal scales are exact doubles.
bool SquareAtLeast(double x, double product) {
    const double square = x * x;
    if (square != product) return square > product;
    return std::fma(x, x, -square) >= 0;
}

}  // namespace

std::string_view SizeClassName(SizeClass sizeClass) { return Facts(sizeClass).name; }

int TolerancePercent(SizeClass sizeClass) { return Facts(sizeClass).tolerancePercent; }

std::string ToleranceText(SizeClass sizeClass) {
    const int tolerance = TolerancePercent(sizeClass);
    return "NEM 661 class " + std::string(SizeClassName(sizeClass)) + ": " +
           (tolerance == 0 ? "no faster than the target" : "up to " + std::to_string(tolerance) + " % over the target");
}

Extended UpperTargetSpeed(Extended target, int tolerancePercent) { return target * (100 + tolerancePercent) / 100; }

SizeClass NearestSizeClass(double scaleRatio) {
    // Between neighbours a > b on a log scale, x is at least as near a as b
    // when a / x ≤ x / b, that is x² ≥ a·b; the tie goes to a, the smaller size.
    for (std::size_t i = 0; i + 1 < kNominalScales.size(); ++i) {
        const NominalScale& larger = kNominalScales[i];
        const NominalScale& smaller = kNominalScales[i + 1];
        if (SquareAtLeast(scaleRatio, larger.ratio * smaller.ratio)) return larger.sizeClass;
    }
    return kNominalScales.back().sizeClass;
}

std::string_view VerdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::Slow: return "slow";
        case Verdict::Within: return "within";
        case Verdict::Fast: return "fast";
    }
    return "?";
}

Verdict JudgeSpeed(Extended scaleSpeed, Extended target, int tolerancePercent) {
    const Extended shown = DecimalUnits(scaleSpeed, 3);
    if (shown < DecimalUnits(target, 3)) return Verdict::Slow;
    return shown <= DecimalUnits(UpperTargetSpeed(target, tolerancePercent), 3) ? Verdict::Within : Verdict::Fast;
}

}  // namespace tovrel::plan
