// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/design_document.h"

#include <filesystem>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QVariant>
#include <QVariantList>

#include "desktop/qt_text.h"
#include "plan/files.h"

namespace tovrel::planner {
namespace {

const QString kRecentFilesKey = QStringLiteral("recentFiles");

// The folder part of a path, "/" for a file at the top.
QByteArray FolderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

}  // namespace

QString ShownPath(const QByteArray& path) { return ToQString(plan::DisplayPath(path.toStdString())); }

QString ShownFileName(const QByteArray& path) { return ShownPath(path.mid(path.lastIndexOf('/') + 1)); }

DesignDocument::DesignDocument(QObject* parent) : QObject(parent) {}

QString DesignDocument::DisplayName() const { return path_.isEmpty() ? tr("Untitled") : ShownFileName(path_); }

void DesignDocument::SetUntitled(const plan::PlanInputs& inputs) {
    path_.clear();
    saved_ = inputs;
}

void DesignDocument::SetFile(const QByteArray& path, const plan::PlanInputs& inputs) {
    // Made absolute and "." and ".." taken out by the names alone, as
    // QFileInfo would, but on the bytes (std::filesystem keeps them on POSIX).
    // Should the working folder be gone, the path stays as given.
    std::error_code noWorkingFolder;
    const std::filesystem::path absolute = std::filesystem::absolute(path.toStdString(), noWorkingFolder);
    path_ = noWorkingFolder ? path : QByteArray::fromStdString(absolute.lexically_normal().string());
    saved_ = inputs;
    AddRecent(path_);
}

QByteArrayList DesignDocument::RecentFiles() const {
    // Kept as bytes; a list written by an earlier version holds the paths as text.
    const QVariant stored = QSettings().value(kRecentFilesKey);
    const QVariantList list = stored.typeId() == QMetaType::QString ? QVariantList{stored} : stored.toList();
    QByteArrayList recent;
    for (const QVariant& entry : list) {
        const QByteArray path =
            entry.typeId() == QMetaType::QByteArray ? entry.toByteArray() : QFile::encodeName(entry.toString());
        if (!path.isEmpty() && !recent.contains(path)) recent << path;
    }
    return recent;
}

QString DesignDocument::LastFolder() const {
    const QByteArrayList recent = RecentFiles();
    return recent.isEmpty() ? QDir::homePath() : QFile::decodeName(FolderOf(recent.first()));
}

void DesignDocument::AddRecent(const QByteArray& path) {
    QByteArrayList recent = RecentFiles();
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kMaxRecentFiles) recent.removeLast();
    QVariantList stored;
    for (const QByteArray& entry : recent) stored << entry;
    QSettings().setValue(kRecentFilesKey, stored);
    emit recentFilesChanged();
}

}  // namespace tovrel::planner
