// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/gear_train.h"

#include "calc/checked_arithmetic.h"

namespace tovrel::plan {

Extended TrainRatio(const GearTrain& train) {
    Extended driven = 1;
    Extended drivers = 1;
    for (const GearStage& stage : train) {
        driven = checked::Multiply(driven, stage.driven);
        drivers = checked::Multiply(drivers, stage.driver);
    }
    return checked::Divide(driven, drivers);
}

}  // namespace tovrel::plan
