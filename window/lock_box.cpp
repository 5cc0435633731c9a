// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/lock_box.h"

#include <QGuiApplication>
#include <QMouseEvent>

#include "window/message_boxes.h"

namespace tovrel {

LockBox::LockBox(QWidget* parent) : QCheckBox(parent) {
    // Qt would give click focus for any button; the box takes it itself on a
    // left press only.
    setFocusPolicy(Qt::TabFocus);
}

void LockBox::mousePressEvent(QMouseEvent* event) {
    pressed_ = true;
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    if (!hasFocus()) {
        const int boxesBefore = MessageBoxesShown();
        setFocus(Qt::MouseFocusReason);
        // A message or error box from the run of the value box just left has
        // had the user's attention, and the release went to it: the click is
        // spent.
        if (MessageBoxesShown() != boxesBefore) {
            pressed_ = false;
            event->accept();
            return;
        }
    }
    QCheckBox::mousePressEvent(event);
}

void LockBox::mouseReleaseEvent(QMouseEvent* event) {
    QCheckBox::mouseReleaseEvent(event);
    event->accept();
    if (!pressed_) return;
    if (QGuiApplication::mouseButtons() == Qt::NoButton) pressed_ = false;
    emit mouseReleased(event->button());
}

bool LockBox::hitButton(const QPoint& pos) const {
    // The whole box is the target, as it has no caption.
    return rect().contains(pos);
}

}  // namespace tovrel
