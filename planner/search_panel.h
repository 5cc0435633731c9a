// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "plan/gear_search.h"
#include "plan/plan.h"
#include "planner/locale_numbers.h"
#include "planner/problem_words.h"
#include "planner/search_run.h"

class QButtonGroup;

namespace Ui {
class SearchPanel;
}

namespace tovrel::planner {

// The gear search: what to aim at (the plan's NEM 661 band, or near a
// ratio), the shape of the trains (a worm then spur stages, or spur gears
// only, and how many spur stages), the gears to try (a range of teeth or a
// list), and the trains found, with the button that makes the chosen one the
// design's gearing.
//
// It runs only when asked (the Search button, or Enter in one of its
// fields), never while the user types, and on a thread of its own with
// copies of the request and the plan: the window stays alive, Cancel (or
// Esc) stops it, and a progress bar shows once it has run half a second.
// The rows stay as found when the inputs change, and say so.
class SearchPanel : public QWidget {
    Q_OBJECT

  public:
    explicit SearchPanel(QWidget* parent = nullptr);
    ~SearchPanel() override;

    // The design as it is now: what a search works from. `inputProblems`
    // are the inputs panel's; a gear size that is no number among them stops
    // a search, as one out of its range does.
    void SetPlan(const plan::PlanInputs& inputs, const plan::Plan& plan,
                 const std::vector<ShownProblem>& inputProblems);
    void Search();
    void Cancel();
    bool Running() const { return run_ != nullptr; }

    // What runs the searches: plan::SearchGearTrains unless a test gives a
    // stand-in (one that takes its time, to show the progress bar).
    void SetSearcher(SearchRun::Searcher searcher);

    // The search whose rows are shown, and the plan it ranked them by.
    struct Found {
        plan::Plan plan;
        plan::SearchRequest request;
        plan::SearchOutcome outcome;
    };
    const std::optional<Found>& LastSearch() const { return found_; }

  signals:
    void useTrain(const plan::GearTrain& train);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // What the fields hold, to tell whether the rows still answer them.
    struct Fields {
        bool band;
        QString wanted;
        bool worm;
        int stages;
        QString spurTeeth;
        QString wormTeeth;
        friend bool operator==(const Fields&, const Fields&) = default;
    };
    // The parts of a design the rows depend on.
    struct Basis {
        std::optional<plan::ScaleInput> scale;
        std::optional<plan::WheelInput> wheel;
        std::optional<plan::TargetInput> target;
        std::optional<plan::MotorInput> motor;
        plan::GearSizes sizes;
        friend bool operator==(const Basis&, const Basis&) = default;
    };
    static Basis BasisOf(const plan::PlanInputs& inputs);

    void ChooseShape(bool worm);
    void FieldEdited();
    void UpdateEnabled();
    Fields ReadFields() const;
    std::optional<plan::SearchRequest> ReadRequest(std::vector<ShownProblem>& problems) const;
    void MarkProblems(const std::vector<ShownProblem>& problems);
    void Finished(const plan::SearchOutcome& outcome, bool outOfMemory);
    void ShowProgress();
    void ShowRows();
    void ShowStale();
    QString Heading() const;
    QString MoreRowsLine() const;
    void UseChosen();

    std::unique_ptr<Ui::SearchPanel> ui_;
    QButtonGroup* aimGroup_;
    QButtonGroup* shapeGroup_;
    LocaleNumbers numbers_;

    // The design now.
    plan::Plan plan_;
    Basis basis_;
    plan::SpeedUnit unit_ = plan::SpeedUnit::Mph;
    std::vector<ShownProblem> sizeProblems_;  // gear sizes typed that are no number
    bool aimChosen_ = false;                  // the user chose the aim: it no longer follows the plan
    int stagesAfterWorm_;                     // each shape's spur stages, kept for going back to it
    int stagesAlone_;

    // The search running, and when it started.
    SearchRun::Searcher searcher_ = plan::SearchGearTrains;
    SearchRun* run_ = nullptr;
    Fields runFields_{};
    Basis runBasis_;
    QElapsedTimer runClock_;
    QTimer progressTimer_;

    // The rows shown, and what they were found for.
    std::optional<Found> found_;
    Fields foundFields_{};
    Basis foundBasis_;
    QString stopped_;  // why a search ended with no rows: stopped, or out of memory
};

}  // namespace tovrel::planner
