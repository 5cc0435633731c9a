// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace tovrel::planner {

// A value that cannot be used is shown at its input: a red background, and
// the reason as the input's accessible description (so that a screen reader
// says it too) and before its own tool tip. The reason is also written out in words beside
// the inputs (never colour alone).
QColor ProblemBackground();
void MarkField(QWidget* field, const QString& reason);  // an empty reason clears the mark

// The label under a group of inputs that lists their problems, one a line;
// hidden when there are none.
void ShowReasons(QLabel* label, const QStringList& reasons);

}  // namespace tovrel::planner
