// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/pulling_panel.h"

#include <map>

#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <QResizeEvent>
#include <QScrollBar>
#include "desktop/qt_text.h"
#include "plan/number_text.h"
#include "plan/pulling_text.h"
#include "planner/field_marks.h"
#include "planner/plan_words.h"
#include "planner/pull_chart.h"
#include "planner/pulling_words.h"

#include "planner/form_parts.h"
#include "ui_pulling_panel.h"

namespace tovrel::planner {
namespace {

using plan::Field;

// Ties the pulling form to the planning core in both directions. An edit runs Changed, where Read
// rebuilds traction_ and unreadable_ from the fields before tractionChanged goes out; the design
// comes back through ShowDesign, which works out the results, marks the fields with problems and
// fills the result labels and the chart. inputs_ joins a number field to its plan::Field, its
// member of plan::Traction and its group's reason label, and the loops that connect, read, fill
// and mark run over it. The stall torque stands outside that table, since it carries a unit.
constexpr int kGramCentimetres = 0;  // the unit list's rows
// Both row numbers must match the order of the unit list in the form: Read turns a row into a unit
// by them and SetTraction a unit into a row.
constexpr int kMilliNewtonMetres = 1;

}  // namespace

PullingPanel::PullingPanel(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::PullingPanel>()) {
    ui_->setupUi(this);
    // The rows hold widget pointers, so they can be filled only once setupUi has made the widgets.
    // A further number field needs just a row here to be connected, read, filled and marked.
    inputs_ = {
        {ui_->stallAmpsEdit, Field::StallAmps, &plan::Traction::stallAmps, ui_->motorPullReason},
        {ui_->noLoadAmpsEdit, Field::NoLoadAmps, &plan::Traction::noLoadAmps, ui_->motorPullReason},
        {ui_->decoderAmpsEdit, Field::DecoderAmps, &plan::Traction::decoderAmps, ui_->motorPullReason},
        {ui_->gearingEfficiencyEdit, Field::GearingEfficiency, &plan::Traction::gearingEfficiencyPercent,
         ui_->gearingPullReason},
        {ui_->spurEfficiencyEdit, Field::SpurEfficiency, &plan::Traction::spurEfficiencyPercent,
         ui_->gearingPullReason},
        {ui_->wormEfficiencyEdit, Field::WormEfficiency, &plan::Traction::wormEfficiencyPercent,
         ui_->gearingPullReason},
        {ui_->wormFrictionEdit, Field::WormFriction, &plan::Traction::wormFriction, ui_->gearingPullReason},
        {ui_->pressureAngleEdit, Field::PressureAngle, &plan::Traction::pressureAngleDegrees, ui_->gearingPullReason},
        {ui_->driversWeightEdit, Field::WeightOnDrivers, &plan::Traction::driversGrams, ui_->locoPullReason},
        {ui_->locoWeightEdit, Field::LocoWeight, &plan::Traction::locoGrams, ui_->locoPullReason},
        {ui_->adhesionEdit, Field::Adhesion, &plan::Traction::adhesion, ui_->locoPullReason},
        {ui_->vehicleWeightEdit, Field::VehicleWeight, &plan::Traction::vehicleGrams, ui_->trainPullReason},
        {ui_->rollingResistanceEdit, Field::RollingResistance, &plan::Traction::rollingResistancePercent,
         ui_->trainPullReason},
        {ui_->gradeEdit, Field::Grade, &plan::Traction::gradePercent, ui_->trainPullReason},
        {ui_->curveRadiusEdit, Field::CurveRadius, &plan::Traction::curveRadiusMm, ui_->trainPullReason},
        {ui_->pullEdit, Field::Pull, &plan::Traction::pullGrams, ui_->trainPullReason},
    };
    // The unit is read whole, however narrow the room.
    {
        QComboBox* unit = ui_->torqueUnitCombo;
        QStyleOptionComboBox option;
        option.initFrom(unit);
        const QFontMetrics metrics(unit->font());
        // Only the millinewton-metre text is measured, with one average character to spare; the
        // style then adds its frame and arrow to that. A longer unit in the list would have to be
        // measured here too.
        const QSize text(metrics.horizontalAdvance(unit->itemText(kMilliNewtonMetres)) + metrics.averageCharWidth(),
                         metrics.height());
        unit->setMinimumWidth(unit->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, unit).width());
    }
    // textEdited comes from the user's typing and not from setText, so SetTraction can fill the
    // line edits without starting Changed. The unit list's signal has no such distinction, which
    // is why SetTraction blocks it.
    connect(ui_->stallTorqueEdit, &QLineEdit::textEdited, this, &PullingPanel::Changed);
    connect(ui_->torqueUnitCombo, &QComboBox::currentIndexChanged, this, &PullingPanel::Changed);
    for (const Input& input : inputs_) connect(input.edit, &QLineEdit::textEdited, this, &PullingPanel::Changed);
    for (QLabel* reasons : {ui_->motorPullReason, ui_->gearingPullReason, ui_->locoPullReason, ui_->trainPullReason}) {
        ShowReasons(reasons, {});
    }
    // Brings traction_ into step with the form's first contents, without sending tractionChanged.
    Read();
}

