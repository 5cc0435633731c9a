// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

#include "calc/window_operations.h"
#include "tests/support/start_texts.h"

namespace tovrel::test {

// A window that always holds the start texts, with the speed pair locked and
// "2mm (1:152.4)" selected, and forgets whatever is written: every run does
// the same work, and none of it is logged.
class NoOpWindow final : public WindowOperations {
  public:
    std::string BoxText(ValueBox box) const override { return std::string(kStartTexts[static_cast<std::size_t>(box)]); }
    void SetBoxText(ValueBox, std::string_view) override {}
    bool IsLocked(Lock lock) const override { return lock == Lock::Speed; }
    int SelectedScaleHundredths() const override { return 15240; }
    void ShowMessage(std::string_view) override {}
};

}  // namespace tovrel::test
