// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/extended.h"
#include "plan/plan_inputs.h"

namespace tovrel::plan {

// The overall ratio n : 1 of a train: the product of the driven teeth over
// the product of the drivers (teeth or worm starts), divided once, so that
// trains with the same ratio give the same value to the last bit. The
// stages must hold positive counts (the validation's job).
Extended TrainRatio(const GearTrain& train);

}  // namespace tovrel::plan
