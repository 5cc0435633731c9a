// SPDX-License-Identifier: GPL-3.0-or-later
// Prints ProgramFolder(), so a test can start this program through links and
// see which folder it finds for itself.
#include <QCoreApplication>
#include <QTextStream>

#include "desktop/help_opener.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream(stdout) << tovrel::ProgramFolder() << '\n';
    return 0;
}
