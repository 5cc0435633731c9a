// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/planner_messages.h"

#include <QPushButton>

namespace tovrel::planner {

// Shows the planner's modal message boxes and hands the keyboard back to the owning window once
// each has closed. Both kinds of box block in exec until answered, and a null owner is simply
// skipped here.
void GiveBackKeyboard(QWidget* owner) {
    if (owner != nullptr) owner->activateWindow();
}

void ShowMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon) {
    QMessageBox box(icon, kPlannerName, text, QMessageBox::Ok, parent);
    // Without this Qt guesses the format, and a message holding something like a tag could be
    // shown as rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    GiveBackKeyboard(parent);
}

SaveChoice AskToSave(QWidget* parent, const QString& designName) {
    QMessageBox box(QMessageBox::Question, kPlannerName,
                    QStringLiteral("Save the changes to \u201c%1\u201d?").arg(designName),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(QStringLiteral("Your changes are lost if you don't save them."));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    const int answer = box.exec();
    GiveBackKeyboard(parent);
    switch (answer) {
        case QMessageBox::Save: return SaveChoice::Save;
        case QMessageBox::Discard: return SaveChoice::Discard;
        // Escape and closing the box both count as Cancel, so only a clear Discard gives up the
        // changes.
        default: return SaveChoice::Cancel;
    }
}

}  // namespace tovrel::planner
