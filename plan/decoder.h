// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calc/extended.h"
#include "plan/measure_inputs.h"
#include "plan/measured_run.h"
#include "plan/number_text.h"

namespace tovrel::plan {

// The values to write into a DCC decoder's configuration variables (NMRA
// S-9.2.2) so that the loco tops out at the target, or runs with another.
// The drive model: the loco's speed rises in a straight line with the drive
// level from 0 at the start level to the measured top at the full-throttle
// level in force (or through speeds measured at several levels). Values are
// rounded to whole numbers, halves away from zero, and a value whose rounded
// form lies outside its range is not given: `why` says what cannot be
// reached instead.

// One configuration variable's new value, or why there is none.
struct CvOutcome {
    bool otherLoco = false;          // the second loco's, when matching
    int cv = 0;                      // 5, 29, 66, 67–94, 95
    std::optional<int> value;        // the value to write
    std::optional<Extended> worked;  // the value worked out before rounding, where there is one
    std::string why;                 // with no value: what cannot be reached and why, or what to do instead
};

// How one step of the 28-step speed table was found.
struct TableStep {
    int step;             // 1–28, in CV 66 + step
    ScaleSpeed speed;     // the chosen curve's speed at this step
    Extended level;       // the drive level the model needs for it
    Extended entry;       // level × 128 ÷ the trim in force, before rounding
    bool beyondMeasured;  // above the fastest speed measured: on the model's last piece extended
};

struct SpeedTableWorking {
    std::vector<TableStep> steps;  // all 28
    bool complete;                 // every step within 1–255: the table is given
};

struct DecoderValues {
    Direction basis;  // the direction CV5 and the table are worked from
    ScaleSpeed aim;   // the top speed aimed at: the target, or the speed matched
    // This loco's outcomes in CV order (5; with the table 29 and 67–94; with
    // both directions measured 66 and 95), then the other loco's CV5 when
    // this one is the slower of the two matched.
    std::vector<CvOutcome> values;
    std::optional<SpeedTableWorking> table;  // when the table was chosen
    std::vector<std::string> notes;          // what the values assume, in words

    const CvOutcome* Find(int cv, bool otherLoco = false) const;
};

inline constexpr int kTableSteps = 28;
inline constexpr int kFirstTableCv = 67;

// Everything worked out from what was measured on the track.
struct MeasureResults {
    std::vector<Problem> problems;  // from CheckMeasureInputs
    // Each result is there when the inputs it needs are given and free of
    // problems: a direction's speed needs the scale and its runs (its
    // per cent and verdict also the target); the timing card the target and
    // its length; the decoder values a top speed, the target or a speed to
    // match, and no problem in any input but the timing card's length.
    std::vector<DirectionSpeed> speeds;  // forward first
    std::optional<TimingCard> timingCard;
    std::optional<DecoderValues> decoder;
};

// Never throws for any inputs: every value is checked against its range
// before it is used. Nothing is worked out without the scale. The words of
// the decoder values (CvOutcome::why, DecoderValues::notes) write their
// numbers in `style`.
MeasureResults ComputeMeasureResults(const MeasureInputs& inputs, const NumberStyle& style = {});

}  // namespace tovrel::plan
