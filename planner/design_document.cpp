// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/design_document.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace tovrel::planner {
namespace {

const QString kRecentFilesKey = QStringLiteral("recentFiles");

}  // namespace

DesignDocument::DesignDocument(QObject* parent) : QObject(parent) {}

QString DesignDocument::DisplayName() const { return path_.isEmpty() ? tr("Untitled") : QFileInfo(path_).fileName(); }

void DesignDocument::SetUntitled(const plan::PlanInputs& inputs) {
    path_.clear();
    saved_ = inputs;
}

void DesignDocument::SetFile(const QString& path, const plan::PlanInputs& inputs) {
    path_ = QFileInfo(path).absoluteFilePath();
    saved_ = inputs;
    AddRecent(path_);
}

QStringList DesignDocument::RecentFiles() const { return QSettings().value(kRecentFilesKey).toStringList(); }

QString DesignDocument::LastFolder() const {
    const QStringList recent = RecentFiles();
    return recent.isEmpty() ? QDir::homePath() : QFileInfo(recent.first()).absolutePath();
}

void DesignDocument::AddRecent(const QString& path) {
    QStringList recent = RecentFiles();
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kMaxRecentFiles) recent.removeLast();
    QSettings().setValue(kRecentFilesKey, recent);
    emit recentFilesChanged();
}

}  // namespace tovrel::planner
