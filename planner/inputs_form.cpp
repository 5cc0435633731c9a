// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/inputs_form.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <utility>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>

#include "plan/motor_presets.h"
#include "plan/fields.h"
#include "plan/scales.h"
#include "plan/input_text.h"
#include "planner/field_marks.h"
#include "planner/offers_text.h"
#include "planner/stage_table.h"
#include "ui_planner_window.h"
#include "desktop/qt_text.h"

namespace tovrel::planner {
namespace {

using plan::Field;
using plan::FieldRef;

// BuildChoices appends "Custom…" after the listed scales, so its row equals their number. Lower
// rows are positions in kScales, and -1 means nothing is chosen.
constexpr int kCustomScaleIndex = static_cast<int>(kScales.size());

// Blanks alone count as empty, by the same trimming FieldReader does, so Needs and Read agree on
// which fields were left out.
bool IsEmpty(const QLineEdit* edit) { return edit->text().trimmed().isEmpty(); }

// Reads number fields, noting the texts that are no number.
class FieldReader {
  public:
    // Both arguments are kept by reference: the problems go straight into the caller's
    // FormReading, which has to outlive the reader.
    FieldReader(const LocaleText& numbers, std::vector<ShownProblem>& notNumbers)
        : numbers_(numbers), notNumbers_(notNumbers) {}

    // Empty for an empty field, and for one that is no number (noted).
    std::optional<double> Number(const QLineEdit* edit, Field field) {
        // The trimmed text is what gets parsed and also what the problem quotes, so stray blanks
        // never show up in a message.
        const QString text = edit->text().trimmed();
        if (text.isEmpty()) return std::nullopt;
        const std::optional<double> value = numbers_.Read(text);
        // The field goes along with the text, so that ShowCheck can later find the widget to mark.
        // The caller just sees an empty value, as for a field left blank.
        if (!value) notNumbers_.push_back(NotANumber({field}, text));
        return value;
    }

    // Counts the texts that were no number, so that an input made of several
    // fields can tell whether all of its own were numbers.
    std::size_t NotNumbers() const { return notNumbers_.size(); }

