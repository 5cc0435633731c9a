// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace tovrel::plan {

// What the builder has entered for what the loco can pull, unchecked, as a
// design keeps it; every one is optional. The motor's no-load speed and
// voltages, the gearing, the wheel, the scale and the worm's sizes are the
// design's own inputs. Weights and pulls in grams-force (what a kitchen
// scale shows); percentages as typed (40 for 40 %).

enum class TorqueUnit { GramCentimetres, MilliNewtonMetres };

struct StallTorque {
    double value;
    TorqueUnit unit;
    friend bool operator==(const StallTorque&, const StallTorque&) = default;
};

struct Traction {
    // The motor, as its datasheet gives it at the rated voltage.
    std::optional<StallTorque> stallTorque;
    std::optional<double> stallAmps;
    std::optional<double> noLoadAmps;
    std::optional<double> decoderAmps;  // the decoder's current rating

    std::optional<double> gearingEfficiencyPercent;  // the whole gearing's; overrides the stages'
    std::optional<double> spurEfficiencyPercent;
    std::optional<double> wormEfficiencyPercent;  // overrides the one from the worm's sizes
    std::optional<double> wormFriction;           // μ between worm and wheel
    std::optional<double> pressureAngleDegrees;   // the worm's normal pressure angle αn

    std::optional<double> driversGrams;  // the loco's weight on its driving wheels
    std::optional<double> locoGrams;     // its total weight; the weight on the drivers when not given
    std::optional<double> adhesion;      // coefficient of adhesion μ

    std::optional<double> vehicleGrams;  // one vehicle of the train
    std::optional<double> rollingResistancePercent;
    std::optional<double> gradePercent;   // the ruling grade
    std::optional<double> curveRadiusMm;  // the tightest curve
    std::optional<double> pullGrams;      // a pull to give the speed and current at

    friend bool operator==(const Traction&, const Traction&) = default;
};

}  // namespace tovrel::plan
