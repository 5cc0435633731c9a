// SPDX-License-Identifier: GPL-3.0-or-later
// tovrel-planner: the gearing plan in a window.

#include <cstdio>
#include <optional>

#include <QApplication>
#include <QCommandLineParser>
#include <QStringList>

#include "planner/dialogs.h"
#include "planner/planner_application.h"
#include "planner/planner_window.h"

int main(int argc, char* argv[]) {
    using namespace tovrel::planner;
    NameApplication();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Plans the gearing of a model locomotive."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A design to open (.tovrelplan)."),
                                 QStringLiteral("[FILE]"));

    // --help and --version answer without a display; everything else waits
    // until Qt has taken its own options (-platform, -display) off the line.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    parser.parse(arguments);
    if (parser.isSet(help) || parser.isSet(version)) {
        QCoreApplication console(argc, argv);
        parser.process(console);  // prints and ends the program
    }

    QApplication app(argc, argv);
    SetApplicationIcon();
    parser.process(app);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fprintf(stderr, "tovrel-planner: one design file at most\n");
        return 2;
    }

    PlannerWindow window;
    std::optional<QString> problem;
    if (!files.isEmpty()) problem = window.LoadDesign(files.first());
    window.show();
    if (problem) window.dialogs().Tell(*problem, QMessageBox::Warning);  // then the empty design
    return app.exec();
}
