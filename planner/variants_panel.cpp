// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/variants_panel.h"

#include <QFont>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "desktop/qt_text.h"
#include "plan/variants.h"
#include "planner/plan_words.h"
#include "planner/results_model.h"
#include "ui_variants_panel.h"

namespace tovrel::planner {
namespace {

// The cell's item, made once: a new item each time would have the view lay
// out and paint the whole table again on every key.
QTableWidgetItem* Cell(QTableWidget* table, int row, int column) {
    // Null for a cell not filled yet, such as those of a column just added. The table owns the
    // item once it is set.
    QTableWidgetItem* item = table->item(row, column);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, column, item);
    }
    return item;
}

}  // namespace

VariantsPanel::VariantsPanel(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::VariantsPanel>()) {
    ui_->setupUi(this);
    QTableWidget* table = ui_->variantsTable;
    static_assert(kRows == kVariantRows, "a row for each text of a variant's column");
    table->setRowCount(kRows);
    // The unit here is only a start: ShowVariants rewrites the top speed's label in the design's
    // unit, and needs these header items to exist for that.
    table->setVerticalHeaderLabels(VariantRowNames(plan::SpeedUnit::Mph));
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    // The buttons change no variant themselves: they emit a request, and what the panel shows
    // changes only through ShowVariants.
    connect(ui_->addVariantButton, &QPushButton::clicked, this, [this] {
        QString name = ui_->variantNameEdit->text().trimmed();
        // With two variants in the design, a blank name becomes "Variant 3".
        if (name.isEmpty()) name = tr("Variant %1").arg(variantCount_ + 1);
        ui_->variantNameEdit->clear();
        emit addRequested(name);
    });
    connect(ui_->renameVariantButton, &QPushButton::clicked, this, [this] {
        // With the design itself shown, or a blank name, nothing is sent and the typed text stays.
        if (shown_ && !ui_->variantNameEdit->text().trimmed().isEmpty()) {
            emit renameRequested(*shown_, ui_->variantNameEdit->text().trimmed());
            ui_->variantNameEdit->clear();
        }
    });
    connect(ui_->removeVariantButton, &QPushButton::clicked, this, [this] {
        if (shown_) emit removeRequested(*shown_);
    });
    connect(ui_->showDesignButton, &QPushButton::clicked, this, [this] { emit showRequested(std::nullopt); });
    connect(ui_->variantsTable->horizontalHeader(), &QHeaderView::sectionClicked, this, &VariantsPanel::ColumnClicked);
    // A click on a cell counts as one on its column's header; the row doesn't matter.
    connect(ui_->variantsTable, &QTableWidget::cellClicked, this, [this](int, int column) { ColumnClicked(column); });
    // Gives the table its first columns and sets the note, the buttons and variantCount_ before
    // any real design comes.
    ShowVariants({}, std::nullopt);
}

// Defined here, where Ui::VariantsPanel is a complete type, as deleting ui_ requires.
VariantsPanel::~VariantsPanel() = default;

// Column 0 is the design and variant n stands in column n + 1, so a click on column 3 asks for
// variant 2. A negative column is ignored.
void VariantsPanel::ColumnClicked(int column) {
    if (column == 0) {
        emit showRequested(std::nullopt);
    } else if (column > 0) {
        emit showRequested(static_cast<std::size_t>(column - 1));
    }
}

// Fills the whole table anew from the design but reuses the items already there. `shown` is an
// index into design.variants, or empty for the design itself; it is kept for the rename and remove
// buttons.
void VariantsPanel::ShowVariants(const plan::PlanInputs& design, std::optional<std::size_t> shown) {
    shown_ = shown;
    const std::vector<plan::VariantSummary> summaries = plan::CompareVariants(design);
    // The first summary is the design's own, so the list must hold at least that one.
    variantCount_ = summaries.size() - 1;
    ui_->variantsTable->setColumnCount(static_cast<int>(summaries.size()));
    // Only the speed's row names its unit.
    ui_->variantsTable->verticalHeaderItem(kTopSpeed)->setText(VariantRowNames(design.speedUnit)[kTopSpeed]);
    bool anyPull = false, anyVehicles = false;
    for (std::size_t i = 0; i < summaries.size(); ++i) {
        const plan::VariantSummary& summary = summaries[i];
        const int column = static_cast<int>(i);
        // With `shown` at 1, column 2 is the one marked; with none, column 0.
        const bool isShown = i == 0 ? !shown : shown && *shown + 1 == i;
        QString header = i == 0 ? tr("Design") : ToQString(summary.name);
        if (isShown) header = tr("\u25b6 %1 (shown)").arg(header);
        QTableWidgetItem* headerItem = ui_->variantsTable->horizontalHeaderItem(column);
        if (headerItem == nullptr) {
            headerItem = new QTableWidgetItem;
            ui_->variantsTable->setHorizontalHeaderItem(column, headerItem);
        }
        headerItem->setText(header);
        QFont font = headerItem->font();
        // Set both ways, since a reused header item would otherwise stay bold after another column
        // is chosen.
        font.setBold(isShown);
        headerItem->setFont(font);

        const std::optional<plan::PlanRow>& row = summary.gearing;
        // The texts must come in the order of the row constants, kRows of them, because they are
        // indexed by row below.
        const QStringList cells = VariantColumnTexts(summary, design.speedUnit, numbers_);
        // Gathered over all columns: one variant with a pull is enough to keep the row in view for
        // the whole table.
        anyPull = anyPull || summary.stallPullGrams.has_value();
        anyVehicles = anyVehicles || summary.vehicles.has_value();
        for (int r = 0; r < kRows; ++r) {
            QTableWidgetItem* item = Cell(ui_->variantsTable, r, column);
            item->setText(cells[r]);
            if (r == kVerdict && row && row->verdict) {
                item->setBackground(ResultsModel::VerdictColour(*row->verdict));
                // Black whatever the palette, so that the text doesn't turn light on the verdict's
                // colour under a dark theme.
                item->setForeground(QColor(Qt::black));
            } else if (r == kVerdict) {
                // The item may still carry the colours of an earlier verdict; invalid variants
                // take them off and the palette's come back.
                item->setData(Qt::BackgroundRole, QVariant());
                item->setData(Qt::ForegroundRole, QVariant());
            }
        }
    }
    // The pulling rows only where the design says what it pulls.
    ui_->variantsTable->setRowHidden(kStallPull, !anyPull);
    ui_->variantsTable->setRowHidden(kVehicles, !anyVehicles);
    // The index is checked against the design's variants before the name is looked up.
    ui_->variantShownNote->setText(
        shown && *shown < design.variants.size()
            ? tr("Showing the variant \u201c%1\u201d: the inputs show it, and what you change there "
                 "goes into it.")
                  .arg(ToQString(design.variants[*shown].name))
            : tr("Showing the design's own inputs."));
    // The same condition the rename and remove handlers check: both need a variant to act on, and
    // going back to the design only makes sense from one.
    ui_->renameVariantButton->setEnabled(shown.has_value());
    ui_->removeVariantButton->setEnabled(shown.has_value());
    ui_->showDesignButton->setEnabled(shown.has_value());
}

}  // namespace tovrel::planner
