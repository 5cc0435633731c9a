// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/csv_export.h"

#include "calc/drive_units.h"
#include "plan/fields.h"
#include "plan/gear_train.h"
#include "plan/number_text.h"
#include "plan/scales.h"

namespace tovrel::plan {
namespace {

std::string FixedOrEmpty(const std::optional<Extended>& value) { return value ? FormatFixed(*value, 3) : ""; }

}  // namespace

std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

void CsvDocument::AddSection(std::vector<std::string> header) {
    if (!text_.empty()) text_ += "\n";
    AddRow(header);
}

void CsvDocument::AddRow(const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) text_ += (i == 0 ? "" : ",") + CsvField(fields[i]);
    text_ += "\n";
}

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
        const std::optional<Extended> metres =
            row.modelMmPerMinute ? std::optional<Extended>(*row.modelMmPerMinute / kMillimetresPerMetre) : std::nullopt;
        document.AddRow({std::string(RowKindName(row.kind)), FormatFixed(row.ratio, 3), FixedOrEmpty(metres),
                         FixedOrEmpty(row.scaleMph), FixedOrEmpty(row.scaleKmh), FixedOrEmpty(row.percentOfTarget),
                         row.verdict ? std::string(VerdictName(*row.verdict)) : ""});
    }
}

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
            add({Field::Scale}, std::string(kScales.at(listed->index).text), "");
        } else {
            number(Field::ScaleCustom, std::get<CustomScale>(*inputs.scale).ratio, "1:x");
        }
    }
    if (inputs.wheel) {
        if (const auto* model = std::get_if<ModelWheel>(&*inputs.wheel)) {
            number(Field::WheelModelMm, model->mm, "mm");
        } else if (const auto* imperial = std::get_if<PrototypeWheelFeetInches>(&*inputs.wheel)) {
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
        add({Field::Offer, static_cast<int>(i)}, FormatShortest(inputs.offers[i]), ": 1");
    }
    add({Field::SpeedUnit}, std::string(SpeedUnitName(inputs.speedUnit)), "");
}

std::string WritePlanCsv(const Plan& plan, const PlanInputs& inputs) {
    CsvDocument document;
    AddPlanSection(document, plan);
    AddInputsSection(document, inputs);
    return document.Text();
}

}  // namespace tovrel::plan
