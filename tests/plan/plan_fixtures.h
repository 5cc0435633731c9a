// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "plan/inputs.h"
#include "plan/scales.h"
#include "tests/support/worked_example.h"

namespace plan_test {

using namespace tovrel::plan;

// Looks the scale up by its exact list text, so tests need not hard-code an index. A text that is
// not in the list throws, which stops the test before it computes with a wrong scale.
inline ListedScale Listed(std::string_view text) {
    if (const std::optional<std::size_t> index = ListedScaleWithText(text)) return ListedScale{*index};
    throw std::invalid_argument("no such scale in the list");
}

using tovrel::test::kWorkedExampleNoLoadOptions;
using tovrel::test::kWorkedExampleOptions;
using tovrel::test::WorkedExample;
using tovrel::test::WorkedExampleNoLoad;

}  // namespace plan_test
