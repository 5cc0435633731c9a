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

#include "planner/form_parts.h"
#include "ui_pulling_panel.h"

namespace tovrel::planner {
namespace {

using plan::Field;

constexpr int kGramCentimetres = 0;  // the unit list's rows
constexpr int kMilliNewtonMetres = 1;

// "needs the stall torque and the weight on the drivers", in the core's names.
QString Needs(const std::vector<plan::PullingInput>& needs) {
    return PullingPanel::tr("needs %1").arg(PullingInputsInWords(needs));
}

QString Vehicles(std::int64_t count) {
    return count == 1 ? PullingPanel::tr("1 vehicle") : PullingPanel::tr("%1 vehicles").arg(count);
}

template <typename T, typename Write>
QString Either(const plan::Outcome<T>& outcome, Write write) {
    return outcome.value ? write(*outcome.value) : Needs(outcome.needs);
}

}  // namespace

PullingPanel::PullingPanel(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::PullingPanel>()) {
    ui_->setupUi(this);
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
        const QSize text(metrics.horizontalAdvance(unit->itemText(kMilliNewtonMetres)) + metrics.averageCharWidth(),
                         metrics.height());
        unit->setMinimumWidth(unit->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, unit).width());
    }
    connect(ui_->stallTorqueEdit, &QLineEdit::textEdited, this, &PullingPanel::Changed);
    connect(ui_->torqueUnitCombo, &QComboBox::currentIndexChanged, this, &PullingPanel::Changed);
    for (const Input& input : inputs_) connect(input.edit, &QLineEdit::textEdited, this, &PullingPanel::Changed);
    for (QLabel* reasons : {ui_->motorPullReason, ui_->gearingPullReason, ui_->locoPullReason, ui_->trainPullReason}) {
        ShowReasons(reasons, {});
    }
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
    Read();
    emit tractionChanged();
}

void PullingPanel::Read() {
    unreadable_.clear();
    plan::Traction read;
    const QString torque = ui_->stallTorqueEdit->text().trimmed();
    if (!torque.isEmpty()) {
        const plan::TorqueUnit unit = ui_->torqueUnitCombo->currentIndex() == kMilliNewtonMetres
                                          ? plan::TorqueUnit::MilliNewtonMetres
                                          : plan::TorqueUnit::GramCentimetres;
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
            read.*input.value = value;
        } else {
            unreadable_.push_back(NotANumber({input.field}, text));
        }
    }
    traction_ = read;
}

void PullingPanel::SetTraction(const plan::Traction& traction) {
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
    Read();
}

void PullingPanel::ShowDesign(const plan::PlanInputs& design, const plan::ResolvedInputs& resolved) {
    unit_ = design.speedUnit;
    const plan::PullingResults results = plan::WorkOutPulling(plan::PullingInputsOf(design, resolved));
    problems_ = unreadable_;
    for (const plan::Problem& problem : results.problems) problems_.push_back(ProblemWords(problem, {}, numbers_));
    MarkProblems();
    ShowResults(results);
    ui_->pullChart->ShowResults(results, unit_);
}

void PullingPanel::MarkProblems() {
    std::map<QWidget*, QStringList> fieldReasons{{ui_->stallTorqueEdit, {}}};
    std::map<QLabel*, QStringList> groupReasons{{ui_->motorPullReason, {}},
                                                {ui_->gearingPullReason, {}},
                                                {ui_->locoPullReason, {}},
                                                {ui_->trainPullReason, {}}};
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
        if (!groupReasons[reasons].contains(problem.text)) groupReasons[reasons] << problem.text;
    }
    for (const auto& [field, reasons] : fieldReasons) MarkField(field, reasons.join(QLatin1Char('\n')));
    for (const auto& [label, reasons] : groupReasons) ShowReasons(label, reasons);
}

