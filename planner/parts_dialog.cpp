// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/parts_dialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "desktop/qt_text.h"
#include "plan/gear_train.h"
#include "plan/input_text.h"
#include "planner/dialogs.h"
#include "planner/parts_store.h"

namespace tovrel::planner {
namespace {

QString PartsFilter() { return PartsDialog::tr("Tovrel parts (*.json)"); }

// An entry's key in the file as the dialog names its field.
QString FieldWords(const std::string& key) {
    if (key == "name") return PartsDialog::tr("The name");
    if (key == "noLoadRpm") return PartsDialog::tr("The no-load speed");
    if (key == "ratedVolts") return PartsDialog::tr("The rated voltage");
    if (key == "stallTorqueGcm") return PartsDialog::tr("The stall torque");
    if (key == "stallAmps") return PartsDialog::tr("The stall current");
    if (key == "noLoadAmps") return PartsDialog::tr("The no-load current");
    if (key.rfind("gearing", 0) == 0) return PartsDialog::tr("The gearing");
    return PartsDialog::tr("The gear sizes");
}

QString ProblemsText(const std::vector<plan::PartProblem>& problems) {
    QStringList lines;
    for (const plan::PartProblem& problem : problems) {
        lines << PartsDialog::tr("%1 %2.").arg(FieldWords(problem.field), ToQString(problem.message));
    }
    return lines.join(QLatin1Char('\n'));
}

QTableWidget* NewTable(const QStringList& headers, const char* name) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()));
    table->setObjectName(QLatin1String(name));
    table->setHorizontalHeaderLabels(headers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

QLineEdit* NewEdit(const char* name, const QString& accessible) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setAccessibleName(accessible);
    return edit;
}

