// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "plan/pulling.h"

class QBoxLayout;
class QTableWidget;
class QTableWidgetItem;

namespace tovrel::planner {

// What the On the track and Pulling tabs share: cells as shown, tables as
// high as their rows, marked cells, columns that stack in a narrow window,
// lists in words.

// A cell of shown text: numbers right-aligned, words left.
QTableWidgetItem* ShownCell(const QString& text, bool number);
// As high as its rows, so that a form that scrolls as a whole shows every
// row; again whenever its rows change height.
void FitToRows(QTableWidget* table);

// A cell marked as a field is (an empty reason clears it).
void MarkCell(QTableWidgetItem* cell, const QString& reason);

// Columns side by side when `width` gives each the room it asks for, one
// above the other when not, so that a narrow window cuts none off.
void ArrangeColumns(QBoxLayout* columns, int width);

// "a, b and c"
QString ListInWords(const QStringList& items);
// The inputs a pulling figure still needs, in the planning core's names:
// "stall torque and weight on the drivers".
QString PullingInputsInWords(const std::vector<plan::PullingInput>& inputs);

}  // namespace tovrel::planner
