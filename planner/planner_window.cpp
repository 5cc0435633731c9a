// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/planner_window.h"

#include <algorithm>

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QSessionManager>
#include <QTableView>

#include "desktop/help_opener.h"
#include "desktop/qt_text.h"
#include "plan/csv_export.h"
#include "plan/design_file.h"
#include "plan/files.h"
#include "plan/measure_inputs.h"
#include "plan/pulling.h"
#include "plan/variants.h"
#include "planner/design_document.h"
#include "planner/design_sheet.h"
#include "planner/dialogs.h"
#include "planner/headroom_panel.h"
#include "planner/inputs_panel.h"
#include "planner/measure_panel.h"
#include "planner/parts_dialog.h"
#include "planner/parts_store.h"
#include "planner/planner_application.h"
#include "planner/problem_words.h"
#include "planner/pulling_panel.h"
#include "planner/results_panel.h"
#include "planner/search_panel.h"
#include "planner/speed_chart.h"
#include "planner/variants_panel.h"
#include "ui_planner_window.h"

namespace tovrel::planner {
namespace {

const QString kDesignExtension = ToQString(plan::kDesignFileExtension);  // ".tovrelplan"

QString DesignFilter() { return PlannerWindow::tr("Tovrel plans (*%1)").arg(kDesignExtension); }

}  // namespace

PlannerWindow::PlannerWindow(std::unique_ptr<Dialogs> dialogs, QWidget* parent)
    : QMainWindow(parent),
      ui_(std::make_unique<Ui::PlannerWindow>()),
      dialogs_(dialogs ? std::move(dialogs) : std::make_unique<DesktopDialogs>(this)),
      document_(new DesignDocument(this)),
      parts_(new PartsStore(this)) {
    ui_->setupUi(this);
    ui_->resultsSplitter->setStretchFactor(1, 1);
    ui_->mainSplitter->setStretchFactor(1, 1);
    // The inputs scroll up and down only: their column is as wide as they need.
    ui_->inputsScroll->setMinimumWidth(ui_->inputsPanel->minimumSizeHint().width() +
                                       ui_->inputsScroll->verticalScrollBar()->sizeHint().width());

    // The desktop's own keys for the usual commands; where a desktop has none
    // (Save As and Quit on a bare X11 session), the keys most use.
    const auto keys = [](QAction* action, QKeySequence::StandardKey standard, const QKeySequence& usual) {
        const QList<QKeySequence> desktop = QKeySequence::keyBindings(standard);
        action->setShortcuts(desktop.isEmpty() ? QList<QKeySequence>{usual} : desktop);
    };
    keys(ui_->actionNew, QKeySequence::New, QKeySequence(Qt::CTRL | Qt::Key_N));
    keys(ui_->actionOpen, QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O));
    keys(ui_->actionSave, QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_S));
    keys(ui_->actionSaveAs, QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    keys(ui_->actionPrint, QKeySequence::Print, QKeySequence(Qt::CTRL | Qt::Key_P));
    keys(ui_->actionQuit, QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q));
    keys(ui_->actionHelpIndex, QKeySequence::HelpContents, QKeySequence(Qt::Key_F1));

    connect(ui_->inputsPanel, &InputsPanel::inputsChanged, this, &PlannerWindow::InputsEdited);
    connect(ui_->measurePanel, &MeasurePanel::measurementsChanged, this, &PlannerWindow::InputsEdited);
    connect(ui_->pullingPanel, &PullingPanel::tractionChanged, this, &PlannerWindow::InputsEdited);
    connect(ui_->inputsPanel, &InputsPanel::motorPartChosen, this, &PlannerWindow::MotorPartChosen);
    connect(parts_, &PartsStore::libraryChanged, this, [this] { ui_->inputsPanel->SetLibrary(parts_->Library()); });
    ui_->inputsPanel->SetLibrary(parts_->Library());
    // Once the menu has closed, so that the dialog is what has the keyboard.
    connect(ui_->actionParts, &QAction::triggered, this, &PlannerWindow::OpenParts, Qt::QueuedConnection);
    connect(ui_->variantsPanel, &VariantsPanel::addRequested, this, &PlannerWindow::AddVariant);
    connect(ui_->variantsPanel, &VariantsPanel::renameRequested, this, &PlannerWindow::RenameVariant);
    connect(ui_->variantsPanel, &VariantsPanel::removeRequested, this, &PlannerWindow::RemoveVariant);
    connect(ui_->variantsPanel, &VariantsPanel::showRequested, this, &PlannerWindow::ShowVariant);
    connect(ui_->searchPanel, &SearchPanel::useTrain, ui_->inputsPanel, &InputsPanel::UseTrain);
    connect(ui_->actionNew, &QAction::triggered, this, &PlannerWindow::NewDesign);
    connect(ui_->actionOpen, &QAction::triggered, this, &PlannerWindow::OpenDesign);
    connect(ui_->actionSave, &QAction::triggered, this, &PlannerWindow::Save);
    connect(ui_->actionSaveAs, &QAction::triggered, this, &PlannerWindow::SaveAs);
    connect(ui_->actionExportCsv, &QAction::triggered, this, &PlannerWindow::ExportCsv);
    connect(ui_->actionExportPdf, &QAction::triggered, this, &PlannerWindow::ExportPdf);
    connect(ui_->actionPrint, &QAction::triggered, this, &PlannerWindow::Print);
    connect(ui_->actionQuit, &QAction::triggered, this, &QWidget::close);
    connect(ui_->actionHelpIndex, &QAction::triggered, this, &PlannerWindow::OpenHelp);
    connect(ui_->actionAbout, &QAction::triggered, this, &PlannerWindow::ShowAbout);
    connect(document_, &DesignDocument::recentFilesChanged, this, &PlannerWindow::ShowRecentFiles);
    // The desktop session ending is a close the user did not ask for here.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &PlannerWindow::CommitData);

    // As large as the form wants, within the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Room for a window frame, which the window manager adds.
        resize(size().boundedTo(screen->availableGeometry().size() - QSize(16, 48)));
    }
    ShowDesign({});
    document_->SetUntitled(CurrentDesign());
    ShowRecentFiles();
    Replan();
    ui_->inputsPanel->FirstField()->setFocus();
}

