// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QMainWindow>
#include <QString>

#include "plan/plan.h"
#include "planner/dialogs.h"
#include "planner/problem_words.h"

class QSessionManager;

namespace Ui {
class PlannerWindow;
}

namespace tovrel::planner {

class DesignDocument;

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

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // The design as the window shows it: the inputs panel's reading, with
    // what the track and pulling panels hold. What is planned, saved,
    // exported and compared with the file.
    plan::PlanInputs CurrentDesign() const;
    // Every problem shown in the window's panels, the inputs' first.
    std::vector<ShownProblem> AllProblems() const;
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
    void OpenHelp();
    void ShowAbout();

    std::unique_ptr<Ui::PlannerWindow> ui_;
    std::unique_ptr<Dialogs> dialogs_;
    DesignDocument* document_;
    bool splitterPlaced_ = false;
};

}  // namespace tovrel::planner
