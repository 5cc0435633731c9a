// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/plan_words.h"

#include <QCoreApplication>
#include <QStringList>

#include "planner/form_parts.h"

namespace tovrel::planner {
namespace {

// Turns the planning core's values into translated text for the window. The enum functions give a
// phrase for each value, and the functions on trains and variants put several such phrases and
// formatted numbers together. They are free functions that keep no state, and text passed through
// TrPlanWords is looked up under one translation context, which has to stay the same for existing
// translations to be found.
QString TrPlanWords(const char* text) { return QCoreApplication::translate("tovrel::planner::PlanWords", text); }

}  // namespace

QString VerdictWords(plan::Verdict verdict) {
    switch (verdict) {
        case plan::Verdict::Slow: return TrPlanWords("slow");
        case plan::Verdict::Within: return TrPlanWords("within");
        case plan::Verdict::Fast: return TrPlanWords("fast");
    }
    // Reached only by a value outside the enumerators; the text is then empty. With no default
    // case, a compiler can warn when a new verdict is left out.
    return {};
}

QString SizeClassWords(plan::SizeClass sizeClass) {
    if (sizeClass == plan::SizeClass::IAndLarger) return TrPlanWords("I and larger");
    // The length goes along with the pointer, so the text ends where the name ends without relying
    // on a terminating zero.
    return QString::fromUtf8(plan::SizeClassName(sizeClass).data(),
                             static_cast<qsizetype>(plan::SizeClassName(sizeClass).size()));
}

QString ToleranceWords(plan::SizeClass sizeClass) {
    const int tolerance = plan::TolerancePercent(sizeClass);
    // A tolerance of 0 gets its own sentence instead of "up to 0 % over the target".
    if (tolerance == 0)
        return TrPlanWords("NEM 661 class %1: no faster than the target").arg(SizeClassWords(sizeClass));
    // The class must be filled in first, as each arg replaces the lowest marker left: H0 with 30
    // gives "NEM 661 class H0: up to 30 % over the target". The bare % is no marker and stays.
    return TrPlanWords("NEM 661 class %1: up to %2 % over the target").arg(SizeClassWords(sizeClass)).arg(tolerance);
}

QString SpeedUnitWords(plan::SpeedUnit unit) {
    return unit == plan::SpeedUnit::Mph ? TrPlanWords("mph") : TrPlanWords("km/h");
}

QString HeadroomZoneWords(plan::HeadroomZone zone) {
    switch (zone) {
        case plan::HeadroomZone::Green: return TrPlanWords("green: within the share you plan to use");
        case plan::HeadroomZone::Amber: return TrPlanWords("amber: above your share, within the motor's reach");
        case plan::HeadroomZone::Red: return TrPlanWords("red: out of the motor's reach");
    }
    return {};
}

QString HeadroomZoneShortWords(plan::HeadroomZone zone) {
    switch (zone) {
        case plan::HeadroomZone::Green: return TrPlanWords("within your share");
        case plan::HeadroomZone::Amber: return TrPlanWords("above your share");
        case plan::HeadroomZone::Red: return TrPlanWords("out of reach");
    }
    return {};
}

QString TrainSizesWords(const plan::TrainGeometry& geometry, const LocaleNumbers& numbers) {
    QStringList parts;
    if (geometry.centreDistancesMm) {
        QStringList centres;
        for (const Extended centre : *geometry.centreDistancesMm) centres << numbers.Fixed(centre, 2);
        // One distance, say 6.4, reads "centre distance 6.40 mm"; with several, the wording adds
        // that they are counted from the motor.
        parts << (centres.size() == 1 ? TrPlanWords("centre distance %1 mm").arg(centres.first())
                                      : TrPlanWords("centre distances %1 mm from the motor").arg(ListInWords(centres)));
    }
    if (geometry.axleGear) {
        parts << TrPlanWords("axle gear %1 mm across").arg(numbers.Fixed(geometry.axleGear->outsideMm, 2));
    }
    return parts.join(TrPlanWords(", "));
}

QStringList TrainSizesMissing(const plan::Plan& plan) {
    const plan::ResolvedInputs& inputs = plan.inputs;
    if (!plan.trainGeometry || !inputs.gearing || !inputs.gearing->train) return {};
    bool worm = false, spur = false;
    // The conditional picks which flag to set, so a train with one worm stage and two spur stages
    // sets both, and a train of spur stages alone is never asked for a worm's sizes.
    for (const plan::GearStage& stage : *inputs.gearing->train) (stage.worm ? worm : spur) = true;
    const plan::GearSizes& sizes = inputs.gearSizes;
    QStringList missing;
    if (worm && !sizes.wormModule) missing << TrPlanWords("the worm's module");
    if (worm && !sizes.wormPitchDiameterMm) missing << TrPlanWords("the worm's pitch diameter");
    if (spur && !sizes.spurModule) missing << TrPlanWords("the spur gears' module");
    return missing;
}

FitWords AxleGearFitWords(const plan::TrainGeometry& geometry) {
    if (!geometry.axleGear) return {};
    const plan::AxleGear& gear = *geometry.axleGear;
    QStringList faults;
    // Compared with false rather than negated, so that a clearance that is not known counts
    // neither as fouling here nor as clearing below.
    if (gear.clearsRail == false) faults << TrPlanWords("fouls the rail");
    if (gear.tooSmallForAxle == true) faults << TrPlanWords("too small for the axle");
    // Faults come before the good news: a gear that clears the rail but is too small for its axle
    // reads only "too small for the axle", with fits false.
    if (!faults.isEmpty()) return {faults.join(TrPlanWords(", ")), false};
    if (gear.clearsRail == true) return {TrPlanWords("clears the rail"), true};
    return {};
}

QStringList VariantColumnTexts(const plan::VariantSummary& summary, plan::SpeedUnit unit,
                               const LocaleNumbers& numbers) {
    const QString dash = QStringLiteral("\u2014");
    const std::optional<plan::PlanRow>& row = summary.gearing;
    QString motor = dash;
    if (summary.motorTopRpm) {
        // A top speed wins over the count of problems, which is shown only when there is no speed;
        // with neither, the dash stays.
        motor = numbers.Grouped(*summary.motorTopRpm, 0);
    } else if (summary.problems > 0) {
        motor = QObject::tr("%n input(s) to correct", nullptr, static_cast<int>(summary.problems));
    }
    QString speed = dash;
    if (row) {
        // Both speeds come ready from the row, so the unit only chooses between them and nothing
        // is converted here.
        const std::optional<Extended>& value = unit == plan::SpeedUnit::Mph ? row->scaleMph : row->scaleKmh;
        if (value) speed = numbers.Fixed(*value, 1);
    }
    QString vehicles = dash;
    if (summary.vehicles) {
        vehicles = summary.vehiclesOnGrade ? QObject::tr("%1 on the grade").arg(*summary.vehicles)
                                           : QObject::tr("%1 on the level").arg(*summary.vehicles);
    }
    // The order must match VariantRowNames, and the count kVariantRows. A variant without gearing
    // has no row, so row is tested before its fields are read, and its ratio, speed, percentage
    // and verdict are all dashes.
    return {motor,
            row ? numbers.Ratio(row->ratio) : dash,
            speed,
            row && row->percentOfTarget ? numbers.Fixed(*row->percentOfTarget, 1) : dash,
            row && row->verdict ? VerdictWords(*row->verdict) : dash,
            summary.stallPullGrams ? numbers.Grouped(*summary.stallPullGrams, 0) : dash,
            vehicles};
}

// One name for each text of VariantColumnTexts, in the same order; a row added or moved in one
// must be added or moved in the other.
QStringList VariantRowNames(plan::SpeedUnit unit) {
    return {QObject::tr("Motor at top speed, rpm"),
            QObject::tr("Ratio"),
            QObject::tr("Top scale speed, %1").arg(SpeedUnitWords(unit)),
            QObject::tr("% of target"),
            QObject::tr("NEM 661"),
            QObject::tr("Stall pull, g"),
            QObject::tr("Train length")};
}

}  // namespace tovrel::planner
