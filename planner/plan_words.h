// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "plan/drive_speeds.h"
#include "plan/gear_sizes.h"
#include "plan/inputs.h"
#include "plan/nem661.h"
#include "plan/plan.h"
#include "plan/variants.h"
#include "planner/locale_numbers.h"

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

// A gear train's sizes as its geometry gives them: "centre distance 6.40
// mm, axle gear 8.40 mm across", "centre distances 6.40 and 9.00 mm from
// the motor, …"; empty when the sizes give neither.
QString TrainSizesWords(const plan::TrainGeometry& geometry, const LocaleNumbers& numbers);
// The sizes the design's train still lacks for its geometry, in words:
// "the spur gears' module"; none for a design without a train.
QStringList TrainSizesMissing(const plan::Plan& plan);

// What a train's sizes say of the gear on its axle: "fouls the rail", "too
// small for the axle" (both, when both), or "clears the rail"; empty when
// neither is known. `fits` is false for a gear that does not fit, true for
// one that clears the rail, for the colour it is shown on.
struct FitWords {
    QString text;
    std::optional<bool> fits;
};
FitWords AxleGearFitWords(const plan::TrainGeometry& geometry);

// One column of the variants side by side, a text for each row: the motor
// at top speed (or how many inputs to correct), the ratio, the top scale
// speed in `unit`, the per cent of the target, the NEM 661 verdict, the
// stall pull and the train length; a dash for what the variant lacks.
inline constexpr int kVariantRows = 7;
QStringList VariantColumnTexts(const plan::VariantSummary& summary, plan::SpeedUnit unit, const LocaleNumbers& numbers);
// The rows' names, as the table's first column shows them.
QStringList VariantRowNames(plan::SpeedUnit unit);

}  // namespace tovrel::planner
