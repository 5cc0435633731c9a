// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/planner_window.h"

#include <algorithm>

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>

#include "plan/files.h"
#include "plan/design_file.h"
#include "plan/nem661.h"
#include "plan/plan.h"
#include "plan/csv_export.h"
#include "planner/chart_data.h"
#include "planner/design_document.h"
#include "planner/planner_messages.h"
#include "planner/results_model.h"
#include "planner/search_panel.h"
#include "ui_planner_window.h"
#include "desktop/help_opener.h"
#include "desktop/qt_text.h"

namespace tovrel::planner {
namespace {

const QString kDesignExtension = ToQString(plan::kDesignFileExtension);  // ".tovrelplan"
const QString kDesignFilter = QStringLiteral("Tovrel plans (*%1)").arg(kDesignExtension);
const QString kDesignSuffix = kDesignExtension.mid(1);

// "a scale, a wheel and a target speed"
QString EnglishList(const QStringList& items) {
    if (items.size() < 2) return items.join(QString());
    return QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           items.last();
}

}  // namespace

PlannerWindow::PlannerWindow(QWidget* parent) : QMainWindow(parent), ui_(std::make_unique<Ui::PlannerWindow>()) {
    ui_->setupUi(this);
    form_ = new InputsForm(*ui_, numbers_, this);
    results_ = new ResultsModel(numbers_, this);
    search_ = new SearchPanel(*ui_, numbers_, this);
    document_ = new DesignDocument(this);

    ui_->resultsTable->setModel(results_);
    ui_->resultsTable->verticalHeader()->setVisible(false);
    ui_->resultsTable->verticalHeader()->setDefaultSectionSize(ui_->resultsTable->fontMetrics().height() + 10);
    ui_->resultsTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui_->resultsTable->horizontalHeader()->setMinimumSectionSize(ui_->resultsTable->fontMetrics().averageCharWidth() *
                                                                 8);
    QFont ideal = ui_->idealLabel->font();
    ideal.setPointSizeF(ideal.pointSizeF() * 2);
    ideal.setBold(true);
    ui_->idealLabel->setFont(ideal);
    ui_->mainSplitter->setStretchFactor(1, 1);
    ui_->resultsSplitter->setStretchFactor(1, 1);
    // The inputs scroll up and down only: their column is as wide as they need.
    ui_->inputsScroll->setMinimumWidth(ui_->inputsPanel->minimumSizeHint().width() +
                                       ui_->inputsScroll->verticalScrollBar()->sizeHint().width());

    connect(form_, &InputsForm::edited, this, &PlannerWindow::Recompute);
    connect(search_, &SearchPanel::useTrain, form_, &InputsForm::UseTrain);
    connect(ui_->actionNew, &QAction::triggered, this, &PlannerWindow::NewDesign);
    connect(ui_->actionOpen, &QAction::triggered, this, &PlannerWindow::OpenDesign);
    connect(ui_->actionSave, &QAction::triggered, this, &PlannerWindow::Save);
    connect(ui_->actionSaveAs, &QAction::triggered, this, &PlannerWindow::SaveAs);
    connect(ui_->actionExportCsv, &QAction::triggered, this, &PlannerWindow::ExportCsv);
    connect(ui_->actionQuit, &QAction::triggered, this, &QWidget::close);
    connect(ui_->actionHelpIndex, &QAction::triggered, this, &PlannerWindow::OpenHelp);
    connect(ui_->actionAbout, &QAction::triggered, this, &PlannerWindow::ShowAbout);
    connect(document_, &DesignDocument::recentFilesChanged, this, &PlannerWindow::ShowRecentFiles);

    // As large as the form wants, within the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Room for a window frame, which the window manager adds.
        resize(size().boundedTo(screen->availableGeometry().size() - QSize(16, 48)));
    }
    document_->SetUntitled({});
    ShowRecentFiles();
    Recompute();
    ui_->scaleCombo->setFocus();
}

PlannerWindow::~PlannerWindow() {
    // An open cell editor hands in its value as the widgets go: no planning then.
    disconnect(form_, nullptr, this, nullptr);
}

void PlannerWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (splitterPlaced_) return;
    splitterPlaced_ = true;
    // Room in the table for the ideal, the gearing and six ratios on offer,
    // but no more than two fifths of the height: the chart needs it more.
    const QTableView* table = ui_->resultsTable;
    const int rows = table->horizontalHeader()->sizeHint().height() +
                     8 * table->verticalHeader()->defaultSectionSize() + 2 * table->frameWidth();
    const int total = ui_->resultsSplitter->height();
    const int tableHeight = std::min(rows, total * 2 / 5);
    ui_->resultsSplitter->setSizes({tableHeight, total - tableHeight});
}

void PlannerWindow::Recompute() {
    reading_ = form_->Read();
    const plan::Plan plan = plan::ComputePlan(reading_.inputs);
    problems_ = form_->ShowCheck(reading_, plan.inputs);

    const plan::SpeedUnit unit = reading_.inputs.speedUnit;
    results_->SetPlan(plan, unit);
    std::optional<Extended> ideal;
    for (const plan::PlanRow& row : plan.rows) {
        if (row.kind == plan::RowKind::Ideal) ideal = row.ratio;
    }
    ui_->idealLabel->setText(ideal ? numbers_.Ratio(*ideal) : QStringLiteral("\u2014"));
    ui_->classInfo->setText(plan.inputs.scale ? ToQString(plan::ToleranceText(plan.inputs.scale->sizeClass))
                                              : QString());
    ui_->classInfo->setVisible(plan.inputs.scale.has_value());
    QString needs;
    if (!ideal) {
        const QStringList missing = form_->Needs(plan.inputs);
        needs = missing.isEmpty() ? QStringLiteral("The marked values need correcting.")
                                  : QStringLiteral("Needs ") + EnglishList(missing) + QLatin1Char('.');
    } else if (plan.rows.size() == 1) {
        needs = QStringLiteral("Give the gearing or ratios on offer to compare them with the ideal.");
    }
    ui_->needsLabel->setText(needs);
    ui_->needsLabel->setVisible(!needs.isEmpty());
    ui_->idealLabel->setAccessibleDescription(needs);

    const ChartData chart = BuildChartData(plan, unit, numbers_);
    ui_->speedChart->Show(chart);
    ui_->speedChart->setAccessibleDescription(DescribeChart(chart, numbers_));
    search_->SetIdeal(ideal);
    ShowTitle();
}

bool PlannerWindow::IsModified() const {
    // Text that is no number is no input, but it is the user's typing all the same.
    return document_->IsModified(reading_.inputs) || !reading_.notNumbers.empty();
}

void PlannerWindow::ShowTitle() {
    setWindowTitle(document_->WindowTitle());
    setWindowModified(IsModified());
}

void PlannerWindow::ShowRecentFiles() {
    QMenu* menu = ui_->recentMenu;
    menu->clear();
    const QStringList recent = document_->RecentFiles();
    for (int i = 0; i < recent.size(); ++i) {
        const QString& path = recent[i];
        // The number is the item's Alt key; an & in a file's name is shown as one.
        const QString name = QFileInfo(path).fileName().replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* action = menu->addAction(QStringLiteral("&%1  %2").arg(i + 1).arg(name));
        action->setToolTip(path);
        action->setStatusTip(path);
        connect(action, &QAction::triggered, this, [this, path] { OpenRecent(path); });
    }
    menu->setEnabled(!recent.isEmpty());
}

std::optional<QString> PlannerWindow::LoadDesign(const QString& path) {
    plan::PlanInputs inputs;
    try {
        inputs = plan::ReadDesignFile(QFile::encodeName(path).toStdString());
    } catch (const std::exception& error) {
        return ToQString(error.what());
    }
    form_->Write(inputs);
    document_->SetFile(path, inputs);
    Recompute();
    return std::nullopt;
}

