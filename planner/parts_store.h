// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include "plan/parts_library.h"

namespace tovrel::planner {

// The builder's parts library as the window keeps it: read from the user's
// data folder (plan::DefaultPartsPath) and saved there when the Parts
// dialog says so.
//
// At start-up the file is read on a worker thread, so that a long library
// does not hold the window back: the library is empty until libraryChanged()
// says it has been read (Ready). Load reads it at once.
//
// A file that is there but is refused (damaged, of a newer version, an
// entry out of range) leaves the library empty and refused: nothing is
// saved over it until it reads again (Load), so the builder's parts are
// never replaced by what the window holds. A data folder that cannot be
// worked out (no HOME) is refused the same way.
class PartsStore : public QObject {
    Q_OBJECT

  public:
    explicit PartsStore(QObject* parent = nullptr);
    ~PartsStore() override;

    // Reads the file again, now. A file that is not there yet is an empty library.
    void Load();
    // Whether the library has been read (or refused).
    bool Ready() const { return ready_; }

    const plan::PartsLibrary& Library() const { return library_; }
    // Where the library is kept, as messages show it: "~/.local/share/tovrel/parts.json".
    QString ShownPath() const { return shownPath_; }
    // Why the library cannot be read, naming the file and the entry, while
    // it cannot; saving is off then.
    const std::optional<QString>& Refusal() const { return refusal_; }

    // Saves this library in place of the one kept, which it then is. On
    // failure (refused, or the folder or file cannot be written) the file
    // and the library kept stay as they were, and the message says why.
    std::optional<QString> Save(const plan::PartsLibrary& library);

    // What reading the library gave: the library, or why it was refused.
    struct Reading {
        std::string path;
        QString shownPath;
        plan::PartsLibrary library;
        std::optional<QString> refusal;
    };

  signals:
    void libraryChanged();

  private:
    void Take(Reading reading);

    QFutureWatcher<Reading> firstRead_;
    bool ready_ = false;
    std::string path_;  // empty when there is no data folder
    QString shownPath_;
    plan::PartsLibrary library_;
    std::optional<QString> refusal_;
};

}  // namespace tovrel::planner