QPushButton* NewButton(const QString& text, const char* name) {
    auto* button = new QPushButton(text);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

QLabel* NewNote(const char* name) {
    auto* label = new QLabel;
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

void SetRow(QTableWidget* table, int row, const QStringList& cells) {
    for (int column = 0; column < cells.size(); ++column) {
        auto* item = new QTableWidgetItem(cells[column]);
        if (column > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, column, item);
    }
}

int ChosenRow(const QTableWidget* table) {
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

}  // namespace

QString GearingText(const plan::GearingInput& gearing, const LocaleNumbers& numbers) {
    if (const auto* overall = std::get_if<plan::OverallRatio>(&gearing)) return numbers.Ratio(overall->ratio);
    const auto& train = std::get<plan::GearTrain>(gearing);
    return PartsDialog::tr("%1 = %2").arg(ToQString(plan::WriteGearTrain(train)),
                                          numbers.Ratio(plan::TrainRatio(train)));
}

PartsDialog::PartsDialog(PartsStore& store, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), store_(store), dialogs_(dialogs) {
    setObjectName(QStringLiteral("partsDialog"));
    setWindowTitle(tr("My Parts"));
    Build();
    Reload();
}

void PartsDialog::Build() {
    auto* layout = new QVBoxLayout(this);
    pathNote_ = NewNote("partsPathNote");
    refusalNote_ = NewNote("partsRefusalNote");
    refusalNote_->setStyleSheet(QStringLiteral("color: #a00000"));
    emptyNote_ = NewNote("partsEmptyNote");
    emptyNote_->setText(
        tr("You have no parts yet. Type a motor's name and values under Motors, or a gearbox's under "
           "Gearboxes, and press Add; or import a parts file."));
    layout->addWidget(pathNote_);
    layout->addWidget(refusalNote_);
    layout->addWidget(emptyNote_);

    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("partsTabs"));
    layout->addWidget(tabs_, 1);

    // Motors: the list, then the entry's fields.
    auto* motors = new QWidget;
    auto* motorsLayout = new QVBoxLayout(motors);
    motorsTable_ = NewTable(
        {tr("Name"), tr("No-load rpm"), tr("at V"), tr("Stall torque g\u00b7cm"), tr("Stall A"), tr("No-load A")},
        "motorsTable");
    motorsLayout->addWidget(motorsTable_, 1);
    auto* motorForm = new QFormLayout;
    motorName_ = NewEdit("motorNameEdit", tr("Motor name"));
    noLoadRpm_ = NewEdit("partNoLoadRpmEdit", tr("No-load speed, rpm"));
    ratedVolts_ = NewEdit("partRatedVoltsEdit", tr("Rated voltage, V"));
    stallTorque_ = NewEdit("partStallTorqueEdit", tr("Stall torque, gram-centimetres, optional"));
    stallAmps_ = NewEdit("partStallAmpsEdit", tr("Stall current, A, optional"));
    noLoadAmps_ = NewEdit("partNoLoadAmpsEdit", tr("No-load current, A, optional"));
    motorForm->addRow(tr("&Name"), motorName_);
    motorForm->addRow(tr("No-load &speed, rpm"), noLoadRpm_);
    motorForm->addRow(tr("at &rated voltage, V"), ratedVolts_);
    motorForm->addRow(tr("Stall &torque, g\u00b7cm (optional)"), stallTorque_);
    motorForm->addRow(tr("Stall &current, A (optional)"), stallAmps_);
    motorForm->addRow(tr("No-&load current, A (optional)"), noLoadAmps_);
    motorsLayout->addLayout(motorForm);
    auto* motorButtons = new QHBoxLayout;
    addMotor_ = NewButton(tr("&Add"), "addMotorButton");
    changeMotor_ = NewButton(tr("C&hange"), "changeMotorButton");
    removeMotor_ = NewButton(tr("Remo&ve"), "removeMotorButton");
    motorButtons->addWidget(addMotor_);
    motorButtons->addWidget(changeMotor_);
    motorButtons->addWidget(removeMotor_);
    motorButtons->addStretch();
    motorsLayout->addLayout(motorButtons);
    tabs_->addTab(motors, tr("&Motors"));

    auto* gearboxes = new QWidget;
    auto* gearboxesLayout = new QVBoxLayout(gearboxes);
    gearboxesTable_ = NewTable({tr("Name"), tr("Gearing"), tr("Gear sizes")}, "gearboxesTable");
    gearboxesLayout->addWidget(gearboxesTable_, 1);
    auto* gearboxForm = new QFormLayout;
    gearboxName_ = NewEdit("gearboxNameEdit", tr("Gearbox name"));
    gearing_ = NewEdit("partGearingEdit", tr("Gearbox ratio or gear train"));
    gearing_->setPlaceholderText(tr("38, 43/16 or w1:38, 12:24"));
    gearing_->setToolTip(
        tr("A ratio (38), a fraction of tooth counts (43/16), or a gear train from the motor: "
           "driver:driven for each stage, w before a worm's starts (w1:38, 12:24)"));
    gearboxForm->addRow(tr("&Name"), gearboxName_);
    gearboxForm->addRow(tr("&Gearing"), gearing_);
    gearboxesLayout->addLayout(gearboxForm);
    auto* gearboxButtons = new QHBoxLayout;
    addGearbox_ = NewButton(tr("&Add"), "addGearboxButton");
    changeGearbox_ = NewButton(tr("C&hange"), "changeGearboxButton");
    removeGearbox_ = NewButton(tr("Remo&ve"), "removeGearboxButton");
    gearboxButtons->addWidget(addGearbox_);
    gearboxButtons->addWidget(changeGearbox_);
    gearboxButtons->addWidget(removeGearbox_);
    gearboxButtons->addStretch();
    gearboxesLayout->addLayout(gearboxButtons);
    tabs_->addTab(gearboxes, tr("&Gearboxes"));

    problemNote_ = NewNote("partProblemNote");
    problemNote_->setStyleSheet(QStringLiteral("color: #a00000"));
    unsavedNote_ = NewNote("partsUnsavedNote");
    layout->addWidget(problemNote_);
    layout->addWidget(unsavedNote_);

    auto* bottom = new QHBoxLayout;
    import_ = NewButton(tr("&Import\u2026"), "importPartsButton");
    export_ = NewButton(tr("&Export\u2026"), "exportPartsButton");
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("partsButtons"));
    bottom->addWidget(import_);
    bottom->addWidget(export_);
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(motorsTable_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PartsDialog::ShowChosenMotor);
    connect(gearboxesTable_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PartsDialog::ShowChosenGearbox);
    connect(addMotor_, &QPushButton::clicked, this, &PartsDialog::AddMotor);
    connect(changeMotor_, &QPushButton::clicked, this, &PartsDialog::ChangeMotor);
    connect(removeMotor_, &QPushButton::clicked, this, &PartsDialog::RemoveMotor);
    connect(addGearbox_, &QPushButton::clicked, this, &PartsDialog::AddGearbox);
    connect(changeGearbox_, &QPushButton::clicked, this, &PartsDialog::ChangeGearbox);
    connect(removeGearbox_, &QPushButton::clicked, this, &PartsDialog::RemoveGearbox);
    connect(import_, &QPushButton::clicked, this, &PartsDialog::Import);
    connect(export_, &QPushButton::clicked, this, &PartsDialog::Export);
    resize(640, 560);
}

