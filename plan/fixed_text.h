// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "calc/extended.h"

namespace tovrel::plan {

// A value as it is shown with a fixed number of decimals, counted in units
// of the last decimal (40.0894 with 3 decimals is 40089), half away from
// zero. Comparisons "as shown" use this, and FormatFixed writes exactly it.
Extended ShownUnits(Extended value, int decimals);

// "40.089": fixed decimals, "." as the point, no thousands separators, no
// sign on a value shown as zero.
std::string FormatFixed(Extended value, int decimals);

// As FormatFixed with at most maxDecimals, trailing zeros and a bare point
// dropped: "76.2", "55", "7.25".
std::string FormatTrimmed(Extended value, int maxDecimals);

// As FormatFixed, with "+" before a value above zero as shown: "+0.125",
// "-0.500", "0.000".
std::string FormatSignedFixed(Extended value, int decimals);

// "200,000" / "7,350.5": as FormatFixed, with a comma between thousands.
std::string FormatGrouped(Extended value, int decimals);

}  // namespace tovrel::plan
