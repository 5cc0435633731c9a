#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "errors.h"
#include "recalculate.h"

namespace tovrel::soak {

// The window's contents as plain values, for running the core on a copy of
// what the real window held; messages are noted instead of shown.
class WindowCopy final : public WindowOperations {
  public:
    std::array<std::string, 5> texts;          // by source number
    std::array<bool, 4> locks{};               // motor, gear, wheel, speed
    std::optional<int> hundredths;             // no value: no scale entry selected
    std::vector<std::string> messages;

    std::string BoxText(ValueBox box) const override { return texts[static_cast<std::size_t>(box)]; }
    void SetBoxText(ValueBox box, std::string_view text) override {
        texts[static_cast<std::size_t>(box)] = std::string(text);
    }
    bool IsLocked(Lock lock) const override { return locks[static_cast<std::size_t>(lock)]; }
    int SelectedScaleHundredths() const override {
        if (!hundredths) throw ListIndexError(-1);
        return *hundredths;
    }
    void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
};

}  // namespace tovrel::soak