PullingPanel::~PullingPanel() = default;

void PullingPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The room inside the scrolling form, less its scroll bar.
    const int room = width() - ui_->pullingPanelScroll->verticalScrollBar()->sizeHint().width() -
                     ui_->pullingContentsLayout->contentsMargins().left() * 2;
    ArrangeColumns(ui_->pullInputsLayout, room);
}

PullChart* PullingPanel::Chart() const { return ui_->pullChart; }

void PullingPanel::Changed() {
    // The fields are read before the signal goes out, so a slot that asks for Traction() or
    // Unreadable() gets the new state.
    Read();
    emit tractionChanged();
}

void PullingPanel::Read() {
    unreadable_.clear();
    // Starting from a fresh value and storing it whole at the end means that a field the user has
    // emptied leaves nothing of its former number behind.
    plan::Traction read;
    const QString torque = ui_->stallTorqueEdit->text().trimmed();
    if (!torque.isEmpty()) {
        const plan::TorqueUnit unit = ui_->torqueUnitCombo->currentIndex() == kMilliNewtonMetres
                                          ? plan::TorqueUnit::MilliNewtonMetres
                                          : plan::TorqueUnit::GramCentimetres;
        // A plain number takes the unit chosen in the list; a text that is not one is tried as a
        // number with its own unit, which then counts instead of the list's. With a dot as decimal
        // point and gram-centimetres chosen, "14.7" is 14.7 g cm but "14.7mNm" is 14.7 mN m, and
        // the list stays as it was.
        if (const std::optional<double> value = numbers_.Read(torque)) {
            read.stallTorque = plan::StallTorque{*value, unit};
        } else if (auto typed = plan::ReadStallTorque(torque.toStdString(), numbers_.DecimalPoint().toStdString())) {
            read.stallTorque = typed;  // the unit typed with it: "14.7mNm"
        } else {
            unreadable_.push_back(NotANumber({Field::StallTorque}, torque));
        }
    }
    for (const Input& input : inputs_) {
        const QString text = input.edit->text().trimmed();
        if (text.isEmpty()) continue;
        if (const std::optional<double> value = numbers_.Read(text)) {
            // input.value is a pointer to a member, so this sets whichever member of the traction
            // the table's row names.
            read.*input.value = value;
        } else {
            // The member stays unset, so the core works without this input; the field kept with
            // the problem lets MarkProblems find the edit to mark.
            unreadable_.push_back(NotANumber({input.field}, text));
        }
    }
    traction_ = read;
}

