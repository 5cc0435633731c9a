// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/measured_run.h"

#include <algorithm>
#include <cmath>

#include "calc/checked_arithmetic.h"
#include "calc/drive_units.h"

namespace tovrel::plan {
namespace {

using checked::Divide;
using checked::Multiply;

constexpr Extended kSecondsPerMinute = 60;
constexpr Extended kMillisecondsPerMinute = 60000;

// Every tenth of the target on the timing card.
constexpr int kTimingStepPercent = 10;

Extended MinutesOver(Extended lengthMm, Extended modelMmPerMinute) { return Divide(lengthMm, modelMmPerMinute); }

void Judge(DirectionSpeed& result, SizeClass sizeClass, const TargetInput& target) {
    const Extended speed = result.speed.scale.In(target.unit);
    result.percentOfTarget = Divide(speed, target.value) * 100;
    // NEM 661: the model's top speed against the prototype's, as shown to
    // three decimals in the target's unit (the same rule as the plan's rows).
    result.verdict = JudgeSpeed(speed, target.value, TolerancePercent(sizeClass));
}

}  // namespace

ScaleSpeed ScaleSpeedIn(Extended value, SpeedUnit unit) {
    if (unit == SpeedUnit::Mph) return {value, Multiply(value, kKmhPerMph)};
    return {Divide(value, kKmhPerMph), value};
}

TrackSpeed TrackSpeedFromModel(Extended modelMmPerMinute, double scaleRatio) {
    const Extended mph = ScaleSpeedFromModelSpeed(modelMmPerMinute, scaleRatio);
    return {modelMmPerMinute, {mph, Multiply(mph, kKmhPerMph)}};
}

TrackSpeed TrackSpeedFromScale(const ScaleSpeed& scale, double scaleRatio) {
    return {ModelSpeedFromScaleSpeed(scale.mph, scaleRatio), scale};
}

TrackSpeed TrackSpeedFromGiven(const GivenSpeed& speed, double scaleRatio) {
    switch (speed.unit) {
        case MeasuredUnit::Mph: return TrackSpeedFromScale(ScaleSpeedIn(speed.value, SpeedUnit::Mph), scaleRatio);
        case MeasuredUnit::Kmh: return TrackSpeedFromScale(ScaleSpeedIn(speed.value, SpeedUnit::Kmh), scaleRatio);
        case MeasuredUnit::MetresPerMinute:
            return TrackSpeedFromModel(Multiply(speed.value, kMillimetresPerMetre), scaleRatio);
        case MeasuredUnit::MillimetresPerSecond:
            return TrackSpeedFromModel(Multiply(speed.value, kSecondsPerMinute), scaleRatio);
    }
    return TrackSpeedFromModel(0, scaleRatio);
}

TrackSpeed TrackSpeedOfRun(const Run& run, double scaleRatio) {
    return TrackSpeedFromModel(Divide(Multiply(run.lengthMm, kSecondsPerMinute), run.seconds), scaleRatio);
}

DirectionSpeed MeasureDirection(Direction direction, const TopSpeedInput& measured, double scaleRatio,
                                SizeClass sizeClass, const std::optional<TargetInput>& target) {
    DirectionSpeed result{direction, 0, {}, {}, {}, {}, {}, {}};
    if (const auto* given = std::get_if<GivenSpeed>(&measured)) {
        result.speed = TrackSpeedFromGiven(*given, scaleRatio);
    } else {
        const Runs& runs = std::get<Runs>(measured);
        // All runs are over one length, so the speed of their mean time is
        // the length over the mean; the laps' own speeds show the spread.
        Extended totalSeconds = 0;
        double slowestSeconds = runs.front().seconds;
        double fastestSeconds = runs.front().seconds;
        result.lapSpeeds.reserve(runs.size());
        for (const Run& run : runs) {
            totalSeconds += run.seconds;
            slowestSeconds = std::max(slowestSeconds, run.seconds);
            fastestSeconds = std::min(fastestSeconds, run.seconds);
            result.lapSpeeds.push_back(TrackSpeedOfRun(run, scaleRatio));
        }
        result.laps = static_cast<int>(runs.size());
        const Extended meanSeconds = totalSeconds / result.laps;
        const Extended lengthMm = runs.front().lengthMm;
        result.speed = TrackSpeedFromModel(Divide(Multiply(lengthMm, kSecondsPerMinute), meanSeconds), scaleRatio);
        result.slowestLap = TrackSpeedOfRun({runs.front().lengthMm, slowestSeconds}, scaleRatio);
        result.fastestLap = TrackSpeedOfRun({runs.front().lengthMm, fastestSeconds}, scaleRatio);
    }
    if (target) Judge(result, sizeClass, *target);
    return result;
}

const DirectionSpeed& DecoderBasis(const std::vector<DirectionSpeed>& speeds) {
    if (speeds.size() == 2 && speeds[1].speed.modelMmPerMinute < speeds[0].speed.modelMmPerMinute) return speeds[1];
    return speeds.front();
}

TimingCard MakeTimingCard(const TargetInput& target, double lengthMm, double scaleRatio, SizeClass sizeClass) {
    TimingCard card{lengthMm, {}, std::nullopt};
    const auto row = [&](Extended percent, Extended speedInUnit, bool limit) {
        const ScaleSpeed speed = ScaleSpeedIn(speedInUnit, target.unit);
        const TrackSpeed track = TrackSpeedFromScale(speed, scaleRatio);
        const Extended seconds = MinutesOver(lengthMm, track.modelMmPerMinute) * kSecondsPerMinute;
        card.rows.push_back({percent, limit, speed, seconds});
        return track.modelMmPerMinute;
    };
    Extended targetModelSpeed = 0;
    for (int percent = kTimingStepPercent; percent <= 100; percent += kTimingStepPercent) {
        // target × p ÷ 100 is exact at 100 %: a double times a small whole
        // number fits the extended mantissa.
        targetModelSpeed = row(percent, static_cast<Extended>(target.value) * percent / 100, false);
    }
    const int tolerance = TolerancePercent(sizeClass);
    // NEM 661: a 0 % class allows no speed above the target, so its limit
    // is the target itself and no run timed to the millisecond lands on it
    // for certain.
    if (tolerance == 0) return card;
    const Extended limitModelSpeed = row(100 + tolerance, UpperTargetSpeed(target.value, tolerance), true);

    // A run passes from exactly the limit's speed down to exactly the
    // target's, so the window is the whole milliseconds between their times.
    const Extended limitMs = MinutesOver(lengthMm, limitModelSpeed) * kMillisecondsPerMinute;
    const Extended targetMs = MinutesOver(lengthMm, targetModelSpeed) * kMillisecondsPerMinute;
    const Extended from = std::ceil(limitMs);
    const Extended to = std::floor(targetMs);
    if (from <= to) card.window = PassWindow{static_cast<std::int64_t>(from), static_cast<std::int64_t>(to)};
    return card;
}

}  // namespace tovrel::plan
