#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "errors.h"
#include "recalculate.h"

namespace fuzz {

// One thing a run did to the window, in order.
struct WindowEvent {
    enum class Kind { Read, Write, Message, ScaleLookup };
    Kind kind;
    int box = -1;      // Read, Write
    std::string text;  // Write, Message

    friend bool operator==(const WindowEvent&, const WindowEvent&) = default;
};

// Window state held in plain values; every call a run makes is logged.
class FakeWindow final : public tovrel::WindowOperations {
  public:
    std::array<std::string, 5> texts;
    std::array<bool, 4> locks{};
    std::optional<int> selectedHundredths;  // no value: no scale entry selected
    mutable std::vector<WindowEvent> events;

    std::string BoxText(tovrel::ValueBox box) const override {
        events.push_back({WindowEvent::Kind::Read, static_cast<int>(box), {}});
        return texts[static_cast<std::size_t>(box)];
    }
    void SetBoxText(tovrel::ValueBox box, std::string_view text) override {
        events.push_back({WindowEvent::Kind::Write, static_cast<int>(box), std::string(text)});
        texts[static_cast<std::size_t>(box)] = std::string(text);
    }
    bool IsLocked(tovrel::Lock lock) const override { return locks[static_cast<std::size_t>(lock)]; }
    int SelectedScaleHundredths() const override {
        events.push_back({WindowEvent::Kind::ScaleLookup, -1, {}});
        if (!selectedHundredths) throw tovrel::ListIndexError(-1);  // as the scale list does
        return *selectedHundredths;
    }
    void ShowMessage(std::string_view text) override {
        events.push_back({WindowEvent::Kind::Message, -1, std::string(text)});
    }
};

}  // namespace fuzz
