// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "calc/window_operations.h"

namespace tovrel::test {

// A window that always holds the start texts, with the speed pair locked and
// "2mm (1:152.4)" selected, and forgets whatever is written: every run does
// the same work, and none of it is logged.
class NoOpWindow final : public WindowOperations {
  public:
    std::string BoxText(ValueBox box) const override {
        static constexpr std::array<std::string_view, 5> kTexts{"16500", "38", "10", "13.64", "78"};
        return std::string(kTexts[static_cast<std::size_t>(box)]);
    }
    void SetBoxText(ValueBox, std::string_view) override {}
    bool IsLocked(Lock lock) const override { return lock == Lock::Speed; }
    int SelectedScaleHundredths() const override { return 15240; }
    void ShowMessage(std::string_view) override {}
};

}  // namespace tovrel::test
