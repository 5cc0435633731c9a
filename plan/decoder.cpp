// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/decoder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "calc/checked_arithmetic.h"
#include "plan/number_text.h"

namespace tovrel::plan {
namespace {

using checked::Divide;
using checked::Multiply;

// NMRA S-9.2.2: CV66 and CV95 multiply the drive by trim ÷ 128, and so does
// the full-throttle level CV5 × trim ÷ 128; 128 leaves it as it is.
constexpr Extended kTrimUnit = 128;
constexpr Extended kFullCv5 = 255;
constexpr int kForwardTrimCv = 66;
constexpr int kReverseTrimCv = 95;
// NMRA S-9.2.2: CV29 bit 4 makes the decoder drive by the speed table in
// CV67–CV94 instead of CV2, CV5 and CV6.
constexpr int kSpeedTableBit = 16;

// Halves away from zero, as roundl does whatever the rounding mode.
Extended RoundHalfAway(Extended value) { return std::round(value); }

std::string Whole(Extended value) { return FormatGrouped(value, 0); }

int TrimCv(Direction direction) { return direction == Direction::Forward ? kForwardTrimCv : kReverseTrimCv; }

std::string CvName(int cv) { return "CV" + std::to_string(cv); }

// A list of step numbers in words: "28", "1 and 2", "26, 27 and 28".
std::string StepList(const std::vector<int>& steps) {
    std::string text;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i > 0) text += i + 1 == steps.size() ? " and " : ", ";
        text += std::to_string(steps[i]);
    }
    return (steps.size() == 1 ? "step " : "steps ") + text;
}

struct Point {
    Extended level;
    Extended speed;
};

// The loco's speed against the drive level: straight pieces from (start
// level, 0) through each measured point, the first and last extended
// beyond their ends. Levels and speeds rise from point to point (the input
// checks make sure), so neither inverse divides by zero.
class DriveModel {
  public:
    explicit DriveModel(std::vector<Point> points) : points_(std::move(points)) {}

    Extended SpeedAt(Extended level) const {
        std::size_t i = 0;
        while (i + 2 < points_.size() && level > points_[i + 1].level) ++i;
        const Point& a = points_[i];
        const Point& b = points_[i + 1];
        return a.speed + Divide(Multiply(level - a.level, b.speed - a.speed), b.level - a.level);
    }

    Extended LevelFor(Extended speed) const {
        std::size_t i = 0;
        while (i + 2 < points_.size() && speed > points_[i + 1].speed) ++i;
        const Point& a = points_[i];
        const Point& b = points_[i + 1];
        return a.level + Divide(Multiply(speed - a.speed, b.level - a.level), b.speed - a.speed);
    }

    const Point& Fastest() const { return points_.back(); }

  private:
    std::vector<Point> points_;
};

// A measured direction as the decoder sees it.
struct Drive {
    Direction direction;
    Extended top;        // in the working unit
    Extended trim;       // in effect
    Extended fullLevel;  // CV5 × trim ÷ 128
};

class DecoderWorker {
  public:
    DecoderWorker(const MeasureInputs& inputs, const std::vector<DirectionSpeed>& speeds, const NumberStyle& style)
        : in_(inputs), style_(style), unit_(WorkingUnit(inputs)), start_(inputs.inForce.startLevel) {
        for (const DirectionSpeed& speed : speeds) {
            const double trim =
                speed.direction == Direction::Forward ? inputs.inForce.forwardTrim : inputs.inForce.reverseTrim;
            drives_.push_back({speed.direction, speed.speed.scale.In(unit_), TrimInEffect(trim),
                               FullThrottleLevel(inputs.inForce, speed.direction)});
        }
        const Direction basis = DecoderBasis(speeds).direction;
        basis_ = drives_.front().direction == basis ? drives_.front() : drives_.back();
        if (drives_.size() == 2) faster_ = drives_.front().direction == basis ? drives_.back() : drives_.front();
        model_.emplace(BasisModel());
        if (inputs.choices.match) {
            matched_ = TrackSpeedFromGiven(*inputs.choices.match, *inputs.scaleRatio).scale.In(unit_);
            thisSlower_ = basis_.top < *matched_;
        }
        // The top aimed at: the target; matching, the slower loco's speed.
        aim_ = matched_ ? std::min(basis_.top, *matched_) : static_cast<Extended>(inputs.target->value);
    }

