// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/measure_words.h"

#include <QCoreApplication>

#include "plan/nem661.h"
#include "plan/plan.h"

namespace tovrel::planner {

// Gives a measured direction its word, and works out how many decimals its speed and percentage
// need for the rounded figures to stay on the verdict's side of the limits.
QString DirectionWords(plan::Direction direction) {
    return direction == plan::Direction::Forward
               ? QCoreApplication::translate("tovrel::planner::MeasurePanel", "Forward")
               : QCoreApplication::translate("tovrel::planner::MeasurePanel", "Reverse");
}

MeasuredDecimals MeasuredSpeedDecimals(const plan::DirectionSpeed& speed, const plan::MeasureInputs& inputs) {
    MeasuredDecimals decimals;
    // With no verdict, target or percentage there is no side to keep to, so the defaults of 2, 2
    // and 1 stand.
    if (!speed.verdict || !inputs.target || !speed.percentOfTarget) return decimals;
    const plan::Side side = plan::SideOf(*speed.verdict);
    const int tolerance = plan::TolerancePercent(inputs.sizeClass);
    const Extended target = inputs.target->value;
    // Only the target's own unit may get more decimals, as the limits are compared in that unit.
    const int shown = plan::DecimalsToShowSide(speed.speed.scale.In(inputs.target->unit), side, target,
                                               plan::UpperTargetSpeed(target, tolerance), 2);
    (inputs.target->unit == plan::SpeedUnit::Mph ? decimals.mph : decimals.kmh) = shown;
    decimals.percent =
        plan::DecimalsToShowSide(*speed.percentOfTarget, side, 100, plan::UpperTargetSpeed(100, tolerance), 1);
    return decimals;
}

}  // namespace tovrel::planner
