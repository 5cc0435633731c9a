// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QString>

class QPrinter;
class QWidget;

namespace tovrel::planner {

enum class SaveChoice { Save, Discard, Cancel };

// What a file dialog asks for.
struct FileQuestion {
    QString caption;    // "Open a Design"
    QString filter;     // "Tovrel plans (*.tovrelplan)"
    QString suffix;     // added to a name typed without one: "tovrelplan"
    QString folder;     // where the dialog starts
    QString suggested;  // the name offered, or the path of the file chosen last
};

// The questions the planner's window puts to the user. The window asks
// them through this, so that its tests can answer them without a dialog on
// screen; the program gives it DesktopDialogs.
class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // Unsaved changes to the design of this name: save them first?
    virtual SaveChoice AskToSave(const QString& designName) = 0;
    // A file to open, or to save to; empty when the user cancels.
    virtual QString FileToOpen(const FileQuestion& question) = 0;
    virtual QString FileToSave(const FileQuestion& question) = 0;
    // A question answered yes or no (no by default).
    virtual bool Confirm(const QString& text, const QString& yes) = 0;
    // A question with two answers named for what they do ("Replace",
    // "Keep"); the second by default, and when the user closes it.
    virtual bool Choose(const QString& text, const QString& first, const QString& second) = 0;
    // The printer to print on and how, set up in `printer`; false when the
    // user cancels.
    virtual bool ChoosePrinter(QPrinter& printer) = 0;
    // A message with one OK button; shown as written, never as rich text.
    virtual void Tell(const QString& text, QMessageBox::Icon icon = QMessageBox::NoIcon) = 0;
};

// The real dialogs, modal over their owner, captioned with the planner's name.
class DesktopDialogs : public Dialogs {
  public:
    explicit DesktopDialogs(QWidget* owner) : owner_(owner) {}

    SaveChoice AskToSave(const QString& designName) override;
    QString FileToOpen(const FileQuestion& question) override;
    QString FileToSave(const FileQuestion& question) override;
    bool Confirm(const QString& text, const QString& yes) override;
    bool Choose(const QString& text, const QString& first, const QString& second) override;
    bool ChoosePrinter(QPrinter& printer) override;
    void Tell(const QString& text, QMessageBox::Icon icon) override;

  private:
    QString ChooseFile(const FileQuestion& question, bool save);
    // After a dialog: the keyboard back to the window it belonged to, also on
    // a display without a window manager to do it.
    void ReactivateOwner();

    QWidget* owner_;
};

}  // namespace tovrel::planner
