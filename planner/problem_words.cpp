// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/problem_words.h"

#include <QCoreApplication>

#include "desktop/qt_text.h"

namespace tovrel::planner {
namespace {

// Puts problems at the inputs into translated sentences with the locale's numbers. ProblemWords
// picks a predicate by the kind of problem, with LimitWords writing any range in it, and joins it
// to the subject from InputName. The other sentence builders cover text that could not be read as
// a value, or was not there at all. Translations come from three contexts: one for the sentences
// here, and one each for the core's field names and its units.
QString TrProblem(const char* text) { return QCoreApplication::translate("tovrel::planner::ProblemWords", text); }

// A unit as a range ends with it: "rpm", "teeth".
QString UnitWords(std::string_view unit) {
    // The translator needs a terminated C string, which a string_view does not promise, hence the
    // copy. It lives until the call has returned.
    return QCoreApplication::translate("tovrel::plan::Limit", std::string(unit).c_str());
}

QString End(double value, const LocaleNumbers& numbers) { return numbers.GroupedTrimmed(value, 9); }

}  // namespace

QString InputName(plan::FieldRef where, const QStringList& offerTexts) {
    if (where.field == plan::Field::Offer && where.index >= 0 && where.index < offerTexts.size()) {
        return TrProblem("Ratio \u201c%1\u201d").arg(offerTexts[where.index]);
    }
    // A ratio whose index is not in the list, or any ratio when the list is empty, gets this
    // general name.
    if (where.field == plan::Field::Offer) return TrProblem("A ratio on offer");
    // The core's names, "#" standing for the number of a stage.
    const std::string name(plan::NamesOf(where.field).name);
    // The number goes in after translation, so a translated name can place "#" wherever its
    // grammar wants it. Index 1 gives stage 2; a name without "#" comes through unchanged.
    return QCoreApplication::translate("tovrel::plan::Field", name.c_str())
        .replace(QLatin1Char('#'), QString::number(where.index + 1));
}

QString LimitWords(const plan::Limit& limit, const LocaleNumbers& numbers) {
    const QString min = End(limit.min, numbers);
    const QString max = End(limit.max, numbers);
    QString words;
    // Only the plain form writes the unit; the other two carry their own notation. Limits of 10
    // and 500 read "from 10 : 1 to 500 : 1" as a ratio and "from 1:10 to 1:500" as a scale.
    switch (limit.form) {
        case plan::LimitForm::Plain:
            words = limit.unit.empty() ? TrProblem("from %1 to %2").arg(min, max)
                                       : TrProblem("from %1 to %2 %3").arg(min, max, UnitWords(limit.unit));
            break;
        case plan::LimitForm::Ratio: words = TrProblem("from %1 : 1 to %2 : 1").arg(min, max); break;
        case plan::LimitForm::Scale: words = TrProblem("from 1:%1 to 1:%2").arg(min, max); break;
    }
    // The same range in a second unit, added in brackets. Only its ends and unit are used, so its
    // form has no effect.
    if (limit.sameIn != nullptr) {
        words +=
            TrProblem(" (%1 to %2 %3)")
                .arg(End(limit.sameIn->min, numbers), End(limit.sameIn->max, numbers), UnitWords(limit.sameIn->unit));
    }
    return words;
}

ShownProblem ProblemWords(const plan::Problem& problem, const QStringList& offerTexts, const LocaleNumbers& numbers) {
    using Kind = plan::ProblemKind;
    // Kept as a lambda so that the limit is read only for kinds that have one. Each case below
    // that calls it, or reads problem.limit itself, relies on the core having set the limit.
    const auto mustBe = [&] { return TrProblem("must be %1").arg(LimitWords(*problem.limit, numbers)); };
    const QString value = numbers.MessageValue(problem.value);
    const auto trimmed = [&](Extended number) { return numbers.GroupedTrimmed(number, 3); };
    // Takes the unit from the problem itself, not from a limit, so the kinds that quote a speed
    // need problem.unit filled in.
    const auto speed = [&] { return trimmed(problem.value) + QLatin1Char(' ') + UnitWords(problem.unit); };
    QString what;
    // There is no default: a new kind needs its own case here, or its sentence is left without a
    // predicate.
    switch (problem.kind) {
        case Kind::OutOfRange: what = mustBe(); break;
        case Kind::TooLong:
            // Here the limit's maximum is a count of characters and problem.value the length
            // found.
            what = TrProblem("must be at most %1 characters long (it has %2)")
                       .arg(End(problem.limit->max, numbers), numbers.Grouped(problem.value, 0));
            break;
        case Kind::NotListed: what = TrProblem("is not in the scale list"); break;
        case Kind::Negative: what = TrProblem("must not be negative"); break;
        case Kind::TooLarge: what = TrProblem("is too large"); break;
        case Kind::InchesWithFeet: what = TrProblem("must be less than 12 when feet are given"); break;
        case Kind::ModelWheelOutOfRange:
            // The value at fault is worked out from the input, not typed there. The sentence
            // therefore quotes the result first and then gives the range that the result must keep
            // to.
            what = TrProblem("gives a model wheel of %1 mm; the model wheel %2").arg(value, mustBe());
            break;
        case Kind::TopSpeedOutOfRange:
            what = TrProblem("gives a top speed of %1 rpm; the top speed %2").arg(value, mustBe());
            break;
        case Kind::TrainRatioOutOfRange:
            what = TrProblem("comes to %1 : 1; the overall ratio %2").arg(value, mustBe());
            break;
        case Kind::StageCount:
            what = TrProblem("must have from %1 to %2 stages")
                       .arg(End(problem.limit->min, numbers), End(problem.limit->max, numbers));
            break;
        case Kind::RangeReversed: what = TrProblem("must give the fewest teeth first, as MIN-MAX"); break;
        case Kind::NoGears: what = TrProblem("must name at least one gear"); break;
        case Kind::TooManyGears:
            what = TrProblem("must hold at most %1 %2 (it has %3)")
                       .arg(End(problem.limit->max, numbers), UnitWords(problem.limit->unit),
                            numbers.Grouped(problem.value, 0));
            break;
        case Kind::NeededForBand: what = TrProblem("is needed for the NEM 661 band (or search near a ratio)"); break;
        case Kind::NotWhole: what = TrProblem("must be a whole number"); break;
        case Kind::RunLengthDiffers:
            what = TrProblem("must be the same as the first run’s, %1 mm").arg(trimmed(problem.value));
            break;
        // The level arrives already worked out in problem.value; the formula is only shown to the
        // user. With CV5 at 200 and CV66 at 64 it would be 200 × 64 ÷ 128 = 100.
        case Kind::StartNotBelowForward:
            what = TrProblem("must be below the forward full-throttle level in force, %1 (CV5 × CV66 ÷ 128)")
                       .arg(trimmed(problem.value));
            break;
        case Kind::StartNotBelowReverse:
            what = TrProblem("must be below the reverse full-throttle level in force, %1 (CV5 × CV95 ÷ 128)")
                       .arg(trimmed(problem.value));
            break;
        case Kind::AboveTarget: what = TrProblem("must not be above the target, %1").arg(speed()); break;
        case Kind::AboveMatchedTop:
            what = TrProblem("must not be above the top speed the two locos are matched at, %1").arg(speed());
            break;
        case Kind::NotAboveStart: what = TrProblem("must be above the start level, %1").arg(trimmed(problem.value)); break;
        case Kind::SameLevelAsPoint:
            what = TrProblem("must differ from the level of point %1").arg(numbers.Fixed(problem.value, 0));
            break;
        case Kind::SameLevelAsTop:
            what = TrProblem("must differ from the full-throttle level in force, at which the top speed is measured");
            break;
        case Kind::NotAboveLowerSpeed:
            // For this kind problem.second is the level and problem.value the speed, so the second
            // number is written first.
            what = TrProblem("must be above the speed at the lower level %1, %2").arg(trimmed(problem.second), speed());
            break;
        case Kind::CountDiffers:
            what = TrProblem("must name %1 gearboxes, one for each ratio on offer").arg(numbers.Grouped(problem.value, 0));
            break;
        case Kind::NameRepeated: what = TrProblem("has the name of an earlier variant"); break;
        case Kind::EmptyName: what = TrProblem("must have a name"); break;
        case Kind::LessThanDrivers:
            what = TrProblem("must not be less than the weight on the drivers, %1 g").arg(trimmed(problem.value));
            break;
        case Kind::NotBelowStallAmps:
            what = TrProblem("must be less than the stall current, %1 A").arg(trimmed(problem.value));
            break;
        case Kind::StallAmpsAtSupply:
            what = TrProblem("gives a stall current of %1 A, which must be more than the no-load current of %2 A")
                       .arg(trimmed(problem.value), trimmed(problem.second));
            break;
        case Kind::WormCannotTurn:
            what = TrProblem("has a worm whose lead angle of %1° leaves no efficiency at μ %2: it cannot turn "
                             "its wheel")
                       .arg(numbers.Fixed(problem.value, 3), trimmed(problem.second));
            break;
        case Kind::NotBelowTopSpeed:
            // Again value is the speed and second the level, but here the speed comes first in the
            // sentence.
            what = TrProblem("must be below the top speed, %1 at the full-throttle level %2")
                       .arg(speed(), trimmed(problem.second));
            break;
    }
    // Both parts go in through one arg call, which replaces them in a single pass. With chained
    // calls, a "%2" inside a ratio the user typed would be taken for the second placeholder.
    return {problem.where, TrProblem("%1 %2.").arg(InputName(problem.where, offerTexts), what)};
}

ShownProblem NotANumber(plan::FieldRef where, const QString& typed) {
    // The typed text stands in for the ratio's name, so no list of offers is needed.
    const QString name =
        where.field == plan::Field::Offer ? TrProblem("\u201c%1\u201d").arg(typed) : InputName(where, {});
    return {where, TrProblem("%1 is not a number.").arg(name)};
}

ShownProblem NotGiven(plan::FieldRef where) { return {where, TrProblem("%1 is needed.").arg(InputName(where, {}))}; }

ShownProblem NotATeethSet(plan::FieldRef where) {
    return {
        where,
        TrProblem("%1 must be a range of teeth such as 10-40, or a list such as 10,12,15.").arg(InputName(where, {}))};
}

}  // namespace tovrel::planner
