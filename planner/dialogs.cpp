// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "planner/planner_application.h"

namespace tovrel::planner {

// Puts the planner's questions to the user as modal Qt dialogs over the owner window and turns
// each result into a plain value: an enum, a path or a bool. Every question builds its dialog on
// the stack, blocks in exec(), then calls ReactivateOwner() before it returns. Answers can still
// be read after that, because the dialog lives until the function ends. Closing or escaping a
// question gives the declining answer, so callers need no separate case for it.
SaveChoice DesktopDialogs::AskToSave(const QString& designName) {
    QMessageBox box(
        QMessageBox::Question, PlannerName(),
        QCoreApplication::translate("tovrel::planner::Dialogs", "Save the changes to \u201c%1\u201d?").arg(designName),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner_);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(
        QCoreApplication::translate("tovrel::planner::Dialogs", "Your changes are lost if you don't save them."));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    const int answer = box.exec();
    ReactivateOwner();
    switch (answer) {
        case QMessageBox::Save: return SaveChoice::Save;
        case QMessageBox::Discard: return SaveChoice::Discard;
        default: return SaveChoice::Cancel;
    }
}

QString DesktopDialogs::FileToOpen(const FileQuestion& question) { return ChooseFile(question, false); }

QString DesktopDialogs::FileToSave(const FileQuestion& question) { return ChooseFile(question, true); }

// The one path behind both file questions; `save` only changes the accept mode and whether the
// file must exist already.
QString DesktopDialogs::ChooseFile(const FileQuestion& question, bool save) {
    QFileDialog dialog(owner_, question.caption, question.folder, question.filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets the user type a name that does not exist yet; ExistingFile refuses one.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(question.suffix);
    if (!question.suggested.isEmpty()) dialog.selectFile(question.suggested);
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    ReactivateOwner();
    return chosen ? dialog.selectedFiles().first() : QString();
}

bool DesktopDialogs::Confirm(const QString& text, const QString& yes) {
    QMessageBox box(QMessageBox::Warning, PlannerName(), text, QMessageBox::Cancel, owner_);
    box.setTextFormat(Qt::PlainText);
    QPushButton* accept = box.addButton(yes, QMessageBox::AcceptRole);
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    ReactivateOwner();
    // The button added with custom text has no StandardButton value to compare with exec()'s
    // result, so the click is recognised by its pointer.
    return box.clickedButton() == accept;
}

bool DesktopDialogs::Choose(const QString& text, const QString& first, const QString& second) {
    QMessageBox box(QMessageBox::Question, PlannerName(), text, QMessageBox::NoButton, owner_);
    box.setTextFormat(Qt::PlainText);
    QPushButton* firstButton = box.addButton(first, QMessageBox::AcceptRole);
    QPushButton* secondButton = box.addButton(second, QMessageBox::RejectRole);
    box.setDefaultButton(secondButton);
    // Neither button is a standard one, so the escape button is named outright. Closing the box
    // then counts as clicking the second button, and the comparison below gives false.
    box.setEscapeButton(secondButton);
    box.exec();
    ReactivateOwner();
    return box.clickedButton() == firstButton;
}

bool DesktopDialogs::ChoosePrinter(QPrinter& printer) {
    QPrintDialog dialog(&printer, owner_);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    ReactivateOwner();
    return chosen;
}

void DesktopDialogs::Tell(const QString& text, QMessageBox::Icon icon) {
    QMessageBox box(icon, PlannerName(), text, QMessageBox::Ok, owner_);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    ReactivateOwner();
}

void DesktopDialogs::ReactivateOwner() {
    // A null owner is allowed: the dialogs then have no parent, and there is no window to
    // activate.
    if (owner_ != nullptr) owner_->activateWindow();
}

}  // namespace tovrel::planner
