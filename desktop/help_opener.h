// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1StringView>
#include <QString>

namespace tovrel {

// The help files that lie beside the programs, compiled from the same pages:
// the calculator's opens on its first page, the planner's on the planner's.
inline constexpr QLatin1StringView kCalculatorHelpFile{"tovrel.chm"};
inline constexpr QLatin1StringView kPlannerHelpFile{"tovrel-planner.chm"};

// Opens the help file fileName (a name without a folder) in programFolder (an
// absolute path, without a trailing separator) with the desktop's opener,
// xdg-open: the file as a single argument with no shell in between,
// programFolder as working folder, and without waiting for the viewer.
// Returns a code in the manner of the old shell: above 32 on success; 2 when
// the file does not exist, 5 when it cannot be read, 31 when no application is
// registered for its type (or there is no opener at all), and 0 when the
// opener could not be started. Every failure that can be seen in advance is
// decided before anything is launched.
int OpenHelpFile(const QString& programFolder, const QString& fileName);

// The calculator's help, "tovrel.chm", as above.
int OpenHelpFile(const QString& programFolder);

// Whether a code from OpenHelpFile means the help was handed to the viewer:
// as with the old shell, anything above 32; 32 and below are failures, which
// the user is shown as the bare number.
constexpr bool HelpOpened(int code) { return code > 32; }

// The folder of the running program's real executable (links resolved),
// without a trailing separator; "" for a program in the root folder.
QString ProgramFolder();

}  // namespace tovrel
