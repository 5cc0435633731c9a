// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QWidget>

#include "calc/extended.h"
#include "plan/gear_search.h"
#include "planner/locale_numbers.h"

namespace Ui {
class SearchPanel;
}

namespace tovrel::planner {

// The gear search: the wanted ratio (the ideal unless one is typed), the
// tooth ranges, the list of trains found and the button that makes the
// chosen one the design's gearing. It runs only when asked (the Search
// button, or Enter in one of its fields), never while the user types.
class SearchPanel : public QWidget {
    Q_OBJECT

  public:
    explicit SearchPanel(QWidget* parent = nullptr);
    ~SearchPanel() override;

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

    std::unique_ptr<Ui::SearchPanel> ui_;
    LocaleNumbers numbers_;
    std::optional<Extended> ideal_;
    std::vector<plan::SearchRow> results_;
};

}  // namespace tovrel::planner