    DecoderValues Run() {
        DecoderValues out{basis_.direction, ScaleSpeedIn(aim_, unit_), {}, {}, {}};
        values_ = &out;
        BasisNote();
        CvOutcome cv5 = TopSpeedCv5();
        std::vector<CvOutcome> entries;
        std::optional<CvOutcome> tableSwitch;
        std::optional<int> tableTop;
        if (in_.choices.speedTable) {
            tableTop = SpeedTable(entries);
            tableSwitch = SpeedTableSwitch(tableTop.has_value());
        } else if (!in_.measuredAt.empty()) {
            Note("the speeds measured at drive levels are used for the speed table only");
        }
        std::optional<std::array<CvOutcome, 2>> trims;  // CV66, CV95
        if (faster_) trims = Trims(tableTop ? tableTop : cv5.value);
        std::optional<CvOutcome> other = OtherLoco();

        // In CV order: 5, 29, 66, 67–94, 95, then the other loco's.
        out.values.reserve(kTableSteps + 5);
        out.values.push_back(std::move(cv5));
        if (tableSwitch) out.values.push_back(std::move(*tableSwitch));
        if (trims) out.values.push_back(std::move((*trims)[0]));
        for (CvOutcome& entry : entries) out.values.push_back(std::move(entry));
        if (trims) out.values.push_back(std::move((*trims)[1]));
        if (other) out.values.push_back(std::move(*other));
        return out;
    }

