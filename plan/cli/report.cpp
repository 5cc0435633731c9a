// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/cli/report.h"

#include <cstdio>

#include "calc/drive_units.h"
#include "plan/cli/search_table.h"
#include "plan/cli/text_table.h"
#include "plan/csv_export.h"
#include "plan/drive_speeds.h"
#include "plan/gear_train.h"
#include "plan/input_text.h"
#include "plan/number_text.h"
#include "plan/variants.h"

namespace tovrel::plan::cli {
namespace {

// Lays out the plan for reading: labelled lines for the inputs, the table of gearings, then the
// speed curve and motor headroom when they exist; a separate table sets a design beside its
// variants. UnderstoodInputs reads the raw inputs together with the plan's resolved ones, because
// the raw form tells how a value was given and the resolved form holds the numbers worked with.
// Names of designs, variants, offers and parts pass through OneLine so that they cannot break the
// layout. The line writers take a NumberStyle; the tables call the formatters without one.
constexpr std::string_view kProportional = "motor speed taken as proportional to voltage";

// Keeps an absent speed absent, so that FormatFixedOrEmpty leaves the cell blank instead of
// showing a zero.
std::optional<Extended> Metres(const std::optional<Extended>& millimetres) {
    return millimetres ? std::optional<Extended>(*millimetres / kMillimetresPerMetre) : std::nullopt;
}

std::string ScaleLine(const ResolvedScale& scale) {
    std::string line = scale.text + "; " + ToleranceText(scale.sizeClass);
    // With no tolerance the upper limit is the target itself, so the reader is told that only the
    // exact ratio will do.
    if (TolerancePercent(scale.sizeClass) == 0) line += ": only the exact ideal ratio is within";
    return line;
}

std::string WheelLine(const PlanInputs& inputs, const ResolvedInputs& resolved, const NumberStyle& style) {
    std::string line = resolved.modelWheelMm ? FormatFixed(*resolved.modelWheelMm, 2, style) + " mm" : "-";
    // The prototype's size is added only when the wheel was given that way; for a wheel given as a
    // model size it would be a figure the user never entered.
    if (inputs.wheel && !std::holds_alternative<ModelWheel>(*inputs.wheel) && resolved.prototypeWheelMm) {
        line += " (prototype " + WritePrototypeWheel(*inputs.wheel);
        // Feet and inches are followed by their millimetres, to show what the size was converted
        // to.
        if (std::holds_alternative<PrototypeWheelFeetInches>(*inputs.wheel)) {
            line += " = " + FormatTrimmed(*resolved.prototypeWheelMm, 2, style) + " mm";
        }
        line += ")";
    }
    return line;
}

// The unit the user chose comes first, trimmed, and the other follows with two fixed decimals: a
// target of 60 mph is followed by 96.56 km/h.
std::string TargetLine(const ResolvedTarget& target, const NumberStyle& style) {
    const bool mph = target.unit == SpeedUnit::Mph;
    const std::string given =
        FormatTrimmed(target.InGivenUnit(), 3, style) + " " + std::string(SpeedUnitName(target.unit));
    const SpeedUnit other = mph ? SpeedUnit::Kmh : SpeedUnit::Mph;
    return given + " = " + FormatFixed(mph ? target.kmh : target.mph, 2, style) + " " +
           std::string(SpeedUnitName(other));
}

std::string MotorLines(const PlanInputs& inputs, const ResolvedMotor& motor, const NumberStyle& style) {
    std::string line = FormatGrouped(motor.topRpm, 0, style) + " rpm at top speed";
    // The pointer is null both when no motor is given and when it was given in another form, so
    // the derivation is shown only for a no-load motor. That form must have a resolved supply
    // voltage, which is dereferenced below.
    if (const auto* noLoad = inputs.motor ? std::get_if<NoLoadMotor>(&*inputs.motor) : nullptr) {
        line += ": " + FormatTrimmed(noLoad->sharePercent, 2, style) + " % of " +
                FormatGrouped(noLoad->noLoadRpm, 0, style) + " rpm no-load at " +
                FormatTrimmed(noLoad->ratedVolts, 2, style) + " V, on " + FormatTrimmed(*motor.supplyVolts, 2, style) +
                " V\n           (" + std::string(kProportional) + ")";
    }
    return line;
}

std::string SizesLine(const GearSizes& sizes, const NumberStyle& style) {
    std::vector<std::string> parts;
    const auto mm = [&](double value) { return FormatTrimmed(value, 3, style) + " mm"; };
    if (sizes.wormModule) parts.push_back("worm module " + FormatTrimmed(*sizes.wormModule, 3, style));
    if (sizes.wormPitchDiameterMm) parts.push_back("worm pitch diameter " + mm(*sizes.wormPitchDiameterMm));
    if (sizes.spurModule) parts.push_back("spur module " + FormatTrimmed(*sizes.spurModule, 3, style));
    // The rail clearance is not optional and is listed each time, so the line is never empty even
    // when no other size was given.
    parts.push_back("rail clearance " + mm(sizes.railClearanceMm));
    if (sizes.axleMm) parts.push_back("axle " + mm(*sizes.axleMm));
    std::string line;
    for (const std::string& part : parts) line += (line.empty() ? "" : ", ") + part;
    return line;
}

// A known gear train is written out before the ratio it gives; a gearing given only as a ratio
// shows just the ratio.
std::string GearingLine(const ResolvedGearing& gearing, const NumberStyle& style) {
    const std::string ratio = RatioText(gearing.ratio, RatioDecimals({gearing.ratio}), style);
    if (gearing.train) return WriteGearTrain(*gearing.train) + " = " + ratio;
    return ratio;
}

// Each figure with as many decimals as it takes to agree with its verdict
// and to tell the ratios apart (ShownDecimals).
std::string RowsTable(const Plan& plan) {
    TextTable table("LRRRRRL");
    table.AddRow({"", "ratio", "m/min", "mph", "km/h", "% of target", "NEM 661"});
    // Decimals are worked out for each unit apart, since a speed that reads clearly in km/h may
    // need more places in mph. Both lists are indexed by the plan's rows below, so they must run
    // in step with them; the ratio and per cent columns use the mph list.
    const std::vector<RowDecimals> mph = ShownDecimals(plan, SpeedUnit::Mph);
    const std::vector<RowDecimals> kmh = ShownDecimals(plan, SpeedUnit::Kmh);
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const PlanRow& row = plan.rows[i];
        std::string kind(RowKindName(row.kind));
        if (row.kind == RowKind::Offer) {
            // Offers are matched by their stored index, not by their place in the list. An offer
            // without a name keeps the general name of its row kind.
            for (const ResolvedOffer& offer : plan.inputs.offers) {
                if (offer.index == row.offerIndex && !offer.name.empty()) kind = OneLine(offer.name);
            }
        }
        table.AddRow({kind, RatioText(row.ratio, mph[i].ratio), FormatFixedOrEmpty(Metres(row.modelMmPerMinute), 2),
                      FormatFixedOrEmpty(row.scaleMph, mph[i].speed), FormatFixedOrEmpty(row.scaleKmh, kmh[i].speed),
                      FormatFixedOrEmpty(row.percentOfTarget, mph[i].percent),
                      row.verdict ? std::string(VerdictName(*row.verdict)) : ""});
    }
    return table.Text();
}

std::string CurveTable(const SpeedCurve& curve, Extended ratio) {
    // The axis decides the heading, the first column's title and its decimals: two for volts, none
    // for throttle per cent. The scale speeds may be missing, while the model speed is there for
    // each point.
    const bool volts = curve.axis == CurveAxis::SupplyVolts;
    std::string text = std::string("Speed against ") + (volts ? "supply voltage" : "throttle") + " at " +
                       RatioText(ratio, RatioDecimals({ratio})) + " (" + std::string(kProportional) + ")\n";
    TextTable table("RRRR");
    table.AddRow({volts ? "volts" : "throttle %", "m/min", "mph", "km/h"});
    for (const CurvePoint& point : curve.points) {
        table.AddRow({FormatFixed(point.x, volts ? 2 : 0),
                      FormatFixed(point.modelMmPerMinute / kMillimetresPerMetre, 2),
                      FormatFixedOrEmpty(point.scaleMph, 1), FormatFixedOrEmpty(point.scaleKmh, 1)});
    }
    return text + table.Text();
}

std::string HeadroomTable(const MotorHeadroom& headroom) {
    std::string text = "Motor headroom: the motor speed each scale speed takes, against " +
                       FormatGrouped(headroom.noLoadAtSupply, 0) + " rpm no-load at the supply\n(green up to " +
                       FormatTrimmed(headroom.sharePercent, 2) +
                       " %, amber up to 100 %, red beyond the motor's reach)\n";
    TextTable table("RRRRL");
    table.AddRow({"% of target", std::string(SpeedUnitName(headroom.unit)), "motor rpm", "% of no-load", ""});
    for (const HeadroomRow& row : headroom.rows) {
        std::string zone(HeadroomZoneName(row.zone));
        // The zone was already decided with the row; only its wording is chosen here. Red gets a
        // few more words because the text carries no colour to warn with.
        if (row.zone == HeadroomZone::Red) zone += ": out of the motor's reach";
        table.AddRow({std::to_string(row.percentOfTarget), FormatFixed(row.scaleSpeed, 1),
                      FormatGrouped(row.motorRpm, 0), FormatFixed(row.percentOfNoLoad, 1), zone});
    }
    return text + table.Text();
}

std::string ShaftLine(const ShaftSpeeds& shafts, const NumberStyle& style) {
    std::string line;
    for (std::size_t i = 0; i < shafts.rpm.size(); ++i) {
        // The first speed is the motor's and the last the axle's; those between are numbered from
        // 1, so three speeds read motor, shaft 1, axle. A lone entry counts as the motor because
        // that test comes first.
        const std::string name = i == 0 ? "motor" : i + 1 == shafts.rpm.size() ? "axle" : "shaft " + std::to_string(i);
        line += (line.empty() ? "" : ", ") + name + " " + FormatGrouped(shafts.rpm[i], 0, style);
    }
    return line + " rpm";
}

}  // namespace

