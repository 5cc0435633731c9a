// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/help_opener.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace tovrel {
namespace {

// The codes the old shell returned; a failure reaches the user as the bare
// number, so these values are part of what the program shows.
constexpr int kOpened = 42;
constexpr int kFileNotFound = 2;
constexpr int kAccessDenied = 5;
constexpr int kNoAssociation = 31;
constexpr int kLaunchFailed = 0;  // the shell's catch-all for "could not do it"
static_assert(HelpOpened(kOpened) && !HelpOpened(kFileNotFound) && !HelpOpened(kAccessDenied) &&
              !HelpOpened(kNoAssociation) && !HelpOpened(kLaunchFailed));

const QString kHelpMimeType = QStringLiteral("application/vnd.ms-htmlhelp");

// xdg-mime answers at once; the limit only guards against a broken install.
constexpr int kQueryTimeoutMs = 5000;

enum class Association { Found, None, Unknown };

// The help type itself, and whatever the MIME database makes of the file (by
// name and content), with aliases: the desktop may register any of them.
QStringList CandidateMimeTypes(const QString& helpFile) {
    QStringList types{kHelpMimeType};
    const QMimeType detected = QMimeDatabase().mimeTypeForFile(helpFile);
    if (detected.isValid() && !detected.isDefault()) {
        types << detected.name() << detected.aliases();
    }
    types.removeDuplicates();
    return types;
}

// Whether the desktop has an application for any of the types. xdg-open asks
// the same database, so "none" here means it would fail too. Without a
// working xdg-mime the question stays open and the launch decides.
Association QueryAssociation(const QStringList& types) {
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) {
        return Association::Unknown;
    }
    Association answer = Association::None;
    for (const QString& type : types) {
        QProcess query;
        query.setStandardInputFile(QProcess::nullDevice());
        query.setStandardErrorFile(QProcess::nullDevice());
        query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type});
        if (!query.waitForFinished(kQueryTimeoutMs) || query.exitStatus() != QProcess::NormalExit ||
            query.exitCode() != 0) {
            query.kill();
            query.waitForFinished();
            answer = Association::Unknown;
            continue;
        }
        if (!query.readAllStandardOutput().trimmed().isEmpty()) {
            return Association::Found;
        }
    }
    return answer;
}

}  // namespace

int OpenHelpFile(const QString& programFolder, const QString& fileName) {
    const QString helpFile = programFolder + QLatin1Char('/') + fileName;
    const QFileInfo info(helpFile);
    if (!info.exists() || info.isDir()) {
        return kFileNotFound;
    }
    if (!info.isReadable()) {
        return kAccessDenied;
    }
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        return kNoAssociation;
    }
    if (QueryAssociation(CandidateMimeTypes(helpFile)) == Association::None) {
        return kNoAssociation;
    }
    // The file goes to the opener as one argument, never through a shell, and
    // the opener is left running: xdg-open waits for the viewer to close.
    const QString workingFolder = programFolder.isEmpty() ? QStringLiteral("/") : programFolder;
    if (!QProcess::startDetached(opener, {helpFile}, workingFolder)) {
        return kLaunchFailed;
    }
    return kOpened;
}

int OpenHelpFile(const QString& programFolder) { return OpenHelpFile(programFolder, kCalculatorHelpFile); }

QString ProgramFolder() {
    // The kernel's link to the running image is already free of symbolic
    // links, so a program started through bin/tovrel finds its own folder.
    QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (program.isEmpty()) {
        program = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    }
    // Cut at the last separator and drop it: "/usr/lib/tovrel", or "" for a
    // program in the root folder.
    return program.left(program.lastIndexOf(QLatin1Char('/')));
}

}  // namespace tovrel