  private:
    DriveModel BasisModel() const {
        std::vector<Point> points{{start_, 0}, {basis_.fullLevel, basis_.top}};
        for (const LevelSpeed& point : in_.measuredAt) {
            points.push_back({point.level, TrackSpeedFromGiven(point.speed, *in_.scaleRatio).scale.In(unit_)});
        }
        std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.level < b.level; });
        return DriveModel(std::move(points));
    }

    std::string Speed(Extended inWorkingUnit) const {
        const Extended shown = ScaleSpeedIn(inWorkingUnit, unit_).In(in_.speedUnit);
        return FormatGroupedTrimmed(shown, 3, style_) + " " + std::string(SpeedUnitName(in_.speedUnit));
    }

    // The basis's speed at a level, on the straight line through (s, 0) and
    // its top: the model CV5 is worked on.
    Extended SpeedOnLine(Extended level) const {
        return Divide(Multiply(level - start_, basis_.top), basis_.fullLevel - start_);
    }

    void Note(std::string note) { values_->notes.push_back(std::move(note)); }

    void BasisNote() {
        const std::string name(DirectionName(basis_.direction));
        if (faster_) {
            Note("worked from the " + name + " direction, the slower; the " +
                 std::string(DirectionName(faster_->direction)) + " direction is trimmed to match it");
        } else if (basis_.direction == Direction::Reverse) {
            Note("worked from the reverse direction, the only one measured");
        }
        if (matched_) {
            Note(thisSlower_ ? "matched with the other loco, which is the faster: it is slowed to this loco's " +
                                   Speed(basis_.top)
                             : "matched with the other loco's " + Speed(*matched_) + " instead of the target");
        }
    }

    // NMRA S-9.2.2 CV5 (Vhigh): the full-throttle level is CV5 × trim ÷ 128.
    // The new one lies where the straight line from (s, 0) through the top
    // measured at L reaches the aim: L₁ = s + (L − s) × aim ÷ measured, and
    // CV5 = L₁ × 128 ÷ trim.
    CvOutcome TopSpeedCv5() const {
        CvOutcome out{false, 5, {}, {}, {}};
        if (in_.choices.speedTable) {
            out.why = "not needed: decoders that follow the standard ignore CV5 when the speed table is used";
            return out;
        }
        if (thisSlower_) {
            out.why = "left as it is: this loco is the slower, so the other loco is slowed to match it";
            return out;
        }
        const Extended level = start_ + Divide(Multiply(basis_.fullLevel - start_, aim_), basis_.top);
        out.worked = Divide(Multiply(level, kTrimUnit), basis_.trim);
        const Extended rounded = RoundHalfAway(*out.worked);
        if (rounded > kCv5Written.max) {
            const Extended reached = SpeedOnLine(kFullCv5 * basis_.trim / kTrimUnit);
            out.why = "cannot be reached: CV5 would have to be " + Whole(rounded) +
                      "; even at full power the loco reaches only " + Speed(reached) +
                      "; regear or raise the track voltage";
        } else if (rounded < kCv5Written.min) {
            const Extended reached = SpeedOnLine(static_cast<Extended>(kCv5Written.min) * basis_.trim / kTrimUnit);
            out.why = "cannot be reached: CV5 would have to be " + Whole(rounded) +
                      "; the loco is too fast to be slowed that far by CV5 (at CV5 2, the least that acts, it "
                      "still reaches " +
                      Speed(reached) + ")";
        } else {
            out.value = static_cast<int>(rounded);
        }
        return out;
    }

    // NMRA S-9.2.2 CV67–CV94: the 28 steps' drive levels. The curve runs in a
    // straight line from the step-1 speed to the aim at step 28; each step's
    // entry is the level the model needs for its speed × 128 ÷ the trim,
    // which the decoder applies to the entry. Adds the outcomes for CV67–CV94
    // to `outcomes`; returns the step-28 entry when every step can be reached.
    std::optional<int> SpeedTable(std::vector<CvOutcome>& outcomes) {
        // 1 mph is 1.609344 km/h exactly, so the default is one speed in
        // either unit.
        const Extended step1 = in_.choices.step1
                                   ? TrackSpeedFromGiven(*in_.choices.step1, *in_.scaleRatio).scale.In(unit_)
                                   : ScaleSpeedIn(1, SpeedUnit::Mph).In(unit_);
        SpeedTableWorking table{{}, true};
        table.steps.reserve(kTableSteps);
        std::vector<int> unreachable;
        std::vector<int> beyond;
        std::array<std::optional<int>, kTableSteps> entries{};
        std::array<std::string, kTableSteps> whys{};
        for (int step = 1; step <= kTableSteps; ++step) {
            const Extended speed = step1 + (step - 1) * (aim_ - step1) / (kTableSteps - 1);
            const Extended level = model_->LevelFor(speed);
            const Extended entry = Divide(Multiply(level, kTrimUnit), basis_.trim);
            const bool extended = speed > model_->Fastest().speed;
            table.steps.push_back({step, ScaleSpeedIn(speed, unit_), level, entry, extended});
            if (extended) beyond.push_back(step);
            const Extended rounded = RoundHalfAway(entry);
            const std::size_t slot = static_cast<std::size_t>(step - 1);
            if (kTableEntry.Contains(static_cast<double>(rounded))) {
                entries[slot] = static_cast<int>(rounded);
                continue;
            }
            unreachable.push_back(step);
            const bool high = rounded > kTableEntry.max;
            const Extended bound = high ? kTableEntry.max : kTableEntry.min;
            const Extended reached = model_->SpeedAt(bound * basis_.trim / kTrimUnit);
            whys[slot] = "cannot be reached: step " + std::to_string(step) + " would need " + Whole(rounded) +
                         (high ? "; at 255 the loco reaches only " : "; at 1 the loco already runs at ") +
                         Speed(reached);
        }
        table.complete = unreachable.empty();
        if (!beyond.empty()) {
            const Point& fastest = model_->Fastest();
            Note(StepList(beyond) + " lie above the fastest speed measured (" + Speed(fastest.speed) + " at level " +
                 FormatGroupedTrimmed(fastest.level, 3, style_) +
                 "): the drive model's last piece is extended for them");
        }
        outcomes.reserve(kTableSteps);
        for (int step = 1; step <= kTableSteps; ++step) {
            const std::size_t slot = static_cast<std::size_t>(step - 1);
            CvOutcome out{false, kFirstTableCv + step - 1, {}, table.steps[slot].entry, {}};
            if (table.complete) {
                out.value = entries[slot];
            } else {
                out.why =
                    entries[slot] ? "no speed table: " + StepList(unreachable) + " cannot be reached" : whys[slot];
            }
            outcomes.push_back(std::move(out));
        }
        values_->table = std::move(table);
        if (!values_->table->complete) return std::nullopt;
        return entries.back();
    }

    // NMRA S-9.2.2 CV29: bit 4 switches the speed table on. The other bits
    // (long address, direction, RailCom, …) are the builder's, so a value is
    // given only from the CV29 in force.
    CvOutcome SpeedTableSwitch(bool tableGiven) const {
        CvOutcome out{false, 29, {}, {}, {}};
        if (!tableGiven) {
            out.why = "left as it is: there is no speed table to switch on";
        } else if (in_.inForce.cv29) {
            out.value = static_cast<int>(*in_.inForce.cv29) | kSpeedTableBit;
        } else {
            out.why =
                "set bit 4 of CV29 (add 16 if it is clear); no value is given, as CV29 also holds the "
                "long-address, RailCom and direction bits, which a guessed value would overwrite";
        }
        return out;
    }

    // NMRA S-9.2.2 CV66/CV95 (forward and reverse trim): the slower
    // direction keeps its trim; the faster's new full-throttle level is the
    // level at which its own straight line reaches the slower's new top
    // speed, L_f′ = s + v_s(L_s′) × (L_f − s) ÷ faster, and its trim is
    // 128 × L_f′ ÷ the top setting both share (CV5, or the table's step 28).
    // Returns CV66 and CV95, in that order.
    std::array<CvOutcome, 2> Trims(std::optional<int> newTopSetting) {
        const Drive& slower = basis_;
        const Drive& faster = *faster_;
        const Extended top = newTopSetting ? static_cast<Extended>(*newTopSetting) : Cv5InEffect(in_.inForce.cv5);
        if (!newTopSetting) {
            Note("the trims are worked against the CV5 in force, " + Whole(top) + ", as no new " +
                 (in_.choices.speedTable ? "speed table" : "CV5") + " is given");
        }
        const Extended slowerLevel = top * slower.trim / kTrimUnit;
        const Extended slowerSpeed = model_->SpeedAt(slowerLevel);
        const Extended fasterLevel = start_ + Divide(Multiply(slowerSpeed, faster.fullLevel - start_), faster.top);

        CvOutcome kept{false, TrimCv(slower.direction), static_cast<int>(slower.trim), slower.trim, {}};
        CvOutcome trimmed{false, TrimCv(faster.direction), {}, Divide(Multiply(kTrimUnit, fasterLevel), top), {}};
        const Extended rounded = RoundHalfAway(*trimmed.worked);
        if (kTrimWritten.Contains(static_cast<double>(rounded))) {
            trimmed.value = static_cast<int>(rounded);
        } else {
            trimmed.why = "cannot be reached: " + CvName(trimmed.cv) + " would have to be " + Whole(rounded) +
                          ", outside " + LimitText(kTrimWritten, style_) + ": the " +
                          std::string(DirectionName(faster.direction)) + " direction cannot be trimmed to the " +
                          std::string(DirectionName(slower.direction)) + " direction's speed";
        }
        if (faster.direction == Direction::Forward) return {std::move(trimmed), std::move(kept)};
        return {std::move(kept), std::move(trimmed)};
    }

    // Double heading with a faster loco: its CV5 falls in proportion,
    // (its CV5 in force) × this ÷ other, on the assumption that it starts
    // to move at level 0.
    std::optional<CvOutcome> OtherLoco() {
        if (!thisSlower_) return std::nullopt;
        CvOutcome out{true, 5, {}, {}, {}};
        out.worked = Divide(Multiply(Cv5InEffect(in_.choices.otherCv5), basis_.top), *matched_);
        const Extended rounded = RoundHalfAway(*out.worked);
        if (rounded >= kCv5Written.min) {
            out.value = static_cast<int>(rounded);
        } else {
            out.why = "cannot be reached: the other loco's CV5 would have to be " + Whole(rounded) +
                      "; it is too fast to be slowed that far by CV5";
        }
        Note("the other loco's CV5 assumes that it starts to move at drive level 0");
        return out;
    }

    const MeasureInputs& in_;
    const NumberStyle& style_;
    SpeedUnit unit_;
    Extended start_;
    std::vector<Drive> drives_;
    Drive basis_{};
    std::optional<Drive> faster_;
    std::optional<DriveModel> model_;
    std::optional<Extended> matched_;
    bool thisSlower_ = false;
    Extended aim_ = 0;
    DecoderValues* values_ = nullptr;
};

