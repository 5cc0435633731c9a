// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "calc/extended.h"
#include "calc/scale_table.h"

namespace tovrel::plan {

// The size classes of NEM 661 (2011 edition), kept with the scales.
using tovrel::SizeClass;

std::string_view SizeClassName(SizeClass sizeClass);  // "Z" … "0", "I and larger"

// How far above the prototype's top speed a model may run, in per cent.
int TolerancePercent(SizeClass sizeClass);

// "NEM 661 class H0: up to 30 % over the target" ("… no faster than the
// target" where the tolerance is nothing).
std::string ToleranceText(SizeClass sizeClass);

// The fastest scale speed the class allows for a target, in its unit.
Extended UpperTargetSpeed(Extended target, int tolerancePercent);

// The class of a scale that is not in the list: the one whose NEM 010 scale
// lies nearest on a log scale; exactly between two, the smaller size.
SizeClass NearestSizeClass(double scaleRatio);

enum class Verdict { Slow, Within, Fast };

std::string_view VerdictName(Verdict verdict);  // "slow", "within", "fast"

// Compares a scale speed with the target as both are shown, in thousandths
// of the unit the target was given in: below the target is slow, up to the
// target plus the class's tolerance (also rounded to thousandths) is within.
Verdict JudgeSpeed(Extended scaleSpeed, Extended target, int tolerancePercent);

}  // namespace tovrel::plan
