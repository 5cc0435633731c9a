// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "plan/inputs.h"

namespace tovrel::planner {

// The design as a document: the file it belongs to (none for a new one), the
// inputs as last opened or saved, from which "modified" follows, and the
// recently used files, kept in the user's settings (QSettings).
class DesignDocument : public QObject {
    Q_OBJECT

  public:
    static constexpr int kMaxRecentFiles = 8;

    explicit DesignDocument(QObject* parent = nullptr);

    const QString& path() const { return path_; }
    QString DisplayName() const;  // the file's name, or "Untitled"

    void SetUntitled(const plan::PlanInputs& inputs);
    // After a design is opened from the file or saved to it.
    void SetFile(const QString& path, const plan::PlanInputs& inputs);
    bool IsModified(const plan::PlanInputs& current) const { return current != saved_; }

    // Most recent first.
    QStringList RecentFiles() const;
    // Where the file dialogs start: the folder of the last file used.
    QString LastFolder() const;

  signals:
    void recentFilesChanged();

  private:
    void AddRecent(const QString& path);

    QString path_;
    plan::PlanInputs saved_;
};

}  // namespace tovrel::planner
