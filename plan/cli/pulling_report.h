// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "plan/inputs.h"
#include "plan/pulling.h"

namespace tovrel::plan::cli {

// What the loco can pull, for reading on a terminal: each figure the
// inputs allow, and for each of the others what it still needs. Scale
// speeds in `unit`.
std::string WritePullingReport(const PullingResults& results, SpeedUnit unit);

}  // namespace tovrel::plan::cli
