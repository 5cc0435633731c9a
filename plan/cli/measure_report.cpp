// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/cli/measure_report.h"

#include <optional>
#include <vector>

#include "plan/cli/text_table.h"
#include "plan/nem661.h"
#include "plan/number_text.h"
#include "plan/plan.h"

namespace tovrel::plan::cli {
namespace {

// A direction's speeds in the table, the target's unit and the per cent
// with as many decimals as it takes never to contradict the verdict.
std::vector<std::string> SpeedCells(const DirectionSpeed& speed, const MeasureInputs& inputs) {
    // These defaults stand when there is no verdict or no target, since rounding then has no
    // verdict to contradict.
    int mphDecimals = 2;
    int kmhDecimals = 2;
    int percentDecimals = 1;
    // A verdict has to come with percentOfTarget, which is dereferenced below without a test of
    // its own.
    if (speed.verdict && inputs.target) {
        const Side side = SideOf(*speed.verdict);
        const int tolerance = TolerancePercent(inputs.sizeClass);
        const Extended target = inputs.target->value;
        // The speed is compared in the target's own unit, starting from two decimals. Against a
        // target of 60, a speed of 59.996 would round to 60.00 and no longer look below it, so it
        // needs a third decimal.
        const int decimals = DecimalsToShowSide(speed.speed.scale.In(inputs.target->unit), side, target,
                                                UpperTargetSpeed(target, tolerance), 2);
        (inputs.target->unit == SpeedUnit::Mph ? mphDecimals : kmhDecimals) = decimals;
        // The same comparison on the scale where the target is 100, so the upper bound is worked
        // out from 100 too.
        percentDecimals = DecimalsToShowSide(*speed.percentOfTarget, side, 100, UpperTargetSpeed(100, tolerance), 1);
    }
    const auto lap = [](const std::optional<TrackSpeed>& track, SpeedUnit unit) {
        return track ? FormatFixed(track->scale.In(unit), 2) : std::string();
    };
    // The ten cells must keep the order of the header in SpeedsTable. A lap count of 0 marks a
    // speed that was entered directly, and a missing slowest or fastest lap leaves its cell blank.
    return {std::string(DirectionName(speed.direction)),
            speed.laps == 0 ? "given" : std::to_string(speed.laps),
            FormatFixed(speed.speed.MetresPerMinute(), 2),
            FormatFixed(speed.speed.MmPerSecond(), 1),
            FormatFixed(speed.speed.scale.mph, mphDecimals),
            FormatFixed(speed.speed.scale.kmh, kmhDecimals),
            speed.percentOfTarget ? FormatFixed(*speed.percentOfTarget, percentDecimals) : "",
            speed.verdict ? std::string(VerdictName(*speed.verdict)) : "",
            lap(speed.slowestLap, inputs.speedUnit),
            lap(speed.fastestLap, inputs.speedUnit)};
}

std::string SpeedsTable(const MeasureInputs& inputs, const MeasureResults& results) {
    const std::string unit(SpeedUnitName(inputs.speedUnit));
    // One letter for each of the ten columns, with L for the two that hold words: the direction
    // and the verdict.
    TextTable table("LRRRRRRLRR");
    table.AddRow(
        {"", "laps", "m/min", "mm/s", "mph", "km/h", "% of target", "NEM 661", "slowest " + unit, "fastest " + unit});
    for (const DirectionSpeed& speed : results.speeds) table.AddRow(SpeedCells(speed, inputs));
    return "Measured on the track (at full throttle)\n" + table.Text();
}

// The cast comes before the division so that the milliseconds survive: 12345 gives 12.345 s, where
// integer division would give 12.
std::string Seconds(std::int64_t milliseconds) {
    return FormatFixed(static_cast<Extended>(milliseconds) / 1000, 3) + " s";
}

std::string TimingTable(const TimingCard& card) {
    std::string text = "Timing card over " + FormatGroupedTrimmed(card.lengthMm, 3) + " mm\n";
    TextTable table("RRRR");
    table.AddRow({"% of target", "mph", "km/h", "seconds"});
    for (const TimingRow& row : card.rows) {
        table.AddRow({(row.nem661Limit ? "NEM 661 limit " : "") + FormatTrimmed(row.percentOfTarget, 3),
                      FormatFixed(row.speed.mph, 2), FormatFixed(row.speed.kmh, 2), FormatFixed(row.seconds, 3)});
    }
    text += table.Text();
    // The window's bounds are whole milliseconds, so three decimals in Seconds show them without
    // rounding.
    if (card.window) {
        text += "A run timed from " + Seconds(card.window->fromMilliseconds) + " to " +
                Seconds(card.window->toMilliseconds) + " passes NEM 661.\n";
    } else {
        text += "No run timed to the millisecond is sure to pass: the class allows nothing over the target.\n";
    }
    return text;
}

std::string CvLabel(const CvOutcome& outcome) {
    return (outcome.otherLoco ? "other loco's CV" : "CV") + std::to_string(outcome.cv);
}

// A CV without a value keeps its row with a dash, so that the reason in the last column is still
// read.
std::string DecoderList(const DecoderValues& decoder) {
    std::string text = "Decoder values (NMRA S-9.2.2; for decoders that follow the standard)\n";
    TextTable table("LRL");
    for (const CvOutcome& outcome : decoder.values) {
        table.AddRow({CvLabel(outcome), outcome.value ? std::to_string(*outcome.value) : "-", outcome.why});
    }
    text += table.Text();
    for (const std::string& note : decoder.notes) text += "Note: " + note + ".\n";
    return text;
}

}  // namespace

// Each section appears only if the results hold it, in a fixed order with a newline put between
// sections. With none, the text stays empty, which the caller tests to leave the report out.
std::string WriteMeasureReport(const MeasureInputs& inputs, const MeasureResults& results) {
    std::vector<std::string> parts;
    if (!results.speeds.empty()) parts.push_back(SpeedsTable(inputs, results));
    if (results.timingCard) parts.push_back(TimingTable(*results.timingCard));
    if (results.decoder) parts.push_back(DecoderList(*results.decoder));
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : "\n") + part;
    return text;
}

}  // namespace tovrel::plan::cli
