#include "fake_desktop.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTextStream>
#include <QThread>

#include "help_opener.h"

namespace tovrel::soak {
namespace {

void WriteFile(const QString& path, const QString& text, QFile::Permissions permissions) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(path));
    QTextStream(&file) << text;
    file.close();
    file.setPermissions(permissions);
}

void WriteScript(const QString& path, const QString& body) {
    WriteFile(path, QStringLiteral("#!/bin/sh\n") + body, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace

FakeDesktop::FakeDesktop()
    : oldPath_(qgetenv("PATH")), helpFile_(ProgramFolder() + QStringLiteral("/tovrel.chm")) {
    if (!dir_.isValid()) qFatal("no temporary folder for the fake desktop tools");
    WriteScript(dir_.filePath(QStringLiteral("xdg-open")),
                QStringLiteral("echo \"$*\" >> '%1'\n").arg(dir_.filePath(QStringLiteral("opened"))));
    WriteScript(dir_.filePath(QStringLiteral("xdg-mime")),
                QStringLiteral("[ \"$1\" = query ] && [ \"$2\" = default ] && echo soak-viewer.desktop\nexit 0\n"));
    qputenv("PATH", dir_.path().toLocal8Bit() + ':' + oldPath_);
}

FakeDesktop::~FakeDesktop() {
    SetHelpFilePresent(false);
    qputenv("PATH", oldPath_);
}

void FakeDesktop::SetHelpFilePresent(bool present) {
    if (present && !QFile::exists(helpFile_)) {
        WriteFile(helpFile_, QStringLiteral("ITSF"), QFile::ReadOwner | QFile::WriteOwner);
        placedHelpFile_ = true;
    } else if (!present && placedHelpFile_) {
        QFile::remove(helpFile_);
        placedHelpFile_ = false;
    }
}

QStringList FakeDesktop::Opened(int expected, int waitMs) const {
    const QDeadlineTimer deadline(waitMs);
    QStringList opened;
    do {
        QFile file(dir_.filePath(QStringLiteral("opened")));
        opened.clear();
        if (file.open(QIODevice::ReadOnly)) {
            opened = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
        if (opened.size() >= expected) break;
        QThread::msleep(20);
    } while (!deadline.hasExpired());
    return opened;
}

}  // namespace tovrel::soak