void PartsDialog::Reload() {
    store_.Load();
    library_ = store_.Library();
    unsaved_ = false;
    unsavedNote_->clear();
    problemNote_->clear();
    pathNote_->setText(tr("Kept in %1").arg(store_.ShownPath()));
    const bool refused = store_.Refusal().has_value();
    refusalNote_->setText(refused ? tr("Your parts file cannot be read, so it is left as it is and nothing is saved "
                                       "over it. Mend it or move it away, then open My Parts again.\n%1")
                                        .arg(*store_.Refusal())
                                  : QString());
    refusalNote_->setVisible(refused);
    // Nothing is entered while the file is refused: it could not be saved.
    tabs_->setEnabled(!refused);
    import_->setEnabled(!refused);
    ShowEntries();
}

void PartsDialog::ShowEntries() {
    motorsTable_->setRowCount(static_cast<int>(library_.motors.size()));
    const auto optional = [this](const std::optional<double>& value) {
        return value ? numbers_.GroupedTrimmed(*value, 3) : QString();
    };
    for (std::size_t i = 0; i < library_.motors.size(); ++i) {
        const plan::MotorPart& motor = library_.motors[i];
        SetRow(motorsTable_, static_cast<int>(i),
               {ToQString(motor.name), numbers_.GroupedTrimmed(motor.noLoadRpm, 3),
                numbers_.GroupedTrimmed(motor.ratedVolts, 3), optional(motor.stallTorqueGcm), optional(motor.stallAmps),
                optional(motor.noLoadAmps)});
    }
    gearboxesTable_->setRowCount(static_cast<int>(library_.gearboxes.size()));
    for (std::size_t i = 0; i < library_.gearboxes.size(); ++i) {
        const plan::GearboxPart& gearbox = library_.gearboxes[i];
        SetRow(
            gearboxesTable_, static_cast<int>(i),
            {ToQString(gearbox.name), GearingText(gearbox.gearing, numbers_), gearbox.sizes ? tr("given") : QString()});
    }
    const bool empty = library_.motors.empty() && library_.gearboxes.empty();
    emptyNote_->setVisible(empty && !store_.Refusal());
    export_->setEnabled(!empty);
    changeMotor_->setEnabled(ChosenRow(motorsTable_) >= 0);
    removeMotor_->setEnabled(ChosenRow(motorsTable_) >= 0);
    changeGearbox_->setEnabled(ChosenRow(gearboxesTable_) >= 0);
    removeGearbox_->setEnabled(ChosenRow(gearboxesTable_) >= 0);
}

void PartsDialog::ShowChosenMotor() {
    const int row = ChosenRow(motorsTable_);
    changeMotor_->setEnabled(row >= 0);
    removeMotor_->setEnabled(row >= 0);
    if (row < 0) return;
    const plan::MotorPart& motor = library_.motors[static_cast<std::size_t>(row)];
    const auto show = [this](QLineEdit* edit, const std::optional<double>& value) {
        edit->setText(value ? numbers_.Editable(*value) : QString());
    };
    motorName_->setText(ToQString(motor.name));
    show(noLoadRpm_, motor.noLoadRpm);
    show(ratedVolts_, motor.ratedVolts);
    show(stallTorque_, motor.stallTorqueGcm);
    show(stallAmps_, motor.stallAmps);
    show(noLoadAmps_, motor.noLoadAmps);
}

