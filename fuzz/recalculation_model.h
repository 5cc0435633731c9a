// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/recording_window.h"

namespace fuzz {

// Everything a run can see: box texts, locks, the selected scale (its ratio
// in hundredths, none when no entry is selected), the decimal separator.
struct RunSetup {
    std::array<std::string, 5> texts;
    std::array<bool, 4> locks{};
    std::optional<int> selectedHundredths;
    std::string separator = ".";
    std::uint8_t source = 0;
};

struct RunOutcome {
    std::vector<tovrel::test::WindowEffect> events;
    std::optional<std::string> fault;  // the message of the exception that ended the run
};

// What a run should do, worked out step by step from the drive rules with
// its own arithmetic: plain extended-precision operations on the FPU, with
// faults taken from the FPU's exception flags rather than from tests of the
// operands. Reading and writing numbers uses ParseNumber and FormatNumber.
RunOutcome ExpectedRun(const RunSetup& setup);

}  // namespace fuzz
