// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QMainWindow>
#include <QString>

#include "planner/inputs_form.h"
#include "planner/locale_text.h"

namespace Ui {
class PlannerWindow;
}

namespace tovrel::planner {

class DesignDocument;
class ResultsModel;
class SearchPanel;

// The planner's window. It only joins the parts: the inputs form gives the
// planning core its inputs, and the plan goes to the results table, the
// chart and the gear search's default; every change is planned again at
// once. The File and Help menus are its own.
class PlannerWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit PlannerWindow(QWidget* parent = nullptr);
    ~PlannerWindow() override;

    // Opens a design from a file. On failure the design on screen stays as it
    // was and the message (naming the file and the problem) is returned.
    std::optional<QString> LoadDesign(const QString& path);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void Recompute();
    void ShowTitle();
    void ShowRecentFiles();
    bool IsModified() const;

    void NewDesign();
    void OpenDesign();
    void OpenRecent(const QString& path);
    bool Save();
    bool SaveAs();
    bool SaveTo(const QString& path);
    void ExportCsv();
    void OpenHelp();
    void ShowAbout();
    // Unsaved changes: asks, and saves if the user wants; false when the user
    // cancels or the save fails.
    bool ChangesSettled();
    QString ChooseFile(bool save, const QString& caption, const QString& filter, const QString& suffix,
                       const QString& suggested);

    std::unique_ptr<Ui::PlannerWindow> ui_;
    LocaleText numbers_;
    InputsForm* form_;
    ResultsModel* results_;
    SearchPanel* search_;
    DesignDocument* document_;
    FormReading reading_;                 // the inputs as last read
    std::vector<ShownProblem> problems_;  // what stands in the way of saving
    bool splitterPlaced_ = false;
};

}  // namespace tovrel::planner
