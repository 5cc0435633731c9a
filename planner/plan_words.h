// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "plan/inputs.h"
#include "plan/nem661.h"

namespace tovrel::planner {

// The planning core's facts as the window words them (translatable).

QString VerdictWords(plan::Verdict verdict);        // "slow", "within", "fast"
QString SizeClassWords(plan::SizeClass sizeClass);  // "H0", "I and larger"
// "NEM 661 class H0: up to 30 % over the target"
QString ToleranceWords(plan::SizeClass sizeClass);
QString SpeedUnitWords(plan::SpeedUnit unit);  // "mph", "km/h"

}  // namespace tovrel::planner
