// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/inputs_panel.h"

#include <initializer_list>
#include <map>
#include <utility>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>

#include "calc/scale_table.h"
#include "desktop/qt_text.h"
#include "plan/gear_train.h"
#include "plan/input_text.h"
#include "plan/motor_presets.h"
#include "plan/scales.h"
#include "planner/field_marks.h"
#include "planner/offers_text.h"
#include "planner/stage_table.h"
#include "ui_inputs_panel.h"

namespace tovrel::planner {
namespace {

using plan::Field;
using plan::FieldRef;

// A ratio typed as a fraction is shown to as many decimals as 43/16 = 2.6875 needs.
constexpr int kFractionDecimals = 4;
// The row after the last listed scale, where BuildChoices puts "Custom…". ReadFields tells listed,
// custom and no choice (-1) apart by it.
constexpr int kCustomScaleIndex = static_cast<int>(kScales.size());
// The size of places_, which is indexed by the enum's values. It holds as long as Variant has the
// highest value; a field added after it would index past the end.
constexpr std::size_t kFieldCount = static_cast<std::size_t>(Field::Variant) + 1;

// Trims as FieldReader does, so a field with nothing but blanks is missing and not wrong.
bool IsEmpty(const QLineEdit* edit) { return edit->text().trimmed().isEmpty(); }

// Reads number fields, noting the texts that are no number.
class FieldReader {
  public:
    // Notes problems directly in the reading being built and keeps both references, so it is meant
    // to live no longer than one ReadFields call.
    FieldReader(const LocaleNumbers& numbers, std::vector<ShownProblem>& notNumbers)
        : numbers_(numbers), notNumbers_(notNumbers) {}

    // Empty for an empty field, and for one that is no number (noted).
    std::optional<double> Number(const QLineEdit* edit, Field field) {
        const QString text = edit->text().trimmed();
        if (text.isEmpty()) return std::nullopt;
        const std::optional<double> value = numbers_.Read(text);
        // The value comes back empty either way; the note added here is what tells a bad text from
        // a blank field.
        if (!value) notNumbers_.push_back(NotANumber({field}, text));
        return value;
    }

    // The same for a ratio, which may be a fraction of tooth counts.
    std::optional<double> Ratio(const QLineEdit* edit, Field field) {
        const QString text = edit->text().trimmed();
        if (text.isEmpty()) return std::nullopt;
        // Takes a plain number or a quotient: "43/16" comes back as 2.6875. Every other number
        // field goes through Number.
        const std::optional<double> value = numbers_.ReadRatio(text);
        if (!value) notNumbers_.push_back(NotANumber({field}, text));
        return value;
    }

    // Counts the texts that were no number, so that an input made of several
    // fields can tell whether all of its own were numbers.
    std::size_t NotNumbers() const { return notNumbers_.size(); }

