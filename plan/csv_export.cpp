// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/csv_export.h"

#include "calc/drive_units.h"
#include "plan/drive_speeds.h"
#include "plan/fields.h"
#include "plan/gear_train.h"
#include "plan/number_text.h"
#include "plan/pulling_text.h"
#include "plan/scales.h"
#include "plan/variants.h"

namespace tovrel::plan {
namespace {

// A missing length stays missing, so it ends up as a blank field and not as 0.
std::optional<Extended> Metres(const std::optional<Extended>& millimetres) {
    return millimetres ? std::optional<Extended>(*millimetres / kMillimetresPerMetre) : std::nullopt;
}

// Three outcomes: blank means the answer is not known, which a reader must be able to tell from
// "no".
std::string YesNo(const std::optional<bool>& value) {
    if (!value) return "";
    return *value ? "yes" : "no";
}

// What the plan works out for one ratio: model_m_min … nem661.
std::vector<std::string> RowResults(const PlanRow& row) {
    // The five fields must keep the order of the last five headings in AddPlanSection, and of the
    // same five in AddSearchSection. Missing figures leave blank fields, so the count stays at
    // five whatever the plan could work out.
    return {FormatFixedOrEmpty(Metres(row.modelMmPerMinute), 3), FormatFixedOrEmpty(row.scaleMph, 3),
            FormatFixedOrEmpty(row.scaleKmh, 3), FormatFixedOrEmpty(row.percentOfTarget, 3),
            row.verdict ? std::string(VerdictName(*row.verdict)) : ""};
}

// Shared by the train sizes section and the search section. The order has to match what
// GeometryFields returns.
const std::vector<std::string> kGeometryHeader{"centre_distances_mm", "axle_gear_od_mm", "clears_rail",
                                               "too_small_for_axle"};

// centre_distances_mm (each stage's, separated by ";") … too_small_for_axle.
std::vector<std::string> GeometryFields(const TrainGeometry& geometry) {
    std::string centres;
    if (geometry.centreDistancesMm) {
        for (const Extended centre : *geometry.centreDistancesMm) {
            // A semicolon keeps the distances in one field without quoting, as CsvField quotes for
            // commas but not for semicolons. Stages of 6.4 and 7.25 mm give "6.400;7.250".
            centres += (centres.empty() ? "" : ";") + FormatFixed(centre, 3);
        }
    }
    const std::optional<AxleGear>& gear = geometry.axleGear;
    // Without an axle gear the last three fields are blank, but they are still there, so the
    // columns line up with the header.
    return {centres, gear ? FormatFixed(gear->outsideMm, 3) : "", YesNo(gear ? gear->clearsRail : std::nullopt),
            YesNo(gear ? gear->tooSmallForAxle : std::nullopt)};
}

// Takes a list of strings of whatever container type, which lets a braced header, a field vector
// or another list go on the end of a row.
template <typename List>
void Append(std::vector<std::string>& to, const List& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// The measurements as inputs, each by its name in a design file; the
// decoder's settings only with something measured for them to apply to.
void AddMeasurementRows(CsvDocument& document, const Measurements& measure) {
    // Inputs are written with FormatShortest, not with the fixed three decimals used for results,
    // and the name comes from FieldPath so that a row can be matched to its field.
    const auto add = [&](FieldRef where, double value, std::string_view unit) {
        document.AddRow({FieldPath(where), FormatShortest(value), std::string(unit)});
    };
    const auto speed = [&](FieldRef where, const GivenSpeed& given) {
        add(where, given.value, MeasuredUnitName(given.unit));
    };
    // A top speed is either a list of timed runs or one speed. Runs give two rows each, length
    // then time, both with the run's index from 0; an empty list gives no rows. The caller passes
    // the fields to use, so forward and reverse share this code.
    const auto top = [&](const TopSpeedInput& input, Field length, Field time, Field given) {
        if (const auto* runs = std::get_if<Runs>(&input)) {
            for (std::size_t i = 0; i < runs->size(); ++i) {
                add({length, static_cast<int>(i)}, (*runs)[i].lengthMm, "mm");
                add({time, static_cast<int>(i)}, (*runs)[i].seconds, "s");
            }
        } else {
            speed({given}, std::get<GivenSpeed>(input));
        }
    };
    top(measure.forward, Field::RunLength, Field::RunTime, Field::MeasuredSpeed);
    top(measure.reverse, Field::ReverseRunLength, Field::ReverseRunTime, Field::ReverseMeasuredSpeed);
    // These rows do not depend on a measured top speed, so they come before the test below. Level
    // and speed carry the same index, which is what ties the pair together.
    for (std::size_t i = 0; i < measure.measuredAt.size(); ++i) {
        add({Field::MeasuredAtLevel, static_cast<int>(i)}, measure.measuredAt[i].level, "");
        speed({Field::MeasuredAtSpeed, static_cast<int>(i)}, measure.measuredAt[i].speed);
    }
    // One measured direction is enough. The choices are inside as well, so a speed table, step 1
    // or matching choice is left out when neither top speed was measured.
    if (IsMeasured(measure.forward) || IsMeasured(measure.reverse)) {
        const DecoderInForce& inForce = measure.inForce;
        add({Field::Cv5InForce}, inForce.cv5, "");
        add({Field::StartLevel}, inForce.startLevel, "");
        add({Field::ForwardTrimInForce}, inForce.forwardTrim, "");
        add({Field::ReverseTrimInForce}, inForce.reverseTrim, "");
        if (inForce.cv29) add({Field::Cv29InForce}, *inForce.cv29, "");
        // The path is written out here instead of coming from FieldPath. Only a choice that is on
        // gets a row, so a missing row means false.
        if (measure.choices.speedTable) document.AddRow({"measure.choices.speedTable", "true", ""});
        if (measure.choices.step1) speed({Field::Step1Speed}, *measure.choices.step1);
        if (measure.choices.match) {
            // The other loco's CV5 is listed only with a speed to match, though the value is there
            // either way.
            speed({Field::MatchSpeed}, *measure.choices.match);
            add({Field::OtherCv5InForce}, measure.choices.otherCv5, "");
        }
    }
    // Outside the test above, so the length is listed even when no top speed was measured.
    if (measure.timingLengthMm) add({Field::TimingLength}, *measure.timingLengthMm, "mm");
}

}  // namespace

// Quotes a field only if it holds a comma, a double quote or a line break, and doubles each quote
// inside. The text 5" wheel, black becomes "5"" wheel, black". Other text, including an empty
// field, comes back as it was.
std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// One document holds several tables, each with its own header and a blank line before it. The
// first has no blank line, since nothing has been written yet. Rows added afterwards belong to the
// latest header.
void CsvDocument::AddSection(std::vector<std::string> header) {
    if (!text_.empty()) text_ += "\n";
    AddRow(header);
}

// Quoting is done here, so callers pass plain text and must not call CsvField first. A blank field
// still gets its comma, which keeps the later ones in their columns. The number of fields is not
// compared with the header.
void CsvDocument::AddRow(const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) text_ += (i == 0 ? "" : ",") + CsvField(fields[i]);
    text_ += "\n";
}

// There is no default case, so a compiler that warns about unhandled enumerators can point out a
// new kind. The "?" is for a value outside the ones named.
std::string_view RowKindName(RowKind kind) {
    switch (kind) {
        case RowKind::Ideal: return "ideal";
        case RowKind::Gearing: return "gearing";
        case RowKind::Offer: return "offer";
    }
    return "?";
}

void AddPlanSection(CsvDocument& document, const Plan& plan) {
    document.AddSection({"kind", "ratio", "model_m_min", "scale_mph", "scale_kmh", "percent_of_target", "nem661"});
    for (const PlanRow& row : plan.rows) {
        std::vector<std::string> fields{std::string(RowKindName(row.kind)), FormatFixed(row.ratio, 3)};
        Append(fields, RowResults(row));
        document.AddRow(fields);
    }
}

// Writes nothing, not even a header, unless the plan has both a geometry and a gear train. Gearing
// given as a bare ratio has no train to name, so all three tests come before the first
// dereference.
void AddTrainSizesSection(CsvDocument& document, const Plan& plan) {
    if (!plan.trainGeometry || !plan.inputs.gearing || !plan.inputs.gearing->train) return;
    std::vector<std::string> header{"train"};
    Append(header, kGeometryHeader);
    document.AddSection(header);
    std::vector<std::string> fields{WriteGearTrain(*plan.inputs.gearing->train)};
    Append(fields, GeometryFields(*plan.trainGeometry));
    document.AddRow(fields);
}

void AddSearchSection(CsvDocument& document, const SearchOutcome& outcome, const GearSizes& sizes) {
    std::vector<std::string> header{"train",       "stages",    "ratio",     "error_percent",     "same_ratio_trains",
                                    "model_m_min", "scale_mph", "scale_kmh", "percent_of_target", "nem661"};
    // Decided once for the whole section from the sizes given, because the header and every row
    // have to agree on whether the four geometry columns are there.
    const bool sized = SizesGiven(sizes);
    if (sized) Append(header, kGeometryHeader);
    document.AddSection(header);
    for (const SearchRow& row : outcome.rows) {
        // These five fields go with the first five headings; RowResults supplies the next five.
        // The error is written without the forced sign format that the terminal table uses.
        std::vector<std::string> fields{WriteGearTrain(row.train), std::to_string(row.train.size()),
                                        FormatFixed(row.ratio, 3), FormatFixed(row.errorPercent, 3),
                                        std::to_string(row.sameRatioTrains)};
        Append(fields, RowResults(row.plan));
        if (sized) Append(fields, GeometryFields(row.geometry));
        document.AddRow(fields);
    }
}

// One row for each input that is set, under the field's path; inputs left out of the design mostly
// have no row at all. Inputs that are one of several forms write only the rows of the form chosen,
// so the rows present also show how the value was given.
void AddInputsSection(CsvDocument& document, const PlanInputs& inputs) {
    document.AddSection({"input", "value", "unit"});
    const auto add = [&](FieldRef where, const std::string& value, std::string_view unit) {
        document.AddRow({FieldPath(where), value, std::string(unit)});
    };
    const auto number = [&](Field field, double value, std::string_view unit) {
        add({field}, FormatShortest(value), unit);
    };
    if (!inputs.name.empty()) add({Field::Name}, inputs.name, "");
    if (!inputs.notes.empty()) add({Field::Notes}, inputs.notes, "");
    if (inputs.scale) {
        if (const auto* listed = std::get_if<ListedScale>(&*inputs.scale)) {
            // The scale is stored as a position in kScales and written as the text of that entry.
            // at() throws if the position is out of range.
            add({Field::Scale}, std::string(kScales.at(listed->index).text), "");
        } else {
            number(Field::ScaleCustom, std::get<CustomScale>(*inputs.scale).ratio, "1:x");
        }
    }
    if (inputs.wheel) {
        if (const auto* model = std::get_if<ModelWheel>(&*inputs.wheel)) {
            number(Field::WheelModelMm, model->mm, "mm");
        } else if (const auto* imperial = std::get_if<PrototypeWheelFeetInches>(&*inputs.wheel)) {
            // A wheel given in feet and inches keeps its two parts as separate rows, so 5 ft 3 in
            // is written as 5 and 3 and not turned into one figure.
            number(Field::WheelPrototypeFeet, imperial->feet, "ft");
            number(Field::WheelPrototypeInches, imperial->inches, "in");
        } else {
            number(Field::WheelPrototypeMm, std::get<PrototypeWheelMm>(*inputs.wheel).mm, "mm");
        }
    }
    if (inputs.target) number(Field::TargetValue, inputs.target->value, SpeedUnitName(inputs.target->unit));
    if (inputs.motor) {
        if (const auto* top = std::get_if<TopRpmMotor>(&*inputs.motor)) {
            number(Field::MotorTopRpm, top->topRpm, "rpm");
        } else {
            const auto& noLoad = std::get<NoLoadMotor>(*inputs.motor);
            number(Field::MotorNoLoadRpm, noLoad.noLoadRpm, "rpm");
            number(Field::MotorRatedVolts, noLoad.ratedVolts, "V");
            // The supply voltage may be missing. It is then left out, and the rated voltage is not
            // put in its place.
            if (noLoad.supplyVolts) number(Field::MotorSupplyVolts, *noLoad.supplyVolts, "V");
            number(Field::MotorSharePercent, noLoad.sharePercent, "%");
        }
    }
    if (inputs.gearing) {
        if (const auto* overall = std::get_if<OverallRatio>(&*inputs.gearing)) {
            number(Field::GearingRatio, overall->ratio, ": 1");
        } else {
            add({Field::GearingTrain}, WriteGearTrain(std::get<GearTrain>(*inputs.gearing)), "");
        }
    }
    for (std::size_t i = 0; i < inputs.offers.size(); ++i) {
        // The index goes into the path, so several offers can be told apart and each can be
        // matched with its name further down.
        add({Field::Offer, static_cast<int>(i)}, FormatShortest(inputs.offers[i]), ": 1");
    }
    // Written whether or not a target is given, as the unit is a plain value and not an optional
    // one.
    add({Field::SpeedUnit}, std::string(SpeedUnitName(inputs.speedUnit)), "");
    if (!inputs.motorPart.empty()) add({Field::MotorPart}, inputs.motorPart, "");
    if (!inputs.gearboxPart.empty()) add({Field::GearboxPart}, inputs.gearboxPart, "");
    for (std::size_t i = 0; i < inputs.offerNames.size(); ++i) {
        // Unnamed offers are skipped but the index still counts them. If only the second offer has
        // a name, the single row is parts.offers[1], which matches the second offer above.
        if (!inputs.offerNames[i].empty())
            document.AddRow({"parts.offers[" + std::to_string(i) + "]", inputs.offerNames[i], ""});
    }
    const GearSizes& sizes = inputs.gearSizes;
    const auto size = [&](Field field, const std::optional<double>& value) {
        if (value) number(field, *value, "mm");
    };
    size(Field::WormModule, sizes.wormModule);
    size(Field::WormPitchDiameter, sizes.wormPitchDiameterMm);
    size(Field::SpurModule, sizes.spurModule);
    // The clearance always has a value; it is an input worth listing once
    // there are sizes for it to apply to, or when it was changed.
    if (SizesGiven(sizes) || sizes.railClearanceMm != kDefaultRailClearanceMm) {
        number(Field::RailClearance, sizes.railClearanceMm, "mm");
    }
    size(Field::AxleDiameter, sizes.axleMm);
    AddMeasurementRows(document, inputs.measurements);
    const Traction& traction = inputs.traction;
    if (traction.stallTorque) {
        // The torque is written as it was given, in its own unit, so its row needs the unit's name
        // and cannot use the fixed units below.
        add({Field::StallTorque}, FormatShortest(traction.stallTorque->value),
            TorqueUnitName(traction.stallTorque->unit));
    }
    // Like size above but with the unit passed in. Friction and adhesion are plain coefficients
    // and pass an empty unit.
    const auto optional = [&](Field field, const std::optional<double>& value, std::string_view unit) {
        if (value) number(field, *value, unit);
    };
    optional(Field::StallAmps, traction.stallAmps, "A");
    optional(Field::NoLoadAmps, traction.noLoadAmps, "A");
    optional(Field::DecoderAmps, traction.decoderAmps, "A");
    optional(Field::GearingEfficiency, traction.gearingEfficiencyPercent, "%");
    optional(Field::SpurEfficiency, traction.spurEfficiencyPercent, "%");
    optional(Field::WormEfficiency, traction.wormEfficiencyPercent, "%");
    optional(Field::WormFriction, traction.wormFriction, "");
    optional(Field::PressureAngle, traction.pressureAngleDegrees, "degrees");
    optional(Field::WeightOnDrivers, traction.driversGrams, "g");
    optional(Field::LocoWeight, traction.locoGrams, "g");
    optional(Field::Adhesion, traction.adhesion, "");
    optional(Field::VehicleWeight, traction.vehicleGrams, "g");
    optional(Field::RollingResistance, traction.rollingResistancePercent, "%");
    optional(Field::Grade, traction.gradePercent, "%");
    optional(Field::CurveRadius, traction.curveRadiusMm, "mm");
    optional(Field::Pull, traction.pullGrams, "g");
}

void AddVariantsSection(CsvDocument& document, const PlanInputs& design) {
    document.AddSection({"variant", "motor_rpm", "ratio", "scale_mph", "scale_kmh", "percent_of_target", "nem661",
                         "stall_pull_g", "vehicles", "vehicles_on"});
    std::vector<VariantSummary> summaries = CompareVariants(design);
    for (std::size_t i = 1; i < summaries.size(); ++i) {
        const VariantSummary& summary = summaries[i];
        // A variant may have no gearing. Its ratio, speeds, percentage and verdict are then blank,
        // while the motor and pulling figures are still written, so each use of row is tested
        // first.
        const std::optional<PlanRow>& row = summary.gearing;
        document.AddRow(
            {summary.name, FormatFixedOrEmpty(summary.motorTopRpm, 3), row ? FormatFixed(row->ratio, 3) : "",
             row ? FormatFixedOrEmpty(row->scaleMph, 3) : "", row ? FormatFixedOrEmpty(row->scaleKmh, 3) : "",
             row ? FormatFixedOrEmpty(row->percentOfTarget, 3) : "",
             row && row->verdict ? std::string(VerdictName(*row->verdict)) : "",
             FormatFixedOrEmpty(summary.stallPullGrams, 3), summary.vehicles ? std::to_string(*summary.vehicles) : "",
             summary.vehicles ? (summary.vehiclesOnGrade ? "grade" : "level") : ""});
    }
}

// Headroom that could not be worked out leaves the section out altogether, header included; the
// reason is not written.
void AddHeadroomSection(CsvDocument& document, const PlanInputs& inputs, const Plan& plan) {
    const Worked<MotorHeadroom> headroom = WorkOutHeadroom(inputs, plan);
    if (!headroom.value) return;
    document.AddSection({"percent_of_target", "scale_speed", "motor_rpm", "percent_of_no_load", "zone"});
    for (const HeadroomRow& row : headroom.value->rows) {
        document.AddRow({std::to_string(row.percentOfTarget), FormatFixed(row.scaleSpeed, 3),
                         FormatFixed(row.motorRpm, 3), FormatFixed(row.percentOfNoLoad, 3),
                         std::string(HeadroomZoneName(row.zone))});
    }
}

// Fixes the order of the tables: results first, then inputs, train sizes and headroom. The last
// two may add nothing. Only the headroom needs both the inputs and the plan.
void AddPlanSections(CsvDocument& document, const Plan& plan, const PlanInputs& inputs) {
    AddPlanSection(document, plan);
    AddInputsSection(document, inputs);
    AddTrainSizesSection(document, plan);
    AddHeadroomSection(document, inputs, plan);
}

// Speeds, decoder values and the timing card are tested separately, so whichever was worked out is
// written without the others. With none of them the document is left unchanged.
void AddMeasureSections(CsvDocument& document, const MeasureResults& results) {
    if (!results.speeds.empty()) {
        document.AddSection({"direction", "laps", "model_m_min", "model_mm_s", "scale_mph", "scale_kmh",
                             "percent_of_target", "nem661", "slowest_scale_mph", "fastest_scale_mph"});
        for (const DirectionSpeed& speed : results.speeds) {
            // The slowest and fastest laps may be missing. A blank field stands for them, so that
            // the row keeps its ten columns.
            const auto lapMph = [](const std::optional<TrackSpeed>& lap) {
                return lap ? FormatFixed(lap->scale.mph, 3) : std::string();
            };
            document.AddRow({std::string(DirectionName(speed.direction)), std::to_string(speed.laps),
                             FormatFixed(speed.speed.MetresPerMinute(), 3), FormatFixed(speed.speed.MmPerSecond(), 3),
                             FormatFixed(speed.speed.scale.mph, 3), FormatFixed(speed.speed.scale.kmh, 3),
                             FormatFixedOrEmpty(speed.percentOfTarget, 3),
                             speed.verdict ? std::string(VerdictName(*speed.verdict)) : "", lapMph(speed.slowestLap),
                             lapMph(speed.fastestLap)});
        }
    }
    if (results.decoder) {
        document.AddSection({"cv", "value"});
        for (const CvOutcome& outcome : results.decoder->values) {
            // A CV that could not be given a value is passed over, so the table holds only numbers
            // that can be set.
            if (!outcome.value) continue;
            // Both locos can have a value for the same CV. The prefix keeps them apart: 5 is this
            // loco's and "other:5" the other one's.
            document.AddRow(
                {(outcome.otherLoco ? "other:" : "") + std::to_string(outcome.cv), std::to_string(*outcome.value)});
        }
    }
    if (results.timingCard) {
        const TimingCard& card = *results.timingCard;
        document.AddSection({"percent_of_target", "scale_mph", "scale_kmh", "seconds"});
        for (const TimingRow& row : card.rows) {
            document.AddRow({FormatFixed(row.percentOfTarget, 3), FormatFixed(row.speed.mph, 3),
                             FormatFixed(row.speed.kmh, 3), FormatFixed(row.seconds, 3)});
        }
        document.AddSection({"passes_from_seconds", "passes_to_seconds"});
        if (card.window) {
            // The cast comes before the division so that the fraction is kept: 12345 milliseconds
            // become 12.345 seconds, where whole-number division would give 12.
            document.AddRow({FormatFixed(static_cast<Extended>(card.window->fromMilliseconds) / 1000, 3),
                             FormatFixed(static_cast<Extended>(card.window->toMilliseconds) / 1000, 3)});
        }
    }
}

// Rows are collected first and written at the end, because the header should appear only if at
// least one quantity could be worked out. Each quantity is tested alone, so one missing input
// costs only the rows that depend on it. The order of the tests is the order in the file.
void AddPullingSection(CsvDocument& document, const PullingResults& results) {
    std::vector<std::vector<std::string>> rows;
    const auto add = [&](std::string quantity, const std::string& value, std::string_view unit) {
        rows.push_back({std::move(quantity), value, std::string(unit)});
    };
    const auto number = [&](const std::string& quantity, Extended value, std::string_view unit) {
        add(quantity, FormatFixed(value, 3), unit);
    };
    // Writes up to three rows with the same prefix, such as at_pull_model_m_min. The model speed
    // needs no scale, so it is written even where the two scale speeds cannot be.
    const auto speed = [&](const std::string& at, const Speed& figures) {
        number(at + "_model_m_min", figures.modelMetresPerMinute, "m/min");
        if (figures.scale.value) {
            number(at + "_scale_mph", figures.scale.value->mph, "mph");
            number(at + "_scale_kmh", figures.scale.value->kmh, "km/h");
        }
    };
    if (const auto& gearing = results.gearing.value) {
        number("gearing_ratio", gearing->ratio, ": 1");
        // Efficiencies are held as fractions and written as percentages: 0.35 becomes 35.000.
        number("gearing_efficiency", gearing->efficiency * 100, "%");
        for (const WormStage& worm : gearing->worms) {
            // Stages are counted from 0 in the results and from 1 in the names, so stage 0 is
            // written as worm_stage_1.
            const std::string stage = "worm_stage_" + std::to_string(worm.stage + 1);
            // The efficiency and the mesh are separate results; a stage may have one without the
            // other and still gets the rows it can fill.
            if (worm.efficiency.value) number(stage + "_efficiency", *worm.efficiency.value * 100, "%");
            if (const auto& mesh = worm.mesh.value) {
                number(stage + "_lead_angle", mesh->leadDegrees, "degrees");
                add(stage + "_self_locking", mesh->selfLocking ? "yes" : "no", "");
            }
        }
    }
    if (results.stallPullGrams.value) number("stall_pull", *results.stallPullGrams.value, "g");
    if (results.adhesionLimitGrams.value) number("adhesion_limit", *results.adhesionLimitGrams.value, "g");
    if (results.firstLimit.value) add("first_limit", std::string(FirstLimitText(*results.firstLimit.value)), "");
    if (const auto& line = results.motorLine.value) speed("no_load", line->noLoad);
    if (const auto& atPull = results.atPull.value) {
        number("pull", atPull->pullGrams, "g");
        // The row appears only when the pull goes past some limit, so its absence is not the same
        // as a "no".
        if (atPull->passes.Any()) add("pull_passes", PassedLimitsText(atPull->passes), "");
        if (atPull->speed.value) speed("at_pull", *atPull->speed.value);
        if (atPull->amps.value) number("at_pull_current", *atPull->amps.value, "A");
    }
    if (results.stallAmps.value) number("stall_current", *results.stallAmps.value, "A");
    // The outer test asks whether the comparison could be made and the inner value is its answer.
    // Testing the first alone would write "yes" for a current below the decoder's.
    if (results.stallAmpsAboveDecoder.value) {
        add("stall_current_above_decoder", *results.stallAmpsAboveDecoder.value ? "yes" : "no", "");
    }
    if (results.ampsAtAdhesionLimit.value) number("current_at_adhesion_limit", *results.ampsAtAdhesionLimit.value, "A");
    if (const auto& curve = results.curve.value) {
        number("curve_degrees", curve->degrees, "degrees");
        number("curve_equivalent_grade", curve->equivalentGradePercent, "%");
    }
    // A train length that could not be worked out has no row. A length of 0 vehicles is a result
    // and is written as 0.
    const auto train = [&](const std::string& route, const Outcome<TrainLength>& length) {
        if (length.value) add("vehicles_" + route, std::to_string(length.value->vehicles), "");
    };
    train("on_level", results.onLevel);
    train("on_grade", results.onGrade);
    train("on_grade_in_curve", results.onGradeInCurve);
    if (const auto& chart = results.chart.value) {
        const auto crossing = [&](const std::string& route, const std::optional<ResistanceLine>& line) {
            // The line may be missing, and a line that is there may have no crossing. Both are
            // tested, in this order, before the speed is read.
            if (line && line->crossing) {
                number("train_speed_" + route + "_mph", line->crossing->scaleMph, "mph");
                number("train_speed_" + route + "_kmh", line->crossing->scaleKmh, "km/h");
            }
        };
        crossing("on_level", chart->level);
        crossing("on_grade", chart->grade);
    }
    // Returning before AddSection keeps a header without rows out of the document.
    if (rows.empty()) return;
    document.AddSection({"quantity", "value", "unit"});
    for (const std::vector<std::string>& row : rows) document.AddRow(row);
}

// Puts the whole document together in a fixed order: plan sections, measurements, then pulling.
// The later two are worked out here from the inputs as given and as the plan holds them, so the
// plan must have been computed from the same inputs. Pulling is skipped when the design has no
// traction inputs.
std::string WritePlanCsv(const Plan& plan, const PlanInputs& inputs) {
    CsvDocument document;
    AddPlanSections(document, plan, inputs);
    AddMeasureSections(document, ComputeMeasureResults(MeasureInputsOf(inputs, plan.inputs)));
    if (HasTraction(inputs.traction)) AddPullingSection(document, WorkOutPulling(PullingInputsOf(inputs, plan.inputs)));
    return document.Text();
}

}  // namespace tovrel::plan
