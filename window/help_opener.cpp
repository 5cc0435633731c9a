#include "help_opener.h"

#include <QCoreApplication>

namespace tovrel {

// Placeholder until the opener is written.
int OpenHelpFile(const QString&) { return 2; }

QString ProgramFolder() { return QCoreApplication::applicationDirPath(); }

}  // namespace tovrel
