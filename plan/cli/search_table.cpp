// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/cli/search_table.h"

#include <optional>
#include <vector>

#include "calc/drive_units.h"
#include "plan/cli/text_table.h"
#include "plan/gear_train.h"
#include "plan/nem661.h"
#include "plan/number_text.h"

namespace tovrel::plan::cli {
namespace {

// Puts the separator before each distance but the first, so 6.4 and 7.25 with ", " give "6.40,
// 7.25". A geometry without distances gives an empty string, which leaves a blank cell in the
// table.
std::string Centres(const TrainGeometry& geometry, const std::string& separator) {
    if (!geometry.centreDistancesMm) return "";
    std::string text;
    for (const Extended centre : *geometry.centreDistancesMm) {
        text += (text.empty() ? "" : separator) + FormatFixed(centre, 2);
    }
    return text;
}

// Returns a clause without a full stop, since WriteSearchTable sets it after a colon and adds the
// stop itself. With a worm and two spur stages it ends "then up to 2 reducing spur stages (…)";
// with a worm and no spur stages that part is left out.
std::string Shape(const SearchRequest& request) {
    const int spurStages = SpurStages(request);
    const std::string spur = "reducing spur stage" + std::string(spurStages == 1 ? "" : "s") + " (spur gears " +
                             WriteTeethSet(request.spurTeeth) + " teeth)";
    if (!request.worm) return "up to " + std::to_string(spurStages) + " " + spur;
    std::string text = "a worm (1 or 2 starts, worm wheels " + WriteTeethSet(request.wormTeeth) + " teeth)";
    if (spurStages > 0) text += " then up to " + std::to_string(spurStages) + " " + spur;
    return text;
}

// A paragraph broken between words into lines of at most `width` bytes (a
// word longer than that has a line of its own).
std::string Wrapped(const std::string& paragraph, std::size_t width = 90) {
    std::string text;
    std::string line;
    std::size_t start = 0;
    while (start < paragraph.size()) {
        std::size_t end = paragraph.find(' ', start);
        if (end == std::string::npos) end = paragraph.size();
        const std::string word = paragraph.substr(start, end - start);
        // The 1 is the space that would join the word to the line. With a width of 90, a line of
        // 85 bytes still takes a word of 4 (85 + 1 + 4 = 90), but a word of 5 starts a new line.
        // An empty line takes a word of whatever length, so no blank line comes before an overlong
        // one.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            text += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    // The loop writes a line out only when the next word does not fit, so the last line is still
    // waiting here.
    return text + line + "\n";
}

// Puts the order into words only; the rows are printed in the order they come. If the search ranks
// differently, this text has to change with it. Without a near ratio the plan must have a scale,
// because its size class is read unchecked.
std::string Ranking(const SearchRequest& request, const Plan& plan) {
    std::string order;
    if (request.nearRatio) {
        order = "nearest first, then fewer stages";
    } else if (TolerancePercent(plan.inputs.scale->sizeClass) == 0) {
        // With a tolerance of zero the distance from the ideal is named ahead of the stage count;
        // a class with some tolerance has the two the other way round.
        order = "within the band first, then nearest the ideal, then fewer stages";
    } else {
        order = "within the band first, then fewer stages, then nearest the ideal";
    }
    std::string text = "One row per ratio and stage count, ranked " + order + ", then by the smallest largest gear.";
    if (SizesGiven(plan.inputs.gearSizes)) {
        text += " Trains whose axle gear fouls the rail or is too small for the axle come after all that fit.";
    }
    return text;
}

std::string More(const SearchOutcome& outcome) {
    if (outcome.moreRows == 0) return "No more: every ratio and stage count found is listed.\n";
    return "... and " + FormatGrouped(static_cast<Extended>(outcome.moreRows), 0) + " more row" +
           (outcome.moreRows == 1 ? "" : "s") + " (other ratios and stage counts) the search found.\n";
}

// The columns present in at least one row.
struct Columns {
    bool speed = false, scale = false, target = false, sizes = false;
};

Columns Present(const SearchOutcome& outcome, const Plan& plan) {
    Columns columns;
    // Taken from the plan's inputs and not from the rows, so the size columns appear whenever
    // sizes were given, even if a row has blanks in them.
    columns.sizes = SizesGiven(plan.inputs.gearSizes);
    for (const SearchRow& row : outcome.rows) {
        columns.speed = columns.speed || row.plan.modelMmPerMinute.has_value();
        // The mph figure stands for the scale speed in both units: the column is shown on its
        // account even when the cells are written in km/h.
        columns.scale = columns.scale || row.plan.scaleMph.has_value();
        columns.target = columns.target || row.plan.verdict.has_value();
    }
    return columns;
}

}  // namespace

// Reads two answers that may each be missing. Comparing the optional with false or true matches
// only a known answer, so an unknown one adds no words. An empty result therefore means that no
// misfit is known, not that the gear fits.
std::string FitWords(const TrainGeometry& geometry) {
    if (!geometry.axleGear) return "";
    std::string words;
    if (geometry.axleGear->clearsRail == false) words = "fouls the rail";
    if (geometry.axleGear->tooSmallForAxle == true) {
        words += (words.empty() ? "" : ", ") + std::string("too small for the axle");
    }
    return words;
}

std::string TrainSizesText(const TrainGeometry& geometry) {
    std::vector<std::string> parts;
    if (geometry.centreDistancesMm) {
        parts.push_back(std::string(geometry.centreDistancesMm->size() == 1 ? "centre distance " : "centres ") +
                        Centres(geometry, ", ") + " mm");
    }
    if (geometry.axleGear) {
        std::string axle = "axle gear " + FormatFixed(geometry.axleGear->outsideMm, 2) + " mm across";
        const std::string fit = FitWords(geometry);
        if (!fit.empty()) {
            axle += ": " + fit;
        } else if (geometry.axleGear->clearsRail) {
            // No misfit was found, so if clearsRail holds a value here it can only be true;
            // testing that it is present is enough. When it is unknown nothing is claimed.
            axle += ", clears the rail";
        }
        parts.push_back(axle);
    }
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
    return text;
}

// The heading is built first and returned with a single sentence when there is nothing to list.
// Otherwise the columns are chosen from all the rows, and then each row's cells are pushed under
// the same conditions and in the same order as the header. Unless a near ratio is asked for, the
// plan must have a scale.
std::string WriteSearchTable(const SearchRequest& request, const Plan& plan, SpeedUnit unit,
                             const SearchOutcome& outcome) {
    std::string text = request.nearRatio
                           ? "Gear trains near " + RatioText(*request.nearRatio, 3)
                           : "Gear trains for the NEM 661 band (" + ToleranceText(plan.inputs.scale->sizeClass) +
                                 "; ideal " + RatioText(outcome.aim, 3) + ")";
    text = Wrapped(text + ": " + Shape(request) + ".") + Wrapped(Ranking(request, plan)) +
           Wrapped(std::string("Written driver:driven per stage from the motor") +
                   (request.worm ? "; w marks a worm's starts" : "") +
                   ". \"others\" counts the other trains with the same ratio and stages.") +
           "\n";
    // Tested before the empty case, so a stopped search is not reported as having found nothing.
    // Rows found up to then are not shown.
    if (outcome.cancelled) return text + "The search was stopped before the end.\n";
    if (outcome.rows.empty()) return text + "No train of these gears is within the ratios allowed.\n";

    const Columns columns = Present(outcome, plan);
    std::vector<std::string> header{"train", "stages", "ratio", "error %", "others"};
    std::string alignment = "LRRRR";
    // Adds the heading and its alignment letter together, because TextTable matches letters to
    // columns by position.
    const auto add = [&](std::string name, char align) {
        header.push_back(std::move(name));
        alignment += align;
    };
    if (columns.speed) add("m/min", 'R');
    if (columns.scale) add(std::string(SpeedUnitName(unit)), 'R');
    if (columns.target) {
        add("% of target", 'R');
        add("NEM 661", 'L');
    }
    if (columns.sizes) {
        add("centres mm", 'R');
        add("axle gear mm", 'R');
        add("", 'L');  // what does not fit, in words
    }
    std::vector<PlanRow> planRows;
    for (const SearchRow& row : outcome.rows) planRows.push_back(row.plan);
    // Worked out from all the rows together and read back by index below, so planRows must keep
    // the order of outcome.rows.
    const std::vector<RowDecimals> decimals = ShownDecimals(plan.inputs, planRows, unit);

    TextTable table(alignment);
    table.AddRow(header);
    for (std::size_t i = 0; i < outcome.rows.size(); ++i) {
        const SearchRow& row = outcome.rows[i];
        std::vector<std::string> cells{WriteGearTrain(row.train), std::to_string(row.train.size()),
                                       FormatFixed(row.ratio, 3), FormatSignedFixed(row.errorPercent, 3),
                                       std::to_string(row.sameRatioTrains)};
        if (columns.speed) {
            // The plan holds millimetres a minute: 12500 is shown as 12.50 m/min. A row without a
            // speed keeps a blank cell so that later cells stay under their headings.
            const std::optional<Extended> metres =
                row.plan.modelMmPerMinute ? std::optional<Extended>(*row.plan.modelMmPerMinute / kMillimetresPerMetre)
                                          : std::nullopt;
            cells.push_back(FormatFixedOrEmpty(metres, 2));
        }
        if (columns.scale) {
            cells.push_back(
                FormatFixedOrEmpty(unit == SpeedUnit::Mph ? row.plan.scaleMph : row.plan.scaleKmh, decimals[i].speed));
        }
        if (columns.target) {
            cells.push_back(FormatFixedOrEmpty(row.plan.percentOfTarget, decimals[i].percent));
            cells.push_back(row.plan.verdict ? std::string(VerdictName(*row.plan.verdict)) : "");
        }
        if (columns.sizes) {
            const std::optional<AxleGear>& gear = row.geometry.axleGear;
            // Three cells for the three size headings, blank where unknown. Distances are parted
            // by semicolons here, not by the commas used in TrainSizesText.
            cells.insert(cells.end(), {Centres(row.geometry, "; "), gear ? FormatFixed(gear->outsideMm, 2) : "",
                                       FitWords(row.geometry)});
        }
        table.AddRow(std::move(cells));
    }
    return text + table.Text() + More(outcome);
}

}  // namespace tovrel::plan::cli
