#include "lock_box.h"

#include <QGuiApplication>
#include <QMouseEvent>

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
        setFocus(Qt::MouseFocusReason);
        // A message shown by the run of the value box just left may have
        // taken the release; then the click is spent.
        if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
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