void PullingPanel::ShowResults(const plan::PullingResults& results) {
    const QString unit = SpeedUnitWords(unit_);
    const auto grams = [&](Extended g) { return tr("%1 g").arg(numbers_.Grouped(g, 0)); };
    const auto amps = [&](Extended a) { return tr("%1 A").arg(numbers_.Fixed(a, 3)); };
    const auto speed = [&](const plan::Speed& s) {
        const QString model = tr("%1 m/min").arg(numbers_.Fixed(s.modelMetresPerMinute, 2));
        if (!s.scale.value) return tr("%1 (the scale speed %2)").arg(model, Needs(s.scale.needs));
        return tr("%1 %2 (%3)").arg(numbers_.Fixed(s.scale.value->In(unit_), 2), unit, model);
    };

    ui_->gearingResult->setText(Either(results.gearing, [&](const plan::GearingFigures& gearing) {
        QString text = tr("%1 at %2 % efficiency")
                           .arg(numbers_.Ratio(gearing.ratio, 2), numbers_.Fixed(gearing.efficiency * 100, 1));
        for (const plan::WormStage& worm : gearing.worms) {
            text += QLatin1Char('\n') + tr("Worm of stage %1: ").arg(worm.stage + 1);
            if (const auto& mesh = worm.mesh.value) {
                text += (mesh->selfLocking ? tr("lead angle %1°, self-locking: it will not coast or be pushed (the "
                                                "limit is %2°); ")
                                           : tr("lead angle %1°, not self-locking (the limit is %2°); "))
                            .arg(numbers_.Fixed(mesh->leadDegrees, 3), numbers_.Fixed(mesh->lockingLimitDegrees, 2));
            }
            text += Either(worm.efficiency,
                           [&](Extended e) { return tr("%1 % efficiency").arg(numbers_.Fixed(e * 100, 1)); });
        }
        return text;
    }));
    ui_->stallPullResult->setText(
        Either(results.stallPullGrams, [&](Extended g) { return tr("%1 at the rim").arg(grams(g)); }));
    ui_->adhesionResult->setText(Either(results.adhesionLimitGrams, grams));
    ui_->firstLimitResult->setText(
        Either(results.firstLimit, [](plan::FirstLimit limit) { return ToQString(plan::FirstLimitText(limit)); }));
    ui_->noLoadResult->setText(
        Either(results.motorLine, [&](const plan::MotorLine& motor) { return speed(motor.noLoad); }));
    if (!traction_.pullGrams) {
        ui_->atPullResult->setText(tr("Type a pull to ask about for its speed and current."));
    } else {
        ui_->atPullResult->setText(Either(results.atPull, [&](const plan::AtPull& at) {
            if (at.passes.Any()) {
                return tr("%1: %2: no speed").arg(grams(at.pullGrams), ToQString(plan::PassedLimitsText(at.passes)));
            }
            return tr("%1: %2, %3").arg(grams(at.pullGrams), Either(at.speed, speed), Either(at.amps, amps));
        }));
    }
    ui_->stallAmpsResult->setText(Either(results.stallAmps, [&](Extended a) {
        return results.stallAmpsAboveDecoder.value == true ? tr("%1, above the decoder's rating").arg(amps(a))
                                                           : amps(a);
    }));
    ui_->adhesionAmpsResult->setText(Either(results.ampsAtAdhesionLimit, amps));
    ui_->curveResult->setText(Either(results.curve, [&](const plan::CurveFigures& curve) {
        return tr("%1° of curve, as %2 % of grade")
            .arg(numbers_.Fixed(curve.degrees, 2), numbers_.Fixed(curve.equivalentGradePercent, 3));
    }));
    const auto train = [&](const plan::Outcome<plan::TrainLength>& length, plan::Route route) {
        return Either(length, [&](const plan::TrainLength& t) {
            const QString vehicles = Vehicles(t.vehicles);
            const std::string_view note = plan::TrainLengthNote(t, route);
            return note.empty() ? vehicles : tr("%1: %2").arg(vehicles, ToQString(note));
        });
    };
    ui_->levelResult->setText(train(results.onLevel, plan::Route::Level));
    ui_->gradeResult->setText(train(results.onGrade, plan::Route::Grade));
    ui_->curveVehiclesResult->setText(train(results.onGradeInCurve, plan::Route::GradeInCurve));
    ui_->climbResult->setText(Either(results.chart, [&](const plan::PullChart& chart) {
        QStringList parts;
        const auto crossing = [&](const std::optional<plan::ResistanceLine>& line, const QString& where) {
            if (!line || !chart.trainVehicles) return;
            const QString vehicles = Vehicles(*chart.trainVehicles);
            if (!line->crossing) {
                parts << tr("%1 on %2: too heavy to move").arg(vehicles, where);
                return;
            }
            const Extended at = unit_ == plan::SpeedUnit::Mph ? line->crossing->scaleMph : line->crossing->scaleKmh;
            parts << tr("%1 on %2 at %3 %4").arg(vehicles, where, numbers_.Fixed(at, 2), unit);
        };
        crossing(chart.level, tr("the level"));
        crossing(chart.grade, tr("the grade"));
        return parts.isEmpty() ? tr("needs the weight of a vehicle") : parts.join(QLatin1Char('\n'));
    }));
}

}  // namespace tovrel::planner
