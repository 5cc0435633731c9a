// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>

namespace tovrel {

// A check box without caption that marks the quantity to be worked out.
//
// Only a left press moves the keyboard focus here (so a value box left for a
// lock box finishes its run before the click is seen); right and middle
// clicks leave the box and the focus as they are. Every release of a mouse
// button that was pressed on the box is reported, after a left click has
// toggled it. The space bar toggles it without any mouse report.
class LockBox : public QCheckBox {
    Q_OBJECT

  public:
    explicit LockBox(QWidget* parent = nullptr);

  signals:
    void mouseReleased(Qt::MouseButton button);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

  private:
    bool pressed_ = false;  // a press on this box awaits its release
};

}  // namespace tovrel
