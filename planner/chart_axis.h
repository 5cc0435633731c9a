// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tovrel::planner {

// An axis from 0 to at least `top`, ending on a round number with round
// ticks between: steps of 1, 2 or 5 times a power of ten, at most 8 of
// them. `ticks` counts the marks, both ends included.
struct AxisRange {
    double max;
    int ticks;
    double Step() const { return ticks > 1 ? max / (ticks - 1) : max; }
};

AxisRange RoundAxis(double top);

}  // namespace tovrel::planner
