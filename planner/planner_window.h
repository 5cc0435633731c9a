// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QMainWindow>
#include <QString>

#include "plan/parts_library.h"
#include "plan/plan.h"
#include "planner/dialogs.h"
#include "planner/problem_words.h"
#include "planner/workbench.h"

class QSessionManager;

namespace Ui {
class PlannerWindow;
}

namespace tovrel::planner {

class DesignDocument;
class PartsDialog;
class PartsStore;

// The planner's window. It joins the panels: what the inputs panel holds is
// planned at once, and the plan goes to the results panel, the chart and
// the gear search. The File and Help menus are its own; the questions they
// ask go through `dialogs` (the desktop's real dialogs unless a test gives
// its own).
class PlannerWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit PlannerWindow(std::unique_ptr<Dialogs> dialogs = nullptr, QWidget* parent = nullptr);
    ~PlannerWindow() override;

    // Opens a design from a file, named as the system names it (bytes, which
    // need not be UTF-8: a name from the command line). On failure the design
    // on screen stays as it was and the message (naming the file and the
    // problem) is returned.
    std::optional<QString> LoadDesign(const QByteArray& path);
    // The same for a path as Qt gives it (a file dialog's).
    std::optional<QString> LoadDesign(const QString& path);

    // Unsaved changes: asks whether to save them, and saves if the user
    // wants; false when the user cancels or the save fails (Qt's maybeSave).
    bool MaybeSave();

    Dialogs& dialogs() const { return *dialogs_; }

    // The design as it is saved, exported and compared for unsaved changes:
    // the design's own inputs (the inputs panel's, when they are shown) with
    // what the panel has no field for, its variants and its parts' names.
    plan::PlanInputs CurrentDesign() const;
    // What the window shows and plans: the design's own inputs, or the
    // variant shown applied to them, with what the track and pulling tabs
    // hold.
    plan::PlanInputs ShownDesign() const;

    // Shows a variant of the design (by index) or the design's own inputs
    // (none), as a click in the Variants tab does.
    void ShowVariant(std::optional<std::size_t> index);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // Every problem shown in the window's panels, the inputs' first.
    std::vector<ShownProblem> AllProblems() const;
    void InputsEdited();
    void MotorPartChosen(const plan::MotorPart& motor);
    void ShowDesign(const plan::PlanInputs& design);
    // What the workbench shows, into the inputs, track and pulling tabs.
    void ShowInputs();
    void AddVariant(const QString& name);
    void RenameVariant(std::size_t index, const QString& name);
    void RemoveVariant(std::size_t index);
    void OpenParts();
    // The first thing that keeps the design from being saved whole, in words.
    std::optional<QString> DesignProblem() const;
    void Replan();
    void ShowTitle();
    void ShowRecentFiles();
    bool IsModified() const;
    void CommitData(QSessionManager& manager);

    void NewDesign();
    void OpenDesign();
    void OpenRecent(const QByteArray& path);
    bool Save();
    bool SaveAs();
    bool SaveTo(const QByteArray& path);
    void ExportCsv();
    void ExportPdf();
    void Print();
    void OpenHelp();
    void ShowAbout();

    std::unique_ptr<Ui::PlannerWindow> ui_;
    std::unique_ptr<Dialogs> dialogs_;
    DesignDocument* document_;
    PartsStore* parts_;
    PartsDialog* partsDialog_ = nullptr;
    Workbench workbench_;
    bool splitterPlaced_ = false;
};

}  // namespace tovrel::planner
