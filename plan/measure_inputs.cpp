// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/measure_inputs.h"

#include <algorithm>
#include <cmath>

#include "plan/measured_run.h"

namespace tovrel::plan {
namespace {

// Returned by reference because InRange keeps the limit's address in the Problem it reports; a
// limit added here must outlast the list of problems.
const Limit& SpeedLimit(MeasuredUnit unit) {
    switch (unit) {
        case MeasuredUnit::Mph: return kMeasuredMph;
        case MeasuredUnit::Kmh: return kMeasuredKmh;
        case MeasuredUnit::MetresPerMinute: return kMeasuredMetresPerMinute;
        case MeasuredUnit::MillimetresPerSecond: return kMeasuredMmPerSecond;
    }
    return kMeasuredMph;
}

// The fields to name when a check on one direction fails, so that TopSpeed serves forward and
// reverse alike.
struct DirectionFields {
    Field runLength;
    Field runTime;
    Field speed;
    Field trim;
};
constexpr DirectionFields kForwardFields{Field::RunLength, Field::RunTime, Field::MeasuredSpeed,
                                         Field::ForwardTrimInForce};
constexpr DirectionFields kReverseFields{Field::ReverseRunLength, Field::ReverseRunTime, Field::ReverseMeasuredSpeed,
                                         Field::ReverseTrimInForce};

// A point of the drive model as the checks see it: a measured-at point, or
// the top speed at the full-throttle level (point -1).
struct ModelPoint {
    Extended level;
    Extended speed;  // in the working unit
    // Counts from 0 as measuredAt does; a message that names the other point gets it plus one.
    int point;
};

// Gathers every problem in one set of inputs: first each value against its own range, then values
// against each other where both sides passed. It holds the inputs by reference and hands its list
// away at the end, so make one Checker for each check and keep the inputs alive meanwhile.
class Checker {
  public:
    explicit Checker(const MeasureInputs& inputs) : in_(inputs), unit_(WorkingUnit(inputs)) {}

    // The range checks all run, so the builder sees every bad value at once; their results are
    // kept as flags that decide which comparisons may follow. Each return goes through Done, which
    // sorts what has been found so far.
    std::vector<Problem> Check() {
        // The scale and target are the design's, checked with it.
        const bool scaleOk = in_.scaleRatio.has_value();
        const bool targetOk = in_.target.has_value();
        const bool forwardOk = TopSpeed(in_.forward, kForwardFields);
        const bool reverseOk = TopSpeed(in_.reverse, kReverseFields);
        bool pointsOk = true;
        for (std::size_t i = 0; i < in_.measuredAt.size(); ++i) {
            const int index = static_cast<int>(i);
            const LevelSpeed& point = in_.measuredAt[i];
            // The check stands before pointsOk on purpose: the other way round, && would skip it
            // after the first failure and later points would go unreported.
            pointsOk = WholeInRange(point.level, kDriveLevel, Field::MeasuredAtLevel, index) && pointsOk;
            pointsOk =
                InRange(point.speed.value, SpeedLimit(point.speed.unit), Field::MeasuredAtSpeed, index) && pointsOk;
        }
        const DecoderInForce& inForce = in_.inForce;
        const bool cv5Ok = WholeInRange(inForce.cv5, kCvByte, Field::Cv5InForce);
        const bool startOk = WholeInRange(inForce.startLevel, kStartLevel, Field::StartLevel);
        const bool forwardTrimOk = WholeInRange(inForce.forwardTrim, kCvByte, Field::ForwardTrimInForce);
        const bool reverseTrimOk = WholeInRange(inForce.reverseTrim, kCvByte, Field::ReverseTrimInForce);
        // The result is dropped because no later comparison uses CV29; the call is there for the
        // problem it may report.
        if (inForce.cv29) WholeInRange(*inForce.cv29, kCvByte, Field::Cv29InForce);
        const DecoderChoices& choices = in_.choices;
        // False both when no speed is given, which reports nothing, and when it is out of range.
        // True therefore also means that step1 may be dereferenced; matchOk works the same way.
        const bool step1Ok =
            choices.step1 && InRange(choices.step1->value, SpeedLimit(choices.step1->unit), Field::Step1Speed);
        const bool matchOk =
            choices.match && InRange(choices.match->value, SpeedLimit(choices.match->unit), Field::MatchSpeed);
        WholeInRange(choices.otherCv5, kCvByte, Field::OtherCv5InForce);
        if (in_.timingLengthMm) InRange(*in_.timingLengthMm, kRunLengthMm, Field::TimingLength);

        // Inputs at odds with one another, each pair only once both are in range.
        if (!scaleOk) return Done();
        // From here on the scale ratio is known to be present; the conversions to scale speed
        // below dereference it unchecked.
        if (step1Ok && targetOk) StepOneAtMostTarget();
        std::vector<DirectionSpeed> speeds;
        // Both trims must be in range even when one direction was measured, since the
        // full-throttle levels worked out below are built from CV5 and a trim.
        const bool settingsOk = cv5Ok && startOk && forwardTrimOk && reverseTrimOk;
        // TopSpeed also returns true for an empty list of runs, so IsMeasured is asked as well: a
        // direction without laps has no speed to work out.
        if (IsMeasured(in_.forward) && forwardOk) {
            if (settingsOk) StartBelowFullThrottle(Direction::Forward);
            speeds.push_back(MeasureDirection(Direction::Forward, in_.forward, *in_.scaleRatio, in_.sizeClass, {}));
        }
        if (IsMeasured(in_.reverse) && reverseOk) {
            if (settingsOk) StartBelowFullThrottle(Direction::Reverse);
            speeds.push_back(MeasureDirection(Direction::Reverse, in_.reverse, *in_.scaleRatio, in_.sizeClass, {}));
        }
        // A level or speed out of range would only cause misleading follow-on problems in the
        // comparisons of points.
        if (!pointsOk || !startOk) return Done();
        if (!PointsAboveStart()) return Done();
        // The points shape the model of the direction worked from, whose top
        // speed is one more point; without it they are checked among themselves.
        std::optional<ModelPoint> top;
        // Both directions must have passed, even if one was not measured: a direction that failed
        // is absent from `speeds`, and the basis would then be chosen without it.
        const bool topKnown = forwardOk && reverseOk && settingsOk && !speeds.empty();
        if (topKnown) {
            const DirectionSpeed& basis = DecoderBasis(speeds);
            top = ModelPoint{FullThrottleLevel(basis.direction), basis.speed.scale.In(unit_), -1};
        }
        if (!PointsRise(top)) return Done();
        // Reached only when the points rise. step1Ok and matchOk guarantee the two optionals that
        // StepOneAtMostMatch dereferences.
        if (topKnown && choices.speedTable && step1Ok && matchOk) StepOneAtMostMatch(top->speed);
        return Done();
    }

