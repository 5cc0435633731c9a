// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <vector>

#include <QStringList>
#include <QWidget>

#include "plan/inputs.h"
#include "plan/parts_library.h"
#include "plan/resolved_inputs.h"
#include "planner/locale_numbers.h"
#include "planner/problem_words.h"

class QLabel;
class QLineEdit;

namespace Ui {
class InputsPanel;
}

namespace tovrel::planner {

// What the inputs hold: the planning core's inputs, and the texts that are
// no number (which leave their input out, as if not entered).
struct InputsReading {
    plan::PlanInputs inputs;
    std::vector<ShownProblem> notNumbers;
    QStringList offerTexts;  // the ratios on offer as typed, by index in inputs.offers
};

// The design's inputs: the loco's name and notes, the scale, the driving
// wheel, the target speed, the motor, the gearing, the ratios on offer, the
// unit scale speeds are shown in and the sizes of the gears. The motor, the
// gearing and the ratios on offer can be taken from the builder's parts
// library, by name: the part's name is kept as a label beside the values it
// filled in, until one of them is changed. Each change the user makes is checked
// at once: a value that cannot be used is marked at its field, with the
// reason under its group, and what the planning core made of the inputs
// (the model wheel, the motor's top speed, the train's ratio) is said beside
// them. Then inputsChanged() tells the window.
class InputsPanel : public QWidget {
    Q_OBJECT

  public:
    explicit InputsPanel(QWidget* parent = nullptr);
    ~InputsPanel() override;

    const InputsReading& Reading() const { return reading_; }
    const plan::ResolvedInputs& Resolved() const { return resolved_; }
    // Every problem as shown: the texts that are no number, then the core's.
    const std::vector<ShownProblem>& Problems() const { return problems_; }

    // Fills the fields from a design, without inputsChanged().
    void SetInputs(const plan::PlanInputs& inputs);
    // Makes the train the design's gearing, as if the user had typed it.
    void UseTrain(const plan::GearTrain& train);

    // The builder's parts, which the part buttons offer by name.
    void SetLibrary(const plan::PartsLibrary& library);
    // A part of the library made the design's, as if the user had chosen it
    // from its button's menu: its values in the fields, its name shown as
    // the label, which stays while the values are the part's. The motor's
    // stall torque and currents have no field here: motorPartChosen() hands
    // the part to whoever keeps them, before inputsChanged().
    void UseMotorPart(const plan::MotorPart& motor);
    void UseGearboxPart(const plan::GearboxPart& gearbox);
    // Every gearbox of the library on offer, named (plan::OffersFromParts).
    void OfferGearboxParts();

    // What the ideal ratio still lacks, as phrases: "a scale", "the motor's
    // rated voltage". An input that is there but cannot be used is left to
    // its mark.
    QStringList MissingForIdeal() const;

    // The field a user starts at.
    QWidget* FirstField() const;

  signals:
    void inputsChanged();
    void motorPartChosen(const plan::MotorPart& motor);

  private:
    // Where an input is shown: its fields, and the label under its group that
    // lists the group's problems.
    struct FieldPlace {
        std::vector<QWidget*> fields;
        QLabel* reasons = nullptr;
    };

    void BuildChoices();
    void BuildFieldPlaces();
    void ConnectEdits();
    void UpdateEnabled();
    void Changed();
    void Check();
    InputsReading ReadFields() const;
    void MarkProblems();
    void ShowWorkedOut();
    void FillPartMenus();
    void ShowPartLabels();
    // The parts' names that still hold for the values read.
    void KeepPartLabels(plan::PlanInputs& inputs) const;
    std::vector<QLineEdit*> NumberEdits() const;

    std::unique_ptr<Ui::InputsPanel> ui_;
    LocaleNumbers numbers_;
    std::vector<FieldPlace> places_;  // by plan::Field
    std::vector<QLabel*> reasonLabels_;
    InputsReading reading_;
    plan::ResolvedInputs resolved_;
    std::vector<ShownProblem> problems_;

    plan::PartsLibrary library_;
    // The parts the values came from, and the values they gave: a label
    // holds while its values do.
    std::string motorPart_;
    std::optional<plan::MotorInput> partMotor_;
    std::string gearboxPart_;
    std::optional<plan::GearingInput> partGearing_;
    std::optional<plan::GearSizes> partSizes_;  // when the gearbox gave sizes
    std::vector<std::string> offerNames_;
    std::vector<double> partOffers_;
};

}  // namespace tovrel::planner
