#include "form_operations.h"

#include <QCheckBox>
#include <QLineEdit>

#include "message_boxes.h"
#include "scale_box.h"

namespace tovrel {
namespace {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

FormOperations::FormOperations(std::array<QLineEdit*, 5> valueBoxes, std::array<QCheckBox*, 4> lockBoxes,
                               const ScaleBox& scaleBox)
    : valueBoxes_(valueBoxes), lockBoxes_(lockBoxes), scaleBox_(scaleBox) {}

std::string FormOperations::BoxText(ValueBox box) const {
    return valueBoxes_[static_cast<std::size_t>(box)]->text().toStdString();
}

void FormOperations::SetBoxText(ValueBox box, std::string_view text) {
    valueBoxes_[static_cast<std::size_t>(box)]->setText(FromUtf8(text));
}

bool FormOperations::IsLocked(Lock lock) const { return lockBoxes_[static_cast<std::size_t>(lock)]->isChecked(); }

int FormOperations::SelectedScaleHundredths() const { return scaleBox_.SelectedData(); }

void FormOperations::ShowMessage(std::string_view text) { ShowPlainMessage(FromUtf8(text)); }

}  // namespace tovrel