void PlannerWindow::closeEvent(QCloseEvent* event) {
    if (ChangesSettled()) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool PlannerWindow::ChangesSettled() {
    if (!IsModified()) return true;
    switch (AskToSave(this, document_->DisplayName())) {
        case SaveChoice::Save: return Save();
        case SaveChoice::Discard: return true;
        case SaveChoice::Cancel: return false;
    }
    return false;
}

void PlannerWindow::NewDesign() {
    if (!ChangesSettled()) return;
    form_->Write({});
    document_->SetUntitled({});
    Recompute();
    ui_->scaleCombo->setFocus();
}

void PlannerWindow::OpenDesign() {
    if (!ChangesSettled()) return;
    const QString path = ChooseFile(false, QStringLiteral("Open a Design"), kDesignFilter, {}, {});
    if (path.isEmpty()) return;
    if (const auto problem = LoadDesign(path)) ShowMessage(this, *problem, QMessageBox::Warning);
}

void PlannerWindow::OpenRecent(const QString& path) {
    if (!ChangesSettled()) return;
    if (const auto problem = LoadDesign(path)) ShowMessage(this, *problem, QMessageBox::Warning);
}

bool PlannerWindow::Save() { return document_->path().isEmpty() ? SaveAs() : SaveTo(document_->path()); }

bool PlannerWindow::SaveAs() {
    const QString suggested =
        document_->path().isEmpty() ? QStringLiteral("Untitled") + kDesignExtension : document_->path();
    const QString path = ChooseFile(true, QStringLiteral("Save the Design"), kDesignFilter, kDesignSuffix, suggested);
    return !path.isEmpty() && SaveTo(path);
}

bool PlannerWindow::SaveTo(const QString& path) {
    if (!problems_.empty()) {
        // The file must read back as it is on screen: nothing is saved while a
        // value cannot be used.
        ShowMessage(
            this,
            QStringLiteral("\u201c%1\u201d was not saved: %2").arg(QFileInfo(path).fileName(), problems_.front().text),
            QMessageBox::Warning);
        return false;
    }
    try {
        plan::WriteDesignFile(QFile::encodeName(path).toStdString(), reading_.inputs);
    } catch (const std::exception& error) {
        ShowMessage(this, ToQString(error.what()), QMessageBox::Warning);
        return false;
    }
    document_->SetFile(path, reading_.inputs);
    ShowTitle();
    return true;
}

void PlannerWindow::ExportCsv() {
    const QString base = document_->path().isEmpty() ? QDir::homePath() + QStringLiteral("/Untitled")
                                                     : QFileInfo(document_->path()).path() + QLatin1Char('/') +
                                                           QFileInfo(document_->path()).completeBaseName();
    const QString path = ChooseFile(true, QStringLiteral("Export the Table as CSV"),
                                    QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv"), base + ".csv");
    if (path.isEmpty()) return;
    // Exactly what tovrel-plan --csv prints for the same design.
    const std::string csv = plan::WritePlanCsv(plan::ComputePlan(reading_.inputs));
    try {
        plan::WriteFileAtomically(QFile::encodeName(path).toStdString(), csv);
    } catch (const plan::FileError& error) {
        ShowMessage(this, QStringLiteral("%1: not written: %2").arg(path, ToQString(error.what())),
                    QMessageBox::Warning);
    }
}

QString PlannerWindow::ChooseFile(bool save, const QString& caption, const QString& filter, const QString& suffix,
                                  const QString& suggested) {
    QFileDialog dialog(this, caption, document_->LastFolder(), filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(suffix);
    if (!suggested.isEmpty()) dialog.selectFile(suggested);
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    GiveBackKeyboard(this);
    return chosen ? dialog.selectedFiles().first() : QString();
}

void PlannerWindow::OpenHelp() {
    const int code = OpenHelpFile(ProgramFolder());
    if (!HelpOpened(code)) ShowMessage(this, QString::number(code));
}

void PlannerWindow::ShowAbout() {
    ShowMessage(this, QStringLiteral("%1 %2\n"
                                     "Plans the gearing of a model locomotive: the ratio that gives the "
                                     "prototype's top speed, and how a gear train and the ratios on offer "
                                     "compare with it.\n\n"
                                     "Speeds are judged against NEM 661 (MOROP, 2011): a model may run from "
                                     "its prototype's top speed up to a tolerance set by its size class.\n"
                                     "Motor speed is taken as proportional to voltage.\n\n"
                                     "Licence: GPL-3.0-or-later")
                          .arg(kPlannerName, QCoreApplication::applicationVersion()));
}

}  // namespace tovrel::planner