PlannerWindow::~PlannerWindow() {
    // An open cell editor hands in its value as the widgets go: no planning then.
    disconnect(ui_->inputsPanel, nullptr, this, nullptr);
    disconnect(ui_->measurePanel, nullptr, this, nullptr);
    disconnect(ui_->pullingPanel, nullptr, this, nullptr);
}

std::vector<ShownProblem> PlannerWindow::AllProblems() const {
    std::vector<ShownProblem> problems = ui_->inputsPanel->Problems();
    for (const std::vector<ShownProblem>* more : {&ui_->measurePanel->Problems(), &ui_->pullingPanel->Problems()}) {
        problems.insert(problems.end(), more->begin(), more->end());
    }
    return problems;
}

void PlannerWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (splitterPlaced_) return;
    splitterPlaced_ = true;
    // Room in the table for the ideal, the gearing and six ratios on offer,
    // but no more than two fifths of the height: the chart needs it more.
    const int results =
        ui_->resultsPanel->height() - ui_->resultsPanel->Table()->height() + ui_->resultsPanel->TableHeightFor(8);
    const int total = ui_->resultsSplitter->height();
    const int resultsHeight = std::min(results, total * 2 / 5);
    ui_->resultsSplitter->setSizes({resultsHeight, total - resultsHeight});
}

plan::PlanInputs PlannerWindow::ShownDesign() const {
    // The inputs panel's reading, with what the track and pulling tabs hold.
    plan::PlanInputs shown = ui_->inputsPanel->Reading().inputs;
    shown.measurements = ui_->measurePanel->Measurements();
    shown.traction = ui_->pullingPanel->Traction();
    return shown;
}

plan::PlanInputs PlannerWindow::CurrentDesign() const { return workbench_.Design(); }

void PlannerWindow::InputsEdited() {
    workbench_.Take(ShownDesign());
    Replan();
}

void PlannerWindow::MotorPartChosen(const plan::MotorPart& motor) {
    // The part's torque and currents have no field in the inputs: they go
    // into what is shown here, before the panel reports its new values.
    plan::PlanInputs shown = ShownDesign();
    plan::UseMotor(shown, motor);
    workbench_.Take(shown);
    ui_->pullingPanel->SetTraction(shown.traction);
}

void PlannerWindow::ShowInputs() {
    const plan::PlanInputs shown = workbench_.ShownInputs();
    ui_->inputsPanel->SetInputs(shown);
    ui_->measurePanel->SetMeasurements(shown.measurements);
    ui_->pullingPanel->SetTraction(shown.traction);
}

