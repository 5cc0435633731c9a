// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/design_sheet.h"

#include <algorithm>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextDocument>

#include "calc/drive_units.h"
#include "desktop/qt_text.h"
#include "plan/cli/report.h"
#include "plan/decoder.h"
#include "plan/drive_speeds.h"
#include "plan/files.h"
#include "plan/measure_inputs.h"
#include "plan/nem661.h"
#include "plan/plan.h"
#include "plan/pulling.h"
#include "plan/resolved_inputs.h"
#include "plan/variants.h"
#include "planner/chart_axis.h"
#include "planner/design_document.h"
#include "planner/form_parts.h"
#include "planner/locale_numbers.h"
#include "planner/measure_words.h"
#include "planner/plan_words.h"
#include "planner/pulling_words.h"

namespace tovrel::planner {
namespace {

QString UntitledSheetName() { return QObject::tr("Untitled design"); }

QString Escaped(const QString& text) { return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")); }

// A table as the sheet sets them: a header row in small bold type, thin grey
// rules between the rows, figures to the right. `right` says for each
// column whether it holds figures; `bold` the rows to set in bold.
struct SheetTable {
    QStringList header;
    QString right;  // 'L' or 'R' for each column
    std::vector<QStringList> rows;
    std::vector<bool> bold;
};

QString Cell(const QString& text, bool right, bool bold, bool header) {
    const QString rule = QStringLiteral(
        "border-bottom-width: 1px; border-bottom-style: solid; border-bottom-color: #b0b0b0; "
        "border-top-style: none; border-left-style: none; border-right-style: none;");
    QString style = rule + (right ? QStringLiteral(" text-align: right;") : QString());
    if (header) style += QStringLiteral(" font-size: 7pt; font-weight: bold; color: #303030;");
    if (bold && !header) style += QStringLiteral(" font-weight: bold;");
    return QStringLiteral("<td style=\"%1\">%2</td>").arg(style, Escaped(text));
}

QString TableHtml(const SheetTable& table) {
    QString html = QStringLiteral(
        "<table cellspacing=\"0\" cellpadding=\"2\" style=\"border-collapse: collapse; border-style: none;\">");
    const auto row = [&](const QStringList& cells, bool bold, bool header) {
        html += QStringLiteral("<tr>");
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const bool right = i < table.right.size() && table.right[i] == QLatin1Char('R');
            html += Cell(cells[i], right, bold, header);
        }
        html += QStringLiteral("</tr>");
    };
    if (!table.header.isEmpty()) row(table.header, false, true);
    for (std::size_t i = 0; i < table.rows.size(); ++i)
        row(table.rows[i], i < table.bold.size() && table.bold[i], false);
    return html + QStringLiteral("</table>");
}

// Label and value, a row each.
QString PairsHtml(const std::vector<std::pair<QString, QString>>& pairs) {
    SheetTable table{{}, QStringLiteral("LL"), {}, {}};
    for (const auto& [label, value] : pairs) table.rows.push_back({label, value});
    return TableHtml(table);
}

QString Heading(const QString& text) {
    return QStringLiteral("<h3 style=\"font-size: 10pt; margin-top: 10px; margin-bottom: 3px\">%1</h3>")
        .arg(text.toHtmlEscaped());
}

QString Small(const QString& text) {
    return QStringLiteral("<p style=\"font-size: 6.5pt; margin-top: 2px; margin-bottom: 0px\">%1</p>")
        .arg(Escaped(text));
}

// The report's lines for a value on the sheet: its run-on line joined on.
QString OneParagraph(const std::string& value) { return ToQString(value).simplified(); }

QString InputsHtml(const std::vector<plan::cli::InputLine>& lines) {
    std::vector<std::pair<QString, QString>> pairs;
    for (const plan::cli::InputLine& line : lines) {
        if (line.label == "At target" || line.label == "Gear sizes" || line.label == "Train") continue;
        pairs.emplace_back(ToQString(line.label), OneParagraph(line.value));
    }
    return Heading(QObject::tr("Inputs")) + PairsHtml(pairs);
}

// Each shaft's speed at the target in a row under its name, the gear sizes
// as the report words them, and the train's sizes and centre distances as
// the Results tab does.
QString GearTrainHtml(const std::vector<plan::cli::InputLine>& lines, const plan::Plan& plan,
                      const LocaleNumbers& numbers) {
    std::vector<std::pair<QString, QString>> pairs;
    for (const plan::cli::InputLine& line : lines) {
        if (line.label == "Gear sizes") pairs.emplace_back(QObject::tr("Gear sizes"), OneParagraph(line.value));
    }
    // The train's geometry as the Results tab words it.
    if (plan.trainGeometry) {
        QString train = TrainSizesWords(*plan.trainGeometry, numbers);
        const FitWords fit = AxleGearFitWords(*plan.trainGeometry);
        if (!train.isEmpty() && !fit.text.isEmpty()) train = QObject::tr("%1: %2").arg(train, fit.text);
        const QStringList missing = TrainSizesMissing(plan);
        if (!missing.isEmpty()) {
            const QString needs = QObject::tr("needs %1").arg(ListInWords(missing));
            train = train.isEmpty() ? needs : QObject::tr("%1; the rest %2").arg(train, needs);
        }
        if (!train.isEmpty()) pairs.emplace_back(QObject::tr("Sizes and centre distances"), train);
    }
    QString shaftsHtml;
    if (const plan::Worked<plan::ShaftSpeeds> shafts = plan::WorkOutShaftSpeeds(plan); shafts.value) {
        const std::vector<Extended>& rpm = shafts.value->rpm;
        SheetTable table{{QString()}, QStringLiteral("L"), {{QObject::tr("rpm at the target")}}, {}};
        for (std::size_t i = 0; i < rpm.size(); ++i) {
            table.header << (i == 0                ? QObject::tr("Motor")
                             : i + 1 == rpm.size() ? QObject::tr("Axle")
                                                   : QObject::tr("Shaft %1").arg(i));
            table.right += QLatin1Char('R');
            table.rows[0] << numbers.Grouped(rpm[i], 0);
        }
        shaftsHtml = TableHtml(table);
    }
    if (pairs.empty() && shaftsHtml.isEmpty()) return {};
    return Heading(QObject::tr("Gear train")) + shaftsHtml + (pairs.empty() ? QString() : PairsHtml(pairs));
}

QString KindWords(const plan::PlanRow& row, const plan::ResolvedInputs& inputs) {
    switch (row.kind) {
        case plan::RowKind::Ideal: return QObject::tr("Ideal");
        case plan::RowKind::Gearing: return QObject::tr("Gearing");
        case plan::RowKind::Offer:
            for (const plan::ResolvedOffer& offer : inputs.offers) {
                if (offer.index == row.offerIndex && !offer.name.empty()) {
                    return QObject::tr("On offer: %1").arg(ToQString(offer.name));
                }
            }
            return QObject::tr("On offer");
    }
    return {};
}

QString ResultsHtml(const plan::Plan& plan, plan::SpeedUnit unit, const LocaleNumbers& numbers) {
    if (plan.rows.empty()) return {};
    const std::vector<plan::RowDecimals> decimals = plan::ShownDecimals(plan, unit);
    SheetTable table{
        {QString(), QObject::tr("Ratio"), QObject::tr("Model m/min"), QObject::tr("Scale %1").arg(SpeedUnitWords(unit)),
         QObject::tr("% of target"), QObject::tr("NEM 661")},
        QStringLiteral("LRRRRL"),
        {},
        {}};
    const auto shown = [&](const std::optional<Extended>& value, int places) {
        return value ? numbers.Fixed(*value, places) : QString();
    };
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const plan::PlanRow& row = plan.rows[i];
        table.rows.push_back(
            {KindWords(row, plan.inputs), numbers.Ratio(row.ratio, decimals[i].ratio),
             row.modelMmPerMinute ? numbers.Fixed(*row.modelMmPerMinute / kMillimetresPerMetre, 2) : QString(),
             shown(unit == plan::SpeedUnit::Mph ? row.scaleMph : row.scaleKmh, decimals[i].speed),
             shown(row.percentOfTarget, decimals[i].percent), row.verdict ? VerdictWords(*row.verdict) : QString()});
        table.bold.push_back(row.kind == plan::RowKind::Ideal);
    }
    return Heading(QObject::tr("Results")) + TableHtml(table);
}

QString HeadroomHtml(const plan::PlanInputs& design, const plan::Plan& plan, const LocaleNumbers& numbers) {
    const plan::Worked<plan::MotorHeadroom> worked = plan::WorkOutHeadroom(design, plan);
    if (!worked.value) return {};
    const plan::MotorHeadroom& headroom = *worked.value;
    SheetTable table{{QObject::tr("% of target"), QObject::tr("Scale speed, %1").arg(SpeedUnitWords(design.speedUnit)),
                      QObject::tr("Motor rpm"), QObject::tr("% of no-load"), QObject::tr("Zone")},
                     QStringLiteral("RRRRL"),
                     {},
                     {}};
    for (const plan::HeadroomRow& row : headroom.rows) {
        table.rows.push_back({QString::number(row.percentOfTarget), numbers.Fixed(row.scaleSpeed, 1),
                              numbers.Grouped(row.motorRpm, 0), numbers.Fixed(row.percentOfNoLoad, 1),
                              HeadroomZoneShortWords(row.zone)});
    }
    return Heading(QObject::tr("Motor headroom")) +
           Small(QObject::tr("The motor speed each scale speed takes, against %1 rpm no-load at the supply: within "
                             "your share up to %2 %, above your share up to 100 %, out of the motor's reach beyond.")
                     .arg(numbers.Grouped(headroom.noLoadAtSupply, 0),
                          numbers.GroupedTrimmed(headroom.sharePercent, 2))) +
           TableHtml(table);
}

// One column for the design and one for each variant, as the Variants tab
// sets them side by side.
QString VariantsHtml(const plan::PlanInputs& design, const LocaleNumbers& numbers) {
    if (design.variants.empty()) return {};
    const std::vector<plan::VariantSummary> summaries = plan::CompareVariants(design);
    QStringList header{QString()};
    std::vector<QStringList> rows;
    for (const QString& name : VariantRowNames(design.speedUnit)) rows.push_back({name});
    bool anyPull = false, anyVehicles = false;
    for (std::size_t i = 0; i < summaries.size(); ++i) {
        const plan::VariantSummary& summary = summaries[i];
        header << (i == 0 ? QObject::tr("Design") : ToQString(summary.name));
        const QStringList cells = VariantColumnTexts(summary, design.speedUnit, numbers);
        for (int r = 0; r < kVariantRows; ++r) rows[static_cast<std::size_t>(r)] << cells[r];
        anyPull = anyPull || summary.stallPullGrams.has_value();
        anyVehicles = anyVehicles || summary.vehicles.has_value();
    }
    // The pulling rows only where the design says what it pulls.
    if (!anyVehicles) rows.erase(rows.begin() + 6);
    if (!anyPull) rows.erase(rows.begin() + 5);
    SheetTable table{header, QStringLiteral("L") + QString(header.size() - 1, QLatin1Char('R')), rows, {}};
    return Heading(QObject::tr("Variants")) + TableHtml(table);
}

QString PullingHtml(const plan::PlanInputs& design, const plan::Plan& plan, const LocaleNumbers& numbers) {
    if (design.traction == plan::Traction{}) return {};
    const plan::PullingResults results = plan::WorkOutPulling(plan::PullingInputsOf(design, plan.inputs));
    const PullingWords words = WordPulling(results, design.speedUnit, numbers, design.traction.pullGrams.has_value());
    std::vector<std::pair<QString, QString>> pairs{{QObject::tr("Gearing"), words.gearing},
                                                   {QObject::tr("Stall pull"), words.stallPull},
                                                   {QObject::tr("Adhesion limit"), words.adhesion},
                                                   {QObject::tr("First limit"), words.firstLimit},
                                                   {QObject::tr("No-load speed"), words.noLoad}};
    if (design.traction.pullGrams) pairs.emplace_back(QObject::tr("At the pull"), words.atPull);
    pairs.insert(pairs.end(), {{QObject::tr("Stall current"), words.stallAmps},
                               {QObject::tr("Current at the grip"), words.adhesionAmps},
                               {QObject::tr("Curve"), words.curve},
                               {QObject::tr("On the level"), words.level},
                               {QObject::tr("On the grade"), words.grade},
                               {QObject::tr("On the grade in the curve"), words.curveVehicles},
                               {QObject::tr("Train speed"), words.climb}});
    return Heading(QObject::tr("What it can pull")) + Small(QObject::tr("Weights and pulls in grams-force.")) +
           PairsHtml(pairs);
}

QString TrackHtml(const plan::MeasureInputs& inputs, const plan::MeasureResults& results, plan::SpeedUnit unit,
                  const LocaleNumbers& numbers) {
    if (results.speeds.empty() && !results.timingCard) return {};
    QString html = Heading(QObject::tr("On the track"));
    if (!results.speeds.empty()) html += Small(QObject::tr("Measured at full throttle."));
    if (!results.speeds.empty()) {
        const QString unitWords = SpeedUnitWords(unit);
        // The speeds in the design's unit only, as the rest of the sheet
        // gives them: the other unit is on the Track tab.
        const bool mph = unit == plan::SpeedUnit::Mph;
        SheetTable table{{QString(), QObject::tr("Laps"), QObject::tr("m/min"), unitWords, QObject::tr("% of target"),
                          QObject::tr("NEM 661"), QObject::tr("Slowest lap"), QObject::tr("Fastest lap")},
                         QStringLiteral("LRRRRLRR"),
                         {},
                         {}};
        for (const plan::DirectionSpeed& speed : results.speeds) {
            const MeasuredDecimals decimals = MeasuredSpeedDecimals(speed, inputs);
            const auto lap = [&](const std::optional<plan::TrackSpeed>& track) {
                return track ? numbers.Fixed(track->scale.In(unit), 2) : QString();
            };
            table.rows.push_back(
                {DirectionWords(speed.direction), speed.laps == 0 ? QObject::tr("given") : QString::number(speed.laps),
                 numbers.Fixed(speed.speed.MetresPerMinute(), 2),
                 mph ? numbers.Fixed(speed.speed.scale.mph, decimals.mph)
                     : numbers.Fixed(speed.speed.scale.kmh, decimals.kmh),
                 speed.percentOfTarget ? numbers.Fixed(*speed.percentOfTarget, decimals.percent) : QString(),
                 speed.verdict ? VerdictWords(*speed.verdict) : QString(), lap(speed.slowestLap),
                 lap(speed.fastestLap)});
        }
        html += TableHtml(table);
    }
    if (const auto& card = results.timingCard) {
        html += QStringLiteral("<p style=\"margin-top: 6px; margin-bottom: 2px\"><b>%1</b></p>")
                    .arg(QObject::tr("Timing card over %1 mm").arg(numbers.GroupedTrimmed(card->lengthMm, 3)));
        SheetTable table{{QObject::tr("% of target"), QObject::tr("mph"), QObject::tr("km/h"), QObject::tr("Seconds")},
                         QStringLiteral("RRRR"),
                         {},
                         {}};
        for (const plan::TimingRow& row : card->rows) {
            const QString percent = numbers.GroupedTrimmed(row.percentOfTarget, 3);
            table.rows.push_back({row.nem661Limit ? QObject::tr("NEM 661 limit, %1").arg(percent) : percent,
                                  numbers.Fixed(row.speed.mph, 2), numbers.Fixed(row.speed.kmh, 2),
                                  numbers.Fixed(row.seconds, 3)});
            table.bold.push_back(row.nem661Limit);
        }
        html += TableHtml(table);
        if (card->window) {
            const auto seconds = [&](std::int64_t ms) { return numbers.Fixed(static_cast<Extended>(ms) / 1000, 3); };
            html += Small(QObject::tr("Over %1 mm, a run timed from %2 s to %3 s passes NEM 661.")
                              .arg(numbers.GroupedTrimmed(card->lengthMm, 3), seconds(card->window->fromMilliseconds),
                                   seconds(card->window->toMilliseconds)));
        } else {
            html +=
                Small(QObject::tr("No run timed to the millisecond is sure to pass: the class allows nothing over the "
                                  "target, or the length is too short."));
        }
    }
    return html;
}

QString CvLabel(const plan::CvOutcome& outcome) {
    return outcome.otherLoco ? QObject::tr("Other loco's CV%1").arg(outcome.cv) : QObject::tr("CV%1").arg(outcome.cv);
}

// The decoder values as a grid: the speed table's 28 steps in four columns
// of seven, the other values in a row above; why a value is missing, and
// what the values assume, in small type below.
QString DecoderHtml(const plan::MeasureResults& results) {
    if (!results.decoder) return {};
    const plan::DecoderValues& decoder = *results.decoder;
    std::vector<const plan::CvOutcome*> single, steps;
    for (const plan::CvOutcome& outcome : decoder.values) {
        const bool step = !outcome.otherLoco && outcome.cv >= plan::kFirstTableCv &&
                          outcome.cv < plan::kFirstTableCv + plan::kTableSteps;
        (step ? steps : single).push_back(&outcome);
    }
    const auto value = [](const plan::CvOutcome& outcome) {
        return outcome.value ? QString::number(*outcome.value) : QObject::tr("none");
    };
    constexpr int kGridColumns = 4;
    QString html = Heading(QObject::tr("Decoder values")) +
                   Small(QObject::tr("NMRA S-9.2.2; for decoders that follow the standard."));
    const auto grid = [&](const std::vector<const plan::CvOutcome*>& outcomes, int columns) {
        const int rows = static_cast<int>((outcomes.size() + columns - 1) / columns);
        SheetTable table{{}, QString(), {}, {}};
        for (int c = 0; c < columns; ++c) table.right += QStringLiteral("LR ");
        for (int r = 0; r < rows; ++r) {
            QStringList cells;
            for (int c = 0; c < columns; ++c) {
                const std::size_t at = static_cast<std::size_t>(c * rows + r);
                if (at < outcomes.size()) {
                    cells << CvLabel(*outcomes[at]) << value(*outcomes[at]);
                } else {
                    cells << QString() << QString();
                }
                if (c + 1 < columns) cells << QStringLiteral("\u2003\u2003");
            }
            table.rows.push_back(cells);
        }
        return TableHtml(table);
    };
    if (!single.empty()) html += grid(single, static_cast<int>(std::min<std::size_t>(single.size(), kGridColumns)));
    if (!steps.empty()) {
        html += QStringLiteral("<p style=\"margin-top: 6px; margin-bottom: 2px\"><b>%1</b></p>")
                    .arg(QObject::tr("Speed table"));
        html += grid(steps, kGridColumns);
    }
    QStringList notes;
    for (const plan::CvOutcome& outcome : decoder.values) {
        if (!outcome.value && !outcome.why.empty()) {
            notes << QObject::tr("%1: %2.").arg(CvLabel(outcome), ToQString(outcome.why));
        }
    }
    for (const std::string& note : decoder.notes) notes << QObject::tr("Note: %1.").arg(ToQString(note));
    if (!notes.isEmpty()) html += Small(notes.join(QLatin1Char('\n')));
    return html;
}

// `twoColumns`: the sections in two columns side by side, for a design
// with too much to fit the page's height one above the other.
QString SheetHtml(const plan::PlanInputs& design, const plan::Plan& plan, const LocaleNumbers& numbers,
                  bool twoColumns) {
    QString html = QStringLiteral("<html><body>");
    const QString name = design.name.empty() ? UntitledSheetName() : ToQString(design.name);
    html += QStringLiteral("<h1 style=\"font-size: 16pt; margin-bottom: 2px\">%1</h1>").arg(name.toHtmlEscaped());
    const std::vector<plan::cli::InputLine> lines = plan::cli::UnderstoodInputs(design, plan, numbers.Style());
    QStringList summary;
    if (plan.inputs.scale) summary << ToQString(plan.inputs.scale->text);
    for (const plan::cli::InputLine& line : lines) {
        if (line.label == "Target" && plan.inputs.target)
            summary << QObject::tr("target %1").arg(OneParagraph(line.value));
    }
    if (!summary.isEmpty()) {
        html += QStringLiteral("<p style=\"font-size: 8pt; color: #404040; margin-top: 0px\">%1</p>")
                    .arg(summary.join(QStringLiteral(" \u00b7 ")).toHtmlEscaped());
    }
    if (!design.notes.empty()) {
        html += QStringLiteral("<p style=\"margin-top: 4px\">%1</p>").arg(Escaped(ToQString(design.notes)));
    }
    // In two columns, the page's width is used and the type can stay large
    // enough to read: what the drive is and gives on the left, the motor's
    // headroom and what the track showed on the right.
    QString left = InputsHtml(lines) + ResultsHtml(plan, design.speedUnit, numbers) +
                   GearTrainHtml(lines, plan, numbers) + VariantsHtml(design, numbers);
    QString right = HeadroomHtml(design, plan, numbers);
    plan::PlanInputs own = design;
    own.variants.clear();
    left += PullingHtml(own, plan, numbers);
    if (design.measurements != plan::Measurements{}) {
        const plan::MeasureInputs measure = plan::MeasureInputsOf(own, plan.inputs);
        const plan::MeasureResults results = plan::ComputeMeasureResults(measure, numbers.Style());
        right += TrackHtml(measure, results, design.speedUnit, numbers) + DecoderHtml(results);
    }
    if (right.isEmpty() || !twoColumns) {
        html += left + right;
    } else {
        html += QStringLiteral(
                    "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" style=\"border-style: none\"><tr>"
                    "<td width=\"50%\" valign=\"top\" style=\"padding-right: 12px\">%1</td>"
                    "<td width=\"50%\" valign=\"top\" style=\"padding-left: 12px\">%2</td></tr></table>")
                    .arg(left, right);
    }
    return html + QStringLiteral("</body></html>");
}

// The speed chart: scale speed against the supply voltage (or the
// throttle), the design's gearing solid, the ideal ratio dashed, NEM 661's
// band from the target up as a hatched grey strip. Lines in black and
// grey, labels and legend as text.
void PaintChart(QPainter& painter, const QRectF& area, const plan::PlanInputs& design, const plan::Plan& plan,
                const LocaleNumbers& numbers) {
    // The ideal ratio's curve: the design's motor through the ideal ratio,
    // worked out by the planning core as any design's curve is.
    std::optional<Extended> idealRatio;
    for (const plan::PlanRow& row : plan.rows) {
        if (row.kind == plan::RowKind::Ideal) idealRatio = row.ratio;
    }
    std::optional<plan::SpeedCurve> ideal;
    if (idealRatio && plan.curve) {
        plan::PlanInputs atIdeal = design;
        atIdeal.variants.clear();
        atIdeal.gearing = plan::OverallRatio{static_cast<double>(*idealRatio)};
        ideal = plan::ComputePlan(atIdeal).curve;
    }
    painter.save();
    painter.setPen(QPen(Qt::black, 0));
    QFont font = painter.font();
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    const qreal line = metrics.height();
    const QString unit = ToQString(plan::SpeedUnitName(design.speedUnit));
    if (!plan.curve || !plan.inputs.gearing) {
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop,
                         QObject::tr("Speed chart: it needs the design's gearing and motor."));
        painter.restore();
        return;
    }
    const plan::SpeedCurve& curve = *plan.curve;
    const bool volts = curve.axis == plan::CurveAxis::SupplyVolts;
    const auto speedOf = [&](const plan::CurvePoint& point) -> std::optional<Extended> {
        return design.speedUnit == plan::SpeedUnit::Mph ? point.scaleMph : point.scaleKmh;
    };
    Extended top = 0, right = 0;
    for (const plan::CurvePoint& point : curve.points) {
        if (const auto speed = speedOf(point)) top = std::max(top, *speed);
        right = std::max(right, point.x);
    }
    std::optional<Extended> target;
    if (plan.inputs.target) {
        target = design.speedUnit == plan::SpeedUnit::Mph ? plan.inputs.target->mph : plan.inputs.target->kmh;
        top = std::max(top, *target);
    }
    std::optional<Extended> upper;
    if (target && plan.inputs.scale) {
        upper = plan::UpperTargetSpeed(*target, plan::TolerancePercent(plan.inputs.scale->sizeClass));
        top = std::max(top, *upper);
    }
    if (ideal) {
        for (const plan::CurvePoint& point : ideal->points) {
            if (const auto speed = speedOf(point)) top = std::max(top, *speed);
        }
    }
    if (top <= 0 || right <= 0) {
        painter.restore();
        return;
    }
    // Room above the highest line, to a round number with round steps.
    const AxisRange yAxis = RoundAxis(static_cast<double>(top * 1.05L));
    const AxisRange xAxis = RoundAxis(static_cast<double>(right));
    top = yAxis.max;
    right = xAxis.max;
    painter.drawText(QRectF(area.left(), area.top(), area.width(), line), Qt::AlignLeft,
                     QObject::tr("Scale speed (%1) against %2")
                         .arg(unit, volts ? QObject::tr("the supply voltage") : QObject::tr("the throttle (%)")));
    QString legend = QObject::tr("Solid: the gearing, %1").arg(numbers.Ratio(plan.inputs.gearing->ratio));
    if (idealRatio) legend += QObject::tr(" \u00b7 dashed: the ideal, %1").arg(numbers.Ratio(*idealRatio));
    if (target && plan.inputs.scale) legend += QObject::tr(" \u00b7 hatched: NEM 661's band");
    painter.drawText(QRectF(area.left(), area.top() + line, area.width(), line), Qt::AlignLeft, legend);
    const QRectF plot(area.left() + metrics.horizontalAdvance(QStringLiteral("0000")) + line / 2,
                      area.top() + 2.5 * line, 0, 0);
    QRectF box = plot;
    box.setRight(area.right() - line);
    box.setBottom(area.bottom() - 2 * line);
    painter.drawRect(box);
    const auto at = [&](Extended x, Extended y) {
        return QPointF(box.left() + static_cast<qreal>(x / right) * box.width(),
                       box.bottom() - static_cast<qreal>(y / top) * box.height());
    };
    const auto PathOf = [&](const std::vector<plan::CurvePoint>& points) {
        QPainterPath path;
        bool first = true;
        for (const plan::CurvePoint& point : points) {
            const auto speed = speedOf(point);
            if (!speed) continue;
            const QPointF where = at(point.x, *speed);
            if (first) {
                path.moveTo(where);
                first = false;
            } else {
                path.lineTo(where);
            }
        }
        return path;
    };
    // Round ticks on each axis, with their values.
    const int xDecimals = xAxis.Step() < 1 ? 1 : 0;
    for (int i = 0; i < xAxis.ticks; ++i) {
        const QPointF bottom = at(xAxis.Step() * i, 0);
        painter.drawLine(bottom, bottom + QPointF(0, line / 4));
        painter.drawText(QRectF(bottom.x() - 2 * line, bottom.y() + line / 4, 4 * line, line), Qt::AlignHCenter,
                         numbers.Fixed(xAxis.Step() * i, xDecimals));
    }
    for (int i = 0; i < yAxis.ticks; ++i) {
        const QPointF left = at(0, yAxis.Step() * i);
        painter.drawLine(left, left - QPointF(line / 4, 0));
        painter.drawText(QRectF(area.left(), left.y() - line / 2, left.x() - area.left() - line / 3, line),
                         Qt::AlignRight | Qt::AlignVCenter, numbers.Fixed(yAxis.Step() * i, 0));
    }
    painter.drawText(QRectF(box.left(), box.bottom() + 1.1 * line, box.width(), line), Qt::AlignHCenter,
                     volts ? QObject::tr("supply, V") : QObject::tr("throttle, %"));
    if (upper) {
        // NEM 661's band, from the target to the class's tolerance above it,
        // as a light hatched strip that prints in grey. The hatching drawn as
        // lines: a pattern brush would be as fine as the device's pixels.
        const QRectF band = QRectF(at(0, *upper), at(right, *target)).normalized();
        painter.save();
        painter.fillRect(band, QColor(0xee, 0xee, 0xee));
        painter.setClipRect(band);
        painter.setPen(QPen(QColor(0xb8, 0xb8, 0xb8), 0));
        const qreal step = line / 2;
        for (qreal x = band.left() - band.height(); x < band.right(); x += step) {
            painter.drawLine(QPointF(x, band.bottom()), QPointF(x + band.height(), band.top()));
        }
        painter.restore();
        painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 0));
        painter.drawLine(band.bottomLeft(), band.bottomRight());
        painter.drawLine(band.topLeft(), band.topRight());
        painter.setPen(QPen(Qt::black, 0));
        painter.drawText(
            QRectF(box.left() + line / 3, band.top() - 1.1 * line, box.width() - line, line),
            Qt::AlignLeft | Qt::AlignBottom,
            QObject::tr("NEM 661: %1 to %2 %3").arg(numbers.Fixed(*target, 1), numbers.Fixed(*upper, 1), unit));
    }
    // The ideal ratio's curve, dashed: the same motor through the ideal
    // gearing, worked out by the planning core as any design's curve is.
    if (ideal) {
        painter.setPen(QPen(Qt::black, line / 12, Qt::DashLine));
        painter.drawPath(PathOf(ideal->points));
    }
    const QPainterPath path = PathOf(curve.points);
    painter.setPen(QPen(Qt::black, line / 8));
    painter.drawPath(path);
    painter.restore();
}

}  // namespace

