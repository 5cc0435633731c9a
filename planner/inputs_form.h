// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include <QObject>
#include <QStringList>

#include "plan/inputs.h"
#include "plan/resolved_inputs.h"
#include "planner/locale_text.h"
#include "planner/problem_text.h"

class QLabel;
class QLineEdit;
class QWidget;

namespace Ui {
class PlannerWindow;
}

namespace tovrel::planner {

// What the inputs hold: the planning core's inputs, and the texts that are
// no number (which leave their input out, as if not entered).
struct FormReading {
    plan::PlanInputs inputs;
    std::vector<ShownProblem> notNumbers;
    QStringList offerTexts;  // the ratios on offer as typed, by index in inputs.offers
};

// The input side of the window: turns its fields into the planning core's
// inputs and back, marks the problems at the fields they belong to, and
// says beside them what the core made of them (the model wheel, the
// motor's top speed, the train's ratio, the scale's NEM 661 class). Every
// change the user makes is reported as edited(), at once.
class InputsForm : public QObject {
    Q_OBJECT

  public:
    InputsForm(Ui::PlannerWindow& ui, const LocaleText& numbers, QObject* parent = nullptr);

    FormReading Read() const;
    // Fills the fields from a design, without edited().
    void Write(const plan::PlanInputs& inputs);
    // Makes the train the design's gearing, as if the user had typed it.
    void UseTrain(const plan::GearTrain& train);

    // Marks every problem (texts that are no number and the core's) at its
    // fields with the reasons under them, and shows what was worked out.
    // Returns the problems as shown.
    std::vector<ShownProblem> ShowCheck(const FormReading& reading, const plan::ResolvedInputs& resolved);

    // What the ideal ratio still needs, as phrases: "a scale", "the motor's
    // rated voltage". An input that is there but cannot be used is left to
    // its mark.
    QStringList Needs(const plan::ResolvedInputs& resolved) const;

  signals:
    void edited();

  private:
    void BuildChoices();
    void ConnectEdits();
    void UpdateEnabled();
    std::vector<QWidget*> FieldsOf(plan::FieldRef where) const;
    QLabel* ReasonLabelOf(plan::Field field) const;
    std::vector<QLineEdit*> NumberEdits() const;

    Ui::PlannerWindow& ui_;
    const LocaleText& numbers_;
};

}  // namespace tovrel::planner
