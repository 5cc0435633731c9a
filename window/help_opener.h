#pragma once

#include <QString>

namespace tovrel {

// Opens the help file beside the program with the desktop's opener, without a
// shell command line, and without waiting for the viewer. Returns a code in
// the manner of the old shell: above 32 on success; 2 when the file does not
// exist, 31 when no application is registered for its type, and another code
// of 32 or less for any other failure.
int OpenHelpFile(const QString& programFolder);

// The folder of the running program's real executable (links resolved),
// without a trailing separator.
QString ProgramFolder();

}  // namespace tovrel
