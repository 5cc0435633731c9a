// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/value_edit.h"

#include <limits>

#include <QFocusEvent>
#include <QGuiApplication>

namespace tovrel {

ValueEdit::ValueEdit(QWidget* parent) : QLineEdit(parent) {
    // QLineEdit stops at 32,767 characters; a value box takes any text.
    setMaxLength(std::numeric_limits<int>::max());
}

void ValueEdit::focusInEvent(QFocusEvent* event) {
    switch (event->reason()) {
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
            // The focus coming back from a message box, a menu or another
            // window: the box was not entered anew.
            break;
        case Qt::MouseFocusReason:
            // The press that moved the focus is still down.
            selectAllOnEntry_ = !(QGuiApplication::mouseButtons() & (Qt::LeftButton | Qt::MiddleButton));
            break;
        default: selectAllOnEntry_ = true; break;
    }
    QLineEdit::focusInEvent(event);
    if (event->reason() == Qt::MouseFocusReason && selectAllOnEntry_) selectAll();
}

}  // namespace tovrel
