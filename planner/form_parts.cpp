// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/form_parts.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

#include "desktop/qt_text.h"
#include "planner/field_marks.h"

namespace tovrel::planner {
namespace {

// Helpers for forms built from Qt tables and box layouts, together with the wording of lists. They
// keep no state: sizes are read from the widgets at the moment of the call, so FitToRows and
// ArrangeColumns have to be called again when rows or widths change. Free functions have no tr()
// of their own, so joining words are translated through this one, under a fixed context.
QString TrForm(const char* text) { return QCoreApplication::translate("tovrel::planner::FormParts", text); }

}  // namespace

QTableWidgetItem* ShownCell(const QString& text, bool number) {
    auto* cell = new QTableWidgetItem(text);
    cell->setTextAlignment(number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    return cell;
}

// Hidden rows and a hidden header take no room. With a header of 24, three rows of 30 of which one
// is hidden, no scroll bar and a frame of 1, the height is 24 + 60 + 2 = 86.
void FitToRows(QTableWidget* table) {
    int height = table->horizontalHeader()->isHidden() ? 0 : table->horizontalHeader()->sizeHint().height();
    for (int row = 0; row < table->rowCount(); ++row) {
        if (!table->isRowHidden(row)) height += table->rowHeight(row);
    }
    const int scrollBar = table->horizontalScrollBar()->isVisible() ? table->horizontalScrollBar()->height() : 0;
    table->setFixedHeight(height + scrollBar + 2 * table->frameWidth());
}

void MarkCell(QTableWidgetItem* cell, const QString& reason) {
    if (cell == nullptr) return;
    const bool marked = !reason.isEmpty();
    // An invalid QVariant empties the role, so an unmarked cell falls back to the table's own
    // colours.
    cell->setData(Qt::BackgroundRole, marked ? QVariant(ProblemBackground()) : QVariant());
    cell->setData(Qt::ForegroundRole, marked ? QVariant(QColor(Qt::black)) : QVariant());
    cell->setData(Qt::ToolTipRole, marked ? QVariant(reason) : QVariant());
    cell->setData(Qt::AccessibleDescriptionRole, marked ? QVariant(reason) : QVariant());
}

void ArrangeColumns(QBoxLayout* columns, int width) {
    const QMargins margins = columns->contentsMargins();
    int needed = margins.left() + margins.right();
    for (int i = 0; i < columns->count(); ++i) {
        // Spacing counts only between columns: margins of 9 and 9, columns of 200 and 250 and a
        // spacing of 6 need 474. At 474 they stand side by side, at 473 they stack.
        needed += columns->itemAt(i)->sizeHint().width() + (i > 0 ? columns->spacing() : 0);
    }
    const auto direction = width >= needed ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (columns->direction() != direction) columns->setDirection(direction);
}

QString ListInWords(const QStringList& items) {
    // No items give an empty string, and a single one is returned as it is.
    if (items.size() < 2) return items.join(QString());
    return TrForm("%1 and %2")
        .arg(QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", ")), items.last());
}

QString PullingInputsInWords(const std::vector<plan::PullingInput>& inputs) {
    QStringList names;
    for (const plan::PullingInput input : inputs) names << ToQString(plan::PullingInputName(input));
    return ListInWords(names);
}

}  // namespace tovrel::planner
