// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "plan/inputs.h"
#include "plan/pulling.h"
#include "planner/locale_numbers.h"

namespace tovrel::planner {

// What the loco can pull, each figure in words as the Pulling tab shows it
// (and the design sheet prints it), or what it still needs.
struct PullingWords {
    QString gearing;  // the ratio and efficiency, a line for each worm stage
    QString stallPull;
    QString adhesion;
    QString firstLimit;
    QString noLoad;
    QString atPull;
    QString stallAmps;
    QString adhesionAmps;
    QString curve;
    QString level;
    QString grade;
    QString curveVehicles;
    QString climb;  // the train's speed on the level and the grade, a line each
};

// `pullAsked`: whether the design gives a pull to ask about; without one,
// atPull says to type one.
PullingWords WordPulling(const plan::PullingResults& results, plan::SpeedUnit speedUnit, const LocaleNumbers& numbers,
                         bool pullAsked);

}  // namespace tovrel::planner
