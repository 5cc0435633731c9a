// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QObject>
#include <QString>

#include "plan/inputs.h"

namespace tovrel::planner {

// A file's path as the system names it (bytes, which need not be UTF-8),
// and as the window shows it: control characters and bytes that are no
// UTF-8 written out ("\x1B", see plan::DisplayPath).
QString ShownPath(const QByteArray& path);
QString ShownFileName(const QByteArray& path);  // the part after the last "/"

// The design as a document: the file it belongs to (none for a new one), the
// inputs as last opened or saved, from which "modified" follows, and the
// recently used files, kept in the user's settings (QSettings). Paths are
// kept as the system's bytes from where they come in to the open call, and
// in the settings: a name that is not UTF-8 would not survive a QString.
class DesignDocument : public QObject {
    Q_OBJECT

  public:
    static constexpr int kMaxRecentFiles = 8;

    explicit DesignDocument(QObject* parent = nullptr);

    const QByteArray& path() const { return path_; }  // absolute; empty for a new design
    QString DisplayName() const;                      // the file's name as shown, or "Untitled"

    void SetUntitled(const plan::PlanInputs& inputs);
    // After a design is opened from the file or saved to it.
    void SetFile(const QByteArray& path, const plan::PlanInputs& inputs);
    bool IsModified(const plan::PlanInputs& current) const { return current != saved_; }

    // Most recent first.
    QByteArrayList RecentFiles() const;
    // Where the file dialogs start: the folder of the last file used.
    QString LastFolder() const;

  signals:
    void recentFilesChanged();

  private:
    void AddRecent(const QByteArray& path);

    QByteArray path_;
    plan::PlanInputs saved_;
};

}  // namespace tovrel::planner
