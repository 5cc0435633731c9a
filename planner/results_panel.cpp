// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/results_panel.h"

#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>

#include "plan/drive_speeds.h"
#include "plan/nem661.h"
#include "planner/form_parts.h"
#include "planner/plan_words.h"
#include "planner/results_model.h"
#include "ui_results_panel.h"

namespace tovrel::planner {
namespace {

// "Motor at top speed: 7,350 rpm, 75 % of 9,800 rpm no-load at 12 V": which
// speed the results use, whichever way the motor was given.
QString MotorLine(const plan::PlanInputs& inputs, const plan::Plan& plan, const LocaleNumbers& numbers) {
    // Two forms of the motor are needed: the plan's holds the speed at the top as worked out, the
    // design's holds how the user gave it. The line is empty unless both are there.
    if (!plan.inputs.motor || !inputs.motor) return {};
    const QString top = numbers.Grouped(plan.inputs.motor->topRpm, 0);
    if (const auto* noLoad = std::get_if<plan::NoLoadMotor>(&*inputs.motor)) {
        QString line = ResultsPanel::tr("Motor at top speed: %1 rpm, %2 % of %3 rpm no-load at %4 V")
                           .arg(top, numbers.GroupedTrimmed(noLoad->sharePercent, 2),
                                numbers.Grouped(noLoad->noLoadRpm, 0), numbers.GroupedTrimmed(noLoad->ratedVolts, 2));
        // The supply is mentioned only when it differs from the rated voltage. A motor rated at 12
        // V and run on 12 V adds nothing; on 14 V the line ends with ", on 14 V".
        if (noLoad->supplyVolts && *noLoad->supplyVolts != noLoad->ratedVolts) {
            line += ResultsPanel::tr(", on %1 V").arg(numbers.GroupedTrimmed(*noLoad->supplyVolts, 2));
        }
        return line;
    }
    return ResultsPanel::tr("Motor at top speed: %1 rpm under load, as given").arg(top);
}

// "Gear train: centre distances 6.40 and 9.00 mm, axle gear 8.40 mm across":
// the design's own train as its sizes give it; empty without sizes.
QString TrainSizesLine(const plan::Plan& plan, const LocaleNumbers& numbers) {
    if (!plan.trainGeometry) return {};
    const QString words = TrainSizesWords(*plan.trainGeometry, numbers);
    return words.isEmpty() ? QString() : ResultsPanel::tr("Gear train: %1").arg(words);
}

}  // namespace

// The model is a child of the panel, which deletes it, and it works with the panel's own numbers_.
ResultsPanel::ResultsPanel(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::ResultsPanel>()), model_(new ResultsModel(numbers_, this)) {
    ui_->setupUi(this);
    QTableView* table = ui_->resultsTable;
    table->setModel(model_);
    table->verticalHeader()->setVisible(false);
    // Gives the rows one height taken from the font; TableHeightFor multiplies this same default
    // size.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 10);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setMinimumSectionSize(table->fontMetrics().averageCharWidth() * 8);
    // Sends the table's key presses through eventFilter first, where copying is handled.
    table->installEventFilter(this);
    QFont ideal = ui_->idealLabel->font();
    ideal.setPointSizeF(ideal.pointSizeF() * 2);
    ideal.setBold(true);
    ui_->idealLabel->setFont(ideal);
}

ResultsPanel::~ResultsPanel() = default;

// Builds one line from up to three parts: the sizes, whether the axle gear fits, and what is still
// missing. The line carries HTML for the coloured words, so the plain texts put into it are
// escaped.
void ResultsPanel::ShowTrainSizes(const plan::Plan& plan) {
    const QString sizes = TrainSizesLine(plan, numbers_);
    QString line = sizes.toHtmlEscaped();
    // Whether the axle gear fits, in words on the colour a verdict of the
    // same sense has: green where it clears the rail, red where it does not fit.
    const FitWords fit = plan.trainGeometry ? AxleGearFitWords(*plan.trainGeometry) : FitWords{};
    // fits may be unset, which is different from false: then nothing is said about the fit. The
    // verdicts below are borrowed for their colours and say nothing about speed.
    if (!sizes.isEmpty() && fit.fits) {
        const QColor colour = ResultsModel::VerdictColour(*fit.fits ? plan::Verdict::Within : plan::Verdict::Fast);
        line += QStringLiteral(": <span style=\"background-color:%1; color:#000000\">&nbsp;%2&nbsp;</span>")
                    .arg(colour.name(), fit.text.toHtmlEscaped());
    }
    const QStringList missing = TrainSizesMissing(plan);
    if (!missing.isEmpty()) {
        // With no sizes before it the text is a sentence of its own; otherwise it carries on after
        // them from a semicolon.
        const QString needs = sizes.isEmpty() ? tr("Gear train: its sizes need %1.") : tr("; the rest need %1.");
        line += needs.arg(ListInWords(missing)).toHtmlEscaped();
    }
    ui_->trainSizesLabel->setText(line);
    ui_->trainSizesLabel->setVisible(!line.isEmpty());
}

void ResultsPanel::ShowShaftSpeeds(const plan::Plan& plan) {
    // Only a train has shafts between the motor and the axle to name.
    const plan::Worked<plan::ShaftSpeeds> shafts = plan::WorkOutShaftSpeeds(plan);
    QStringList parts;
    if (shafts.value) {
        const std::vector<Extended>& rpm = shafts.value->rpm;
        for (std::size_t i = 0; i < rpm.size(); ++i) {
            const QString speed = numbers_.Grouped(rpm[i], 0);
            // The speeds run from the motor to the axle, so the place in the list gives the name.
            // Four speeds read as motor, shaft 1, shaft 2 and axle; two have no shaft between
            // them.
            if (i == 0) {
                parts << tr("motor %1").arg(speed);
            } else if (i + 1 == rpm.size()) {
                parts << tr("axle %1").arg(speed);
            } else {
                parts << tr("shaft %1 %2").arg(i).arg(speed);
            }
        }
    }
    ui_->shaftsLabel->setText(parts.isEmpty() ? QString()
                                              : tr("Shaft speeds at the target: %1 rpm").arg(parts.join(", ")));
    ui_->shaftsLabel->setVisible(!parts.isEmpty());
}

QTableView* ResultsPanel::Table() const { return ui_->resultsTable; }

// The height at which `rows` rows show without scrolling: the header, the rows at their default
// height, and the frame at top and bottom. With a row height of 27, five rows take 135 pixels
// besides the header and frame. A horizontal scroll bar is not counted.
int ResultsPanel::TableHeightFor(int rows) const {
    const QTableView* table = ui_->resultsTable;
    return table->horizontalHeader()->sizeHint().height() + rows * table->verticalHeader()->defaultSectionSize() +
           2 * table->frameWidth();
}

bool ResultsPanel::eventFilter(QObject* watched, QEvent* event) {
    // Matching the standard key sequence follows the platform's own keys for copying. Returning
    // true keeps the event from the table, whose own handling would copy just the current cell.
    if (watched == ui_->resultsTable && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(ChosenRowsAsText());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Gives tab-separated lines, which spreadsheets paste into cells. The headings come first even
// when no row is chosen, and the text ends with a line break.
QString ResultsPanel::ChosenRowsAsText() const {
    QStringList lines;
    QStringList header;
    for (int column = 0; column < model_->columnCount(); ++column) {
        header << model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    lines << header.join(QLatin1Char('\t'));
    QModelIndexList rows = ui_->resultsTable->selectionModel()->selectedRows();
    // The selection lists rows in no promised order, so they are sorted into the table's.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& row : rows) {
        QStringList cells;
        for (int column = 0; column < model_->columnCount(); ++column) {
            // Takes the display text, so the copy has the same rounding, unit and words as the
            // screen.
            cells << model_->index(row.row(), column).data(Qt::DisplayRole).toString();
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Shows one plan throughout the panel. `missing` names the inputs still to be given and is used
// only when there is no ideal ratio.
void ResultsPanel::ShowPlan(const plan::PlanInputs& inputs, const plan::Plan& plan, const QStringList& missing) {
    model_->SetPlan(plan, inputs.speedUnit, inputs.offerNames);
    ShowShaftSpeeds(plan);
    ui_->motorLine->setText(MotorLine(inputs, plan, numbers_));
    ui_->motorLine->setVisible(!ui_->motorLine->text().isEmpty());
    ShowTrainSizes(plan);
    std::optional<Extended> ideal;
    for (const plan::PlanRow& row : plan.rows) {
        if (row.kind == plan::RowKind::Ideal) ideal = row.ratio;
    }
    // Without an ideal row the large label shows a dash, and the needs worked out below say why.
    ui_->idealLabel->setText(ideal ? numbers_.Ratio(*ideal) : QStringLiteral("\u2014"));
    QString classText;
    if (plan.inputs.scale) {
        classText = ToleranceWords(plan.inputs.scale->sizeClass);
        // With a tolerance of zero, any ratio off the ideal falls outside, so the text points to
        // the per cent column for comparing them.
        if (plan::TolerancePercent(plan.inputs.scale->sizeClass) == 0) {
            classText +=
                tr(". Only the exact ideal ratio is within; the % of target shows how far each ratio is "
                   "from it.");
        }
    }
    ui_->classInfo->setText(classText);
    ui_->classInfo->setVisible(plan.inputs.scale.has_value());
    QString needs;
    // No ideal ratio and nothing missing means the inputs are there but cannot be used, so the
    // user is sent to the marked fields.
    if (!ideal) {
        needs =
            missing.isEmpty() ? tr("The marked values need correcting.") : tr("Needs %1.").arg(ListInWords(missing));
    } else if (plan.rows.size() == 1) {
        // The ideal has been found, so a single row must be the ideal itself, with nothing beside
        // it to compare.
        needs = tr("Give the gearing or ratios on offer to compare them with the ideal.");
    }
    ui_->needsLabel->setText(needs);
    ui_->needsLabel->setVisible(!needs.isEmpty());
    // Lets a screen reader at the large figure, or at its dash, give the same explanation. An
    // empty text clears the former one.
    ui_->idealLabel->setAccessibleDescription(needs);
}

}  // namespace tovrel::planner
