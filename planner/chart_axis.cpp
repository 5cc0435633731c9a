// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/chart_axis.h"

#include <cmath>

namespace tovrel::planner {

// Tries 1, 2, 5 and 10 times a power of ten until at most eight steps reach the top.
AxisRange RoundAxis(double top) {
    // Negated so that NaN becomes 1 too, as zero and negative values do.
    if (!(top > 0)) top = 1;
    const double power = std::pow(10.0, std::floor(std::log10(top / 8)));
    double step = power;
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * power;
        if (top / step <= 8) break;
    }
    // The small allowance keeps a rounding error in the division from adding a step. A top of 30
    // takes step 5: 6 steps, 7 ticks.
    const double steps = std::ceil(top / step - 1e-9);
    return {steps * step, static_cast<int>(steps) + 1};
}

}  // namespace tovrel::planner
