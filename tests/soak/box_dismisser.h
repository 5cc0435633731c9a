// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace tovrel::soak {

// What a modal window showed before it was dismissed.
struct ShownBox {
    QString className;  // QMessageBox for the program's messages and error boxes
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Closes every modal window that comes up, as a user would: a message box
// with Enter or Esc (taking turns), anything else by closing it. Each one is
// noted in order, so that what a run showed can be compared with what it
// should have shown.
class BoxDismisser : public QObject {
  public:
    BoxDismisser();

    int count() const { return static_cast<int>(boxes_.size()); }
    const QList<ShownBox>& boxes() const { return boxes_; }
    QList<ShownBox> since(int mark) const { return boxes_.mid(mark); }
    // Notes that the boxes from `mark` on are accounted for (a run or a menu
    // item showed them); returns how many boxes since `mark` nobody claimed.
    void Claim(int mark);
    int Unclaimed(int mark) const;

    // Boxes that were still open after the key meant to close them.
    int stubborn() const { return stubborn_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Look();

    QTimer fallback_;  // in case a box came up without a show event seen here
    QList<ShownBox> boxes_;
    QList<bool> claimed_;  // by box
    QList<QPointer<QWidget>> dismissed_;
    int stubborn_ = 0;
};

}  // namespace tovrel::soak
