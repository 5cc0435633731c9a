// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/problem_text.h"

namespace tovrel::planner {

using plan::Field;

// Builds the sentences that tell the user what is wrong at an input, in fixed English. InputName
// gives the subject, and ProblemText and NotANumber add what is wrong and the full stop. Both hand
// back the input's reference unchanged beside the text. Nothing is kept between calls: the ratios
// on offer and the number format come in as arguments.
QString InputName(plan::FieldRef where, const QStringList& offerTexts) {
    // Indexes count from 0 and stages from 1, so index 1 reads "Stage 2".
    const QString stage = QStringLiteral("Stage %1").arg(where.index + 1);
    switch (where.field) {
        case Field::Scale: return QStringLiteral("The scale");
        case Field::ScaleCustom: return QStringLiteral("The custom scale");
        case Field::Wheel: return QStringLiteral("The prototype wheel");
        case Field::WheelModelMm: return QStringLiteral("The model wheel");
        case Field::WheelPrototypeFeet: return QStringLiteral("Feet");
        case Field::WheelPrototypeInches: return QStringLiteral("Inches");
        case Field::WheelPrototypeMm: return QStringLiteral("The prototype wheel");
        case Field::TargetValue: return QStringLiteral("The target speed");
        case Field::Motor: return QStringLiteral("The motor");
        case Field::MotorTopRpm: return QStringLiteral("The top speed");
        case Field::MotorNoLoadRpm: return QStringLiteral("The no-load speed");
        case Field::MotorRatedVolts: return QStringLiteral("The rated voltage");
        case Field::MotorSupplyVolts: return QStringLiteral("The supply voltage");
        case Field::MotorSharePercent: return QStringLiteral("The share used");
        case Field::GearingRatio: return QStringLiteral("The overall ratio");
        case Field::GearingTrain: return QStringLiteral("The gear train");
        case Field::StageDriver: return stage + QStringLiteral("'s driver");
        case Field::StageDriven: return stage + QStringLiteral("'s driven gear");
        case Field::Offer:
            if (where.index >= 0 && where.index < offerTexts.size()) {
                return QStringLiteral("Ratio \u201c%1\u201d").arg(offerTexts[where.index]);
            }
            // Reached when the index lies outside the list, as it does when a caller passes an
            // empty one.
            return QStringLiteral("A ratio on offer");
        case Field::SearchRatio: return QStringLiteral("The wanted ratio");
        case Field::SearchSpurTeeth: return QStringLiteral("The spur gear teeth");
        case Field::SearchWormTeeth: return QStringLiteral("The worm wheel teeth");
    }
    // The switch has no default, so a field without a case ends here.
    return QStringLiteral("The value");
}

// Only the core's wording goes through Localise. The name is joined on outside it, so a ratio
// quoted from the user keeps the form it was typed in.
ShownProblem ProblemText(const plan::Problem& problem, const QStringList& offerTexts, const LocaleText& numbers) {
    return {problem.where, InputName(problem.where, offerTexts) + QLatin1Char(' ') + numbers.Localise(plan::ProblemText(problem)) +
                               QLatin1Char('.')};
}

ShownProblem NotANumber(plan::FieldRef where, const QString& typed) {
    // The list can be empty here because InputName reads it only for a ratio on offer, which is
    // quoted directly instead.
    const QString name =
        where.field == Field::Offer ? QStringLiteral("\u201c%1\u201d").arg(typed) : InputName(where, {});
    return {where, name + QStringLiteral(" is not a number.")};
}

}  // namespace tovrel::planner