  private:
    const LocaleNumbers& numbers_;
    std::vector<ShownProblem>& notNumbers_;
};

}  // namespace

// The order matters: setupUi creates the widgets, BuildFieldPlaces fills reasonLabels_ before the
// loop that sizes those labels, and the choices get their entries before anything is connected.
// SetInputs({}) comes last and runs the first check, so reading_, resolved_ and problems_ hold a
// blank design's state from the start.
InputsPanel::InputsPanel(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::InputsPanel>()) {
    ui_->setupUi(this);
    BuildChoices();
    BuildFieldPlaces();
    // Room for a typed number such as 200000.5, whatever the font.
    const int width = ui_->targetEdit->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 14;
    for (QLineEdit* edit : NumberEdits()) edit->setFixedWidth(width);
    // Written by the function that also writes the real offers, so the example separates its
    // numbers in the form the field is read in.
    ui_->offersEdit->setPlaceholderText(tr("for example %1").arg(WriteOffers({30, 38, 40}, numbers_)));
    // An empty clearance is the default, which it then shows.
    ui_->railClearanceEdit->setPlaceholderText(numbers_.Editable(plan::kDefaultRailClearanceMm));
    // Three lines of notes in view; more scroll.
    ui_->notesEdit->setFixedHeight(ui_->notesEdit->fontMetrics().lineSpacing() * 3 + 2 * ui_->notesEdit->frameWidth() +
                                   8);
    // Messages and what was worked out wrap in the room the fields leave:
    // one appearing never widens the column, which would move every field.
    for (QLabel* label : reasonLabels_) label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // These labels sit outside reasonLabels_, so they need the same treatment: with their width
    // ignored by the layout, a long text wraps instead of pushing the column wider.
    for (QLabel* label :
         {ui_->wheelInfo, ui_->motorInfo, ui_->scaleInfo, ui_->shareNote, ui_->proportionalNote, ui_->sizesNote}) {
        label->setWordWrap(true);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    ConnectEdits();
    FillPartMenus();
    SetInputs({});
}

// Defined here, where Ui::InputsPanel is a complete type, as deleting it through the unique_ptr
// requires.
InputsPanel::~InputsPanel() = default;

QWidget* InputsPanel::FirstField() const { return ui_->scaleCombo; }

// One list for the common width, the typing signal and the clearing in SetInputs. A new number
// field belongs in it, and in BuildFieldPlaces for its marks.
std::vector<QLineEdit*> InputsPanel::NumberEdits() const {
    return {ui_->customScaleEdit, ui_->modelWheelEdit,   ui_->prototypeFeetEdit, ui_->prototypeInchesEdit,
            ui_->prototypeMmEdit, ui_->targetEdit,       ui_->topRpmEdit,        ui_->noLoadRpmEdit,
            ui_->ratedVoltsEdit,  ui_->supplyVoltsEdit,  ui_->shareEdit,         ui_->ratioEdit,
            ui_->wormModuleEdit,  ui_->wormDiameterEdit, ui_->spurModuleEdit,    ui_->railClearanceEdit,
            ui_->axleEdit};
}

// Rows stand for indices and enum values in ReadFields and SetInputs, so entries must be added in
// exactly that order; the texts are for the eye.
void InputsPanel::BuildChoices() {
    // Each scale with the other names builders know it by.
    for (std::size_t i = 0; i < kScales.size(); ++i) ui_->scaleCombo->addItem(ToQString(plan::ListedScaleLabel(i)));
    // Added after the loop, so that its row is kCustomScaleIndex.
    ui_->scaleCombo->addItem(tr("Custom\u2026"));
    ui_->scaleCombo->setPlaceholderText(tr("Choose a scale"));
    ui_->scaleCombo->setMaxVisibleItems(ui_->scaleCombo->count());

    for (QComboBox* units : {ui_->targetUnitCombo, ui_->speedUnitCombo}) {
        // index: plan::SpeedUnit
        for (const plan::SpeedUnit unit : {plan::SpeedUnit::Mph, plan::SpeedUnit::Kmh}) {
            units->addItem(ToQString(plan::SpeedUnitName(unit)));
        }
    }

    // Parented to the button because setMenu does not take ownership.
    auto* presets = new QMenu(ui_->presetsButton);
    for (const plan::MotorPreset& preset : plan::kMotorPresets) {
        const QString text =
            tr("%1  \u2014  %2 rpm").arg(ToQString(preset.caption), numbers_.Grouped(preset.topRpm, 0));
        QAction* action = presets->addAction(text);
        // Holds a copy of the speed and sets the motor in one go: radio, text, enabled states,
        // then a single check.
        connect(action, &QAction::triggered, this, [this, rpm = preset.topRpm] {
            {
                // One plan for the preset, with its rpm in place.
                const QSignalBlocker quietRadio(ui_->topRpmRadio);
                // Kept quiet, since the radio's own handler would run a check with the old text
                // still in the speed field.
                ui_->topRpmRadio->setChecked(true);
            }
            ui_->topRpmEdit->setText(numbers_.Editable(rpm));
            UpdateEnabled();
            Changed();
        });
    }
    ui_->presetsButton->setMenu(presets);
}

// The one map from an input to the widgets that show it. A whole input
// (the wheel, the motor, the train) is shown at those of its fields that are
// in use.
void InputsPanel::BuildFieldPlaces() {
    // Sized before place() writes by index. Inputs not placed below keep an entry without widgets
    // or label, so MarkProblems can look any of them up.
    places_.resize(kFieldCount);
    const auto place = [this](Field field, std::initializer_list<QWidget*> fields, QLabel* reasons) {
        places_[static_cast<std::size_t>(field)] = {fields, reasons};
    };
    Ui::InputsPanel& u = *ui_;
    place(Field::Name, {u.nameEdit}, u.locoReason);
    place(Field::Notes, {u.notesEdit}, u.locoReason);
    place(Field::Scale, {u.scaleCombo}, u.scaleReason);
    place(Field::ScaleCustom, {u.customScaleEdit}, u.scaleReason);
    // Names the fields of both prototype forms. MarkProblems skips disabled ones, so the marks
    // land on the form in use.
    place(Field::Wheel, {u.prototypeFeetEdit, u.prototypeInchesEdit, u.prototypeMmEdit}, u.wheelReason);
    place(Field::WheelModelMm, {u.modelWheelEdit}, u.wheelReason);
    place(Field::WheelPrototypeFeet, {u.prototypeFeetEdit}, u.wheelReason);
    place(Field::WheelPrototypeInches, {u.prototypeInchesEdit}, u.wheelReason);
    place(Field::WheelPrototypeMm, {u.prototypeMmEdit}, u.wheelReason);
    place(Field::TargetValue, {u.targetEdit}, u.targetReason);
    // Like the wheel, but with the no-load fields alone: they are the ones that have to fit each
    // other.
    place(Field::Motor, {u.noLoadRpmEdit, u.ratedVoltsEdit, u.supplyVoltsEdit, u.shareEdit}, u.motorReason);
    place(Field::MotorTopRpm, {u.topRpmEdit}, u.motorReason);
    place(Field::MotorNoLoadRpm, {u.noLoadRpmEdit}, u.motorReason);
    place(Field::MotorRatedVolts, {u.ratedVoltsEdit}, u.motorReason);
    place(Field::MotorSupplyVolts, {u.supplyVoltsEdit}, u.motorReason);
    place(Field::MotorSharePercent, {u.shareEdit}, u.motorReason);
    place(Field::GearingRatio, {u.ratioEdit}, u.gearingReason);
    place(Field::GearingTrain, {u.stageTable}, u.gearingReason);
    // No widget to mark, yet the reason still appears under the gearing group; the cell itself is
    // found by the problem's index.
    place(Field::StageDriver, {}, u.gearingReason);  // a cell, which the table marks
    place(Field::StageDriven, {}, u.gearingReason);
    place(Field::Offer, {u.offersEdit}, u.offersReason);
    place(Field::WormModule, {u.wormModuleEdit}, u.sizesReason);
    place(Field::WormPitchDiameter, {u.wormDiameterEdit}, u.sizesReason);
    place(Field::SpurModule, {u.spurModuleEdit}, u.sizesReason);
    place(Field::RailClearance, {u.railClearanceEdit}, u.sizesReason);
    place(Field::AxleDiameter, {u.axleEdit}, u.sizesReason);
    // The search's own inputs are the gear search panel's.
    reasonLabels_ = {u.locoReason,  u.scaleReason,   u.wheelReason,  u.targetReason,
                     u.motorReason, u.gearingReason, u.offersReason, u.sizesReason};
}

// Everything the user can change ends in Changed, directly or after UpdateEnabled. textEdited is
// used because it stays silent on setText, which the code that fills several fields depends on.
void InputsPanel::ConnectEdits() {
    for (QLineEdit* edit : NumberEdits()) connect(edit, &QLineEdit::textEdited, this, &InputsPanel::Changed);
    connect(ui_->offersEdit, &QLineEdit::textEdited, this, &InputsPanel::Changed);
    connect(ui_->nameEdit, &QLineEdit::textEdited, this, &InputsPanel::Changed);
    connect(ui_->notesEdit, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText reports too; only the user's typing is a change.
        if (!ui_->notesEdit->signalsBlocked()) Changed();
    });
    for (QRadioButton* radio : {ui_->modelWheelRadio, ui_->prototypeWheelRadio, ui_->prototypeMmRadio, ui_->topRpmRadio,
                                ui_->noLoadRadio, ui_->noGearingRadio, ui_->ratioRadio, ui_->trainRadio}) {
        // Reports once per switch, though two buttons toggle. UpdateEnabled goes first because
        // MarkProblems, run by the check, looks at which fields are enabled.
        connect(radio, &QRadioButton::toggled, this, [this](bool checked) {
            if (!checked) return;  // the one checked in its place reports the change
            UpdateEnabled();
            Changed();
        });
    }
    // Choosing "Custom…" opens its number field, and the check after it must already see that
    // field enabled.
    for (QComboBox* combo : {ui_->scaleCombo, ui_->targetUnitCombo, ui_->speedUnitCombo}) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this] {
            UpdateEnabled();
            Changed();
        });
    }
    connect(ui_->stageTable, &StageTable::trainEdited, this, &InputsPanel::Changed);
    connect(ui_->addStageButton, &QPushButton::clicked, ui_->stageTable, &StageTable::AddStage);
    connect(ui_->removeStageButton, &QPushButton::clicked, ui_->stageTable, &StageTable::RemoveChosenStage);
    // The offers are replaced on a click and do not follow the library by themselves.
    connect(ui_->offerPartsButton, &QPushButton::clicked, this, &InputsPanel::OfferGearboxParts);
}