  private:
    std::vector<Problem> Done() {
        // Ordered by field and then by index, with -1, for a field that is not a list, before 0.
        // Being stable, the sort leaves two problems of one field in the order they were found:
        // step 1 above the target comes before step 1 above the matched top.
        std::stable_sort(problems_.begin(), problems_.end(), [](const Problem& a, const Problem& b) {
            return a.where.field != b.where.field ? a.where.field < b.where.field : a.where.index < b.where.index;
        });
        return std::move(problems_);
    }

    // For every kind but OutOfRange, so the limit pointer is null; `value`, `unit` and `second`
    // carry the numbers the message needs. `unit` is only a view, so pass text that lasts, such as
    // SpeedUnitName's literals.
    void Report(Field field, int index, ProblemKind kind, Extended value = 0, std::string_view unit = {},
                Extended second = 0) {
        problems_.push_back({{field, index}, kind, nullptr, value, unit, second});
    }

    bool InRange(double value, const Limit& limit, Field field, int index = -1) {
        if (limit.Contains(value)) return true;
        problems_.push_back({{field, index}, ProblemKind::OutOfRange, &limit});
        return false;
    }

    std::string_view UnitName() const { return SpeedUnitName(unit_); }

    // Configuration variables and drive levels are whole numbers.
    bool WholeInRange(double value, const Limit& limit, Field field, int index = -1) {
        // Range first, so one value gives at most one problem: 3.5 within the limit is NotWhole,
        // while a fraction outside it is only OutOfRange.
        if (!InRange(value, limit, field, index)) return false;
        if (std::floor(value) == value) return true;
        Report(field, index, ProblemKind::NotWhole);
        return false;
    }