void PartsDialog::ShowChosenGearbox() {
    const int row = ChosenRow(gearboxesTable_);
    changeGearbox_->setEnabled(row >= 0);
    removeGearbox_->setEnabled(row >= 0);
    if (row < 0) return;
    const plan::GearboxPart& gearbox = library_.gearboxes[static_cast<std::size_t>(row)];
    gearboxName_->setText(ToQString(gearbox.name));
    if (const auto* overall = std::get_if<plan::OverallRatio>(&gearbox.gearing)) {
        gearing_->setText(numbers_.Editable(overall->ratio));
    } else {
        gearing_->setText(ToQString(plan::WriteGearTrain(std::get<plan::GearTrain>(gearbox.gearing))));
    }
}

void PartsDialog::ShowProblem(const QString& text) { problemNote_->setText(text); }

std::optional<plan::MotorPart> PartsDialog::TypedMotor() {
    QStringList notNumbers;
    const auto number = [&](QLineEdit* edit, const QString& what) -> std::optional<double> {
        const QString text = edit->text().trimmed();
        if (text.isEmpty()) return std::nullopt;
        const std::optional<double> value = numbers_.Read(text);
        if (!value) notNumbers << tr("%1 is not a number.").arg(what);
        return value;
    };
    plan::MotorPart motor;
    motor.name = plan::PartName(motorName_->text().toStdString());
    const auto rpm = number(noLoadRpm_, tr("The no-load speed"));
    const auto volts = number(ratedVolts_, tr("The rated voltage"));
    motor.stallTorqueGcm = number(stallTorque_, tr("The stall torque"));
    motor.stallAmps = number(stallAmps_, tr("The stall current"));
    motor.noLoadAmps = number(noLoadAmps_, tr("The no-load current"));
    if (!rpm) notNumbers << tr("The no-load speed is needed.");
    if (!volts) notNumbers << tr("The rated voltage is needed.");
    if (!notNumbers.isEmpty()) {
        ShowProblem(notNumbers.join(QLatin1Char('\n')));
        return std::nullopt;
    }
    motor.noLoadRpm = *rpm;
    motor.ratedVolts = *volts;
    if (const auto problems = plan::MotorProblems(motor); !problems.empty()) {
        ShowProblem(ProblemsText(problems));
        return std::nullopt;
    }
    return motor;
}

std::optional<plan::GearboxPart> PartsDialog::TypedGearbox() {
    plan::GearboxPart gearbox;
    gearbox.name = plan::PartName(gearboxName_->text().toStdString());
    const QString text = gearing_->text().trimmed();
    if (const auto ratio = numbers_.ReadRatio(text)) {
        gearbox.gearing = plan::OverallRatio{*ratio};
    } else if (const auto train = plan::ReadGearTrain(text.toStdString())) {
        gearbox.gearing = *train;
    } else {
        ShowProblem(text.isEmpty() ? tr("The gearing is needed.")
                                   : tr("The gearing is neither a ratio, a fraction of tooth counts nor a gear "
                                        "train (w1:38, 12:24)."));
        return std::nullopt;
    }
    if (const auto problems = plan::GearboxProblems(gearbox); !problems.empty()) {
        ShowProblem(ProblemsText(problems));
        return std::nullopt;
    }
    return gearbox;
}

void PartsDialog::AddMotor() {
    std::optional<plan::MotorPart> motor = TypedMotor();
    if (!motor) return;
    if (plan::FindMotor(library_, motor->name) != nullptr) {
        ShowProblem(tr("There is a motor named %1 already: give this one another name, or choose that one and "
                       "press Change.")
                        .arg(ToQString(plan::QuotedPartName(motor->name))));
        return;
    }
    plan::PartsLibrary next = library_;
    next.motors.push_back(std::move(*motor));
    Commit(next);
    motorsTable_->selectRow(static_cast<int>(library_.motors.size()) - 1);
}

void PartsDialog::ChangeMotor() {
    const int row = ChosenRow(motorsTable_);
    if (row < 0) return;
    std::optional<plan::MotorPart> motor = TypedMotor();
    if (!motor) return;
    const plan::MotorPart* same = plan::FindMotor(library_, motor->name);
    if (same != nullptr && same != &library_.motors[static_cast<std::size_t>(row)]) {
        ShowProblem(tr("There is another motor named %1.").arg(ToQString(plan::QuotedPartName(motor->name))));
        return;
    }
    plan::PartsLibrary next = library_;
    next.motors[static_cast<std::size_t>(row)] = std::move(*motor);
    Commit(next);
    motorsTable_->selectRow(row);
}

