// SPDX-License-Identifier: GPL-3.0-or-later
// Runs Recalculate on a fake window with random box texts, locks, source and
// scale, and checks what the run did against the rules: which boxes it may
// write, when it may show the number message, which faults it may raise,
// and, step by step, against an independent working of the same run.
//
// Input: a header line, then up to five lines of box texts.
//   header byte 0: source, byte % 6 ('0' to '5');
//   bytes 1-4: the motor, gear, wheel and speed locks, set when the lowest
//              bit is ('1' set, '0' clear);
//   byte 5: the selected scale entry '0' to '8'; anything else, none;
//   byte 6: the separator: ',' for ",", bytes from 0x80 for "٫", else ".".
//   Missing header bytes count as '0', except the scale ('1') and the
//   separator (".").
// Text lines, in box order (RPMBox, GearRatioBox, WheelSizeBox, SpeedBox,
// ModelmphBox): the line's bytes, or, for a line that starts with "#", the
// entry of kInterestingTexts picked by the next byte. Missing lines hold the
// window's start texts.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <iterator>
#include <string>
#include <string_view>

#include "calc/number_text.h"
#include "calc/recalculate.h"
#include "calc/scale_table.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/recalculation_model.h"
#include "tests/support/recording_window.h"

namespace {

using fuzz::Quoted;
using fuzz::RunOutcome;
using fuzz::RunSetup;
using tovrel::test::WindowEffect;

// clang-format off
constexpr std::string_view kInterestingTexts[] = {
    "", "0", "-0", "16500", "38", "10", "13.64", "78", "13,64", "13\xD9\xAB" "64", "abc", " 12 ", ".", "-.", "+",
    "5E", "\t5", "1E400", "-1E400", "1E308", "1.7976931348623157E308", "1.8E308", "-1.7976931348623157E308",
    "4.9E-324", "2.2250738585072014E-308", "1E-320", "1E-400", "1E600", "1E4932", "1E5000", "0.01", "0.005",
    "9999999.6", "123456789", "-2.5", "1E7", "0.0000001", "1E-5", "3.183098861837907", "6.283185307179586",
};
// clang-format on

// clang-format off
constexpr std::string_view kFaultMessages[] = {
    "Floating point division by zero",
    "Invalid floating point operation",
    "Floating point overflow",
    "List index out of bounds (-1)",
};
// clang-format on

constexpr std::string_view kNotANumber = "Sorry, but what you typed is not a recognisable number.";

RunSetup SetupFromInput(std::string_view input) {
    const std::size_t headerEnd = std::min(input.find('\n'), input.size());
    std::string header(input.substr(0, headerEnd));
    const std::string defaults = "000001.";
    if (header.size() < defaults.size()) header += defaults.substr(header.size());
    input.remove_prefix(std::min(headerEnd + 1, input.size()));

    RunSetup setup;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(header[i]); };
    setup.source = static_cast<std::uint8_t>(byte(0) % 6);
    for (std::size_t i = 0; i < 4; ++i) setup.locks[i] = byte(1 + i) & 1;
    if (byte(5) >= '0' && byte(5) <= '8') setup.selectedHundredths = tovrel::kScaleTable[byte(5) - '0'].hundredths;
    setup.separator = byte(6) == ',' ? "," : byte(6) >= 0x80 ? "\xD9\xAB" : ".";

    for (std::size_t box = 0; box < setup.texts.size(); ++box) {
        if (input.empty()) {
            setup.texts[box] = std::string(tovrel::test::kStartTexts[box]);
            continue;
        }
        const std::size_t lineEnd = std::min(input.find('\n'), input.size());
        const std::string_view line = input.substr(0, lineEnd);
        input.remove_prefix(std::min(lineEnd + 1, input.size()));
        if (line.starts_with('#')) {
            const unsigned char pick = line.size() > 1 ? static_cast<unsigned char>(line[1]) : 0;
            setup.texts[box] = std::string(kInterestingTexts[pick % std::size(kInterestingTexts)]);
        } else {
            setup.texts[box] = std::string(line);
        }
    }
    return setup;
}

