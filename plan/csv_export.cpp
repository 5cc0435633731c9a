// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/csv_export.h"

#include "calc/drive_units.h"
#include "plan/number_text.h"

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

std::string WritePlanCsv(const Plan& plan) {
    CsvDocument document;
    AddPlanSection(document, plan);
    return document.Text();
}

}  // namespace tovrel::plan
