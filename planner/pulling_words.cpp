// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/pulling_words.h"

#include <QCoreApplication>
#include <QStringList>

#include "desktop/qt_text.h"
#include "planner/form_parts.h"
#include "planner/plan_words.h"

namespace tovrel::planner {
namespace {

// Puts the core's pulling results into the texts shown to the user. WordPulling fills a
// PullingWords member by member, mostly through Either, which words an outcome's value or, when
// there is none, lists by Needs what is still to be given. Outcomes can nest, as a speed within
// the figures at a pull, and then the inner one is worded in its place. The texts are looked up in
// PullingPanel's translation context, named by hand because these are free functions.
QString Tr(const char* text) { return QCoreApplication::translate("tovrel::planner::PullingPanel", text); }

// "needs the stall torque and the weight on the drivers", in the core's names.
QString Needs(const std::vector<plan::PullingInput>& needs) { return Tr("needs %1").arg(PullingInputsInWords(needs)); }

// Only a count of one takes the singular: 0 gives "0 vehicles".
QString Vehicles(std::int64_t count) { return count == 1 ? Tr("1 vehicle") : Tr("%1 vehicles").arg(count); }

// write is called only with a value that is there, so the lambdas passed in need no check of their
// own for the outcome they word.
template <typename T, typename Write>
QString Either(const plan::Outcome<T>& outcome, Write write) {
    return outcome.value ? write(*outcome.value) : Needs(outcome.needs);
}

}  // namespace

PullingWords WordPulling(const plan::PullingResults& results, plan::SpeedUnit speedUnit, const LocaleNumbers& numbers,
                         bool pullAsked) {
    PullingWords words;
    const QString unit = SpeedUnitWords(speedUnit);
    const auto grams = [&](Extended g) { return Tr("%1 g").arg(numbers.Grouped(g, 0)); };
    const auto amps = [&](Extended a) { return Tr("%1 A").arg(numbers.Fixed(a, 3)); };
    // The model's speed can be known while the scale speed is not; the metres a minute are then
    // still given, with what the scale speed needs in brackets.
    const auto speed = [&](const plan::Speed& s) {
        const QString model = Tr("%1 m/min").arg(numbers.Fixed(s.modelMetresPerMinute, 2));
        if (!s.scale.value) return Tr("%1 (the scale speed %2)").arg(model, Needs(s.scale.needs));
        return Tr("%1 %2 (%3)").arg(numbers.Fixed(s.scale.value->In(speedUnit), 2), unit, model);
    };

    words.gearing = Either(results.gearing, [&](const plan::GearingFigures& gearing) {
        // Efficiencies are fractions here and shown as per cent: 0.725 becomes "72.5".
        QString text = Tr("%1 at %2 % efficiency")
                           .arg(numbers.Ratio(gearing.ratio, 2), numbers.Fixed(gearing.efficiency * 100, 1));
        for (const plan::WormStage& worm : gearing.worms) {
            // Stages count from zero in the results and from one in the words, so stage 0 reads
            // "Worm of stage 1".
            text += QLatin1Char('\n') + Tr("Worm of stage %1: ").arg(worm.stage + 1);
            // A worm's mesh and its efficiency are separate outcomes. Without the mesh the lead
            // angle is left out, but the line still ends with the efficiency or what that needs.
            if (const auto& mesh = worm.mesh.value) {
                text += (mesh->selfLocking ? Tr("lead angle %1°, self-locking: it will not coast or be pushed (the "
                                                "limit is %2°); ")
                                           : Tr("lead angle %1°, not self-locking (the limit is %2°); "))
                            .arg(numbers.Fixed(mesh->leadDegrees, 3), numbers.Fixed(mesh->lockingLimitDegrees, 2));
            }
            text += Either(worm.efficiency,
                           [&](Extended e) { return Tr("%1 % efficiency").arg(numbers.Fixed(e * 100, 1)); });
        }
        return text;
    });
    words.stallPull = Either(results.stallPullGrams, [&](Extended g) { return Tr("%1 at the rim").arg(grams(g)); });
    words.adhesion = Either(results.adhesionLimitGrams, grams);
    words.firstLimit =
        Either(results.firstLimit, [](plan::FirstLimit limit) { return ToQString(plan::FirstLimitText(limit)); });
    words.noLoad = Either(results.motorLine, [&](const plan::MotorLine& motor) { return speed(motor.noLoad); });
    // Asked before the outcome is looked at, so an empty pull field gives an invitation to type
    // one and not a list of needs.
    if (!pullAsked) {
        words.atPull = Tr("Type a pull to ask about for its speed and current.");
    } else {
        words.atPull = Either(results.atPull, [&](const plan::AtPull& at) {
            // A pull beyond a limit has no running point, so the limits passed are named and
            // neither speed nor current is looked up. Otherwise the two are worded apart, and one
            // may be a figure while the other says what it needs.
            if (at.passes.Any()) {
                return Tr("%1: %2: no speed").arg(grams(at.pullGrams), ToQString(plan::PassedLimitsText(at.passes)));
            }
            return Tr("%1: %2, %3").arg(grams(at.pullGrams), Either(at.speed, speed), Either(at.amps, amps));
        });
    }
    words.stallAmps = Either(results.stallAmps, [&](Extended a) {
        // The comparison holds only for a value that is there and true; when it is not known
        // whether the current is above the rating, the plain current is shown.
        return results.stallAmpsAboveDecoder.value == true ? Tr("%1, above the decoder's rating").arg(amps(a))
                                                           : amps(a);
    });
    words.adhesionAmps = Either(results.ampsAtAdhesionLimit, amps);
    words.curve = Either(results.curve, [&](const plan::CurveFigures& curve) {
        return Tr("%1° of curve, as %2 % of grade")
            .arg(numbers.Fixed(curve.degrees, 2), numbers.Fixed(curve.equivalentGradePercent, 3));
    });
    // The route does not change the count; it goes to TrainLengthNote, whose remark follows the
    // count when there is one.
    const auto train = [&](const plan::Outcome<plan::TrainLength>& length, plan::Route route) {
        return Either(length, [&](const plan::TrainLength& t) {
            const QString vehicles = Vehicles(t.vehicles);
            const std::string_view note = plan::TrainLengthNote(t, route);
            return note.empty() ? vehicles : Tr("%1: %2").arg(vehicles, ToQString(note));
        });
    };
    words.level = train(results.onLevel, plan::Route::Level);
    words.grade = train(results.onGrade, plan::Route::Grade);
    words.curveVehicles = train(results.onGradeInCurve, plan::Route::GradeInCurve);
    words.climb = Either(results.chart, [&](const plan::PullChart& chart) {
        QStringList parts;
        // Adds a line for one stretch of track, or nothing when its resistance line or the train
        // is absent. A resistance line that the motor's line does not cross means the train cannot
        // move there.
        const auto crossing = [&](const std::optional<plan::ResistanceLine>& line, const QString& where) {
            if (!line || !chart.trainVehicles) return;
            const QString vehicles = Vehicles(*chart.trainVehicles);
            if (!line->crossing) {
                parts << Tr("%1 on %2: too heavy to move").arg(vehicles, where);
                return;
            }
            // The crossing carries both speeds, and the one taken must agree with `unit`, which
            // was worded from the same speedUnit.
            const Extended at = speedUnit == plan::SpeedUnit::Mph ? line->crossing->scaleMph : line->crossing->scaleKmh;
            parts << Tr("%1 on %2 at %3 %4").arg(vehicles, where, numbers.Fixed(at, 2), unit);
        };
        crossing(chart.level, Tr("the level"));
        crossing(chart.grade, Tr("the grade"));
        // The chart can exist without a train to draw on it; no line was added then, and the text
        // asks for the vehicle's weight.
        return parts.isEmpty() ? Tr("needs the weight of a vehicle") : parts.join(QLatin1Char('\n'));
    });
    return words;
}

}  // namespace tovrel::planner