std::string Describe(const RunSetup& setup) {
    std::string text = "source " + std::to_string(setup.source) + ", locks ";
    for (bool lock : setup.locks) text += lock ? '1' : '0';
    text += ", scale " + (setup.selectedHundredths ? std::to_string(*setup.selectedHundredths) : "none");
    text += ", separator " + Quoted(setup.separator) + ", texts";
    for (const std::string& box : setup.texts) text += " " + Quoted(box);
    return text;
}

int BoxNumber(const WindowEffect& effect) { return static_cast<int>(effect.box); }

std::string Describe(const RunOutcome& outcome) {
    std::string text;
    for (const WindowEffect& event : outcome.events) {
        switch (event.kind) {
            case WindowEffect::Kind::ReadBox: text += "\n    read " + std::to_string(BoxNumber(event)); break;
            case WindowEffect::Kind::WriteBox:
                text += "\n    write " + std::to_string(BoxNumber(event)) + " " + Quoted(event.text);
                break;
            case WindowEffect::Kind::Message: text += "\n    message"; break;
            case WindowEffect::Kind::ScaleLookup: text += "\n    scale lookup"; break;
        }
    }
    text += "\n    " + (outcome.fault ? "fault " + Quoted(*outcome.fault) : std::string("completed"));
    return text;
}

// The rules that hold for any run, stated on their own so that a broken one
// is named plainly.
void CheckRules(const RunSetup& setup, const RunOutcome& actual) {
    const std::string where = Describe(setup) + Describe(actual);

    if (actual.fault) {
        FUZZ_CHECK(
            std::find(std::begin(kFaultMessages), std::end(kFaultMessages), *actual.fault) != std::end(kFaultMessages),
            "unexpected exception: %s", where.c_str());
    }

    // Writes: the solved quantity's boxes (the first checked lock), and
    // SpeedBox when a scale speed was entered with the speed pair unlocked.
    const auto& locks = setup.locks;
    const auto first = std::find(locks.begin(), locks.end(), true);
    const long solved = first == locks.end() ? -1 : first - locks.begin();
    const bool scaleSpeedInput = !locks[3] && setup.source == 4;
    int messages = 0;
    for (const WindowEffect& event : actual.events) {
        if (event.kind == WindowEffect::Kind::WriteBox) {
            const bool allowed = BoxNumber(event) == solved || (solved == 3 && BoxNumber(event) == 4) ||
                                 (scaleSpeedInput && BoxNumber(event) == 3);
            FUZZ_CHECK(allowed, "box %d written: %s", BoxNumber(event), where.c_str());
        }
        if (event.kind == WindowEffect::Kind::ReadBox) {
            const int lock = BoxNumber(event) == 4 ? 3 : BoxNumber(event);
            FUZZ_CHECK(!locks[static_cast<std::size_t>(lock)], "locked box %d read: %s", BoxNumber(event),
                       where.c_str());
        }
        if (event.kind == WindowEffect::Kind::Message) {
            ++messages;
            FUZZ_CHECK(event.text == kNotANumber, "unexpected message %s: %s", Quoted(event.text).c_str(),
                       where.c_str());
            const int sourceLock = setup.source == 4 ? 3 : setup.source;
            FUZZ_CHECK(setup.source < 5 && !locks[static_cast<std::size_t>(sourceLock)] &&
                           !tovrel::ParseNumber(setup.texts[setup.source], setup.separator).has_value(),
                       "message for a box other than the unlocked, unreadable source: %s", where.c_str());
        }
    }
    FUZZ_CHECK(messages <= 1, "message shown %d times: %s", messages, where.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const RunSetup setup = SetupFromInput(std::string_view(reinterpret_cast<const char*>(data), size));

    tovrel::test::RecordingWindow window;
    window.texts = setup.texts;
    window.locks = setup.locks;
    window.selectedHundredths = setup.selectedHundredths;
    tovrel::SetDecimalSeparator(setup.separator);

    RunOutcome actual;
    try {
        tovrel::Recalculate(window, setup.source);
    } catch (const std::exception& error) {
        actual.fault = error.what();
    }
    actual.events = window.effects;

    CheckRules(setup, actual);
    const RunOutcome expected = fuzz::ExpectedRun(setup);
    FUZZ_CHECK(actual.events == expected.events && actual.fault == expected.fault, "%s\n  run did:%s\n  expected:%s",
               Describe(setup).c_str(), Describe(actual).c_str(), Describe(expected).c_str());
    return 0;
}
