// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "calc/window_operations.h"

class QCheckBox;
class QLineEdit;

namespace tovrel {

class ScaleBox;

// What a run of the recalculation needs of the window, done on the window's
// own controls.
class FormOperations final : public WindowOperations {
  public:
    FormOperations(std::array<QLineEdit*, 5> valueBoxes, std::array<QCheckBox*, 4> lockBoxes, const ScaleBox& scaleBox);

    std::string BoxText(ValueBox box) const override;
    void SetBoxText(ValueBox box, std::string_view text) override;
    bool IsLocked(Lock lock) const override;
    int SelectedScaleHundredths() const override;
    void ShowMessage(std::string_view text) override;

  private:
    std::array<QLineEdit*, 5> valueBoxes_;  // by source number
    std::array<QCheckBox*, 4> lockBoxes_;   // motor, gear, wheel, speed
    const ScaleBox& scaleBox_;
};

}  // namespace tovrel