// Each summary becomes one row, and what could not be worked out for it stays blank. A variant
// without a gearing loses its ratio, speed, per cent and verdict, but still shows its motor speed,
// stall pull and vehicles if it has them.
std::string WriteVariantsTable(const PlanInputs& design) {
    const std::vector<VariantSummary> summaries = CompareVariants(design);
    TextTable table("LRRRRLRR");
    table.AddRow({"", "motor rpm", "ratio", std::string(SpeedUnitName(design.speedUnit)), "% of target", "NEM 661",
                  "stall pull g", "vehicles"});
    for (const VariantSummary& summary : summaries) {
        const std::optional<PlanRow>& row = summary.gearing;
        const std::optional<Extended> speed =
            row ? (design.speedUnit == SpeedUnit::Mph ? row->scaleMph : row->scaleKmh) : std::nullopt;
        std::string vehicles;
        if (summary.vehicles) {
            vehicles =
                std::to_string(*summary.vehicles) + (summary.vehiclesOnGrade ? " on the grade" : " on the level");
        }
        // A summary with an empty name is labelled as the design itself.
        table.AddRow({summary.name.empty() ? "design" : OneLine(summary.name),
                      summary.motorTopRpm ? FormatGrouped(*summary.motorTopRpm, 0) : "",
                      row ? RatioText(row->ratio, 2) : "", FormatFixedOrEmpty(speed, 1),
                      row ? FormatFixedOrEmpty(row->percentOfTarget, 1) : "",
                      row && row->verdict ? std::string(VerdictName(*row->verdict)) : "",
                      summary.stallPullGrams ? FormatGrouped(*summary.stallPullGrams, 0) : "", vehicles});
    }
    return "The design and its variants\n" + table.Text();
}

