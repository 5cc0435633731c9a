// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "calc/extended.h"
#include "plan/fields.h"
#include "plan/inputs.h"
#include "plan/nem661.h"

namespace tovrel::plan {

struct ResolvedScale {
    std::optional<std::size_t> listedIndex;  // also for a custom ratio equal to a listed one
    double ratio;
    SizeClass sizeClass;
    std::string text;  // the list's text, or "1:80" for a custom scale
};

struct ResolvedTarget {
    Extended mph;
    Extended kmh;
    SpeedUnit unit;  // the unit it was given in, whose value is exact

    Extended InGivenUnit() const { return unit == SpeedUnit::Mph ? mph : kmh; }
};

struct ResolvedMotor {
    Extended topRpm;
    std::optional<double> supplyVolts;  // no-load form only: the voltage the top speed is reached at
};

struct ResolvedGearing {
    Extended ratio;
    std::optional<GearTrain> train;
};

struct ResolvedOffer {
    std::size_t index;  // in PlanInputs::offers
    double ratio;
    std::string name;  // its gearbox's, when it is one of the builder's parts
};

// The plan's inputs checked and brought to the units the arithmetic works
// in. An input that is missing, out of range or needs one that is (a
// prototype wheel needs the scale) stays empty; each one out of range adds a
// problem naming its field, and the rest are resolved all the same. The
// measurements, the pulling inputs and the variants are checked with the
// results they give; FindProblems (plan/design_check.h) checks them all.
struct ResolvedInputs {
    std::optional<ResolvedScale> scale;
    std::optional<double> modelWheelMm;
    std::optional<Extended> prototypeWheelMm;
    std::optional<ResolvedTarget> target;
    std::optional<ResolvedMotor> motor;
    std::optional<ResolvedGearing> gearing;
    std::vector<ResolvedOffer> offers;
    GearSizes gearSizes;  // those in range; one out of range is left out (the clearance: the default)
    std::vector<Problem> problems;
};

ResolvedInputs ResolveInputs(const PlanInputs& inputs);

}  // namespace tovrel::plan