bool HasProblemAt(const std::vector<Problem>& problems, std::initializer_list<Field> fields) {
    return std::any_of(problems.begin(), problems.end(), [&](const Problem& problem) {
        return std::find(fields.begin(), fields.end(), problem.where.field) != fields.end();
    });
}

}  // namespace

const CvOutcome* DecoderValues::Find(int cv, bool otherLoco) const {
    for (const CvOutcome& outcome : values) {
        if (outcome.cv == cv && outcome.otherLoco == otherLoco) return &outcome;
    }
    return nullptr;
}

MeasureResults ComputeMeasureResults(const MeasureInputs& inputs, const NumberStyle& style) {
    MeasureResults results;
    results.problems = CheckMeasureInputs(inputs);
    const std::vector<Problem>& problems = results.problems;
    using enum Field;
    if (!inputs.scaleRatio) return results;

    const bool targetOk = inputs.target.has_value();
    const std::optional<TargetInput> target = inputs.target;
    if (IsMeasured(inputs.forward) && !HasProblemAt(problems, {RunLength, RunTime, MeasuredSpeed})) {
        results.speeds.push_back(
            MeasureDirection(Direction::Forward, inputs.forward, *inputs.scaleRatio, inputs.sizeClass, target));
    }
    if (IsMeasured(inputs.reverse) &&
        !HasProblemAt(problems, {ReverseRunLength, ReverseRunTime, ReverseMeasuredSpeed})) {
        results.speeds.push_back(
            MeasureDirection(Direction::Reverse, inputs.reverse, *inputs.scaleRatio, inputs.sizeClass, target));
    }
    if (inputs.timingLengthMm && targetOk && !HasProblemAt(problems, {TimingLength})) {
        results.timingCard =
            MakeTimingCard(*inputs.target, *inputs.timingLengthMm, *inputs.scaleRatio, inputs.sizeClass);
    }
    const bool onlyTimingProblems = std::all_of(
        problems.begin(), problems.end(), [](const Problem& problem) { return problem.where.field == TimingLength; });
    if (!results.speeds.empty() && (inputs.target || inputs.choices.match) && onlyTimingProblems) {
        results.decoder = DecoderWorker(inputs, results.speeds, style).Run();
    }
    return results;
}

}  // namespace tovrel::plan
