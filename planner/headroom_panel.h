// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include <QColor>
#include <QWidget>

#include "plan/drive_speeds.h"
#include "plan/inputs.h"
#include "plan/plan.h"
#include "planner/locale_numbers.h"

namespace Ui {
class HeadroomPanel;
}

namespace tovrel::planner {

// The motor headroom: for the design's gearing, at 10 % … 120 % of the
// target scale speed, the motor speed it takes and its share of the
// no-load speed at the supply, each row's zone on its colour and in words
// (so that it reads without colour too). A motor given only by its top
// speed has no no-load speed: the panel says the table needs one.
class HeadroomPanel : public QWidget {
    Q_OBJECT

  public:
    enum Column { kPercentOfTarget, kScaleSpeed, kMotorRpm, kPercentOfNoLoad, kZone, kColumns };

    explicit HeadroomPanel(QWidget* parent = nullptr);
    ~HeadroomPanel() override;

    void ShowPlan(const plan::PlanInputs& inputs, const plan::Plan& plan);

    static QColor ZoneColour(plan::HeadroomZone zone);

  private:
    std::unique_ptr<Ui::HeadroomPanel> ui_;
    LocaleNumbers numbers_;
};

// What a worked-out answer still needs, in words: "a scale, a driving wheel
// and the motor's no-load speed".
QString NeedsWords(const std::vector<plan::Field>& needs);

}  // namespace tovrel::planner