    // Checks whichever form the top speed was given in. No laps at all is accepted, as a direction
    // not measured.
    bool TopSpeed(const TopSpeedInput& top, const DirectionFields& fields) {
        if (const auto* given = std::get_if<GivenSpeed>(&top)) {
            return InRange(given->value, SpeedLimit(given->unit), fields.speed);
        }
        const Runs& runs = std::get<Runs>(top);
        bool ok = true;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const int index = static_cast<int>(i);
            // Checked apart from the time so that a lap with both wrong reports both.
            const bool lengthOk = InRange(runs[i].lengthMm, kRunLengthMm, fields.runLength, index);
            ok = InRange(runs[i].seconds, kRunSeconds, fields.runTime, index) && lengthOk && ok;
            // The speed of the mean time stands for every lap only when the
            // laps are equally long.
            if (i > 0 && lengthOk && kRunLengthMm.Contains(runs[0].lengthMm) && runs[i].lengthMm != runs[0].lengthMm) {
                // Every lap is held against the first: lengths of 1000, 1000 and 1200 mm report
                // index 2 with 1000 as the value. A first lap out of range is compared with
                // nothing, so its own problem is not repeated for each other lap.
                Report(fields.runLength, index, ProblemKind::RunLengthDiffers, runs[0].lengthMm);
                ok = false;
            }
        }
        return ok;
    }

    // The plan:: is needed: inside the class this member hides the free function of the same name.
    Extended FullThrottleLevel(Direction direction) const { return plan::FullThrottleLevel(in_.inForce, direction); }

    // A loco measured running must start below its full-throttle level.
    void StartBelowFullThrottle(Direction direction) {
        const Extended level = FullThrottleLevel(direction);
        // Equal is not enough: at a full-throttle level of 100, a start level of 99 passes and 100
        // is reported.
        if (in_.inForce.startLevel < level) return;
        Report(Field::StartLevel, -1,
               direction == Direction::Forward ? ProblemKind::StartNotBelowForward : ProblemKind::StartNotBelowReverse,
               level);
    }

    // Brings speeds typed in mph, km/h, m/min or mm/s to one scale speed, so that they can be
    // compared. Needs the scale ratio to be present.
    Extended InWorkingUnit(const GivenSpeed& speed) const {
        return TrackSpeedFromGiven(speed, *in_.scaleRatio).scale.In(unit_);
    }

    void StepOneAtMostTarget() {
        // Converted to the target's own unit, so the target is compared, and reported, exactly as
        // typed. Equal speeds pass.
        const Extended step1 = TrackSpeedFromGiven(*in_.choices.step1, *in_.scaleRatio).scale.In(in_.target->unit);
        if (step1 <= in_.target->value) return;
        Report(Field::Step1Speed, -1, ProblemKind::AboveTarget, in_.target->value, SpeedUnitName(in_.target->unit));
    }

    // Matching, the table tops out at the slower loco's speed.
    void StepOneAtMostMatch(Extended thisTop) {
        // With this loco reaching 60 and the other 45, the aim is 45: a step 1 speed of 45 passes,
        // 50 is reported against 45.
        const Extended aim = std::min(thisTop, InWorkingUnit(*in_.choices.match));
        if (InWorkingUnit(*in_.choices.step1) <= aim) return;
        Report(Field::Step1Speed, -1, ProblemKind::AboveMatchedTop, aim, UnitName());
    }

    bool PointsAboveStart() {
        bool ok = true;
        for (std::size_t i = 0; i < in_.measuredAt.size(); ++i) {
            // A point at the start level itself is refused too. The loop goes on after a failure,
            // so each such point is reported.
            if (in_.measuredAt[i].level > in_.inForce.startLevel) continue;
            Report(Field::MeasuredAtLevel, static_cast<int>(i), ProblemKind::NotAboveStart, in_.inForce.startLevel);
            ok = false;
        }
        return ok;
    }

