// SPDX-License-Identifier: GPL-3.0-or-later
// tovrel-planner: the gearing plan in a window.

#include <cstdio>
#include <optional>

#include <QApplication>
#include <QByteArrayList>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QStringList>

#include "plan/design_file.h"
#include "planner/design_sheet.h"
#include "planner/dialogs.h"
#include "planner/planner_application.h"
#include "planner/planner_window.h"

namespace {

// The file arguments as the system passed them (bytes): a name that is not
// UTF-8 would not survive a QString (Qt 6's QFile::decodeName and
// encodeName turn its bytes into U+FFFD and back into other bytes). Run
// after QApplication has taken its own options off argv and the parser has
// refused any option it does not know, so what is left is this program's:
// an option (--help, --version, answered already) or a file; after "--",
// files only. "-" alone is a file, as the parser has it.
QByteArrayList FileArguments(int argc, char* argv[]) {
    QByteArrayList files;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (optionsEnded || !argument.startsWith('-') || argument == "-") {
            files << argument;
        }
    }
    return files;
}

// tovrel-planner --export-pdf OUT.pdf DESIGN: the design sheet written
// without a window, on Qt's offscreen platform whether or not there is a
// display. Exit 0 when written; 1 with a message when the design cannot be
// read or the sheet cannot be written; 2 when the arguments are not these.
int ExportPdf(int argc, char* argv[], int option) {
    const QByteArray flag(argv[option]);
    QByteArray out;
    QByteArrayList rest;
    if (flag.startsWith("--export-pdf=")) out = flag.mid(static_cast<qsizetype>(sizeof("--export-pdf=")) - 1);
    for (int i = 1; i < argc; ++i) {
        if (i == option) continue;
        if (out.isEmpty() && i == option + 1) {
            out = argv[i];
            continue;
        }
        rest << QByteArray(argv[i]);
    }
    if (out.isEmpty() || rest.size() != 1 || rest.first().startsWith('-')) {
        std::fprintf(stderr, "tovrel-planner: usage: tovrel-planner --export-pdf OUT.pdf DESIGN\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    tovrel::plan::PlanInputs design;
    try {
        design = tovrel::plan::ReadDesignFile(rest.first().toStdString());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tovrel-planner: %s\n", error.what());
        return 1;
    }
    if (const auto problem = tovrel::planner::WriteDesignSheetPdf(out, design)) {
        std::fprintf(stderr, "tovrel-planner: %s\n", problem->toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace tovrel::planner;
    NameApplication();
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--") break;
        if (argument == "--export-pdf" || argument.startsWith("--export-pdf=")) return ExportPdf(argc, argv, i);
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Plans the gearing of a model locomotive."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addOption(QCommandLineOption(QStringLiteral("export-pdf"),
                                        QStringLiteral("Write the design sheet of DESIGN to OUT.pdf without a window."),
                                        QStringLiteral("OUT.pdf")));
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

    QApplication app(argc, argv);  // takes Qt's own options off argv
    SetApplicationIcon();
    parser.process(app);
    const QByteArrayList files = FileArguments(argc, argv);
    if (files.size() != parser.positionalArguments().size()) {
        std::fprintf(stderr, "tovrel-planner: cannot tell the files among the arguments\n");
        return 2;
    }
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
