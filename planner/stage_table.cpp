// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/stage_table.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyledItemDelegate>

#include "planner/field_marks.h"

namespace tovrel::planner {
namespace {

// Whole numbers only, and room for a count too large, so that the planning
// core can say what the limit is rather than the box refusing silently.
class CountDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base delegate carries the value between cell and box through the box's user property,
    // which for QSpinBox is its value. A typed count so goes back to the cell as an int, the kind
    // SetStage stores and Train reads.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        auto* editor = new QSpinBox(parent);
        editor->setRange(0, 99999);
        editor->setFrame(false);
        editor->setAccessibleName(index.column() == StageTable::kDriver ? StageTable::tr("Driver")
                                                                        : StageTable::tr("Driven teeth"));
        return editor;
    }
};

constexpr plan::GearStage kFirstStage{1, 30, true};
constexpr plan::GearStage kLaterStage{12, 24, false};

}  // namespace

StageTable::StageTable(QWidget* parent) : QTableWidget(0, 3, parent) {
    setHorizontalHeaderLabels({tr("Driver"), tr("Driven"), tr("Worm")});
    horizontalHeaderItem(kDriver)->setToolTip(tr("Teeth of the driving gear, or the worm's starts"));
    horizontalHeaderItem(kDriven)->setToolTip(tr("Teeth of the driven gear"));
    horizontalHeaderItem(kWorm)->setToolTip(tr("Whether the driver is a worm"));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Rows can't be resized, so the height of three rows reckoned below from the default section
    // size stays right.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 10);
    setItemDelegateForColumn(kDriver, new CountDelegate(this));
    setItemDelegateForColumn(kDriven, new CountDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // itemChanged comes for a change of any role, colours and tooltips included, not only for
    // typed counts and ticks. Code here that fills or marks cells therefore blocks the table's
    // signals first.
    connect(this, &QTableWidget::itemChanged, this, &StageTable::trainEdited);
    // Three stages in view; trains rarely have more, and the form must fit a
    // small screen.
    setFixedHeight(horizontalHeader()->sizeHint().height() + 3 * verticalHeader()->defaultSectionSize() +
                   2 * frameWidth());
    setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);  // the form's height goes elsewhere
}

// Reads the rows top to bottom; an empty table gives an empty train. It needs an item in all three
// cells of a row, which SetStage puts there right after insertRow.
plan::GearTrain StageTable::Train() const {
    plan::GearTrain train;
    for (int row = 0; row < rowCount(); ++row) {
        train.push_back({item(row, kDriver)->data(Qt::EditRole).toInt(), item(row, kDriven)->data(Qt::EditRole).toInt(),
                         item(row, kWorm)->checkState() == Qt::Checked});
    }
    return train;
}

void StageTable::SetTrain(const plan::GearTrain& train) {
    const QSignalBlocker quiet(this);
    // Drops the old items, marks and all, so the new train starts unmarked.
    setRowCount(0);
    for (const plan::GearStage& stage : train) {
        insertRow(rowCount());
        SetStage(rowCount() - 1, stage);
    }
}

void StageTable::AddStage() {
    // With three stages and the first chosen, the new row is 1; with none chosen it is 3, the end.
    const int row = currentRow() < 0 ? rowCount() : currentRow() + 1;
    {
        // The block must end before trainEdited is emitted, as that is a signal of this same table
        // and would be swallowed too.
        const QSignalBlocker quiet(this);
        insertRow(row);
        // The new row is already counted, so 1 means the table was empty.
        SetStage(row, rowCount() == 1 ? kFirstStage : kLaterStage);
    }
    setCurrentCell(row, kDriver);
    emit trainEdited();
}

void StageTable::RemoveChosenStage() {
    if (rowCount() == 0) return;
    // Taken before removeRow, which can move the current cell.
    const int row = currentRow() < 0 ? rowCount() - 1 : currentRow();
    removeRow(row);
    // Of three rows, removing row 0 leaves row 0 chosen; removing row 2 chooses min(2, 1) = 1, the
    // new last.
    if (rowCount() > 0) setCurrentCell(std::min(row, rowCount() - 1), currentColumn() < 0 ? 0 : currentColumn());
    emit trainEdited();
}

void StageTable::SetStage(int row, const plan::GearStage& stage) {
    for (const auto& [column, count] : {std::pair{kDriver, stage.driver}, std::pair{kDriven, stage.driven}}) {
        auto* cell = new QTableWidgetItem;
        cell->setData(Qt::EditRole, count);
        cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setItem(row, column, cell);
    }
    auto* worm = new QTableWidgetItem;
    // Without ItemIsEditable the cell takes a tick but opens no text editor.
    worm->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    worm->setCheckState(stage.worm ? Qt::Checked : Qt::Unchecked);
    setItem(row, kWorm, worm);
}

// A cell with no item is passed over. An empty reason stores invalid variants, which give the cell
// back the view's own look. With signals blocked, a handler of trainEdited can mark cells without
// setting itself off again.
void StageTable::MarkCell(int row, int column, const QString& reason) {
    QTableWidgetItem* cell = item(row, column);
    if (cell == nullptr) return;
    const QSignalBlocker quiet(this);  // marks are no edit
    cell->setData(Qt::BackgroundRole, reason.isEmpty() ? QVariant() : QVariant(ProblemBackground()));
    cell->setData(Qt::ToolTipRole, reason.isEmpty() ? QVariant() : QVariant(reason));
    cell->setData(Qt::AccessibleDescriptionRole, reason.isEmpty() ? QVariant() : QVariant(reason));
}

void StageTable::ClearMarks() {
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) MarkCell(row, column, {});
    }
}

}  // namespace tovrel::planner