// Sets the states from the choices alone, so repeated calls do no harm. Every path that switches a
// choice with signals blocked must call it before the next check, or the marks would go by the old
// states.
void InputsPanel::UpdateEnabled() {
    ui_->customScaleEdit->setEnabled(ui_->scaleCombo->currentIndex() == kCustomScaleIndex);
    ui_->modelWheelEdit->setEnabled(ui_->modelWheelRadio->isChecked());
    ui_->prototypeFeetEdit->setEnabled(ui_->prototypeWheelRadio->isChecked());
    ui_->prototypeInchesEdit->setEnabled(ui_->prototypeWheelRadio->isChecked());
    ui_->prototypeMmEdit->setEnabled(ui_->prototypeMmRadio->isChecked());
    ui_->topRpmEdit->setEnabled(ui_->topRpmRadio->isChecked());
    // Fields and their labels together, so the group looks as unavailable as it is.
    const bool noLoad = ui_->noLoadRadio->isChecked();
    for (QWidget* field :
         std::initializer_list<QWidget*>{ui_->noLoadRpmEdit, ui_->ratedVoltsEdit, ui_->supplyVoltsEdit, ui_->shareEdit,
                                         ui_->ratedVoltsLabel, ui_->supplyVoltsLabel, ui_->shareLabel}) {
        field->setEnabled(noLoad);
    }
    ui_->ratioEdit->setEnabled(ui_->ratioRadio->isChecked());
    // The stage buttons follow the table: without a train in use there is nothing to add to or
    // remove from.
    const bool train = ui_->trainRadio->isChecked();
    ui_->stageTable->setEnabled(train);
    ui_->addStageButton->setEnabled(train);
    ui_->removeStageButton->setEnabled(train);

    // Tab enters a set of radio buttons at the one chosen (arrows move from
    // there), also in a design just opened, where Qt would take the first.
    for (QRadioButton* radio : {ui_->modelWheelRadio, ui_->prototypeWheelRadio, ui_->prototypeMmRadio, ui_->topRpmRadio,
                                ui_->noLoadRadio, ui_->noGearingRadio, ui_->ratioRadio, ui_->trainRadio}) {
        radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

// The check runs before the signal, so a slot that asks the panel for its inputs or problems gets
// those of the change it is told about. SetInputs calls Check alone and therefore reports nothing.
void InputsPanel::Changed() {
    Check();
    emit inputsChanged();
}

// Takes the panel from widgets to results in one pass: read the fields, drop part names that no
// longer fit, resolve, collect the problems, then show marks and results. The later steps use the
// members set by the earlier ones, so the order is fixed.
void InputsPanel::Check() {
    reading_ = ReadFields();
    // A name that no longer holds for its values is gone for good: typing a
    // value back does not make the design that part again.
    if (reading_.inputs.motorPart.empty()) motorPart_.clear();
    // The same for the gearbox: ReadFields leaves the name empty once the gearing, or the sizes
    // that came with it, differ.
    if (reading_.inputs.gearboxPart.empty()) gearboxPart_.clear();
    if (reading_.inputs.offerNames.empty()) offerNames_.clear();
    ShowPartLabels();
    resolved_ = plan::ResolveInputs(reading_.inputs);
    // Unreadable texts first, then what the core found. Such a text left its input unset, so the
    // core does not judge its value as well.
    problems_ = reading_.notNumbers;
    for (const plan::Problem& problem : resolved_.problems) {
        problems_.push_back(ProblemWords(problem, reading_.offerTexts, numbers_));
    }
    // Needs problems_ complete, because it also takes away the marks of fields that have become
    // right.
    MarkProblems();
    ShowWorkedOut();
}

// Builds a fresh reading from the widgets and changes none of the panel's state. Unset means
// blank, unreadable or incomplete; notNumbers tells the unreadable ones apart. Ranges of the
// inputs in use are left to ResolveInputs.
InputsReading InputsPanel::ReadFields() const {
    InputsReading reading;
    plan::PlanInputs& inputs = reading.inputs;
    FieldReader read(numbers_, reading.notNumbers);

    // Taken as typed, without trimming; toStdString gives UTF-8.
    inputs.name = ui_->nameEdit->text().toStdString();
    inputs.notes = ui_->notesEdit->toPlainText().toStdString();

    const int scaleIndex = ui_->scaleCombo->currentIndex();
    // Row -1, nothing chosen, matches neither branch and leaves the scale unset.
    if (scaleIndex >= 0 && scaleIndex < kCustomScaleIndex) {
        inputs.scale = plan::ListedScale{static_cast<std::size_t>(scaleIndex)};
    } else if (scaleIndex == kCustomScaleIndex) {
        if (const auto ratio = read.Number(ui_->customScaleEdit, Field::ScaleCustom)) {
            inputs.scale = plan::CustomScale{*ratio};
        }
    }

    if (ui_->modelWheelRadio->isChecked()) {
        if (const auto mm = read.Number(ui_->modelWheelEdit, Field::WheelModelMm)) inputs.wheel = plan::ModelWheel{*mm};
    } else if (ui_->prototypeWheelRadio->isChecked()) {
        // Either part may be left out: "4 ft" or "55 in".
        const std::size_t before = read.NotNumbers();
        // Reads both before deciding, so each bad text gets its note. Inches "55" alone gives {0,
        // 55}; with "x" as feet the count has grown and no wheel is set, so a half-read size is
        // never used.
        const auto feet = read.Number(ui_->prototypeFeetEdit, Field::WheelPrototypeFeet);
        const auto inches = read.Number(ui_->prototypeInchesEdit, Field::WheelPrototypeInches);
        if (read.NotNumbers() == before && (feet || inches)) {
            inputs.wheel = plan::PrototypeWheelFeetInches{feet.value_or(0), inches.value_or(0)};
        }
    } else if (const auto mm = read.Number(ui_->prototypeMmEdit, Field::WheelPrototypeMm)) {
        // An empty field here leaves the wheel unset without a problem, and MissingForIdeal asks
        // for it.
        inputs.wheel = plan::PrototypeWheelMm{*mm};
    }

    if (const auto target = read.Number(ui_->targetEdit, Field::TargetValue)) {
        // The chosen unit matters only beside a number; the cast relies on the order the units
        // were added in.
        inputs.target = plan::TargetInput{*target, static_cast<plan::SpeedUnit>(ui_->targetUnitCombo->currentIndex())};
    }

    // The choice not in use keeps what was typed in it, for going back to:
    // values that can be used only, since they are not checked on screen.
    const auto aside = [this](const QLineEdit* edit, const plan::Limit& limit) -> std::optional<double> {
        // Uses numbers_ directly and not the reader, so a text that fails is dropped without a
        // problem: the user could not see a mark on a disabled field.
        const std::optional<double> value = numbers_.Read(edit->text().trimmed());
        return value && limit.Contains(*value) ? value : std::nullopt;
    };
    // One form gives the motor, the other goes into motorAside. Going back and forth, or saving
    // and opening the design, thus keeps what was typed in the form not in use.
    if (ui_->topRpmRadio->isChecked()) {
        if (const auto rpm = read.Number(ui_->topRpmEdit, Field::MotorTopRpm)) inputs.motor = plan::TopRpmMotor{*rpm};
        inputs.motorAside.noLoadRpm = aside(ui_->noLoadRpmEdit, plan::kRpm);
        inputs.motorAside.ratedVolts = aside(ui_->ratedVoltsEdit, plan::kVolts);
        inputs.motorAside.supplyVolts = aside(ui_->supplyVoltsEdit, plan::kVolts);
        inputs.motorAside.sharePercent = aside(ui_->shareEdit, plan::kSharePercent);
        // The share's default is not something typed.
        if (inputs.motorAside.sharePercent == plan::kDefaultSharePercent && !inputs.motorAside.noLoadRpm &&
            !inputs.motorAside.ratedVolts && !inputs.motorAside.supplyVolts) {
            // Dropped only when it stands alone. Beside a typed no-load speed or voltage it is
            // kept, as part of a motor the user began to enter.
            inputs.motorAside.sharePercent.reset();
        }
    } else {
        // The mirror case: the no-load form is in use, so the top speed is the single value to set
        // aside.
        inputs.motorAside.topRpm = aside(ui_->topRpmEdit, plan::kRpm);
        // Compares counts around these four reads, so a bad text elsewhere in the form does not
        // cost the motor.
        const std::size_t before = read.NotNumbers();
        const auto rpm = read.Number(ui_->noLoadRpmEdit, Field::MotorNoLoadRpm);
        const auto rated = read.Number(ui_->ratedVoltsEdit, Field::MotorRatedVolts);
        // May be empty and is passed on so, while the speed, the rated voltage and the share are
        // required.
        const auto supply = read.Number(ui_->supplyVoltsEdit, Field::MotorSupplyVolts);
        const auto share = read.Number(ui_->shareEdit, Field::MotorSharePercent);
        if (read.NotNumbers() == before && rpm && rated && share) {
            inputs.motor = plan::NoLoadMotor{*rpm, *rated, supply, *share};
        }
    }

    if (ui_->ratioRadio->isChecked()) {
        // Keeps the quotient as a number and not the typed form: "43/16" is stored as 2.6875.
        // ShowWorkedOut looks at the field's text again to tell that it was a fraction.
        if (const auto ratio = read.Ratio(ui_->ratioEdit, Field::GearingRatio)) {
            inputs.gearing = plan::OverallRatio{*ratio};
        }
    } else if (ui_->trainRadio->isChecked() && ui_->stageTable->rowCount() > 0) {
        // Reached with at least one stage in the table; an empty one leaves the gearing unset.
        inputs.gearing = ui_->stageTable->Train();
    }

    // The texts run parallel to the ratios, for naming an offer in a problem and for spotting
    // fractions in ShowWorkedOut. Entries that are no number are in neither list.
    const OffersReading offers = ReadOffers(ui_->offersEdit->text(), numbers_);
    inputs.offers = offers.ratios;
    reading.offerTexts = offers.texts;
    for (const QString& text : offers.notNumbers) reading.notNumbers.push_back(NotANumber({Field::Offer}, text));

    // Each size stands on its own, so one bad text leaves the others usable.
    plan::GearSizes& sizes = inputs.gearSizes;
    sizes.wormModule = read.Number(ui_->wormModuleEdit, Field::WormModule);
    sizes.wormPitchDiameterMm = read.Number(ui_->wormDiameterEdit, Field::WormPitchDiameter);
    sizes.spurModule = read.Number(ui_->spurModuleEdit, Field::SpurModule);
    // The clearance is the one size that always has a value: blank gives the default, and so does
    // a text that is no number, though that one is also noted as a problem.
    sizes.railClearanceMm =
        read.Number(ui_->railClearanceEdit, Field::RailClearance).value_or(plan::kDefaultRailClearanceMm);
    sizes.axleMm = read.Number(ui_->axleEdit, Field::AxleDiameter);

    inputs.speedUnit = static_cast<plan::SpeedUnit>(ui_->speedUnitCombo->currentIndex());
    // Last, because it compares the finished motor, gearing, sizes and offers with those the part
    // names were given for.
    KeepPartLabels(inputs);
    return reading;
}

namespace {

// A motor's values as a part gives them: its no-load speed and rated
// voltage (the supply and the share used are the design's).
bool SameMotorPart(const plan::MotorInput& now, const plan::MotorInput& given) {
    const auto* nowNoLoad = std::get_if<plan::NoLoadMotor>(&now);
    const auto* givenNoLoad = std::get_if<plan::NoLoadMotor>(&given);
    // With a top-speed motor on either side the inputs are compared whole: two equal top speeds
    // match, and two different forms never do.
    if (nowNoLoad == nullptr || givenNoLoad == nullptr) return now == given;
    // A change of supply from 12 V to 9 V keeps the part's name, while a change of the rated
    // voltage loses it.
    return nowNoLoad->noLoadRpm == givenNoLoad->noLoadRpm && nowNoLoad->ratedVolts == givenNoLoad->ratedVolts;
}

}  // namespace

// Hands a part's name to the reading as long as the values it stood for are unchanged. The name in
// the reading starts out empty, and Check takes an empty one as the sign to forget the panel's
// copy. Numbers are compared exactly, so a name survives only if the text written to a field reads
// back as the same value.
void InputsPanel::KeepPartLabels(plan::PlanInputs& inputs) const {
    if (!motorPart_.empty() && inputs.motor && partMotor_ && SameMotorPart(*inputs.motor, *partMotor_)) {
        inputs.motorPart = motorPart_;
    }
    // Without partSizes_ the gearing alone decides, so a gearbox that brought no sizes keeps its
    // name whatever is typed in those fields.
    if (!gearboxPart_.empty() && inputs.gearing == partGearing_ && (!partSizes_ || inputs.gearSizes == *partSizes_)) {
        inputs.gearboxPart = gearboxPart_;
    }
    // The whole list must match, order included: names belong to offers by index, so one offer
    // added or moved would put them beside the wrong ratios.
    if (!offerNames_.empty() && inputs.offers == partOffers_) inputs.offerNames = offerNames_;
}

// Resets every field and then shows the design, with the choices and the notes kept quiet. It ends
// in a check of its own but sends no inputsChanged, so a caller can load a design without it
// counting as a user's change.
void InputsPanel::SetInputs(const plan::PlanInputs& inputs) {
    // Typed text is reported by textEdited, which setText does not send; the
    // choices report every change, so they are kept quiet.
    std::vector<std::unique_ptr<QSignalBlocker>> quiet;
    for (QObject* choice : std::initializer_list<QObject*>{
             ui_->scaleCombo, ui_->targetUnitCombo, ui_->speedUnitCombo, ui_->modelWheelRadio, ui_->prototypeWheelRadio,
             ui_->prototypeMmRadio, ui_->topRpmRadio, ui_->noLoadRadio, ui_->noGearingRadio, ui_->ratioRadio,
             ui_->trainRadio, ui_->notesEdit}) {
        // Held until the function returns, so Check at the end also runs with the choices quiet.
        quiet.push_back(std::make_unique<QSignalBlocker>(choice));
    }
    // Needed before the show() calls below, which leave a field alone when the design has no value
    // for it.
    for (QLineEdit* edit : NumberEdits()) edit->clear();
    ui_->offersEdit->clear();
    ui_->nameEdit->setText(ToQString(inputs.name));
    ui_->notesEdit->setPlainText(ToQString(inputs.notes));

    // Back to the placeholder first, so a design without a scale does not inherit the last one's.
    ui_->scaleCombo->setCurrentIndex(-1);
    if (inputs.scale) {
        if (const auto* listed = std::get_if<plan::ListedScale>(&*inputs.scale)) {
            ui_->scaleCombo->setCurrentIndex(static_cast<int>(listed->index));
        } else {
            ui_->scaleCombo->setCurrentIndex(kCustomScaleIndex);
            ui_->customScaleEdit->setText(numbers_.Editable(std::get<plan::CustomScale>(*inputs.scale).ratio));
        }
    }

    // The choice for a design without a wheel; a wheel in another form switches it below.
    ui_->modelWheelRadio->setChecked(true);
    if (inputs.wheel) {
        if (const auto* model = std::get_if<plan::ModelWheel>(&*inputs.wheel)) {
            ui_->modelWheelEdit->setText(numbers_.Editable(model->mm));
        } else if (const auto* imperial = std::get_if<plan::PrototypeWheelFeetInches>(&*inputs.wheel)) {
            ui_->prototypeWheelRadio->setChecked(true);
            // A part left out when typed was stored as 0 and is shown as a zero, which gives the
            // same wheel when read again.
            ui_->prototypeFeetEdit->setText(numbers_.Editable(imperial->feet));
            ui_->prototypeInchesEdit->setText(numbers_.Editable(imperial->inches));
        } else {
            ui_->prototypeMmRadio->setChecked(true);
            ui_->prototypeMmEdit->setText(numbers_.Editable(std::get<plan::PrototypeWheelMm>(*inputs.wheel).mm));
        }
    }

    // Set before the target is looked at, so without one the unit falls back to mph.
    ui_->targetUnitCombo->setCurrentIndex(static_cast<int>(plan::SpeedUnit::Mph));
    if (inputs.target) {
        ui_->targetEdit->setText(numbers_.Editable(inputs.target->value));
        ui_->targetUnitCombo->setCurrentIndex(static_cast<int>(inputs.target->unit));
    }

    // A data sheet gives the no-load speed: the form a new design starts in.
    ui_->noLoadRadio->setChecked(true);
    // Three layers go into the motor fields, each over the one before: this default, then the
    // values set aside, then the motor in use. Another order would let a kept value hide the
    // design's own.
    ui_->shareEdit->setText(numbers_.Editable(plan::kDefaultSharePercent));
    const plan::MotorAside& aside = inputs.motorAside;
    const auto show = [this](QLineEdit* edit, const std::optional<double>& value) {
        if (value) edit->setText(numbers_.Editable(*value));
    };
    show(ui_->topRpmEdit, aside.topRpm);
    show(ui_->noLoadRpmEdit, aside.noLoadRpm);
    show(ui_->ratedVoltsEdit, aside.ratedVolts);
    show(ui_->supplyVoltsEdit, aside.supplyVolts);
    show(ui_->shareEdit, aside.sharePercent);
    if (inputs.motor) {
        if (const auto* top = std::get_if<plan::TopRpmMotor>(&*inputs.motor)) {
            ui_->topRpmRadio->setChecked(true);
            ui_->topRpmEdit->setText(numbers_.Editable(top->topRpm));
        } else {
            const auto& noLoad = std::get<plan::NoLoadMotor>(*inputs.motor);
            ui_->noLoadRadio->setChecked(true);
            ui_->noLoadRpmEdit->setText(numbers_.Editable(noLoad.noLoadRpm));
            ui_->ratedVoltsEdit->setText(numbers_.Editable(noLoad.ratedVolts));
            // Left as it is when the design names no supply voltage.
            if (noLoad.supplyVolts) ui_->supplyVoltsEdit->setText(numbers_.Editable(*noLoad.supplyVolts));
            ui_->shareEdit->setText(numbers_.Editable(noLoad.sharePercent));
        }
    }

    ui_->noGearingRadio->setChecked(true);
    // The old stages go even if the new design has a plain ratio, so choosing the train later
    // starts with an empty table.
    ui_->stageTable->SetTrain({});
    if (inputs.gearing) {
        if (const auto* overall = std::get_if<plan::OverallRatio>(&*inputs.gearing)) {
            ui_->ratioRadio->setChecked(true);
            ui_->ratioEdit->setText(numbers_.Editable(overall->ratio));
        } else {
            ui_->trainRadio->setChecked(true);
            ui_->stageTable->SetTrain(std::get<plan::GearTrain>(*inputs.gearing));
        }
    }

    ui_->offersEdit->setText(WriteOffers(inputs.offers, numbers_));
    const plan::GearSizes& sizes = inputs.gearSizes;
    show(ui_->wormModuleEdit, sizes.wormModule);
    show(ui_->wormDiameterEdit, sizes.wormPitchDiameterMm);
    show(ui_->spurModuleEdit, sizes.spurModule);
    // Written out even when it is the default, since the design always holds a value here; the
    // placeholder is seen when the user clears the field.
    ui_->railClearanceEdit->setText(numbers_.Editable(sizes.railClearanceMm));
    show(ui_->axleEdit, sizes.axleMm);
    ui_->speedUnitCombo->setCurrentIndex(static_cast<int>(inputs.speedUnit));

    // A design keeps the parts' names as labels of the values it holds.
    motorPart_ = inputs.motor ? inputs.motorPart : std::string();
    // The motor is kept as the yardstick for its name: KeepPartLabels holds later readings against
    // it.
    partMotor_ = inputs.motor;
    // A name without a gearing would label nothing, so it is dropped.
    gearboxPart_ = inputs.gearing ? inputs.gearboxPart : std::string();
    partGearing_ = inputs.gearing;
    partSizes_.reset();  // which sizes came with the gearbox is not kept
    // Names are taken when there is exactly one per offer. With two offers and three names it is
    // unclear which belongs where, and none is kept.
    offerNames_ = inputs.offerNames.size() == inputs.offers.size() ? inputs.offerNames : std::vector<std::string>{};
    partOffers_ = ReadOffers(ui_->offersEdit->text(), numbers_).ratios;  // as the field reads them back
    UpdateEnabled();
    // After the part members are set, because this check compares the fields with them and would
    // otherwise drop the new design's names at once.
    Check();
}

// Keeps its own copy, which the menus read when they open. After the constructor's call the menus
// exist, so FillPartMenus here just sets the offer button anew.
void InputsPanel::SetLibrary(const plan::PartsLibrary& library) {
    library_ = library;
    FillPartMenus();
}

void InputsPanel::FillPartMenus() {
    // The menus are filled as they open: a long library costs nothing at
    // start-up, and a menu always lists the library as it is.
    if (ui_->motorPartButton->menu() == nullptr) {
        auto* motors = new QMenu(ui_->motorPartButton);
        connect(motors, &QMenu::aboutToShow, this, [this, motors] {
            // Also deletes the actions the menu owns, and their connections with them, so entries
            // do not pile up with each opening.
            motors->clear();
            for (const plan::MotorPart& motor : library_.motors) {
                QAction* action =
                    motors->addAction(tr("%1  \u2014  %2 rpm at %3 V")
                                          .arg(ToQString(motor.name), numbers_.Grouped(motor.noLoadRpm, 0),
                                               numbers_.GroupedTrimmed(motor.ratedVolts, 2)));
                // The part is captured by value, so the action keeps working on its own copy even
                // if SetLibrary replaces library_ while the entry exists.
                connect(action, &QAction::triggered, this, [this, motor] { UseMotorPart(motor); });
            }
            if (library_.motors.empty()) {
                // A disabled entry as a hint: an empty menu would open with nothing to explain it.
                motors->addAction(tr("No motors yet: add them with Workbench > My Parts\u2026"))->setEnabled(false);
            }
        });
        ui_->motorPartButton->setMenu(motors);
    }
    if (ui_->gearboxPartButton->menu() == nullptr) {
        auto* gearboxes = new QMenu(ui_->gearboxPartButton);
        connect(gearboxes, &QMenu::aboutToShow, this, [this, gearboxes] {
            gearboxes->clear();
            for (const plan::GearboxPart& gearbox : library_.gearboxes) {
                const plan::GearingInput& gearing = gearbox.gearing;
                // Both kinds of gearbox are brought to one number for the caption: an overall
                // ratio is widened to Extended, a train is multiplied out by TrainRatio.
                const Extended ratio = std::holds_alternative<plan::OverallRatio>(gearing)
                                           ? Extended{std::get<plan::OverallRatio>(gearing).ratio}
                                           : plan::TrainRatio(std::get<plan::GearTrain>(gearing));
                QAction* action =
                    gearboxes->addAction(tr("%1  \u2014  %2").arg(ToQString(gearbox.name), numbers_.Ratio(ratio)));
                connect(action, &QAction::triggered, this, [this, gearbox] { UseGearboxPart(gearbox); });
            }
            if (library_.gearboxes.empty()) {
                gearboxes->addAction(tr("No gearboxes yet: add them with Workbench > My Parts\u2026"))
                    ->setEnabled(false);
            }
        });
        ui_->gearboxPartButton->setMenu(gearboxes);
    }
    // Outside the two tests, so it follows the library at every call and not just when the menus
    // are made.
    ui_->offerPartsButton->setEnabled(!library_.gearboxes.empty());
}

// Lets plan::UseMotor apply the part to a copy of the current inputs, then writes the result into
// the fields, which the check reads again. reading_ itself is not touched. The motor must come out
// in the no-load form, or std::get throws.
void InputsPanel::UseMotorPart(const plan::MotorPart& motor) {
    plan::PlanInputs inputs = reading_.inputs;
    plan::UseMotor(inputs, motor);
    const auto& noLoad = std::get<plan::NoLoadMotor>(*inputs.motor);
    {
        const QSignalBlocker quietRadio(ui_->noLoadRadio);
        // Quiet, because its handler would check a mix of the new choice and the old numbers, and
        // that check could drop names too early.
        ui_->noLoadRadio->setChecked(true);
    }
    ui_->noLoadRpmEdit->setText(numbers_.Editable(noLoad.noLoadRpm));
    ui_->ratedVoltsEdit->setText(numbers_.Editable(noLoad.ratedVolts));
    // When the result has no supply voltage, what stands in the field is left there.
    if (noLoad.supplyVolts) ui_->supplyVoltsEdit->setText(numbers_.Editable(*noLoad.supplyVolts));
    ui_->shareEdit->setText(numbers_.Editable(noLoad.sharePercent));
    // Both are set before Changed: the check holds the fields against partMotor_ and clears
    // motorPart_ if they differ.
    motorPart_ = inputs.motorPart;
    partMotor_ = inputs.motor;
    UpdateEnabled();
    // Sent before Changed, so its slots run while reading_ and resolved_ are still those from
    // before the part; inputsChanged follows with the new ones.
    emit motorPartChosen(motor);
    Changed();
}

// Sets the gearing and, if the part has them, the gear sizes as one change. The fields are filled
// from the part itself, while the name and the gearing to compare with come from what
// plan::UseGearbox made of the inputs.
void InputsPanel::UseGearboxPart(const plan::GearboxPart& gearbox) {
    plan::PlanInputs inputs = reading_.inputs;
    plan::UseGearbox(inputs, gearbox);
    {
        // Both are blocked up front, since the part's kind decides which of the two gets checked.
        const QSignalBlocker quietRatio(ui_->ratioRadio);
        const QSignalBlocker quietTrain(ui_->trainRadio);
        if (const auto* overall = std::get_if<plan::OverallRatio>(&gearbox.gearing)) {
            ui_->ratioRadio->setChecked(true);
            ui_->ratioEdit->setText(numbers_.Editable(overall->ratio));
        } else {
            ui_->trainRadio->setChecked(true);
            ui_->stageTable->SetTrain(std::get<plan::GearTrain>(gearbox.gearing));
        }
    }
    if (gearbox.sizes) {
        const plan::GearSizes& sizes = *gearbox.sizes;
        // Unlike its namesake in SetInputs, this one empties the field when there is no value: the
        // part's sizes replace the old ones as a set, and a leftover would mix two gearboxes.
        const auto show = [this](QLineEdit* edit, const std::optional<double>& value) {
            edit->setText(value ? numbers_.Editable(*value) : QString());
        };
        show(ui_->wormModuleEdit, sizes.wormModule);
        show(ui_->wormDiameterEdit, sizes.wormPitchDiameterMm);
        show(ui_->spurModuleEdit, sizes.spurModule);
        ui_->railClearanceEdit->setText(numbers_.Editable(sizes.railClearanceMm));
        show(ui_->axleEdit, sizes.axleMm);
        // From here on the sizes are part of what the name stands for, so changing one of them
        // drops it.
        partSizes_ = sizes;
    } else {
        // A gearbox without sizes leaves the fields alone, and later edits to them do not affect
        // its name.
        partSizes_.reset();
    }
    gearboxPart_ = inputs.gearboxPart;
    partGearing_ = inputs.gearing;
    UpdateEnabled();
    Changed();
}

// Puts the ratios plan::OffersFromParts gives into the offers field in place of its text, then
// keeps their names beside them by index.
void InputsPanel::OfferGearboxParts() {
    plan::PlanInputs inputs = reading_.inputs;
    plan::OffersFromParts(inputs, library_);
    ui_->offersEdit->setText(WriteOffers(inputs.offers, numbers_));
    // The offers as the field reads them back, so that the names hold for them.
    partOffers_ = ReadOffers(ui_->offersEdit->text(), numbers_).ratios;
    // Set before Changed, which would otherwise check the new offers against the old names.
    offerNames_ = inputs.offerNames;
    Changed();
}

// Shows the names in the reading and not the panel's members, so a label disappears with the edit
// that makes its part no longer fit.
void InputsPanel::ShowPartLabels() {
    const plan::PlanInputs& inputs = reading_.inputs;
    const auto label = [](QLabel* shown, const std::string& name) {
        shown->setText(name.empty() ? QString() : tr("From your parts: %1").arg(ToQString(name)));
    };
    label(ui_->motorPartLabel, inputs.motorPart);
    label(ui_->gearboxPartLabel, inputs.gearboxPart);
}

// Takes over a train from outside as one change. There is no part behind it: if it differs from
// the gearing a gearbox name was given for, the check drops that name.
void InputsPanel::UseTrain(const plan::GearTrain& train) {
    {
        const QSignalBlocker quietRadio(ui_->trainRadio);
        ui_->trainRadio->setChecked(true);
    }
    ui_->stageTable->SetTrain(train);
    UpdateEnabled();
    Changed();
}

// Gathers the reasons by widget, by label and by table cell, then applies them all. Entries
// without reasons are applied as well, which is how a corrected field loses its mark.
void InputsPanel::MarkProblems() {
    std::map<QWidget*, QStringList> fieldReasons;
    for (const FieldPlace& place : places_) {
        // Creates an empty entry for each placed widget. One that several inputs share, such as
        // the feet field, is a single key, so it is marked once with all its reasons.
        for (QWidget* field : place.fields) fieldReasons[field];
    }
    std::map<QLabel*, QStringList> groupReasons;
    for (QLabel* label : reasonLabels_) groupReasons[label];
    std::map<std::pair<int, int>, QStringList> cellReasons;

    for (const ShownProblem& problem : problems_) {
        const FieldPlace& place = places_[static_cast<std::size_t>(problem.where.field)];
        for (QWidget* field : place.fields) {
            // Keeps a problem with a whole input off the form not in use: for a wheel in
            // millimetres, the disabled feet and inches stay unmarked.
            if (field->isEnabled()) fieldReasons[field] << problem.text;
        }
        if (problem.where.field == Field::StageDriver || problem.where.field == Field::StageDriven) {
            const int column = problem.where.field == Field::StageDriver ? StageTable::kDriver : StageTable::kDriven;
            // The index is the stage's row. Two problems with one cell add up in its list and are
            // shown on separate lines.
            cellReasons[{problem.where.index, column}] << problem.text;
        }
        if (place.reasons != nullptr) groupReasons[place.reasons] << problem.text;
    }
    for (const auto& [field, reasons] : fieldReasons) MarkField(field, reasons.join(QLatin1Char('\n')));
    // Before the cells are marked, since cellReasons names just those with a problem now and says
    // nothing of the earlier ones.
    ui_->stageTable->ClearMarks();
    for (const auto& [cell, reasons] : cellReasons) {
        ui_->stageTable->MarkCell(cell.first, cell.second, reasons.join(QLatin1Char('\n')));
    }
    for (const auto& [label, reasons] : groupReasons) ShowReasons(label, reasons);
}

// Sets every text anew at each check, to an empty one when there is nothing to show, so no result
// stays beside inputs it no longer fits. It reads resolved_ and reading_, so Check must have
// filled both.
void InputsPanel::ShowWorkedOut() {
    // A custom scale that is a listed one counts as that one, as on the
    // command line: say which.
    const bool listedCustom =
        ui_->scaleCombo->currentIndex() == kCustomScaleIndex && resolved_.scale && resolved_.scale->listedIndex;
    ui_->scaleInfo->setText(
        listedCustom ? tr("= %1").arg(ToQString(plan::ListedScaleLabel(*resolved_.scale->listedIndex))) : QString());
    QString wheel;
    // A model wheel is shown in its own field already; the two prototype forms get the converted
    // size, or the hint that the scale is missing.
    if (!ui_->modelWheelRadio->isChecked()) {
        if (resolved_.modelWheelMm) {
            wheel = tr("Model wheel %1 mm").arg(numbers_.Fixed(*resolved_.modelWheelMm, 2));
        } else if (resolved_.prototypeWheelMm && !resolved_.scale) {
            wheel = tr("The model's wheel follows from the scale.");
        }
    }
    ui_->wheelInfo->setText(wheel);
    // For the no-load form alone, as the other form's top speed is what the user typed.
    ui_->motorInfo->setText(ui_->noLoadRadio->isChecked() && resolved_.motor
                                ? tr("Top speed %1 rpm").arg(numbers_.Grouped(resolved_.motor->topRpm, 0))
                                : QString());
    // A train, and a ratio typed as a fraction of tooth counts, with the
    // ratio it comes to.
    const bool fraction = ui_->ratioRadio->isChecked() && plan::IsFractionRatio(ui_->ratioEdit->text().toStdString());
    QString gearing;
    // The radio is asked as well as the result, because a resolved plain ratio would just repeat
    // the number in the field.
    if (resolved_.gearing && ui_->trainRadio->isChecked()) {
        gearing = tr("= %1").arg(numbers_.Ratio(resolved_.gearing->ratio));
    } else if (resolved_.gearing && fraction) {
        // With four decimals "43/16" can be shown in full, as 2.6875.
        gearing = tr("= %1").arg(numbers_.Ratio(resolved_.gearing->ratio, kFractionDecimals));
    }
    ui_->gearingInfo->setText(gearing);
    QStringList offers;
    const plan::PlanInputs& inputs = reading_.inputs;
    // One line at most for each offer, and none for a plain number without a name, which explains
    // itself.
    for (std::size_t i = 0; i < inputs.offers.size(); ++i) {
        // Guarded because the texts are a list of their own; an offer without one counts as not a
        // fraction.
        const QString typed = i < static_cast<std::size_t>(reading_.offerTexts.size())
                                  ? reading_.offerTexts[static_cast<qsizetype>(i)]
                                  : QString();
        QString line;
        if (plan::IsFractionRatio(typed.toStdString())) {
            line = tr("%1 = %2").arg(typed, numbers_.Ratio(inputs.offers[i], kFractionDecimals));
        }
        if (i < inputs.offerNames.size()) {
            // Replaces the fraction's line if there was one: an offer from the parts is told by
            // its name and ratio.
            line = tr("%1: %2").arg(ToQString(inputs.offerNames[i]), numbers_.Ratio(inputs.offers[i]));
        }
        if (!line.isEmpty()) offers << line;
    }
    ui_->offersInfo->setText(offers.join(QLatin1Char('\n')));
    // Hidden without lines, so the empty label takes no room below the field.
    ui_->offersInfo->setVisible(!offers.isEmpty());
    for (QLabel* label : {ui_->wheelInfo, ui_->motorInfo}) label->setVisible(!label->text().isEmpty());
}

// Lists what was left blank, going by resolved_ for what is missing and by the fields for the
// reason. Something typed that failed is not listed, as its mark already explains it. The result
// fits the fields as of the last check.
QStringList InputsPanel::MissingForIdeal() const {
    QStringList needs;
    const bool custom = ui_->scaleCombo->currentIndex() == kCustomScaleIndex;
    // With "Custom…" chosen the scale itself is not missing; the next line asks for its number, if
    // none was typed.
    if (!resolved_.scale && !custom) needs << tr("a scale");
    if (!resolved_.scale && custom && IsEmpty(ui_->customScaleEdit)) needs << tr("the custom scale");
    if (!resolved_.modelWheelMm && !resolved_.prototypeWheelMm) {
        // Tests the fields of the chosen form. Feet and inches count as blank only together,
        // because ReadFields makes a wheel from either.
        const bool empty = ui_->modelWheelRadio->isChecked() ? IsEmpty(ui_->modelWheelEdit)
                           : ui_->prototypeWheelRadio->isChecked()
                               ? IsEmpty(ui_->prototypeFeetEdit) && IsEmpty(ui_->prototypeInchesEdit)
                               : IsEmpty(ui_->prototypeMmEdit);
        if (empty) needs << tr("a driving wheel");
    }
    if (!resolved_.target && IsEmpty(ui_->targetEdit)) needs << tr("a target speed");
    if (!resolved_.motor) {
        if (ui_->topRpmRadio->isChecked()) {
            if (IsEmpty(ui_->topRpmEdit)) needs << tr("the motor's top speed");
        } else {
            // Up to three phrases, one for each blank the motor cannot do without. The supply
            // voltage is left out, since a motor is read without it too.
            if (IsEmpty(ui_->noLoadRpmEdit)) needs << tr("the motor's no-load speed");
            if (IsEmpty(ui_->ratedVoltsEdit)) needs << tr("the motor's rated voltage");
            if (IsEmpty(ui_->shareEdit)) needs << tr("the share of the motor's speed used");
        }
    }
    return needs;
}

}  // namespace tovrel::planner