void PartsDialog::RemoveMotor() {
    const int row = ChosenRow(motorsTable_);
    if (row < 0) return;
    plan::PartsLibrary next = library_;
    next.motors.erase(next.motors.begin() + row);
    Commit(next);
}

void PartsDialog::AddGearbox() {
    std::optional<plan::GearboxPart> gearbox = TypedGearbox();
    if (!gearbox) return;
    if (plan::FindGearbox(library_, gearbox->name) != nullptr) {
        ShowProblem(tr("There is a gearbox named %1 already: give this one another name, or choose that one and "
                       "press Change.")
                        .arg(ToQString(plan::QuotedPartName(gearbox->name))));
        return;
    }
    plan::PartsLibrary next = library_;
    next.gearboxes.push_back(std::move(*gearbox));
    Commit(next);
    gearboxesTable_->selectRow(static_cast<int>(library_.gearboxes.size()) - 1);
}

void PartsDialog::ChangeGearbox() {
    const int row = ChosenRow(gearboxesTable_);
    if (row < 0) return;
    std::optional<plan::GearboxPart> gearbox = TypedGearbox();
    if (!gearbox) return;
    const plan::GearboxPart& old = library_.gearboxes[static_cast<std::size_t>(row)];
    const plan::GearboxPart* same = plan::FindGearbox(library_, gearbox->name);
    if (same != nullptr && same != &old) {
        ShowProblem(tr("There is another gearbox named %1.").arg(ToQString(plan::QuotedPartName(gearbox->name))));
        return;
    }
    // The sizes are not typed here: a gearbox keeps the ones it came with.
    gearbox->sizes = old.sizes;
    plan::PartsLibrary next = library_;
    next.gearboxes[static_cast<std::size_t>(row)] = std::move(*gearbox);
    Commit(next);
    gearboxesTable_->selectRow(row);
}

void PartsDialog::RemoveGearbox() {
    const int row = ChosenRow(gearboxesTable_);
    if (row < 0) return;
    plan::PartsLibrary next = library_;
    next.gearboxes.erase(next.gearboxes.begin() + row);
    Commit(next);
}

void PartsDialog::Import() {
    const QString path = dialogs_.FileToOpen({tr("Import Parts"), PartsFilter(), {}, {}, {}});
    if (path.isEmpty()) return;
    plan::PartsLibrary incoming;
    try {
        incoming = plan::ReadPartsFile(QFile::encodeName(path).toStdString());
    } catch (const std::exception& error) {
        dialogs_.Tell(ToQString(error.what()), QMessageBox::Warning);
        return;
    }
    const plan::PartsMerge merge = plan::MergeParts(library_, incoming);
    std::vector<plan::ClashAnswer> answers;
    for (const plan::PartClash& clash : merge.clashes) {
        const QString kind = clash.kind == plan::PartKind::Motor ? tr("motor") : tr("gearbox");
        const bool replace = dialogs_.Choose(
            tr("You have a %1 named %2 already, with other values than the imported one. Replace yours with the "
               "imported one, or keep yours?")
                .arg(kind, ToQString(plan::QuotedPartName(clash.name))),
            tr("Replace"), tr("Keep Mine"));
        answers.push_back(replace ? plan::ClashAnswer::Replace : plan::ClashAnswer::Keep);
    }
    Commit(plan::ApplyClashAnswers(merge, answers));
}

void PartsDialog::Export() {
    const QString path =
        dialogs_.FileToSave({tr("Export Parts"), PartsFilter(), QStringLiteral("json"), {}, tr("my-parts.json")});
    if (path.isEmpty()) return;
    try {
        plan::WritePartsFile(QFile::encodeName(path).toStdString(), library_);
    } catch (const std::exception& error) {
        dialogs_.Tell(ToQString(error.what()), QMessageBox::Warning);
    }
}

void PartsDialog::Commit(const plan::PartsLibrary& next) {
    library_ = next;
    problemNote_->clear();
    ShowEntries();
    if (const std::optional<QString> problem = store_.Save(library_)) {
        unsaved_ = true;
        unsavedNote_->setText(
            tr("Not saved: %1\nYour entries are kept here; the next change tries again.").arg(*problem));
        dialogs_.Tell(*problem, QMessageBox::Warning);
    } else {
        unsaved_ = false;
        unsavedNote_->clear();
    }
}

}  // namespace tovrel::planner
