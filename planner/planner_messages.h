// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace tovrel::planner {

// The planner's name, the caption of its message boxes and the end of its
// window title.
inline const QString kPlannerName = QStringLiteral("Tovrel Planner");

// A message with one OK button, captioned with the planner's name; the text
// is shown as written (never as rich text).
void ShowMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon = QMessageBox::NoIcon);

// After a dialog: the keyboard back to the window it belonged to, also on a
// display without a window manager to do it.
void GiveBackKeyboard(QWidget* owner);

enum class SaveChoice { Save, Discard, Cancel };

// Unsaved changes: asks whether to save them first, naming the design.
SaveChoice AskToSave(QWidget* parent, const QString& designName);

}  // namespace tovrel::planner