  private:
    const LocaleText& numbers_;
    std::vector<ShownProblem>& notNumbers_;
};

}  // namespace

// The window's widgets must exist before this runs and outlive the form, since only a reference is
// kept. The choices are filled before Write selects among them, and Write({}) leaves a blank
// design with the enabled states in step.
InputsForm::InputsForm(Ui::PlannerWindow& ui, const LocaleText& numbers, QObject* parent)
    : QObject(parent), ui_(ui), numbers_(numbers) {
    BuildChoices();
    // Room for a typed number such as 200000.5, whatever the font.
    const int width = ui_.targetEdit->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 14;
    for (QLineEdit* edit : NumberEdits()) edit->setFixedWidth(width);
    ui_.offersEdit->setPlaceholderText(QStringLiteral("for example ") +
                                       WriteOffers({30, 38, 40}, numbers_) /* the locale's way of listing */);
    // Connected after the choices are filled: adding the first item to an empty combo box selects
    // it, which would otherwise be reported as an edit.
    ConnectEdits();
    Write({});
}

// This list decides which fields get the common width, report typing, are cleared by Write and are
// marked by ShowCheck. A number field left out of it would miss all of that. The offers field is
// handled apart, because it holds a list and not one number.
std::vector<QLineEdit*> InputsForm::NumberEdits() const {
    return {ui_.customScaleEdit, ui_.modelWheelEdit,  ui_.prototypeFeetEdit, ui_.prototypeInchesEdit,
            ui_.prototypeMmEdit, ui_.targetEdit,      ui_.topRpmEdit,        ui_.noLoadRpmEdit,
            ui_.ratedVoltsEdit,  ui_.supplyVoltsEdit, ui_.shareEdit,         ui_.ratioEdit};
}

// The order of the entries is part of the contract with Read and Write, which turn combo rows into
// indices and enum values, and back, without looking at the text.
void InputsForm::BuildChoices() {
    // Row i is kScales[i]; Read stores the row as ListedScale's index.
    for (const Scale& scale : kScales) ui_.scaleCombo->addItem(ToQString(scale.text));
    ui_.scaleCombo->addItem(QStringLiteral("Custom\u2026"));
    ui_.scaleCombo->setPlaceholderText(QStringLiteral("Choose a scale"));
    // Raised to the full number of entries, so that the list can open without scrolling, "Custom…"
    // at its end included.
    ui_.scaleCombo->setMaxVisibleItems(ui_.scaleCombo->count());

    for (QComboBox* units : {ui_.targetUnitCombo, ui_.speedUnitCombo}) {
        // index: plan::SpeedUnit
        for (const plan::SpeedUnit unit : {plan::SpeedUnit::Mph, plan::SpeedUnit::Kmh}) {
            units->addItem(ToQString(plan::SpeedUnitName(unit)));
        }
    }

    // The button does not take ownership through setMenu, so the parent given here is what deletes
    // the menu.
    auto* presets = new QMenu(ui_.presetsButton);
    for (const plan::MotorPreset& preset : plan::kMotorPresets) {
        const QString text = ToQString(preset.caption) + QStringLiteral("  \u2014  ") +
                             numbers_.Grouped(preset.topRpm, 0) + QStringLiteral(" rpm");
        QAction* action = presets->addAction(text);
        // The speed is captured by value, so the action does not depend on the loop's reference to
        // the preset.
        connect(action, &QAction::triggered, this, [this, rpm = preset.topRpm] {
            {
                // One plan for the preset, with its rpm in place.
                const QSignalBlocker quietRadio(ui_.topRpmRadio);
                // Unblocked, this would report edited() while the speed field still held its old
                // text. The radio unchecked in its place does send toggled, but ConnectEdits
                // ignores a button going off.
                ui_.topRpmRadio->setChecked(true);
            }
            // setText sends no textEdited and the radio was quiet, so the handler has to update
            // the enabled states and report the change itself, once, when both are in place.
            ui_.topRpmEdit->setText(numbers_.Editable(rpm));
            UpdateEnabled();
            emit edited();
        });
    }
    ui_.presetsButton->setMenu(presets);
}

// Number and offer fields use textEdited, which typing sends and setText does not. That lets the
// presets and Write fill them without reports of their own.
void InputsForm::ConnectEdits() {
    for (QLineEdit* edit : NumberEdits()) connect(edit, &QLineEdit::textEdited, this, &InputsForm::edited);
    connect(ui_.offersEdit, &QLineEdit::textEdited, this, &InputsForm::edited);
    for (QRadioButton* radio : {ui_.modelWheelRadio, ui_.prototypeWheelRadio, ui_.prototypeMmRadio, ui_.topRpmRadio,
                                ui_.noLoadRadio, ui_.noGearingRadio, ui_.ratioRadio, ui_.trainRadio}) {
        // Moving from one radio button to another toggles two of them. Reacting only to the one
        // going on gives one edited() per switch, at a time when the new choice already stands.
        connect(radio, &QRadioButton::toggled, this, [this](bool checked) {
            if (!checked) return;  // the one checked in its place reports the change
            UpdateEnabled();
            emit edited();
        });
    }
    // The scale box needs UpdateEnabled because "Custom…" opens its number field. For the two unit
    // boxes the call changes nothing.
    for (QComboBox* combo : {ui_.scaleCombo, ui_.targetUnitCombo, ui_.speedUnitCombo}) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this] {
            UpdateEnabled();
            emit edited();
        });
    }
    // Signal joined to signal: an edit in the table passes on as the form's own edited().
    connect(ui_.stageTable, &StageTable::trainEdited, this, &InputsForm::edited);
    connect(ui_.addStageButton, &QPushButton::clicked, ui_.stageTable, &StageTable::AddStage);
    connect(ui_.removeStageButton, &QPushButton::clicked, ui_.stageTable, &StageTable::RemoveChosenStage);
}

