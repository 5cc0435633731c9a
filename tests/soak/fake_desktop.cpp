// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/soak/fake_desktop.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTextStream>
#include <QThread>

#include "desktop/help_opener.h"

namespace tovrel::soak {
namespace {

// Puts a folder of shell scripts ahead of the real tools on PATH and manages a marked help file
// beside the program. The constructor writes the scripts before changing PATH, and the destructor
// undoes both effects. The opener script and Opened() share only a log file in the temporary
// folder, which one appends to and the other polls.
void WriteFile(const QString& path, const QString& text, QFile::Permissions permissions) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(path));
    // The temporary stream flushes when this statement ends, so the text reaches the file before
    // close().
    QTextStream(&file) << text;
    file.close();
    file.setPermissions(permissions);
}

// What the stand-in help file holds; one left behind by a run that was cut
// short is known by it and taken away.
const QString kHelpFileText = QStringLiteral("ITSF stand-in for the soak test");

bool IsStandIn(const QString& path) {
    QFile file(path);
    // The whole content must match; a file that is missing or cannot be opened gives false.
    return file.open(QIODevice::ReadOnly) && QString::fromLatin1(file.readAll()) == kHelpFileText;
}

void WriteScript(const QString& path, const QString& body) {
    WriteFile(path, QStringLiteral("#!/bin/sh\n") + body, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace

FakeDesktop::FakeDesktop() : oldPath_(qgetenv("PATH")), helpFile_(ProgramFolder() + QStringLiteral("/tovrel.chm")) {
    if (!dir_.isValid()) qFatal("no temporary folder for the fake desktop tools");
    WriteScript(dir_.filePath(QStringLiteral("xdg-open")),
                QStringLiteral("echo \"$*\" >> '%1'\n").arg(dir_.filePath(QStringLiteral("opened"))));
    WriteScript(dir_.filePath(QStringLiteral("xdg-mime")),
                QStringLiteral("[ \"$1\" = query ] && [ \"$2\" = default ] && echo soak-viewer.desktop\nexit 0\n"));
    qputenv("PATH", dir_.path().toLocal8Bit() + ':' + oldPath_);
    placedHelpFile_ = IsStandIn(helpFile_);
    SetHelpFilePresent(false);
}

FakeDesktop::~FakeDesktop() {
    SetHelpFilePresent(false);
    qputenv("PATH", oldPath_);
}

void FakeDesktop::SetHelpFilePresent(bool present) {
    // A file already there is neither overwritten nor claimed, so a later call with false keeps
    // it.
    if (present && !QFile::exists(helpFile_)) {
        WriteFile(helpFile_, kHelpFileText, QFile::ReadOwner | QFile::WriteOwner);
        placedHelpFile_ = true;
    } else if (!present && placedHelpFile_) {
        QFile::remove(helpFile_);
        placedHelpFile_ = false;
    }
}

// The log is never emptied, so `expected` counts from construction: after two starts, waiting for
// one more takes 3. On timeout the shorter list is returned.
QStringList FakeDesktop::Opened(int expected, int waitMs) const {
    const QDeadlineTimer deadline(waitMs);
    QStringList opened;
    do {
        QFile file(dir_.filePath(QStringLiteral("opened")));
        opened.clear();
        // Until the first start there is no log, which reads as an empty list.
        if (file.open(QIODevice::ReadOnly)) {
            opened = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
        if (opened.size() >= expected) break;
        QThread::msleep(20);
    } while (!deadline.hasExpired());
    return opened;
}

}  // namespace tovrel::soak
