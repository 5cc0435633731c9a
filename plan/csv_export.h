// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plan/decoder.h"
#include "plan/gear_search.h"
#include "plan/plan.h"
#include "plan/pulling.h"

namespace tovrel::plan {

// What tovrel-plan --csv and the planner's Export CSV write: one or more
// sections, each a header row and its rows, one blank line between
// sections, the plan's section first. Numbers with "." and three decimals; a
// result the inputs do not allow is an empty field. A field that holds a
// comma, a quote or a line break is quoted (RFC 4180).
class CsvDocument {
  public:
    void AddSection(std::vector<std::string> header);
    void AddRow(const std::vector<std::string>& fields);  // to the last section
    std::string Text() const { return text_; }

  private:
    std::string text_;
};

std::string CsvField(std::string_view text);

// The plan's section: "kind,ratio,model_m_min,scale_mph,scale_kmh,
// percent_of_target,nem661", a row for the ideal ratio, the gearing and each
// ratio on offer.
void AddPlanSection(CsvDocument& document, const Plan& plan);

// The inputs' section, "input,value,unit": what the plan was worked from,
// each input entered by its name in a design file ("wheel.prototypeFeet"),
// its value as given and its unit; the gear train written as --train takes
// it. Inputs not entered are left out.
void AddInputsSection(CsvDocument& document, const PlanInputs& inputs);

// The design's gear train as its sizes give it (Plan::trainGeometry), when
// there is one: "train,centre_distances_mm,axle_gear_od_mm,clears_rail,
// too_small_for_axle", the centre distances each stage's from the motor,
// separated by ";"; yes or no, or empty when not known.
void AddTrainSizesSection(CsvDocument& document, const Plan& plan);

// The gear search's rows, best first: "train,stages,ratio,error_percent,
// same_ratio_trains,model_m_min,scale_mph,scale_kmh,percent_of_target,
// nem661" and, when `sizes` (the search's) give any, the train sizes'
// columns after those.
void AddSearchSection(CsvDocument& document, const SearchOutcome& outcome, const GearSizes& sizes);

// What was measured on the track, a section each when there is one:
// "direction,laps,model_m_min,model_mm_s,scale_mph,scale_kmh,
// percent_of_target,nem661,slowest_scale_mph,fastest_scale_mph", a row per
// direction measured (laps 0 for a speed given directly; the slowest and
// fastest laps' speeds empty then); the decoder values, "cv,value", a row for
// each value to write ("5,197"; the other loco's "other:5,189"); the timing
// card, "percent_of_target,scale_mph,scale_kmh,seconds", the NEM 661
// limit's row last, then "passes_from_seconds,passes_to_seconds" with one
// row, or none when no whole millisecond passes (a 0 % class).
void AddMeasureSections(CsvDocument& document, const MeasureResults& results);

// What the loco can pull, "quantity,value,unit": a row for each figure the
// inputs allow (stall_pull, adhesion_limit, first_limit, vehicles_on_grade,
// …; words for first_limit and yes or no for the worms' self-locking and a
// stall current above the decoder's rating); nothing when none is.
void AddPullingSection(CsvDocument& document, const PullingResults& results);

// The design's variants side by side, "variant,motor_rpm,ratio,scale_mph,
// scale_kmh,percent_of_target,nem661,stall_pull_g,vehicles,vehicles_on": a
// row per variant (vehicles_on "grade" or "level").
void AddVariantsSection(CsvDocument& document, const PlanInputs& design);

// The motor headroom through the design's gearing, "percent_of_target,
// scale_speed,motor_rpm,percent_of_no_load,zone" (the scale speed in the
// design's unit), when the design has what it needs.
void AddHeadroomSection(CsvDocument& document, const PlanInputs& inputs, const Plan& plan);

// The sections of a plan of these inputs: the plan's, the inputs', then the
// train's sizes and the motor headroom when there are any.
void AddPlanSections(CsvDocument& document, const Plan& plan, const PlanInputs& inputs);

// The whole document of AddPlanSections, then the measurements' sections
// and the pulling section.
std::string WritePlanCsv(const Plan& plan, const PlanInputs& inputs);

// The name of a row's kind in files and reports: "ideal", "gearing", "offer".
std::string_view RowKindName(RowKind kind);

}  // namespace tovrel::plan
