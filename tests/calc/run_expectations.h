// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <tuple>

#include "calc/recalculate.h"
#include "tests/support/recording_window.h"

namespace tovrel::test {

// The message a run shows for an unreadable number in the box just left.
inline WindowEffect NotANumberMessage() { return Message(kNotANumberMessage); }

// Test names for a table case run with "." and with ",".
struct CaseAndSeparatorName {
    template <typename Info>
    std::string operator()(const Info& info) const {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == "." ? "_Point" : "_Comma");
    }
};

}  // namespace tovrel::test
