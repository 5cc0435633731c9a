// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/parts_store.h"

#include <QtConcurrent/QtConcurrentRun>

#include "desktop/qt_text.h"

namespace tovrel::planner {
namespace {

// Plain C++ of the planning core only, which may run on any thread.
PartsStore::Reading ReadLibrary() {
    PartsStore::Reading reading;
    try {
        const plan::DataFolderEnvironment environment = plan::ProcessDataFolderEnvironment();
        reading.path = plan::DefaultPartsPath(environment);
        reading.shownPath = ToQString(plan::ShownPartsPath(reading.path, environment));
        if (std::optional<plan::PartsLibrary> read = plan::ReadPartsFileIfPresent(reading.path)) {
            reading.library = std::move(*read);
        }
    } catch (const std::exception& error) {
        reading.refusal = ToQString(error.what());
    }
    return reading;
}

}  // namespace

PartsStore::PartsStore(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("partsStore"));
    connect(&firstRead_, &QFutureWatcher<Reading>::finished, this, [this] {
        // A Load in the meantime has the newer word.
        if (!ready_) Take(firstRead_.result());
    });
    firstRead_.setFuture(QtConcurrent::run(ReadLibrary));
}

PartsStore::~PartsStore() { firstRead_.waitForFinished(); }

void PartsStore::Load() { Take(ReadLibrary()); }

void PartsStore::Take(Reading reading) {
    ready_ = true;
    path_ = std::move(reading.path);
    shownPath_ = std::move(reading.shownPath);
    library_ = std::move(reading.library);
    refusal_ = std::move(reading.refusal);
    emit libraryChanged();
}

std::optional<QString> PartsStore::Save(const plan::PartsLibrary& library) {
    // Never over a file not read yet: it may be one that is refused.
    if (!ready_) Load();
    if (refusal_) {
        return tr("Your parts were not saved: the parts file cannot be read, and it is not written over "
                  "while it cannot.\n\n%1")
            .arg(*refusal_);
    }
    try {
        plan::WritePartsFile(path_, library);
    } catch (const std::exception& error) {
        return ToQString(error.what());
    }
    library_ = library;
    emit libraryChanged();
    return std::nullopt;
}

}  // namespace tovrel::planner
