// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/form_operations.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>

#include "desktop/qt_text.h"
#include "window/message_boxes.h"
#include "window/scale_box.h"

namespace tovrel {
// Passes the recalculation's reads and writes straight to the controls, with nothing cached, so
// each call sees their current state. The object owns none of them, so they must outlive it.
// ValueBox and Lock values index the arrays directly, so their order must match the order in which
// the arrays are filled.
FormOperations::FormOperations(std::array<QLineEdit*, 5> valueBoxes, std::array<QCheckBox*, 4> lockBoxes,
                               const ScaleBox& scaleBox)
    : valueBoxes_(valueBoxes), lockBoxes_(lockBoxes), scaleBox_(scaleBox) {}

std::string FormOperations::BoxText(ValueBox box) const {
    return valueBoxes_[static_cast<std::size_t>(box)]->text().toStdString();
}

void FormOperations::SetBoxText(ValueBox box, std::string_view text) {
    // setText() emits textChanged() but not textEdited(), which is reserved for the user's own
    // edits.
    valueBoxes_[static_cast<std::size_t>(box)]->setText(ToQString(text));
}

bool FormOperations::IsLocked(Lock lock) const { return lockBoxes_[static_cast<std::size_t>(lock)]->isChecked(); }

int FormOperations::SelectedScaleHundredths() const { return scaleBox_.SelectedData(); }

void FormOperations::ShowMessage(std::string_view text) {
    // The core's messages, in the user's language once there is a translation.
    ShowPlainMessage(QCoreApplication::translate("tovrel::Recalculate", std::string(text).c_str()));
}

}  // namespace tovrel
