// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/errors.h"
#include "calc/window_operations.h"
#include "tests/support/scoped_separator.h"
#include "tests/support/start_texts.h"

namespace tovrel::test {

// One thing a run did to the window, in the order it happened.
struct WindowEffect {
    enum class Kind { ReadBox, WriteBox, Message, ScaleLookup };
    Kind kind;
    tovrel::ValueBox box = tovrel::ValueBox::Rpm;  // ReadBox, WriteBox
    std::string text;                              // WriteBox, Message

    friend bool operator==(const WindowEffect&, const WindowEffect&) = default;
};

inline WindowEffect ReadBox(tovrel::ValueBox box) { return {WindowEffect::Kind::ReadBox, box, {}}; }
inline WindowEffect WriteBox(tovrel::ValueBox box, std::string text) {
    return {WindowEffect::Kind::WriteBox, box, std::move(text)};
}
inline WindowEffect Message(std::string_view text) {
    return {WindowEffect::Kind::Message, tovrel::ValueBox::Rpm, std::string(text)};
}
inline WindowEffect ScaleLookup() { return {WindowEffect::Kind::ScaleLookup, tovrel::ValueBox::Rpm, {}}; }

inline const char* BoxName(tovrel::ValueBox box) {
    switch (box) {
        case tovrel::ValueBox::Rpm: return "RPMBox";
        case tovrel::ValueBox::GearRatio: return "GearRatioBox";
        case tovrel::ValueBox::WheelSize: return "WheelSizeBox";
        case tovrel::ValueBox::Speed: return "SpeedBox";
        case tovrel::ValueBox::ScaleSpeed: return "ModelmphBox";
    }
    return "?";
}

// Short names for the boxes in tables of cases.
inline constexpr tovrel::ValueBox kRpm = tovrel::ValueBox::Rpm;
inline constexpr tovrel::ValueBox kGear = tovrel::ValueBox::GearRatio;
inline constexpr tovrel::ValueBox kWheel = tovrel::ValueBox::WheelSize;
inline constexpr tovrel::ValueBox kSpeed = tovrel::ValueBox::Speed;
inline constexpr tovrel::ValueBox kMph = tovrel::ValueBox::ScaleSpeed;

// Readable failure output from GoogleTest.
inline void PrintTo(const WindowEffect& effect, std::ostream* out) {
    switch (effect.kind) {
        case WindowEffect::Kind::ReadBox: *out << "read " << BoxName(effect.box); break;
        case WindowEffect::Kind::WriteBox: *out << "write " << BoxName(effect.box) << " '" << effect.text << "'"; break;
        case WindowEffect::Kind::Message: *out << "message \"" << effect.text << "\""; break;
        case WindowEffect::Kind::ScaleLookup: *out << "scale lookup"; break;
    }
}

// A window made of plain values, a copy of what the real one holds, that logs
// every box read, box write, message and scale lookup. It starts as the
// program's window does: the five start texts, only the speed pair locked,
// "2mm (1:152.4)" selected.
class RecordingWindow final : public tovrel::WindowOperations {
  public:
    std::array<std::string, 5> texts{std::string(kStartTexts[0]), std::string(kStartTexts[1]),
                                     std::string(kStartTexts[2]), std::string(kStartTexts[3]),
                                     std::string(kStartTexts[4])};
    std::array<bool, 4> locks{false, false, false, true};
    std::optional<int> selectedHundredths = 15240;  // no value: no entry selected
    mutable std::vector<WindowEffect> effects;

    std::string& Text(tovrel::ValueBox box) { return texts[static_cast<std::size_t>(box)]; }

    void LockOnly(std::initializer_list<tovrel::Lock> checked) {
        locks.fill(false);
        for (tovrel::Lock lock : checked) locks[static_cast<std::size_t>(lock)] = true;
    }

    // Sets the window up for one case: the start texts and the typed texts
    // written with `separator`, exactly the given locks, and the scale entry
    // (no value: none selected).
    void Arrange(const std::vector<std::pair<tovrel::ValueBox, std::string>>& typed,
                 const std::vector<tovrel::Lock>& checked, std::optional<int> hundredths, std::string_view separator) {
        for (std::string& text : texts) text = WithSeparator(text, separator);
        for (const auto& [box, text] : typed) Text(box) = WithSeparator(text, separator);
        locks.fill(false);
        for (tovrel::Lock lock : checked) locks[static_cast<std::size_t>(lock)] = true;
        selectedHundredths = hundredths;
    }

    std::string BoxText(tovrel::ValueBox box) const override {
        effects.push_back(ReadBox(box));
        return texts[static_cast<std::size_t>(box)];
    }
    void SetBoxText(tovrel::ValueBox box, std::string_view text) override {
        effects.push_back(WriteBox(box, std::string(text)));
        texts[static_cast<std::size_t>(box)] = std::string(text);
    }
    bool IsLocked(tovrel::Lock lock) const override { return locks[static_cast<std::size_t>(lock)]; }
    int SelectedScaleHundredths() const override {
        effects.push_back(ScaleLookup());
        if (!selectedHundredths) throw tovrel::ListIndexError(-1);  // as the scale list does
        return *selectedHundredths;
    }
    void ShowMessage(std::string_view text) override { effects.push_back(Message(text)); }

    // The messages shown so far, in order.
    std::vector<std::string> Messages() const {
        std::vector<std::string> messages;
        for (const WindowEffect& effect : effects) {
            if (effect.kind == WindowEffect::Kind::Message) messages.push_back(effect.text);
        }
        return messages;
    }
};

// The expected effects with every written text in `separator`.
inline std::vector<WindowEffect> WithSeparator(std::vector<WindowEffect> effects, std::string_view separator) {
    for (WindowEffect& effect : effects) {
        if (effect.kind == WindowEffect::Kind::WriteBox) effect.text = WithSeparator(effect.text, separator);
    }
    return effects;
}

}  // namespace tovrel::test