QPageSize SheetPageSize(const QLocale& locale) {
    // The countries of the Americas whose standard paper is Letter (ANSI A);
    // the rest of the world uses A4 (ISO 216).
    switch (locale.territory()) {
        case QLocale::UnitedStates:
        case QLocale::Canada:
        case QLocale::Mexico:
        case QLocale::Philippines:
        case QLocale::Chile:
        case QLocale::Colombia:
        case QLocale::Venezuela:
        case QLocale::PuertoRico: return QPageSize(QPageSize::Letter);
        default: return QPageSize(QPageSize::A4);
    }
}

void PaintDesignSheet(QPagedPaintDevice& device, const plan::PlanInputs& design) {
    plan::PlanInputs own = design;
    own.variants.clear();
    const plan::Plan plan = plan::ComputePlan(own);

    QPainter painter(&device);
    // Everything in the device's own units, its fonts in points on the
    // device, so that the text's size on paper is what the points say.
    const QRectF page(0, 0, device.width(), device.height());
    const qreal point = device.logicalDpiY() / 72.0;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8);
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&device);
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setPageSize(QSizeF(page.width(), 1e9));
    const LocaleNumbers numbers;
    const qreal chartHeight = 200 * point;
    // Too long for the page: all of it smaller, so the sheet stays one page,
    // each time laid out as wide as the page is once made smaller. Made
    // smaller to the page's height as first laid out, it fits (laid out
    // wider, no text is taller); the largest size that fits, up to `most`,
    // lies between that and `most`, found by halving.
    const auto fits = [&](qreal fit) {
        document.setPageSize(QSizeF(page.width() / fit, 1e9));
        return (document.size().height() + chartHeight) * fit <= page.height();
    };
    const auto largestFit = [&](const QString& html, qreal most) {
        document.setHtml(html);
        if (fits(most)) return most;
        qreal small = std::min(most, page.height() / (document.size().height() + chartHeight));
        qreal large = most;
        for (int i = 0; i < 8; ++i) {
            const qreal middle = (small + large) / 2;
            (fits(middle) ? small : large) = middle;
        }
        return small;
    };
    // One column at full size where it fits; else one or two columns,
    // whichever keeps the type larger. Two columns are set no larger than
    // four fifths of full size: at full size, half the page is too narrow
    // for the wider tables' figures.
    constexpr qreal kTwoColumnsAtMost = 0.8;
    const QString oneColumn = SheetHtml(design, plan, numbers, false);
    qreal fit = largestFit(oneColumn, 1);
    if (fit < 1) {
        const QString twoColumns = SheetHtml(design, plan, numbers, true);
        const qreal twoFit = largestFit(twoColumns, kTwoColumnsAtMost);
        if (twoFit > fit) {
            fit = twoFit;
        } else {
            document.setHtml(oneColumn);
        }
    }
    fits(fit);
    painter.scale(fit, fit);
    document.drawContents(&painter);
    painter.setFont(QFont(font, &device));
    // The chart under the tables, taller where the page has room for it.
    const qreal below = page.height() / fit - document.size().height();
    const qreal chart = std::clamp(below, chartHeight, 300 * point);
    PaintChart(painter, QRectF(0, document.size().height() + 10 * point, page.width() / fit, chart - 10 * point), own,
               plan, numbers);
}

std::optional<QString> WriteDesignSheetPdf(const QByteArray& path, const plan::PlanInputs& design) {
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setPageSize(SheetPageSize());
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setResolution(300);
        writer.setTitle(design.name.empty() ? UntitledSheetName() : ToQString(design.name));
        writer.setCreator(QStringLiteral("Tovrel Planner"));
        PaintDesignSheet(writer, design);
    }
    // Put in place whole, so that a failure leaves an older file as it was.
    try {
        plan::WriteFileAtomically(path.toStdString(), std::string_view(pdf.data().constData(), pdf.data().size()));
    } catch (const plan::FileError& error) {
        return QObject::tr("%1: not written: %2").arg(ShownPath(path), ToQString(error.what()));
    }
    return std::nullopt;
}

}  // namespace tovrel::planner