void PullingPanel::SetTraction(const plan::Traction& traction) {
    // Without the blocker, setting the unit would run Changed while the other fields still held
    // the former design, and would send tractionChanged.
    const QSignalBlocker blockUnit(ui_->torqueUnitCombo);
    if (traction.stallTorque) {
        ui_->stallTorqueEdit->setText(numbers_.Editable(traction.stallTorque->value));
        ui_->torqueUnitCombo->setCurrentIndex(
            traction.stallTorque->unit == plan::TorqueUnit::MilliNewtonMetres ? kMilliNewtonMetres : kGramCentimetres);
    } else {
        ui_->stallTorqueEdit->clear();
        ui_->torqueUnitCombo->setCurrentIndex(kGramCentimetres);
    }
    for (const Input& input : inputs_) {
        const std::optional<double>& value = traction.*input.value;
        input.edit->setText(value ? numbers_.Editable(*value) : QString());
    }
    // setText starts no reading, so it is done here. traction_ therefore holds what the fields'
    // texts say, not a copy of the argument.
    Read();
}

void PullingPanel::ShowDesign(const plan::PlanInputs& design, const plan::ResolvedInputs& resolved) {
    unit_ = design.speedUnit;
    const plan::PullingResults results = plan::WorkOutPulling(plan::PullingInputsOf(design, resolved));
    // Unreadable texts come first, then the core's problems. The list must be complete before
    // MarkProblems, which works from problems_ alone.
    problems_ = unreadable_;
    for (const plan::Problem& problem : results.problems) problems_.push_back(ProblemWords(problem, {}, numbers_));
    MarkProblems();
    ShowResults(results);
    ui_->pullChart->ShowResults(results, unit_);
}

void PullingPanel::MarkProblems() {
    // The maps start with every field and label, also those without a problem, so the loops at the
    // end clear marks left from the last design.
    std::map<QWidget*, QStringList> fieldReasons{{ui_->stallTorqueEdit, {}}};
    std::map<QLabel*, QStringList> groupReasons{{ui_->motorPullReason, {}},
                                                {ui_->gearingPullReason, {}},
                                                {ui_->locoPullReason, {}},
                                                {ui_->trainPullReason, {}}};
    // The subscript alone adds an empty list for the edit.
    for (const Input& input : inputs_) fieldReasons[input.edit];
    for (const ShownProblem& problem : problems_) {
        QWidget* field = nullptr;
        QLabel* reasons = ui_->motorPullReason;  // a problem with the design's motor or gearing as a whole
        if (problem.where.field == Field::StallTorque) field = ui_->stallTorqueEdit;
        for (const Input& input : inputs_) {
            if (input.field == problem.where.field) {
                field = input.edit;
                reasons = input.reasons;
            }
        }
        if (field != nullptr) fieldReasons[field] << problem.text;
        // One problem text can belong to several fields of a group: it is marked at each of them
        // but stands once in the group's label.
        if (!groupReasons[reasons].contains(problem.text)) groupReasons[reasons] << problem.text;
    }
    for (const auto& [field, reasons] : fieldReasons) MarkField(field, reasons.join(QLatin1Char('\n')));
    for (const auto& [label, reasons] : groupReasons) ShowReasons(label, reasons);
}

void PullingPanel::ShowResults(const plan::PullingResults& results) {
    // Whether a pull is asked about comes from the fields as last read, while the figures come
    // from the design handed to ShowDesign.
    const PullingWords words = WordPulling(results, unit_, numbers_, traction_.pullGrams.has_value());
    ui_->gearingResult->setText(words.gearing);
    ui_->stallPullResult->setText(words.stallPull);
    ui_->adhesionResult->setText(words.adhesion);
    ui_->firstLimitResult->setText(words.firstLimit);
    ui_->noLoadResult->setText(words.noLoad);
    ui_->atPullResult->setText(words.atPull);
    ui_->stallAmpsResult->setText(words.stallAmps);
    ui_->adhesionAmpsResult->setText(words.adhesionAmps);
    ui_->curveResult->setText(words.curve);
    ui_->levelResult->setText(words.level);
    ui_->gradeResult->setText(words.grade);
    ui_->curveVehiclesResult->setText(words.curveVehicles);
    ui_->climbResult->setText(words.climb);
}

}  // namespace tovrel::planner