void PlannerWindow::ShowDesign(const plan::PlanInputs& design) {
    workbench_.SetDesign(design);
    ShowInputs();
}

void PlannerWindow::ShowVariant(std::optional<std::size_t> index) {
    workbench_.Show(index);
    ShowInputs();
    Replan();
}

void PlannerWindow::AddVariant(const QString& name) {
    workbench_.AddVariant(name.toStdString());
    ShowInputs();
    Replan();
}

void PlannerWindow::RenameVariant(std::size_t index, const QString& name) {
    workbench_.RenameVariant(index, name.toStdString());
    Replan();
}

void PlannerWindow::RemoveVariant(std::size_t index) {
    workbench_.RemoveVariant(index);
    ShowInputs();
    Replan();
}

void PlannerWindow::OpenParts() {
    if (partsDialog_ == nullptr) {
        partsDialog_ = new PartsDialog(*parts_, *dialogs_, this);
    } else {
        partsDialog_->Reload();
    }
    // Modal to the window, without a loop of its own: the window waits, and
    // keeps no focus that the dialog's typing could go to.
    partsDialog_->setWindowModality(Qt::WindowModal);
    partsDialog_->open();
}

std::optional<QString> PlannerWindow::DesignProblem() const {
    const std::vector<ShownProblem> problems = AllProblems();
    if (!problems.empty()) return problems.front().text;
    const plan::PlanInputs design = CurrentDesign();
    const LocaleNumbers numbers;
    for (const plan::Problem& problem : plan::VariantNameProblems(design)) {
        return ProblemWords(problem, {}, numbers).text;
    }
    if (const auto variant = plan::FirstVariantProblem(design)) {
        return tr("Variant \u201c%1\u201d: %2")
            .arg(ToQString(design.variants[variant->index].name), ProblemWords(variant->problem, {}, numbers).text);
    }
    return std::nullopt;
}

void PlannerWindow::Replan() {
    const InputsPanel& inputs = *ui_->inputsPanel;
    const plan::PlanInputs shown = ShownDesign();
    const plan::Plan plan = plan::ComputePlan(shown);
    const plan::SpeedUnit unit = shown.speedUnit;
    ui_->resultsPanel->ShowPlan(shown, plan, inputs.MissingForIdeal());
    ui_->headroomPanel->ShowPlan(shown, plan);
    ui_->variantsPanel->ShowVariants(CurrentDesign(), workbench_.ShownVariant());
    // When the chart has nothing to draw, the first problem with what it
    // draws from is what stops it (not the loco's name, the target or the
    // sizes of the gears).
    QString whyNothing;
    for (const ShownProblem& problem : inputs.Problems()) {
        using plan::Field;
        const Field field = problem.where.field;
        if (field == Field::Name || field == Field::Notes || field == Field::TargetValue || IsGearSize(field)) continue;
        whyNothing = problem.text;
        break;
    }
    ui_->speedChart->ShowPlan(plan, unit, whyNothing);
    ui_->searchPanel->SetPlan(shown, plan, inputs.Problems());
    ui_->measurePanel->ShowDesign(shown, plan.inputs);
    ui_->pullingPanel->ShowDesign(shown, plan.inputs);
    ShowTitle();
}

bool PlannerWindow::IsModified() const {
    // Text that is no number is no input, but it is the user's typing all the same.
    const InputsReading& reading = ui_->inputsPanel->Reading();
    return document_->IsModified(CurrentDesign()) || !reading.notNumbers.empty() ||
           !ui_->measurePanel->Unreadable().empty() || !ui_->pullingPanel->Unreadable().empty();
}

void PlannerWindow::ShowTitle() {
    // Qt makes the title of it, "jinty.tovrelplan — Tovrel Planner", with an
    // asterisk while there are unsaved changes; the name as shown, so that
    // neither a control character nor a name that is not UTF-8 reaches it.
    setWindowFilePath(document_->path().isEmpty() ? document_->DisplayName() : ShownPath(document_->path()));
    setWindowModified(IsModified());
}