// Works out every enabled state afresh from the radio buttons and the scale box, so it can be
// called at any time and as often as needed. Code that changes a choice with its signals blocked
// must call it afterwards. A disabled field keeps its text, which is there again when its choice
// comes back.
void InputsForm::UpdateEnabled() {
    ui_.customScaleEdit->setEnabled(ui_.scaleCombo->currentIndex() == kCustomScaleIndex);
    ui_.modelWheelEdit->setEnabled(ui_.modelWheelRadio->isChecked());
    ui_.prototypeFeetEdit->setEnabled(ui_.prototypeWheelRadio->isChecked());
    ui_.prototypeInchesEdit->setEnabled(ui_.prototypeWheelRadio->isChecked());
    ui_.prototypeMmEdit->setEnabled(ui_.prototypeMmRadio->isChecked());
    ui_.topRpmEdit->setEnabled(ui_.topRpmRadio->isChecked());
    // The labels are switched together with their fields, so the whole no-load group greys out as
    // one.
    const bool noLoad = ui_.noLoadRadio->isChecked();
    for (QWidget* field : {static_cast<QWidget*>(ui_.noLoadRpmEdit), static_cast<QWidget*>(ui_.ratedVoltsEdit),
                           static_cast<QWidget*>(ui_.supplyVoltsEdit), static_cast<QWidget*>(ui_.shareEdit),
                           static_cast<QWidget*>(ui_.ratedVoltsLabel), static_cast<QWidget*>(ui_.supplyVoltsLabel),
                           static_cast<QWidget*>(ui_.shareLabel)}) {
        field->setEnabled(noLoad);
    }
    ui_.ratioEdit->setEnabled(ui_.ratioRadio->isChecked());
    // With no gearing chosen, both this and the ratio radio are off, and the ratio field and the
    // table are disabled together.
    const bool train = ui_.trainRadio->isChecked();
    ui_.stageTable->setEnabled(train);
    ui_.addStageButton->setEnabled(train);
    ui_.removeStageButton->setEnabled(train);

    // Tab enters a set of radio buttons at the one chosen (arrows move from
    // there), also in a design just opened, where Qt would take the first.
    for (QRadioButton* radio : {ui_.modelWheelRadio, ui_.prototypeWheelRadio, ui_.prototypeMmRadio, ui_.topRpmRadio,
                                ui_.noLoadRadio, ui_.noGearingRadio, ui_.ratioRadio, ui_.trainRadio}) {
        radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

// Reads just the alternative chosen in each group, so an unusable text in a field not in use
// raises no problem. An input that is incomplete or no number stays unset; ranges are not checked
// here. Nothing in the window is changed.
FormReading InputsForm::Read() const {
    FormReading reading;
    plan::PlanInputs& inputs = reading.inputs;
    FieldReader read(numbers_, reading.notNumbers);

    const int scaleIndex = ui_.scaleCombo->currentIndex();
    // With no choice the row is -1, which fails this test and the next, and the scale stays unset.
    if (scaleIndex >= 0 && scaleIndex < kCustomScaleIndex) {
        inputs.scale = plan::ListedScale{static_cast<std::size_t>(scaleIndex)};
    } else if (scaleIndex == kCustomScaleIndex) {
        // An empty custom field leaves the scale unset without a problem; Needs then asks for the
        // custom scale.
        if (const auto ratio = read.Number(ui_.customScaleEdit, Field::ScaleCustom)) {
            inputs.scale = plan::CustomScale{*ratio};
        }
    }

    if (ui_.modelWheelRadio->isChecked()) {
        if (const auto mm = read.Number(ui_.modelWheelEdit, Field::WheelModelMm)) inputs.wheel = plan::ModelWheel{*mm};
    } else if (ui_.prototypeWheelRadio->isChecked()) {
        // Either part may be left out: "4 ft" or "55 in".
        const std::size_t before = read.NotNumbers();
        // Both parts are read before either is judged, so that two bad texts are both noted. Feet
        // "4" with inches empty gives {4, 0}. Feet "4" with inches "x" adds one to the count, and
        // the wheel stays unset instead of passing for 4 ft.
        const auto feet = read.Number(ui_.prototypeFeetEdit, Field::WheelPrototypeFeet);
        const auto inches = read.Number(ui_.prototypeInchesEdit, Field::WheelPrototypeInches);
        if (read.NotNumbers() == before && (feet || inches)) {
            inputs.wheel = plan::PrototypeWheelFeetInches{feet.value_or(0), inches.value_or(0)};
        }
    } else if (const auto mm = read.Number(ui_.prototypeMmEdit, Field::WheelPrototypeMm)) {
        inputs.wheel = plan::PrototypeWheelMm{*mm};
    }

    // The unit is used only together with a number: with the target field empty, the chosen unit
    // is not part of the reading.
    if (const auto target = read.Number(ui_.targetEdit, Field::TargetValue)) {
        inputs.target = plan::TargetInput{*target, static_cast<plan::SpeedUnit>(ui_.targetUnitCombo->currentIndex())};
    }

    if (ui_.topRpmRadio->isChecked()) {
        if (const auto rpm = read.Number(ui_.topRpmEdit, Field::MotorTopRpm)) inputs.motor = plan::TopRpmMotor{*rpm};
    } else {
        // The count taken before the four reads tells this motor's bad texts from those noted
        // earlier for the scale or the wheel, which must not hold the motor back.
        const std::size_t before = read.NotNumbers();
        const auto rpm = read.Number(ui_.noLoadRpmEdit, Field::MotorNoLoadRpm);
        const auto rated = read.Number(ui_.ratedVoltsEdit, Field::MotorRatedVolts);
        // The one value of the four that may be missing: it is handed on empty. A supply text that
        // is no number still leaves the whole motor unset, through the count.
        const auto supply = read.Number(ui_.supplyVoltsEdit, Field::MotorSupplyVolts);
        const auto share = read.Number(ui_.shareEdit, Field::MotorSharePercent);
        if (read.NotNumbers() == before && rpm && rated && share)
            inputs.motor = plan::NoLoadMotor{*rpm, *rated, supply, *share};
    }

    if (ui_.ratioRadio->isChecked()) {
        if (const auto ratio = read.Number(ui_.ratioEdit, Field::GearingRatio)) {
            inputs.gearing = plan::OverallRatio{*ratio};
        }
    } else if (ui_.trainRadio->isChecked() && ui_.stageTable->rowCount() > 0) {
        // A chosen train without any stage counts as no gearing entered, so no empty train reaches
        // the core.
        inputs.gearing = ui_.stageTable->Train();
    }

    // Ratios and typed texts stay matched by index, which ProblemText relies on to name the offer
    // a problem is about. Texts that are no number are kept apart and become problems at the
    // offers field.
    const OffersReading offers = ReadOffers(ui_.offersEdit->text(), numbers_);
    inputs.offers = offers.ratios;
    reading.offerTexts = offers.texts;
    for (const QString& text : offers.notNumbers) reading.notNumbers.push_back(NotANumber({Field::Offer}, text));

    // The row is the enum value, by the order BuildChoices added the units in.
    inputs.speedUnit = static_cast<plan::SpeedUnit>(ui_.speedUnitCombo->currentIndex());
    return reading;
}

// Clears everything, sets each group to its default choice, then lets the design override it.
// Nothing is reported, so a caller that wants the new inputs checked has to start that itself.
void InputsForm::Write(const plan::PlanInputs& inputs) {
    // Typed text is reported by textEdited, which setText does not send; the
    // choices report every change, so they are kept quiet.
    std::vector<std::unique_ptr<QSignalBlocker>> quiet;
    for (QObject* choice :
         std::initializer_list<QObject*>{ui_.scaleCombo, ui_.targetUnitCombo, ui_.speedUnitCombo, ui_.modelWheelRadio,
                                         ui_.prototypeWheelRadio, ui_.prototypeMmRadio, ui_.topRpmRadio,
                                         ui_.noLoadRadio, ui_.noGearingRadio, ui_.ratioRadio, ui_.trainRadio}) {
        // The blockers live in the vector until the function returns, so the choices stay quiet
        // through all the steps below, with no early unblocking between groups.
        quiet.push_back(std::make_unique<QSignalBlocker>(choice));
    }
    // Clearing first keeps an old design's texts from lingering in the alternatives the new one
    // does not use.
    for (QLineEdit* edit : NumberEdits()) edit->clear();
    ui_.offersEdit->clear();

    // No scale: the box shows its placeholder, and Read leaves the scale unset.
    ui_.scaleCombo->setCurrentIndex(-1);
    if (inputs.scale) {
        if (const auto* listed = std::get_if<plan::ListedScale>(&*inputs.scale)) {
            ui_.scaleCombo->setCurrentIndex(static_cast<int>(listed->index));
        } else {
            ui_.scaleCombo->setCurrentIndex(kCustomScaleIndex);
            // The else branch counts on CustomScale being the one alternative left; std::get would
            // throw on another.
            ui_.customScaleEdit->setText(numbers_.Editable(std::get<plan::CustomScale>(*inputs.scale).ratio));
        }
    }

    // The default for a design without a wheel. The branches below switch the radio when the wheel
    // is given in another form.
    ui_.modelWheelRadio->setChecked(true);
    if (inputs.wheel) {
        if (const auto* model = std::get_if<plan::ModelWheel>(&*inputs.wheel)) {
            ui_.modelWheelEdit->setText(numbers_.Editable(model->mm));
        } else if (const auto* imperial = std::get_if<plan::PrototypeWheelFeetInches>(&*inputs.wheel)) {
            ui_.prototypeWheelRadio->setChecked(true);
            // Both parts are written, so a wheel entered as 4 ft with no inches comes back with a
            // zero in the inches field, which reads as the same wheel.
            ui_.prototypeFeetEdit->setText(numbers_.Editable(imperial->feet));
            ui_.prototypeInchesEdit->setText(numbers_.Editable(imperial->inches));
        } else {
            ui_.prototypeMmRadio->setChecked(true);
            ui_.prototypeMmEdit->setText(numbers_.Editable(std::get<plan::PrototypeWheelMm>(*inputs.wheel).mm));
        }
    }

    // The unit is reset even without a target; otherwise the previous design's unit would stay.
    ui_.targetUnitCombo->setCurrentIndex(static_cast<int>(plan::SpeedUnit::Mph));
    if (inputs.target) {
        ui_.targetEdit->setText(numbers_.Editable(inputs.target->value));
        ui_.targetUnitCombo->setCurrentIndex(static_cast<int>(inputs.target->unit));
    }

    ui_.topRpmRadio->setChecked(true);
    // Filled in even for a motor given by its top speed, so that switching to the no-load form
    // asks for one value less. A no-load motor's own share replaces it below.
    ui_.shareEdit->setText(numbers_.Editable(plan::kDefaultSharePercent));
    if (inputs.motor) {
        if (const auto* top = std::get_if<plan::TopRpmMotor>(&*inputs.motor)) {
            ui_.topRpmEdit->setText(numbers_.Editable(top->topRpm));
        } else {
            const auto& noLoad = std::get<plan::NoLoadMotor>(*inputs.motor);
            ui_.noLoadRadio->setChecked(true);
            ui_.noLoadRpmEdit->setText(numbers_.Editable(noLoad.noLoadRpm));
            ui_.ratedVoltsEdit->setText(numbers_.Editable(noLoad.ratedVolts));
            // A missing supply voltage stays blank, so Read hands it on as missing again.
            if (noLoad.supplyVolts) ui_.supplyVoltsEdit->setText(numbers_.Editable(*noLoad.supplyVolts));
            ui_.shareEdit->setText(numbers_.Editable(noLoad.sharePercent));
        }
    }

    ui_.noGearingRadio->setChecked(true);
    // Emptied even when the design has no train, so old stages do not reappear when the train is
    // chosen later.
    ui_.stageTable->SetTrain({});
    if (inputs.gearing) {
        if (const auto* overall = std::get_if<plan::OverallRatio>(&*inputs.gearing)) {
            ui_.ratioRadio->setChecked(true);
            ui_.ratioEdit->setText(numbers_.Editable(overall->ratio));
        } else {
            ui_.trainRadio->setChecked(true);
            ui_.stageTable->SetTrain(std::get<plan::GearTrain>(*inputs.gearing));
        }
    }

    ui_.offersEdit->setText(WriteOffers(inputs.offers, numbers_));
    ui_.speedUnitCombo->setCurrentIndex(static_cast<int>(inputs.speedUnit));
    // The blocked choices ran no handlers, so the enabled states still belong to the old design
    // until this call.
    UpdateEnabled();
}

// Goes the way of a motor preset: the radio is switched quietly, the table filled, and one
// edited() sent when both agree. Reporting at the switch would have the old stages read as the
// design's train.
void InputsForm::UseTrain(const plan::GearTrain& train) {
    {
        const QSignalBlocker quietRadio(ui_.trainRadio);
        ui_.trainRadio->setChecked(true);
    }
    ui_.stageTable->SetTrain(train);
    UpdateEnabled();
    emit edited();
}

// Turns a problem's place into the widgets to mark. A problem with a whole input names several of
// them; an empty list means nothing is marked here, which for stage cells ShowCheck makes up for
// by row and column.
std::vector<QWidget*> InputsForm::FieldsOf(FieldRef where) const {
    switch (where.field) {
        case Field::Scale: return {ui_.scaleCombo};
        case Field::ScaleCustom: return {ui_.customScaleEdit};
        // A wheel given in millimetres has one field; otherwise the size comes from feet and
        // inches together, so both are marked.
        case Field::Wheel:
            if (ui_.prototypeMmRadio->isChecked()) return {ui_.prototypeMmEdit};
            return {ui_.prototypeFeetEdit, ui_.prototypeInchesEdit};
        case Field::WheelModelMm: return {ui_.modelWheelEdit};
        case Field::WheelPrototypeFeet: return {ui_.prototypeFeetEdit};
        case Field::WheelPrototypeInches: return {ui_.prototypeInchesEdit};
        case Field::WheelPrototypeMm: return {ui_.prototypeMmEdit};
        case Field::TargetValue: return {ui_.targetEdit};
        // Problems with the motor as a whole belong to the no-load form, where several values have
        // to fit together.
        case Field::Motor: return {ui_.noLoadRpmEdit, ui_.ratedVoltsEdit, ui_.supplyVoltsEdit, ui_.shareEdit};
        case Field::MotorTopRpm: return {ui_.topRpmEdit};
        case Field::MotorNoLoadRpm: return {ui_.noLoadRpmEdit};
        case Field::MotorRatedVolts: return {ui_.ratedVoltsEdit};
        case Field::MotorSupplyVolts: return {ui_.supplyVoltsEdit};
        case Field::MotorSharePercent: return {ui_.shareEdit};
        case Field::GearingRatio: return {ui_.ratioEdit};
        case Field::GearingTrain: return {ui_.stageTable};
        case Field::Offer: return {ui_.offersEdit};
        case Field::StageDriver:  // cells, marked by the table
        case Field::StageDriven:
        case Field::SearchRatio:  // the search panel's own
        case Field::SearchSpurTeeth:
        case Field::SearchWormTeeth: return {};
    }
    return {};
}

// The fields of a group share one label, so that their reasons are listed together under it. The
// search's fields have none here, and ShowCheck passes over the null.
QLabel* InputsForm::ReasonLabelOf(Field field) const {
    switch (field) {
        case Field::Scale:
        case Field::ScaleCustom: return ui_.scaleReason;
        case Field::Wheel:
        case Field::WheelModelMm:
        case Field::WheelPrototypeFeet:
        case Field::WheelPrototypeInches:
        case Field::WheelPrototypeMm: return ui_.wheelReason;
        case Field::TargetValue: return ui_.targetReason;
        case Field::Motor:
        case Field::MotorTopRpm:
        case Field::MotorNoLoadRpm:
        case Field::MotorRatedVolts:
        case Field::MotorSupplyVolts:
        case Field::MotorSharePercent: return ui_.motorReason;
        case Field::GearingRatio:
        case Field::GearingTrain:
        case Field::StageDriver:
        case Field::StageDriven: return ui_.gearingReason;
        case Field::Offer: return ui_.offersReason;
        case Field::SearchRatio:
        case Field::SearchSpurTeeth:
        case Field::SearchWormTeeth: return nullptr;
    }
    return nullptr;
}

// Collects the reasons per widget first and applies them afterwards, so that several problems at
// one field add up instead of the last one winning. The reading must be the one the resolved
// inputs came from, since offers are matched to their typed texts by index.
std::vector<ShownProblem> InputsForm::ShowCheck(const FormReading& reading, const plan::ResolvedInputs& resolved) {
    // Texts that are no number come first, then the core's problems, in the order they are listed
    // under the fields and returned.
    std::vector<ShownProblem> problems = reading.notNumbers;
    for (const plan::Problem& problem : resolved.problems) {
        problems.push_back(ProblemText(problem, reading.offerTexts, numbers_));
    }

    std::map<QWidget*, QStringList> fieldReasons;
    // Indexing a map creates the entry, here with no reasons. So MarkField is also called for
    // fields without a problem, with an empty text, and a mark from the last check does not
    // outlive its cause.
    for (QLineEdit* edit : NumberEdits()) fieldReasons[edit];
    fieldReasons[ui_.offersEdit];
    fieldReasons[ui_.scaleCombo];
    fieldReasons[ui_.stageTable];
    std::map<QLabel*, QStringList> groupReasons;
    for (QLabel* label :
         {ui_.scaleReason, ui_.wheelReason, ui_.targetReason, ui_.motorReason, ui_.gearingReason, ui_.offersReason}) {
        groupReasons[label];
    }
    std::map<std::pair<int, int>, QStringList> cellReasons;

    for (const ShownProblem& problem : problems) {
        for (QWidget* field : FieldsOf(problem.where)) fieldReasons[field] << problem.text;
        if (problem.where.field == Field::StageDriver || problem.where.field == Field::StageDriven) {
            // The problem's index is the stage's row, and its field picks the column: a bad driven
            // gear at index 1 lands in the second row under kDriven.
            const int column = problem.where.field == Field::StageDriver ? StageTable::kDriver : StageTable::kDriven;
            cellReasons[{problem.where.index, column}] << problem.text;
        }
        if (QLabel* label = ReasonLabelOf(problem.where.field)) groupReasons[label] << problem.text;
    }
    for (const auto& [field, reasons] : fieldReasons) MarkField(field, reasons.join(QLatin1Char('\n')));
    // The marks of the last check go first, because cellReasons holds the cells with a problem and
    // no others.
    ui_.stageTable->ClearMarks();
    for (const auto& [cell, reasons] : cellReasons) {
        ui_.stageTable->MarkCell(cell.first, cell.second, reasons.join(QLatin1Char('\n')));
    }
    for (const auto& [label, reasons] : groupReasons) ShowReasons(label, reasons);

    QString wheel;
    // A model wheel is what the user typed, so just the two prototype forms have something worked
    // out to show.
    if (!ui_.modelWheelRadio->isChecked()) {
        if (resolved.modelWheelMm) {
            wheel = QStringLiteral("Model wheel %1 mm").arg(numbers_.Fixed(*resolved.modelWheelMm, 2));
        } else if (resolved.prototypeWheelMm && !resolved.scale) {
            // The prototype's size is known and the scale is not, so the text names what is still
            // missing for the conversion.
            wheel = QStringLiteral("The model's wheel follows from the scale.");
        }
    }
    ui_.wheelInfo->setText(wheel);
    ui_.motorInfo->setText(ui_.noLoadRadio->isChecked() && resolved.motor
                               ? QStringLiteral("Top speed %1 rpm").arg(numbers_.Grouped(resolved.motor->topRpm, 0))
                               : QString());
    ui_.gearingInfo->setText(ui_.trainRadio->isChecked() && resolved.gearing
                                 ? QStringLiteral("= %1").arg(numbers_.Ratio(resolved.gearing->ratio))
                                 : QString());
    // Hidden when empty, so the two lines take no room while they have nothing to say.
    for (QLabel* label : {ui_.wheelInfo, ui_.motorInfo}) label->setVisible(!label->text().isEmpty());
    return problems;
}

// The resolved inputs tell whether a value is there, the fields tell why not. An input is named
// when its fields are empty; one that was typed but failed is not asked for again.
QStringList InputsForm::Needs(const plan::ResolvedInputs& resolved) const {
    QStringList needs;
    // "Custom…" is a choice already made, so it is not a missing scale: what may be missing is its
    // number, which the next test looks at.
    if (!resolved.scale && ui_.scaleCombo->currentIndex() != kCustomScaleIndex) needs << QStringLiteral("a scale");
    if (!resolved.scale && ui_.scaleCombo->currentIndex() == kCustomScaleIndex && IsEmpty(ui_.customScaleEdit)) {
        needs << QStringLiteral("the custom scale");
    }
    if (!resolved.modelWheelMm && !resolved.prototypeWheelMm) {
        // Looks at the fields of the form in use. For feet and inches both must be empty, since
        // either alone makes a wheel.
        const bool empty = ui_.modelWheelRadio->isChecked() ? IsEmpty(ui_.modelWheelEdit)
                           : ui_.prototypeWheelRadio->isChecked()
                               ? IsEmpty(ui_.prototypeFeetEdit) && IsEmpty(ui_.prototypeInchesEdit)
                               : IsEmpty(ui_.prototypeMmEdit);
        if (empty) needs << QStringLiteral("a driving wheel");
    }
    if (!resolved.target && IsEmpty(ui_.targetEdit)) needs << QStringLiteral("a target speed");
    if (!resolved.motor) {
        if (ui_.topRpmRadio->isChecked()) {
            if (IsEmpty(ui_.topRpmEdit)) needs << QStringLiteral("the motor's top speed");
        } else {
            // Asked one by one, so a motor with just its speed typed still lists the rated
            // voltage. The supply voltage is not asked for, because Read takes a motor without it.
            if (IsEmpty(ui_.noLoadRpmEdit)) needs << QStringLiteral("the motor's no-load speed");
            if (IsEmpty(ui_.ratedVoltsEdit)) needs << QStringLiteral("the motor's rated voltage");
            if (IsEmpty(ui_.shareEdit)) needs << QStringLiteral("the share of the motor's speed used");
        }
    }
    return needs;
}

}  // namespace tovrel::planner
