// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/results_panel.h"

#include <QHeaderView>

#include "planner/plan_words.h"
#include "planner/results_model.h"
#include "ui_results_panel.h"

namespace tovrel::planner {
namespace {

// "a scale, a wheel and a target speed"
QString ListInWords(const QStringList& items) {
    if (items.size() < 2) return items.join(QString());
    return ResultsPanel::tr("%1 and %2")
        .arg(QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", ")), items.last());
}

}  // namespace

ResultsPanel::ResultsPanel(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::ResultsPanel>()), model_(new ResultsModel(numbers_, this)) {
    ui_->setupUi(this);
    QTableView* table = ui_->resultsTable;
    table->setModel(model_);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 10);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setMinimumSectionSize(table->fontMetrics().averageCharWidth() * 8);
    QFont ideal = ui_->idealLabel->font();
    ideal.setPointSizeF(ideal.pointSizeF() * 2);
    ideal.setBold(true);
    ui_->idealLabel->setFont(ideal);
}

ResultsPanel::~ResultsPanel() = default;

QTableView* ResultsPanel::Table() const { return ui_->resultsTable; }

int ResultsPanel::TableHeightFor(int rows) const {
    const QTableView* table = ui_->resultsTable;
    return table->horizontalHeader()->sizeHint().height() + rows * table->verticalHeader()->defaultSectionSize() +
           2 * table->frameWidth();
}

void ResultsPanel::ShowPlan(const plan::Plan& plan, plan::SpeedUnit unit, const QStringList& missing) {
    model_->SetPlan(plan, unit);
    std::optional<Extended> ideal;
    for (const plan::PlanRow& row : plan.rows) {
        if (row.kind == plan::RowKind::Ideal) ideal = row.ratio;
    }
    ui_->idealLabel->setText(ideal ? numbers_.Ratio(*ideal) : QStringLiteral("\u2014"));
    ui_->classInfo->setText(plan.inputs.scale ? ToleranceWords(plan.inputs.scale->sizeClass) : QString());
    ui_->classInfo->setVisible(plan.inputs.scale.has_value());
    QString needs;
    if (!ideal) {
        needs =
            missing.isEmpty() ? tr("The marked values need correcting.") : tr("Needs %1.").arg(ListInWords(missing));
    } else if (plan.rows.size() == 1) {
        needs = tr("Give the gearing or ratios on offer to compare them with the ideal.");
    }
    ui_->needsLabel->setText(needs);
    ui_->needsLabel->setVisible(!needs.isEmpty());
    ui_->idealLabel->setAccessibleDescription(needs);
}

}  // namespace tovrel::planner