void PlannerWindow::ShowRecentFiles() {
    QMenu* menu = ui_->recentMenu;
    menu->clear();
    const QByteArrayList recent = document_->RecentFiles();
    for (int i = 0; i < recent.size(); ++i) {
        const QByteArray& path = recent[i];
        // The number is the item's Alt key; an & in a file's name is shown as one.
        const QString name = ShownFileName(path).replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* action = menu->addAction(tr("&%1  %2").arg(i + 1).arg(name));
        action->setToolTip(ShownPath(path));
        action->setStatusTip(ShownPath(path));
        connect(action, &QAction::triggered, this, [this, path] { OpenRecent(path); });
    }
    menu->setEnabled(!recent.isEmpty());
}

std::optional<QString> PlannerWindow::LoadDesign(const QByteArray& path) {
    plan::PlanInputs inputs;
    try {
        inputs = plan::ReadDesignFile(path.toStdString());
    } catch (const std::exception& error) {
        return ToQString(error.what());
    }
    ShowDesign(inputs);
    document_->SetFile(path, CurrentDesign());
    Replan();
    return std::nullopt;
}

std::optional<QString> PlannerWindow::LoadDesign(const QString& path) { return LoadDesign(QFile::encodeName(path)); }

void PlannerWindow::closeEvent(QCloseEvent* event) {
    if (MaybeSave()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void PlannerWindow::CommitData(QSessionManager& manager) {
    if (!IsModified()) return;
    // Asked only when the session lets the program speak; otherwise the
    // changes stay unsaved, as the user has not said what to do with them.
    if (manager.allowsInteraction()) {
        if (!MaybeSave()) manager.cancel();
        manager.release();
    }
}

bool PlannerWindow::MaybeSave() {
    if (!IsModified()) return true;
    switch (dialogs_->AskToSave(document_->DisplayName())) {
        case SaveChoice::Save: return Save();
        case SaveChoice::Discard: return true;
        case SaveChoice::Cancel: return false;
    }
    return false;
}

void PlannerWindow::NewDesign() {
    if (!MaybeSave()) return;
    ShowDesign({});
    document_->SetUntitled(CurrentDesign());
    Replan();
    ui_->inputsPanel->FirstField()->setFocus();
}

void PlannerWindow::OpenDesign() {
    if (!MaybeSave()) return;
    const QString path = dialogs_->FileToOpen({tr("Open a Design"), DesignFilter(), {}, document_->LastFolder(), {}});
    if (path.isEmpty()) return;
    if (const auto problem = LoadDesign(path)) dialogs_->Tell(*problem, QMessageBox::Warning);
}

void PlannerWindow::OpenRecent(const QByteArray& path) {
    if (!MaybeSave()) return;
    if (const auto problem = LoadDesign(path)) dialogs_->Tell(*problem, QMessageBox::Warning);
}

bool PlannerWindow::Save() { return document_->path().isEmpty() ? SaveAs() : SaveTo(document_->path()); }

bool PlannerWindow::SaveAs() {
    // A new design is offered under its loco's name.
    QString suggested = QFile::decodeName(document_->path());
    if (suggested.isEmpty()) {
        const QString named = ToQString(plan::DesignFileName(ui_->inputsPanel->Reading().inputs.name));
        suggested = named.isEmpty() ? tr("Untitled") + kDesignExtension : named;
    }
    const QString path = dialogs_->FileToSave(
        {tr("Save the Design"), DesignFilter(), kDesignExtension.mid(1), document_->LastFolder(), suggested});
    return !path.isEmpty() && SaveTo(QFile::encodeName(path));
}

bool PlannerWindow::SaveTo(const QByteArray& path) {
    if (const std::optional<QString> problem = DesignProblem()) {
        // The file must read back as it is on screen: nothing is saved while a
        // value cannot be used.
        dialogs_->Tell(tr("\u201c%1\u201d was not saved: %2").arg(ShownFileName(path), *problem), QMessageBox::Warning);
        return false;
    }
    // A file the user made read-only is replaced only when they say so, as
    // editors ask; it stays read-only (the writer keeps its permissions).
    if (plan::IsReadOnlyFile(path.toStdString()) &&
        !dialogs_->Confirm(tr("\u201c%1\u201d is read-only. Save it anyway?").arg(ShownFileName(path)),
                           tr("Save Anyway"))) {
        return false;
    }
    const plan::PlanInputs inputs = CurrentDesign();
    try {
        plan::WriteDesignFile(path.toStdString(), inputs);
    } catch (const std::exception& error) {
        dialogs_->Tell(ToQString(error.what()), QMessageBox::Warning);
        return false;
    }
    document_->SetFile(path, inputs);
    ShowTitle();
    return true;
}

void PlannerWindow::ExportCsv() {
    const QFileInfo design(QFile::decodeName(document_->path()));
    const QString base = document_->path().isEmpty() ? QDir::homePath() + QLatin1Char('/') + tr("Untitled")
                                                     : design.path() + QLatin1Char('/') + design.completeBaseName();
    const QString path = dialogs_->FileToSave({tr("Export the Table as CSV"), tr("CSV files (*.csv)"),
                                               QStringLiteral("csv"), document_->LastFolder(), base + ".csv"});
    if (path.isEmpty()) return;
    // Exactly what tovrel-plan --csv prints for the same design (with what
    // was measured on the track and what it can pull), and after a search
    // what --search --csv (or --near) prints: the search's section with the
    // sizes of the plan it was ranked by.
    const plan::PlanInputs inputs = ShownDesign();
    const plan::Plan plan = plan::ComputePlan(inputs);
    const auto& search = ui_->searchPanel->LastSearch();
    // The plan's sections when the design has what the plan needs, or when
    // there is nothing else to export; a design measured on the track or
    // with pulling inputs alone exports those, as the command line does.
    const bool planComplete = inputs.scale && inputs.wheel && inputs.target && inputs.motor;
    const bool measured = plan::HasMeasurements(inputs.measurements) && inputs.scale;
    const bool pulling = plan::HasTraction(inputs.traction);
    plan::CsvDocument document;
    if (planComplete || (!search && !measured && !pulling)) plan::AddPlanSections(document, plan, inputs);
    plan::AddMeasureSections(document, plan::ComputeMeasureResults(plan::MeasureInputsOf(inputs, plan.inputs)));
    if (pulling) plan::AddPullingSection(document, plan::WorkOutPulling(plan::PullingInputsOf(inputs, plan.inputs)));
    if (search) {
        plan::AddSearchSection(document, search->outcome, search->plan.inputs.gearSizes);
    }
    const std::string csv = document.Text();
    try {
        plan::WriteFileAtomically(QFile::encodeName(path).toStdString(), csv);
    } catch (const plan::FileError& error) {
        dialogs_->Tell(tr("%1: not written: %2").arg(ShownPath(QFile::encodeName(path)), ToQString(error.what())),
                       QMessageBox::Warning);
    }
}

void PlannerWindow::ExportPdf() {
    const QFileInfo design(QFile::decodeName(document_->path()));
    const QString base = document_->path().isEmpty() ? QDir::homePath() + QLatin1Char('/') + tr("Untitled")
                                                     : design.path() + QLatin1Char('/') + design.completeBaseName();
    const QString path = dialogs_->FileToSave({tr("Export the Design Sheet as PDF"), tr("PDF files (*.pdf)"),
                                               QStringLiteral("pdf"), document_->LastFolder(), base + ".pdf"});
    if (path.isEmpty()) return;
    if (const auto problem = WriteDesignSheetPdf(QFile::encodeName(path), CurrentDesign())) {
        dialogs_->Tell(*problem, QMessageBox::Warning);
    }
}

void PlannerWindow::Print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(SheetPageSize());
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    printer.setDocName(ToQString(CurrentDesign().name));
    if (!dialogs_->ChoosePrinter(printer)) return;
    PaintDesignSheet(printer, CurrentDesign());
}

void PlannerWindow::OpenHelp() {
    // The planner's own help file, which opens on the planner's first page.
    const int code = OpenHelpFile(ProgramFolder(), kPlannerHelpFile);
    if (!HelpOpened(code)) dialogs_->Tell(QString::number(code));
}

void PlannerWindow::ShowAbout() {
    dialogs_->Tell(tr("%1 %2\n"
                      "Plans the gearing of a model locomotive: the ratio that gives the "
                      "prototype's top speed, and how a gear train and the ratios on offer "
                      "compare with it.\n\n"
                      "Speeds are judged against NEM 661 (MOROP, 2011): a model may run from "
                      "its prototype's top speed up to a tolerance set by its size class.\n"
                      "Motor speed is taken as proportional to voltage.\n\n"
                      "Licence: GPL-3.0-or-later")
                       .arg(PlannerName(), QCoreApplication::applicationVersion()));
}

}  // namespace tovrel::planner
