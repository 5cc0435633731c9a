// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QWidget>

#include "plan/inputs.h"
#include "plan/pulling.h"
#include "plan/resolved_inputs.h"
#include "plan/traction.h"
#include "planner/locale_numbers.h"
#include "planner/problem_words.h"

class QLabel;
class QLineEdit;

namespace Ui {
class PullingPanel;
}

namespace tovrel::planner {

class PullChart;

// What the loco can pull: the motor's stall torque and currents, the
// gearing's efficiency, the loco's weights and grip, the train and the
// line it runs on; and, worked out by the planning core from these and the
// design's motor, gearing, wheel and scale, the stall pull, the adhesion
// limit, the speed and current at a pull, the train it can start, and the
// chart of pull against scale speed. Each result says what it still needs.
//
// A change the user makes is read at once and tractionChanged() sent; the
// window composes the design and hands it back to ShowDesign.
class PullingPanel : public QWidget {
    Q_OBJECT

  public:
    explicit PullingPanel(QWidget* parent = nullptr);
    ~PullingPanel() override;

    // What the fields hold, as the design keeps it; a text that is no
    // number leaves its input out and is one of Unreadable().
    const plan::Traction& Traction() const { return traction_; }
    const std::vector<ShownProblem>& Unreadable() const { return unreadable_; }
    // Every problem shown at this panel's fields, as ShowDesign last found them.
    const std::vector<ShownProblem>& Problems() const { return problems_; }

    // Fills the fields from a design, without tractionChanged().
    void SetTraction(const plan::Traction& traction);

    // The whole design as the window composes it, with its inputs resolved.
    void ShowDesign(const plan::PlanInputs& design, const plan::ResolvedInputs& resolved);

    PullChart* Chart() const;

  signals:
    void tractionChanged();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Input {
        QLineEdit* edit;
        plan::Field field;
        std::optional<double> plan::Traction::*value;
        QLabel* reasons;
    };
    void Changed();
    void Read();
    void MarkProblems();
    void ShowResults(const plan::PullingResults& results);

    std::unique_ptr<Ui::PullingPanel> ui_;
    LocaleNumbers numbers_;
    std::vector<Input> inputs_;
    plan::Traction traction_;
    plan::SpeedUnit unit_ = plan::SpeedUnit::Mph;
    std::vector<ShownProblem> unreadable_;
    std::vector<ShownProblem> problems_;
};

}  // namespace tovrel::planner
