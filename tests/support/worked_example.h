// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "plan/inputs.h"
#include "plan/scales.h"

namespace tovrel::test {

// The worked example of the planner's help: 4mm scale, a 4 ft 7 in prototype
// wheel, 60 mph, a motor at 9,800 rpm at top speed, 40 : 1.
inline plan::PlanInputs WorkedExample() {
    plan::PlanInputs inputs;
    inputs.scale = plan::ListedScale{*plan::ListedScaleWithText("4mm (1:76.2)")};
    inputs.wheel = plan::PrototypeWheelFeetInches{4, 7};
    inputs.target = plan::TargetInput{60, plan::SpeedUnit::Mph};
    inputs.motor = plan::TopRpmMotor{9800};
    inputs.gearing = plan::OverallRatio{40};
    return inputs;
}

// The same with the motor as 9,800 rpm no-load at 12 V, three quarters of it used.
inline plan::PlanInputs WorkedExampleNoLoad() {
    plan::PlanInputs inputs = WorkedExample();
    inputs.motor = plan::NoLoadMotor{9800, 12, std::nullopt, 75};
    return inputs;
}

// Both as tovrel-plan's options.
inline const std::vector<std::string> kWorkedExampleOptions{
    "--scale", "1:76.2", "--prototype-wheel", "4ft7in", "--target", "60mph", "--motor-rpm", "9800", "--ratio", "40"};
inline const std::vector<std::string> kWorkedExampleNoLoadOptions{
    "--scale",       "1:76.2", "--prototype-wheel", "4ft7in", "--target", "60mph", "--no-load", "9800",
    "--rated-volts", "12",     "--share",           "75",     "--ratio",  "40"};

}  // namespace tovrel::test