// Makes text fit on one line of a terminal or table. Line breaks and tabs become one space each,
// so a carriage return with a newline gives two; other control bytes are written out as a visible
// escape, and everything else is copied byte for byte.
std::string OneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        // char may be signed, and then a UTF-8 byte such as 0xC3 would be -61, pass the test for
        // less than 0x20 and be escaped. The cast keeps accented letters whole.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n' || c == '\r' || c == '\t') {
            line += ' ';
        } else if (byte < 0x20 || byte == 0x7F) {
            // An escape such as \x1B takes four characters and the closing null, well within
            // eight.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            line += escape;
        } else {
            line += c;
        }
    }
    return line;
}

std::vector<InputLine> UnderstoodInputs(const PlanInputs& inputs, const Plan& plan, const NumberStyle& style) {
    const ResolvedInputs& resolved = plan.inputs;
    std::vector<InputLine> lines;
    lines.push_back({"Scale", resolved.scale ? ScaleLine(*resolved.scale) : "-"});
    lines.push_back({"Wheel", WheelLine(inputs, resolved, style)});
    lines.push_back({"Target", resolved.target ? TargetLine(*resolved.target, style) : "-"});
    std::string motor = resolved.motor ? MotorLines(inputs, *resolved.motor, style) : "-";
    // The part's name goes in front even when the motor could not be resolved, so the line then
    // reads as the name followed by a dash.
    if (!inputs.motorPart.empty()) motor = OneLine(inputs.motorPart) + ": " + motor;
    lines.push_back({"Motor", motor});
    std::string gearing = resolved.gearing ? GearingLine(*resolved.gearing, style) : "none given";
    if (!inputs.gearboxPart.empty()) gearing += " (" + OneLine(inputs.gearboxPart) + ")";
    lines.push_back({"Gearing", gearing});
    // Shaft speeds that cannot be worked out leave the line away altogether, unlike scale, target
    // and motor above, which keep theirs with a dash.
    if (const Worked<ShaftSpeeds> shafts = WorkOutShaftSpeeds(plan); shafts.value) {
        lines.push_back({"At target", ShaftLine(*shafts.value, style)});
    }
    if (SizesGiven(resolved.gearSizes)) {
        lines.push_back({"Gear sizes", SizesLine(resolved.gearSizes, style)});
        // The train's measurements are shown only beneath given gear sizes, so a geometry alone
        // adds no line.
        if (plan.trainGeometry) lines.push_back({"Train", TrainSizesText(*plan.trainGeometry)});
    }
    return lines;
}

std::string WritePlanTable(const PlanInputs& inputs, const Plan& plan) {
    std::string text = inputs.name.empty() ? "" : OneLine(inputs.name) + "\n\n";
    for (const InputLine& line : UnderstoodInputs(inputs, plan)) {
        std::string padded = line.label;
        // The longest label, "Gear sizes", has 10 characters, which leaves one space before its
        // value. A label over 11 would be cut, and the second line of MotorLines is indented by
        // the same 11.
        padded.resize(11, ' ');
        text += padded + line.value + "\n";
    }
    text += "\n" + RowsTable(plan);
    // A curve has to come with a resolved gearing, whose ratio is read here without a test.
    if (plan.curve) text += "\n" + CurveTable(*plan.curve, plan.inputs.gearing->ratio);
    // The headroom is worked out here from the inputs and the plan, and its table is left out when
    // that gives no value.
    if (const Worked<MotorHeadroom> headroom = WorkOutHeadroom(inputs, plan); headroom.value) {
        text += "\n" + HeadroomTable(*headroom.value);
    }
    return text;
}

}  // namespace tovrel::plan::cli
