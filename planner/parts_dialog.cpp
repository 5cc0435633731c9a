// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/parts_dialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "desktop/qt_text.h"
#include "plan/gear_train.h"
#include "plan/input_text.h"
#include "planner/dialogs.h"
#include "planner/parts_store.h"
#include "ui_parts_dialog.h"

namespace tovrel::planner {
namespace {

// Holds a working copy of the parts library, shows it in two tables and turns typed fields into
// new or changed entries. Row i of a table stands for entry i of its vector, so the rows are
// filled again after each change and must not be sorted on their own. An edit goes from the fields
// through the checks into a copy of the library, which Commit takes over, shows and hands to the
// store. Choosing a row fills the fields from its entry. Reload replaces the working copy with
// what the store has loaded.
QString PartsFilter() { return PartsDialog::tr("Tovrel parts (*.json)"); }

// An entry's key in the file as the dialog names its field.
QString FieldWords(const std::string& key) {
    if (key == "name") return PartsDialog::tr("The name");
    if (key == "noLoadRpm") return PartsDialog::tr("The no-load speed");
    if (key == "ratedVolts") return PartsDialog::tr("The rated voltage");
    if (key == "stallTorqueGcm") return PartsDialog::tr("The stall torque");
    if (key == "stallAmps") return PartsDialog::tr("The stall current");
    if (key == "noLoadAmps") return PartsDialog::tr("The no-load current");
    // A match at position 0 is a test of how the key begins, so longer keys that start with
    // "gearing" get these words too.
    if (key.rfind("gearing", 0) == 0) return PartsDialog::tr("The gearing");
    // Whatever is not matched above ends here, so a new key for a motor needs a line of its own.
    return PartsDialog::tr("The gear sizes");
}

QString ProblemsText(const std::vector<plan::PartProblem>& problems) {
    QStringList lines;
    for (const plan::PartProblem& problem : problems) {
        // The message has to read on from the field's words and bring no full stop. Both texts go
        // into one arg call, so a "%1" inside the message is not filled in by mistake.
        lines << PartsDialog::tr("%1 %2.").arg(FieldWords(problem.field), ToQString(problem.message));
    }
    return lines.join(QLatin1Char('\n'));
}

// The row must exist already, so callers set the row count first. The table owns the items and
// deletes the one a new item replaces, which lets a row be filled again without clearing it.
void SetRow(QTableWidget* table, int row, const QStringList& cells) {
    for (int column = 0; column < cells.size(); ++column) {
        auto* item = new QTableWidgetItem(cells[column]);
        if (column > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, column, item);
    }
}

// Gives -1 when nothing is chosen. selectedRows lists rows selected in full, so this relies on the
// tables selecting whole rows.
int ChosenRow(const QTableWidget* table) {
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

}  // namespace

QString GearingText(const plan::GearingInput& gearing, const LocaleNumbers& numbers) {
    if (const auto* overall = std::get_if<plan::OverallRatio>(&gearing)) return numbers.Ratio(overall->ratio);
    // std::get throws if gearing holds neither of the two kinds, so a third kind would need its
    // own branch here and in ShowChosenGearbox. For a train the ratio is worked out from its
    // stages: w1:38, 12:24 gives 38/1 x 24/12 = 76.
    const auto& train = std::get<plan::GearTrain>(gearing);
    return PartsDialog::tr("%1 = %2").arg(ToQString(plan::WriteGearTrain(train)),
                                          numbers.Ratio(plan::TrainRatio(train)));
}

PartsDialog::PartsDialog(PartsStore& store, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::PartsDialog>()), store_(store), dialogs_(dialogs) {
    ui_->setupUi(this);
    setObjectName(QStringLiteral("partsDialog"));
    ui_->motorsTable->setColumnCount(6);
    ui_->motorsTable->setHorizontalHeaderLabels(
        {tr("Name"), tr("No-load rpm"), tr("at V"), tr("Stall torque g\u00b7cm"), tr("Stall A"), tr("No-load A")});
    ui_->gearboxesTable->setColumnCount(3);
    ui_->gearboxesTable->setHorizontalHeaderLabels({tr("Name"), tr("Gearing"), tr("Gear sizes")});
    for (QTableWidget* table : {ui_->motorsTable, ui_->gearboxesTable}) {
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    }
    // Red as the planner marks a value that cannot be used, in words too.
    ui_->partsRefusalNote->setStyleSheet(QStringLiteral("color: #a00000"));
    ui_->partProblemNote->setStyleSheet(QStringLiteral("color: #a00000"));
    ui_->partsEmptyNote->setText(
        tr("You have no parts yet. Type a motor's name and values under Motors, or a gearbox's under "
           "Gearboxes, and press Add; or import a parts file."));
    // Signals are connected once setupUi has made the widgets, and the tables are filled last,
    // when their columns are set.
    Connect();
    Reload();
}

// Defined here and not in the header, where Ui::PartsDialog is only declared: unique_ptr needs the
// complete type to delete it.
PartsDialog::~PartsDialog() = default;

void PartsDialog::Connect() {
    connect(ui_->partsButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The connection belongs to the table's present selection model. If the table were given
    // another one, it would have to be made again.
    connect(ui_->motorsTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PartsDialog::ShowChosenMotor);
    connect(ui_->gearboxesTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PartsDialog::ShowChosenGearbox);
    connect(ui_->addMotorButton, &QPushButton::clicked, this, &PartsDialog::AddMotor);
    connect(ui_->changeMotorButton, &QPushButton::clicked, this, &PartsDialog::ChangeMotor);
    connect(ui_->removeMotorButton, &QPushButton::clicked, this, &PartsDialog::RemoveMotor);
    connect(ui_->addGearboxButton, &QPushButton::clicked, this, &PartsDialog::AddGearbox);
    connect(ui_->changeGearboxButton, &QPushButton::clicked, this, &PartsDialog::ChangeGearbox);
    connect(ui_->removeGearboxButton, &QPushButton::clicked, this, &PartsDialog::RemoveGearbox);
    connect(ui_->importPartsButton, &QPushButton::clicked, this, &PartsDialog::Import);
    connect(ui_->exportPartsButton, &QPushButton::clicked, this, &PartsDialog::Export);
}

void PartsDialog::Reload() {
    store_.Load();
    // Load has to come first, so that the library and the refusal read below are those of the file
    // as it is now. Entries that a failed save had left in the dialog alone are dropped here,
    // which is why unsaved_ goes back to false.
    library_ = store_.Library();
    unsaved_ = false;
    ui_->partsUnsavedNote->clear();
    ui_->partProblemNote->clear();
    ui_->partsPathNote->setText(tr("Kept in %1").arg(store_.ShownPath()));
    const bool refused = store_.Refusal().has_value();
    ui_->partsRefusalNote->setText(
        refused ? tr("Your parts file cannot be read, so it is left as it is and nothing is saved "
                     "over it. Mend it or move it away, then open My Parts again.\n%1")
                      .arg(*store_.Refusal())
                : QString());
    ui_->partsRefusalNote->setVisible(refused);
    // Nothing is entered while the file is refused: it could not be saved.
    ui_->partsTabs->setEnabled(!refused);
    // An import ends in Commit like a typed entry, so it is barred as well.
    ui_->importPartsButton->setEnabled(!refused);
    ShowEntries();
}

void PartsDialog::ShowEntries() {
    // library_ must hold the new entries before this runs: cutting rows off can change the
    // selection and so call ShowChosenMotor, which looks up library_ by row.
    ui_->motorsTable->setRowCount(static_cast<int>(library_.motors.size()));
    // A value that was not given shows as an empty cell, which keeps it apart from a given 0.
    const auto optional = [this](const std::optional<double>& value) {
        return value ? numbers_.GroupedTrimmed(*value, 3) : QString();
    };
    for (std::size_t i = 0; i < library_.motors.size(); ++i) {
        const plan::MotorPart& motor = library_.motors[i];
        SetRow(ui_->motorsTable, static_cast<int>(i),
               {ToQString(motor.name), numbers_.GroupedTrimmed(motor.noLoadRpm, 3),
                numbers_.GroupedTrimmed(motor.ratedVolts, 3), optional(motor.stallTorqueGcm), optional(motor.stallAmps),
                optional(motor.noLoadAmps)});
    }
    ui_->gearboxesTable->setRowCount(static_cast<int>(library_.gearboxes.size()));
    for (std::size_t i = 0; i < library_.gearboxes.size(); ++i) {
        const plan::GearboxPart& gearbox = library_.gearboxes[i];
        SetRow(
            ui_->gearboxesTable, static_cast<int>(i),
            {ToQString(gearbox.name), GearingText(gearbox.gearing, numbers_), gearbox.sizes ? tr("given") : QString()});
    }
    const bool empty = library_.motors.empty() && library_.gearboxes.empty();
    // The hint says to type or import parts, which cannot be done while the file is refused, so it
    // stays hidden then.
    ui_->partsEmptyNote->setVisible(empty && !store_.Refusal());
    ui_->exportPartsButton->setEnabled(!empty);
    // Filling the cells again need not change the selection, so the selection handlers may not
    // run; the buttons are therefore set here too.
    ui_->changeMotorButton->setEnabled(ChosenRow(ui_->motorsTable) >= 0);
    ui_->removeMotorButton->setEnabled(ChosenRow(ui_->motorsTable) >= 0);
    ui_->changeGearboxButton->setEnabled(ChosenRow(ui_->gearboxesTable) >= 0);
    ui_->removeGearboxButton->setEnabled(ChosenRow(ui_->gearboxesTable) >= 0);
}

void PartsDialog::ShowChosenMotor() {
    const int row = ChosenRow(ui_->motorsTable);
    ui_->changeMotorButton->setEnabled(row >= 0);
    ui_->removeMotorButton->setEnabled(row >= 0);
    // With no row chosen the fields keep their texts, so clearing the selection does not wipe what
    // was typed.
    if (row < 0) return;
    const plan::MotorPart& motor = library_.motors[static_cast<std::size_t>(row)];
    // Uses Editable and not the grouped form of the table, because TypedMotor reads these texts
    // back. The two plain doubles convert to a filled optional and so share this path with the
    // values that may be missing.
    const auto show = [this](QLineEdit* edit, const std::optional<double>& value) {
        edit->setText(value ? numbers_.Editable(*value) : QString());
    };
    ui_->motorNameEdit->setText(ToQString(motor.name));
    show(ui_->partNoLoadRpmEdit, motor.noLoadRpm);
    show(ui_->partRatedVoltsEdit, motor.ratedVolts);
    show(ui_->partStallTorqueEdit, motor.stallTorqueGcm);
    show(ui_->partStallAmpsEdit, motor.stallAmps);
    show(ui_->partNoLoadAmpsEdit, motor.noLoadAmps);
}

void PartsDialog::ShowChosenGearbox() {
    const int row = ChosenRow(ui_->gearboxesTable);
    ui_->changeGearboxButton->setEnabled(row >= 0);
    ui_->removeGearboxButton->setEnabled(row >= 0);
    if (row < 0) return;
    const plan::GearboxPart& gearbox = library_.gearboxes[static_cast<std::size_t>(row)];
    ui_->gearboxNameEdit->setText(ToQString(gearbox.name));
    // An overall ratio is kept as a number alone, so one typed as "43/16" comes back as its value,
    // 2.6875, and not as the fraction. A train comes back as its stages.
    if (const auto* overall = std::get_if<plan::OverallRatio>(&gearbox.gearing)) {
        ui_->partGearingEdit->setText(numbers_.Editable(overall->ratio));
    } else {
        ui_->partGearingEdit->setText(ToQString(plan::WriteGearTrain(std::get<plan::GearTrain>(gearbox.gearing))));
    }
}

void PartsDialog::ShowProblem(const QString& text) { ui_->partProblemNote->setText(text); }

// Checks in two steps: first the texts must read as numbers and the needed ones be there, then
// MotorProblems judges the values. The complaints of one step are gathered and shown together. On
// failure the result is empty and library_ is untouched.
std::optional<plan::MotorPart> PartsDialog::TypedMotor() {
    QStringList notNumbers;
    const auto number = [&](QLineEdit* edit, const QString& what) -> std::optional<double> {
        const QString text = edit->text().trimmed();
        // An empty field is no error here, since the stall values and the no-load current may be
        // left out; the two that are needed are checked below.
        if (text.isEmpty()) return std::nullopt;
        const std::optional<double> value = numbers_.Read(text);
        if (!value) notNumbers << tr("%1 is not a number.").arg(what);
        return value;
    };
    plan::MotorPart motor;
    // The name goes through PartName before anything else, so the search for a namesake and the
    // stored entry use the same text.
    motor.name = plan::PartName(ui_->motorNameEdit->text().toStdString());
    const auto rpm = number(ui_->partNoLoadRpmEdit, tr("The no-load speed"));
    const auto volts = number(ui_->partRatedVoltsEdit, tr("The rated voltage"));
    motor.stallTorqueGcm = number(ui_->partStallTorqueEdit, tr("The stall torque"));
    motor.stallAmps = number(ui_->partStallAmpsEdit, tr("The stall current"));
    motor.noLoadAmps = number(ui_->partNoLoadAmpsEdit, tr("The no-load current"));
    if (!rpm) notNumbers << tr("The no-load speed is needed.");
    if (!volts) notNumbers << tr("The rated voltage is needed.");
    if (!notNumbers.isEmpty()) {
        ShowProblem(notNumbers.join(QLatin1Char('\n')));
        return std::nullopt;
    }
    // Both are filled at this point: a missing one has added a line to notNumbers and ended the
    // method above.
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
    gearbox.name = plan::PartName(ui_->gearboxNameEdit->text().toStdString());
    const QString text = ui_->partGearingEdit->text().trimmed();
    // The ratio is tried first and the train only when that fails: "38" and "43/16" end here,
    // "w1:38, 12:24" goes on to ReadGearTrain. The number reading follows the locale; the train
    // reader is given the text alone.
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
    // sizes is still unset, as no field holds it. AddGearbox stores the entry so, and
    // ChangeGearbox fills in the old ones.
    return gearbox;
}

void PartsDialog::AddMotor() {
    std::optional<plan::MotorPart> motor = TypedMotor();
    if (!motor) return;
    // Names are unique among motors, since FindMotor looks entries up by name. Gearboxes are
    // searched apart, so a motor and a gearbox may share a name.
    if (plan::FindMotor(library_, motor->name) != nullptr) {
        ShowProblem(tr("There is a motor named %1 already: give this one another name, or choose that one and "
                       "press Change.")
                        .arg(ToQString(plan::QuotedPartName(motor->name))));
        return;
    }
    // The change is made on a copy, and library_ stays as it was until Commit takes the whole of
    // it.
    plan::PartsLibrary next = library_;
    next.motors.push_back(std::move(*motor));
    Commit(next);
    // By now library_ holds the new entry, so its size less one is the new row. Selecting it fills
    // the fields with the values as stored. This happens after a failed save too, because Commit
    // keeps the entry.
    ui_->motorsTable->selectRow(static_cast<int>(library_.motors.size()) - 1);
}

void PartsDialog::ChangeMotor() {
    const int row = ChosenRow(ui_->motorsTable);
    if (row < 0) return;
    std::optional<plan::MotorPart> motor = TypedMotor();
    if (!motor) return;
    const plan::MotorPart* same = plan::FindMotor(library_, motor->name);
    // FindMotor searches library_ itself, so comparing addresses tells the chosen entry from a
    // namesake. If row 2 keeps its name, the search finds row 2 and the change goes on; if it
    // takes the name of row 0, it is refused. Searching a copy would break this test.
    if (same != nullptr && same != &library_.motors[static_cast<std::size_t>(row)]) {
        ShowProblem(tr("There is another motor named %1.").arg(ToQString(plan::QuotedPartName(motor->name))));
        return;
    }
    plan::PartsLibrary next = library_;
    next.motors[static_cast<std::size_t>(row)] = std::move(*motor);
    Commit(next);
    ui_->motorsTable->selectRow(row);
}

void PartsDialog::RemoveMotor() {
    const int row = ChosenRow(ui_->motorsTable);
    if (row < 0) return;
    plan::PartsLibrary next = library_;
    // The row serves as the offset, as both run in the same order. Later entries move up by one,
    // and their rows follow when Commit shows the list.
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
    ui_->gearboxesTable->selectRow(static_cast<int>(library_.gearboxes.size()) - 1);
}

void PartsDialog::ChangeGearbox() {
    const int row = ChosenRow(ui_->gearboxesTable);
    if (row < 0) return;
    std::optional<plan::GearboxPart> gearbox = TypedGearbox();
    if (!gearbox) return;
    // This refers into library_, which Commit overwrites, so the old sizes must be read before
    // that call.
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
    ui_->gearboxesTable->selectRow(row);
}

void PartsDialog::RemoveGearbox() {
    const int row = ChosenRow(ui_->gearboxesTable);
    if (row < 0) return;
    plan::PartsLibrary next = library_;
    next.gearboxes.erase(next.gearboxes.begin() + row);
    Commit(next);
}

void PartsDialog::Import() {
    // An empty path means that no file was chosen, and nothing changes.
    const QString path = dialogs_.FileToOpen({tr("Import Parts"), PartsFilter(), {}, {}, {}});
    if (path.isEmpty()) return;
    plan::PartsLibrary incoming;
    try {
        // A file that cannot be read is reported by an exception. It is read into a local library,
        // so a failure leaves library_ as it was.
        incoming = plan::ReadPartsFile(QFile::encodeName(path).toStdString());
    } catch (const std::exception& error) {
        dialogs_.Tell(ToQString(error.what()), QMessageBox::Warning);
        return;
    }
    // Works in three steps: merge, ask about the clashes, apply the answers. library_ stays
    // unchanged until the Commit at the end, so the questions are put while the old entries still
    // stand.
    const plan::PartsMerge merge = plan::MergeParts(library_, incoming);
    std::vector<plan::ClashAnswer> answers;
    for (const plan::PartClash& clash : merge.clashes) {
        const QString kind = clash.kind == plan::PartKind::Motor ? tr("motor") : tr("gearbox");
        const bool replace = dialogs_.Choose(
            tr("You have a %1 named %2 already, with other values than the imported one. Replace yours with the "
               "imported one, or keep yours?")
                .arg(kind, ToQString(plan::QuotedPartName(clash.name))),
            tr("Replace"), tr("Keep Mine"));
        // One answer is added for each clash, in the order of merge.clashes, because the answers
        // carry no name of their own: Replace for the first and Keep Mine for the second give
        // {Replace, Keep}. With no clashes the list is empty.
        answers.push_back(replace ? plan::ClashAnswer::Replace : plan::ClashAnswer::Keep);
    }
    Commit(plan::ApplyClashAnswers(merge, answers));
}

void PartsDialog::Export() {
    const QString path =
        dialogs_.FileToSave({tr("Export Parts"), PartsFilter(), QStringLiteral("json"), {}, tr("my-parts.json")});
    if (path.isEmpty()) return;
    try {
        // Writes the entries as the dialog holds them, including those that could not be saved. It
        // leaves unsaved_ alone, because an exported copy does not replace saving through the
        // store.
        plan::WritePartsFile(QFile::encodeName(path).toStdString(), library_);
    } catch (const std::exception& error) {
        dialogs_.Tell(ToQString(error.what()), QMessageBox::Warning);
    }
}

void PartsDialog::Commit(const plan::PartsLibrary& next) {
    // The entries are taken and shown before the save is tried, so a failed save loses nothing.
    // Pointers and references into the former library_ must not be used after this line.
    library_ = next;
    ui_->partProblemNote->clear();
    ShowEntries();
    // Save gets the whole library and not the last change alone. If saving motor A fails and motor
    // B is then added and saved, the file holds both, and unsaved_ may go back to false.
    if (const std::optional<QString> problem = store_.Save(library_)) {
        unsaved_ = true;
        ui_->partsUnsavedNote->setText(
            tr("Not saved: %1\nYour entries are kept here; the next change tries again.").arg(*problem));
        // The message comes last, when the tables and the note already show how things stand.
        dialogs_.Tell(*problem, QMessageBox::Warning);
    } else {
        unsaved_ = false;
        ui_->partsUnsavedNote->clear();
    }
}

}  // namespace tovrel::planner
