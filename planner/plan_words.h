// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include <QString>

#include "plan/drive_speeds.h"
#include "plan/gear_sizes.h"
#include "plan/inputs.h"
#include "plan/nem661.h"

namespace tovrel::planner {

// The planning core's facts as the window words them (translatable).

QString VerdictWords(plan::Verdict verdict);        // "slow", "within", "fast"
QString SizeClassWords(plan::SizeClass sizeClass);  // "H0", "I and larger"
// "NEM 661 class H0: up to 30 % over the target"
QString ToleranceWords(plan::SizeClass sizeClass);
QString SpeedUnitWords(plan::SpeedUnit unit);  // "mph", "km/h"

// A headroom zone in words, so that it reads without its colour too:
// "green: within the share you plan to use".
QString HeadroomZoneWords(plan::HeadroomZone zone);
// The same in a few words, for a narrow table that says what the zones
// mean above it: "within your share", "above your share", "out of reach".
QString HeadroomZoneShortWords(plan::HeadroomZone zone);

// What a train's sizes say of the gear on its axle: "fouls the rail", "too
// small for the axle" (both, when both), or "clears the rail"; empty when
// neither is known. `fits` is false for a gear that does not fit, true for
// one that clears the rail, for the colour it is shown on.
struct FitWords {
    QString text;
    std::optional<bool> fits;
};
FitWords AxleGearFitWords(const plan::TrainGeometry& geometry);

}  // namespace tovrel::planner
