// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <vector>

#include <QObject>

#include "calc/extended.h"
#include "plan/gear_search.h"
#include "planner/locale_text.h"

namespace Ui {
class PlannerWindow;
}

namespace tovrel::planner {

// The gear search: the wanted ratio (the ideal unless one is typed), the
// tooth ranges, the list of trains found and the button that makes the
// chosen one the design's gearing. It runs only when asked (the Search
// button, or Enter in one of its fields), never while the user types.
class SearchPanel : public QObject {
    Q_OBJECT

  public:
    SearchPanel(Ui::PlannerWindow& ui, const LocaleText& numbers, QObject* parent = nullptr);

    // The ratio searched for when none is typed.
    void SetIdeal(std::optional<Extended> ideal);
    void Search();

  signals:
    void useTrain(const plan::GearTrain& train);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowResults();
    void UseChosen();

    Ui::PlannerWindow& ui_;
    const LocaleText& numbers_;
    std::optional<Extended> ideal_;
    std::vector<plan::SearchResult> results_;
};

}  // namespace tovrel::planner
