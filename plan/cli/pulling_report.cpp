// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/cli/pulling_report.h"

#include <vector>

#include "plan/number_text.h"

namespace tovrel::plan::cli {
namespace {

// Writes the pulling figures as lines of a padded label and a value. Many figures arrive as an
// Outcome, which holds either a value or the list of inputs still needed; Either hands a value to
// a small writer and otherwise lets Needs name what is lacking, so a gap in the inputs shows on
// its own line. WritePullingReport fixes the order of the lines, and some writers it passes call
// Either again for a figure nested inside another.
std::string Needs(const std::vector<PullingInput>& needs) {
    std::string text = "needs ";
    for (std::size_t i = 0; i < needs.size(); ++i) {
        // Three needs read "a, b and c": the comma goes before the second, and "and" before the
        // last. A single need gets no separator.
        if (i > 0) text += i + 1 == needs.size() ? " and " : ", ";
        text += PullingInputName(needs[i]);
    }
    return text;
}

// The writer is called only when there is a value, so it may take the figure by itself and need
// not handle a gap.
template <typename T, typename Write>
std::string Either(const Outcome<T>& outcome, Write write) {
    return outcome.value ? write(*outcome.value) : Needs(outcome.needs);
}

std::string Grams(Extended grams) { return FormatGrouped(grams, 0) + " g"; }
std::string Amps(Extended amps) { return FormatFixed(amps, 3) + " A"; }

std::string SpeedText(const Speed& speed, SpeedUnit unit) {
    const std::string model = FormatFixed(speed.modelMetresPerMinute, 2) + " m/min";
    // The model speed does not depend on the scale, so it is still shown when the scale speed
    // cannot be worked out.
    if (!speed.scale.value) return model + " (the scale speed " + Needs(speed.scale.needs) + ")";
    const Extended scale = unit == SpeedUnit::Mph ? speed.scale.value->mph : speed.scale.value->kmh;
    return FormatFixed(scale, 2) + " " + std::string(SpeedUnitName(unit)) + " (" + model + ")";
}

std::string GearingText(const GearingFigures& gearing) {
    // Efficiency is held as a fraction, so 0.25 is shown as 25.0 %.
    std::string text = RatioText(gearing.ratio, 2) + " at " + FormatFixed(gearing.efficiency * 100, 1) + " %";
    for (const WormStage& worm : gearing.worms) {
        // Stages count from 0 inside and from 1 for the reader. The spaces after the line break
        // match the label width of 15 in WritePullingReport; change both together.
        text += "\n               worm of stage " + std::to_string(worm.stage + 1) + ": ";
        // The mesh and the efficiency are tested separately, so a known lead angle is shown even
        // while the efficiency still needs an input.
        if (const auto& mesh = worm.mesh.value) {
            text += "lead angle " + FormatFixed(mesh->leadDegrees, 3) + "°, " +
                    (mesh->selfLocking ? "self-locking (it will not coast or be pushed; the limit is "
                                       : "not self-locking (the limit is ") +
                    FormatFixed(mesh->lockingLimitDegrees, 2) + "°), ";
        }
        text +=
            worm.efficiency.value ? FormatFixed(*worm.efficiency.value * 100, 1) + " %" : Needs(worm.efficiency.needs);
    }
    return text;
}

std::string AtPullText(const AtPull& at, SpeedUnit unit) {
    std::string text = Grams(at.pullGrams) + ": ";
    // Once a limit is passed the loco has no speed at this pull, so the limit is named and both
    // speed and current are left out.
    if (at.passes.Any()) return text + PassedLimitsText(at.passes) + ": no speed";
    text += Either(at.speed, [&](const Speed& speed) { return SpeedText(speed, unit); });
    text += ", " + Either(at.amps, Amps);
    return text;
}

// The route affects only the note, not the count. Every count but 1 takes the plural, so 0 gives
// "0 vehicles".
std::string TrainText(const Outcome<TrainLength>& length, Route route) {
    return Either(length, [&](const TrainLength& train) {
        const std::string_view note = TrainLengthNote(train, route);
        return std::to_string(train.vehicles) + " vehicle" + (train.vehicles == 1 ? "" : "s") +
               (note.empty() ? "" : " (" + std::string(note) + ")");
    });
}

}  // namespace

std::string WritePullingReport(const PullingResults& results, SpeedUnit unit) {
    std::string text = "What it can pull (weights and pulls in grams-force)\n";
    const auto line = [&](std::string_view label, const std::string& value) {
        std::string padded(label);
        // resize pads a short label but would also cut one longer than 15 characters; the longest
        // used here, "Stall current", has 13.
        padded.resize(15, ' ');
        text += padded + value + "\n";
    };
    line("Gearing", Either(results.gearing, GearingText));
    line("Stall pull", Either(results.stallPullGrams, [](Extended g) { return Grams(g) + " at the rim"; }));
    line("Adhesion", Either(results.adhesionLimitGrams, [&](Extended g) {
             return Grams(g) +
                    (results.firstLimit.value ? ": " + std::string(FirstLimitText(*results.firstLimit.value)) : "");
         }));
    line("No load", Either(results.motorLine, [&](const MotorLine& motor) { return SpeedText(motor.noLoad, unit); }));
    // An outcome with neither a value nor needs has nothing to report. Without this test Either
    // would print a bare "needs ".
    if (results.atPull.value || !results.atPull.needs.empty()) {
        line("At the pull", Either(results.atPull, [&](const AtPull& at) { return AtPullText(at, unit); }));
    }
    line("Stall current", Either(results.stallAmps, [&](Extended amps) {
             std::string value = Amps(amps);
             // The value is optional, so comparing with true adds the warning only for a known
             // yes. Testing the optional alone would also add it for a known no.
             if (results.stallAmpsAboveDecoder.value == true) value += ", above the decoder's rating";
             return value;
         }));
    line("At the grip", Either(results.ampsAtAdhesionLimit, Amps));
    line("Curve", Either(results.curve, [](const CurveFigures& curve) {
             return FormatFixed(curve.degrees, 2) + "° of curve, as " + FormatFixed(curve.equivalentGradePercent, 3) +
                    " % of grade";
         }));
    line("On the level", TrainText(results.onLevel, Route::Level));
    line("On the grade", TrainText(results.onGrade, Route::Grade));
    line("In the curve", TrainText(results.onGradeInCurve, Route::GradeInCurve));
    // Unlike the lines above, a chart that cannot be worked out is passed over without saying what
    // it needs.
    if (const auto& chart = results.chart.value) {
        const auto crossing = [&](const std::optional<ResistanceLine>& resistance) -> std::string {
            if (!resistance) return "";
            // A resistance line that never meets the pull line has no running speed, which differs
            // from having no resistance line at all.
            if (!resistance->crossing) return "the train is too heavy to move";
            const Extended speed =
                unit == SpeedUnit::Mph ? resistance->crossing->scaleMph : resistance->crossing->scaleKmh;
            return FormatFixed(speed, 2) + " " + std::string(SpeedUnitName(unit)) + " at " +
                   Grams(resistance->crossing->pullGrams);
        };
        if (chart->trainVehicles) {
            const std::string train = std::to_string(*chart->trainVehicles) + " vehicles";
            if (chart->level) line("Level speed", train + ": " + crossing(chart->level));
            if (chart->grade) line("Grade speed", train + ": " + crossing(chart->grade));
        }
    }
    return text;
}

}  // namespace tovrel::plan::cli
