// SPDX-License-Identifier: GPL-3.0-or-later
// What a loco can pull, worked out whole as the planner does on every
// keystroke: a worm and spur train with the worm's sizes, the motor on a
// lower supply, a grade and a curve, a pull to give the speed and current
// at, and the chart's points.

#include <benchmark/benchmark.h>

#include "plan/pulling.h"

namespace {

using namespace tovrel::plan;

PullingInputs EveryInput() {
    PullingInputs in;
    in.stallTorque = StallTorque{14.7, TorqueUnit::MilliNewtonMetres};
    in.stallAmps = 1.2;
    in.noLoadAmps = 0.1;
    in.noLoadRpm = 12000;
    in.ratedVolts = 12;
    in.supplyVolts = 9;
    in.decoderAmps = 1;
    in.gearing = GearTrain{{1, 30, true}, {12, 24, false}};
    in.wormModuleMm = 0.5;
    in.wormPitchDiameterMm = 6;
    in.wormFriction = 0.1;
    in.pressureAngleDegrees = 20;
    in.modelWheelMm = 14;
    in.scaleRatio = 87;
    in.driversGrams = 300;
    in.locoGrams = 400;
    in.adhesion = 0.25;
    in.vehicleGrams = 100;
    in.rollingResistancePercent = 3;
    in.gradePercent = 2;
    in.curveRadiusMm = 609.6;
    in.pullGrams = 50;
    return in;
}

void BM_WholePullingCalculation(benchmark::State& state) {
    const PullingInputs inputs = EveryInput();
    for (auto _ : state) {
        PullingResults results = WorkOutPulling(inputs);
        benchmark::DoNotOptimize(results);
    }
}
BENCHMARK(BM_WholePullingCalculation);

}  // namespace
