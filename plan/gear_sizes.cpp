// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/gear_sizes.h"

#include <algorithm>
#include <string>

#include "plan/number_text.h"

namespace tovrel::plan {
namespace {

// Gear proportions of the ISO 53 basic rack (addendum 1 m, dedendum
// 1.25 m) for gears without profile shift, as ISO 21771 works the
// diameters; a worm wheel's pitch diameter is m·z₂ and the worm's tip
// diameter d₁ + 2m, as in DIN 3975.
Extended TipDiameter(Extended module, int teeth) { return module * (teeth + 2); }
Extended RootDiameter(Extended module, int teeth) { return module * (teeth - 2.5L); }

// A builder's rule: at least half a millimetre of metal between the bore and
// the roots of the teeth.
constexpr Extended kAxleMarginMm = 1;

std::optional<double> ModuleOf(const GearStage& stage, const GearSizes& sizes) {
    return stage.worm ? sizes.wormModule : sizes.spurModule;
}

bool NotAbove(Extended value, Extended limit) {
    return DecimalUnits(value, kSizeDecimals) <= DecimalUnits(limit, kSizeDecimals);
}

}  // namespace

bool SizesGiven(const GearSizes& sizes) { return sizes.wormModule || sizes.spurModule; }

bool TrainGeometry::Fits() const {
    if (!axleGear) return true;
    return axleGear->clearsRail != false && axleGear->tooSmallForAxle != true;
}

std::optional<AxleGear> MeasureAxleGear(const GearStage& last, const GearSizes& sizes,
                                        std::optional<double> modelWheelMm) {
    const std::optional<double> module = ModuleOf(last, sizes);
    if (!module) return std::nullopt;
    AxleGear gear{TipDiameter(*module, last.driven), RootDiameter(*module, last.driven), {}, {}};
    if (modelWheelMm) {
        gear.clearsRail = NotAbove(gear.outsideMm, *modelWheelMm - 2 * static_cast<Extended>(sizes.railClearanceMm));
    }
    if (sizes.axleMm) gear.tooSmallForAxle = !NotAbove(*sizes.axleMm + kAxleMarginMm, gear.rootMm);
    return gear;
}

TrainGeometry MeasureTrain(const GearTrain& train, const GearSizes& sizes, std::optional<double> modelWheelMm) {
    TrainGeometry geometry;
    if (train.empty()) return geometry;
    std::vector<Extended> centres;
    for (const GearStage& stage : train) {
        const std::optional<double> module = ModuleOf(stage, sizes);
        if (!module || (stage.worm && !sizes.wormPitchDiameterMm)) break;
        const Extended m = *module;
        centres.push_back(stage.worm ? (sizes.wormPitchDiameterMm.value() + m * stage.driven) / 2
                                     : m * (stage.driver + stage.driven) / 2);
    }
    if (centres.size() == train.size()) geometry.centreDistancesMm = std::move(centres);
    geometry.axleGear = MeasureAxleGear(train.back(), sizes, modelWheelMm);
    return geometry;
}

std::optional<Extended> LargestGearMm(const GearTrain& train, const GearSizes& sizes) {
    Extended largest = 0;
    for (const GearStage& stage : train) {
        const std::optional<double> module = ModuleOf(stage, sizes);
        if (!module) return std::nullopt;
        Extended driver = 0;
        if (stage.worm) {
            if (!sizes.wormPitchDiameterMm) return std::nullopt;
            driver = *sizes.wormPitchDiameterMm + 2 * static_cast<Extended>(*module);
        } else {
            driver = TipDiameter(*module, stage.driver);
        }
        largest = std::max({largest, driver, TipDiameter(*module, stage.driven)});
    }
    return largest;
}

}  // namespace tovrel::plan
