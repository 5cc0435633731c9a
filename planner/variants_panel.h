// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include <QWidget>

#include "plan/inputs.h"
#include "planner/locale_numbers.h"

namespace Ui {
class VariantsPanel;
}

namespace tovrel::planner {

// The design and its variants side by side, a column each: the motor at
// top speed, the ratio, the top scale speed, the per cent of the target,
// the NEM 661 verdict, and the stall pull and train length where the design
// has them (plan::CompareVariants). A click on a column shows that one in
// the whole window; the buttons add a variant from what is shown, rename
// and remove the one shown, and go back to the design. The window does
// what they ask and shows the outcome with ShowVariants.
class VariantsPanel : public QWidget {
    Q_OBJECT

  public:
    enum Row { kMotor, kRatio, kTopSpeed, kPercent, kVerdict, kStallPull, kVehicles, kRows };

    explicit VariantsPanel(QWidget* parent = nullptr);
    ~VariantsPanel() override;

    // `shown` is the variant the window shows, none for the design's own inputs.
    void ShowVariants(const plan::PlanInputs& design, std::optional<std::size_t> shown);

  signals:
    // A variant named so, made of the inputs shown now.
    void addRequested(const QString& name);
    void renameRequested(std::size_t index, const QString& name);
    void removeRequested(std::size_t index);
    // The variant at this index shown, or the design's own inputs (none).
    void showRequested(std::optional<std::size_t> index);

  private:
    void ColumnClicked(int column);

    std::unique_ptr<Ui::VariantsPanel> ui_;
    LocaleNumbers numbers_;
    std::optional<std::size_t> shown_;
    std::size_t variantCount_ = 0;
};

}  // namespace tovrel::planner
