// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "plan/inputs.h"
#include "plan/scales.h"

namespace plan_test {

using namespace tovrel::plan;

inline ListedScale Listed(std::string_view text) {
    if (const std::optional<std::size_t> index = ListedScaleWithText(text)) return ListedScale{*index};
    throw std::invalid_argument("no such scale in the list");
}

// The worked example: 4mm scale, a 4 ft 7 in prototype wheel, 60 mph, a
// motor at 9,800 rpm at top speed, 40 : 1.
inline PlanInputs WorkedExample() {
    PlanInputs inputs;
    inputs.scale = Listed("4mm (1:76.2)");
    inputs.wheel = PrototypeWheelFeetInches{4, 7};
    inputs.target = TargetInput{60, SpeedUnit::Mph};
    inputs.motor = TopRpmMotor{9800};
    inputs.gearing = OverallRatio{40};
    return inputs;
}

// The same with the motor as 9,800 rpm no-load at 12 V, three quarters of it used.
inline PlanInputs WorkedExampleNoLoad() {
    PlanInputs inputs = WorkedExample();
    inputs.motor = NoLoadMotor{9800, 12, std::nullopt, 75};
    return inputs;
}

}  // namespace plan_test