    // Speeds must rise with the level, each level measured once.
    bool PointsRise(const std::optional<ModelPoint>& top) {
        std::vector<ModelPoint> points;
        points.reserve(in_.measuredAt.size() + 1);
        for (std::size_t i = 0; i < in_.measuredAt.size(); ++i) {
            points.push_back({in_.measuredAt[i].level, InWorkingUnit(in_.measuredAt[i].speed), static_cast<int>(i)});
        }
        if (top) points.push_back(*top);
        // Points of equal level keep the order they were entered, and the top, pushed last,
        // follows them; the choice of names below relies on that.
        std::stable_sort(points.begin(), points.end(),
                         [](const ModelPoint& a, const ModelPoint& b) { return a.level < b.level; });
        bool ok = true;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const ModelPoint& lower = points[i - 1];
            const ModelPoint& upper = points[i];
            if (upper.level == lower.level) {
                // The later entry is named and the earlier one quoted: points 0 and 2 at the same
                // level give a problem at index 2 with the value 1. Against the top, which is
                // always `upper` here, the measured point is named.
                const ModelPoint& named = upper.point >= 0 ? upper : lower;
                const ModelPoint& other = upper.point >= 0 ? lower : upper;
                if (other.point >= 0) {
                    Report(Field::MeasuredAtLevel, named.point, ProblemKind::SameLevelAsPoint, other.point + 1);
                } else {
                    Report(Field::MeasuredAtLevel, named.point, ProblemKind::SameLevelAsTop);
                }
                // Handled before the speeds and apart from them, so a pair at one level is
                // reported for its level alone.
                ok = false;
            } else if (upper.speed <= lower.speed) {
                // The upper point is blamed unless it is the top, when the point below is. Speeds
                // of 10, 30, 20 and 25 at rising levels report only the third, 20 against 30; the
                // fourth is compared with 20 and passes.
                if (upper.point >= 0) {
                    Report(Field::MeasuredAtSpeed, upper.point, ProblemKind::NotAboveLowerSpeed, lower.speed,
                           UnitName(), lower.level);
                } else {
                    Report(Field::MeasuredAtSpeed, lower.point, ProblemKind::NotBelowTopSpeed, upper.speed, UnitName(),
                           upper.level);
                }
                ok = false;
            }
        }
        return ok;
    }

    const MeasureInputs& in_;
    SpeedUnit unit_;
    std::vector<Problem> problems_;
};

}  // namespace

std::string_view DirectionName(Direction direction) { return direction == Direction::Forward ? "forward" : "reverse"; }

std::string_view MeasuredUnitName(MeasuredUnit unit) {
    switch (unit) {
        case MeasuredUnit::Mph: return "mph";
        case MeasuredUnit::Kmh: return "km/h";
        case MeasuredUnit::MetresPerMinute: return "m/min";
        case MeasuredUnit::MillimetresPerSecond: return "mm/s";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

// A speed given directly counts as measured; laps count once there is at least one.
bool IsMeasured(const TopSpeedInput& top) {
    const auto* runs = std::get_if<Runs>(&top);
    return runs == nullptr || !runs->empty();
}

// NMRA S-9.2.2: CV5 (Vhigh) 0 and 1 leave the top of the drive at full;
// CV66 and CV95 (forward and reverse trim) multiply the drive by n ÷ 128,
// 0 leaving it as it is.
Extended Cv5InEffect(double cv5) { return cv5 <= 1 ? 255 : cv5; }
Extended TrimInEffect(double trim) { return trim == 0 ? 128 : trim; }

// CV5 at 200 with a trim of 64 gives 200 × 64 ÷ 128 = 100; with a trim of 0 or 128 it stays 200.
// CV5 and trim both at 0 give 255, the full drive.
Extended FullThrottleLevel(const DecoderInForce& inForce, Direction direction) {
    const double trim = direction == Direction::Forward ? inForce.forwardTrim : inForce.reverseTrim;
    return Cv5InEffect(inForce.cv5) * TrimInEffect(trim) / 128;
}

// The target's unit comes before the display unit, so speeds in the checks are reported in the
// unit the builder set the goal in.
SpeedUnit WorkingUnit(const MeasureInputs& inputs) { return inputs.target ? inputs.target->unit : inputs.speedUnit; }

std::vector<Problem> CheckMeasureInputs(const MeasureInputs& inputs) { return Checker(inputs).Check(); }

// Joins the measurements as entered with the scale and target the design's own checks resolved.
MeasureInputs MeasureInputsOf(const PlanInputs& inputs, const ResolvedInputs& resolved) {
    MeasureInputs measure;
    // Assigns only the Measurements base of the result; the members MeasureInputs adds are filled
    // below.
    static_cast<Measurements&>(measure) = inputs.measurements;
    // Without a resolved scale the ratio stays empty, and Check then stops after the range checks.
    if (resolved.scale) {
        measure.scaleRatio = resolved.scale->ratio;
        measure.sizeClass = resolved.scale->sizeClass;
    }
    // The target is copied as typed, with its unit, but only if it was resolved; otherwise it
    // stays empty, and WorkingUnit falls back to the display unit.
    if (resolved.target) measure.target = inputs.target;
    measure.speedUnit = inputs.speedUnit;
    return measure;
}

// Settings in force and decoder choices do not count: with those alone the answer is still no.
bool HasMeasurements(const Measurements& measurements) {
    return IsMeasured(measurements.forward) || IsMeasured(measurements.reverse) || !measurements.measuredAt.empty() ||
           measurements.timingLengthMm.has_value();
}

}  // namespace tovrel::plan
