// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tovrel::planner {

// The planner's name: the caption of its message boxes and the end of its
// window title.
QString PlannerName();

// The planner's names, before the application object exists: its name and
// version (--version, message captions), the organisation its settings are
// kept under, and the desktop entry it belongs to.
void NameApplication();

// The window icon: the desktop theme's, else the one built into the program.
// Needs the application object.
void SetApplicationIcon();

}  // namespace tovrel::planner
