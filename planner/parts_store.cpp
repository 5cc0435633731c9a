// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/parts_store.h"

#include "desktop/qt_text.h"

namespace tovrel::planner {

PartsStore::PartsStore(QObject* parent) : QObject(parent) { Load(); }

void PartsStore::Load() {
    library_ = {};
    refusal_.reset();
    try {
        const plan::DataFolderEnvironment environment = plan::ProcessDataFolderEnvironment();
        path_ = plan::DefaultPartsPath(environment);
        shownPath_ = ToQString(plan::ShownPartsPath(path_, environment));
        if (std::optional<plan::PartsLibrary> read = plan::ReadPartsFileIfPresent(path_)) library_ = std::move(*read);
    } catch (const std::exception& error) {
        refusal_ = ToQString(error.what());
    }
    emit libraryChanged();
}

std::optional<QString> PartsStore::Save(const plan::PartsLibrary& library) {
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
