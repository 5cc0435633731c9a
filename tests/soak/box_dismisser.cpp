// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/soak/box_dismisser.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QTest>

namespace tovrel::soak {

// Dismisses modal windows without a user, keeping a record of each one it handles. Show events and
// a repeating 50 ms timer both lead to Look, which handles one active modal window per call; the
// timer also supplies the later look that finds a window still open. Claim and Unclaimed then work
// on the flags kept in step with those records.
BoxDismisser::BoxDismisser() {
    qApp->installEventFilter(this);
    fallback_.setInterval(50);
    connect(&fallback_, &QTimer::timeout, this, &BoxDismisser::Look);
    fallback_.start();
}

// A modal window being shown is looked at as soon as its own event loop
// runs.
bool BoxDismisser::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && widget->isModal()) QTimer::singleShot(0, this, &BoxDismisser::Look);
    }
    // False lets the event carry on to its widget; this filter only observes.
    return false;
}

void BoxDismisser::Look() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    if (dismissed_.contains(modal)) {
        // Still up after its key: closed by force, and counted.
        ++stubborn_;
        modal->close();
        return;
    }
    // Registered before the key is sent, so a later look that finds the same window takes the
    // forced path above.
    dismissed_.removeAll(nullptr);
    dismissed_ << modal;

    ShownBox shown;
    shown.className = QString::fromLatin1(modal->metaObject()->className());
    shown.caption = modal->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        shown.text = box->text();
        shown.icon = box->icon();
        for (QAbstractButton* button : box->buttons()) shown.buttons << button->text().remove(QLatin1Char('&'));
        boxes_ << shown;
        claimed_ << false;
        // The size already includes this box: the first record gets Return, the second Escape.
        // Other modal windows also advance the count.
        QTest::keyClick(box, boxes_.size() % 2 == 0 ? Qt::Key_Escape : Qt::Key_Return);
    } else {
        boxes_ << shown;
        claimed_ << false;
        modal->close();
    }
}

// Marks are indexes into claimed_: with five entries, a mark of 3 claims entries 3 and 4.
void BoxDismisser::Claim(int mark) {
    for (qsizetype i = mark; i < claimed_.size(); ++i) claimed_[i] = true;
}

// The mark must lie between 0 and the size, as it offsets an iterator; at the size the result is
// 0.
int BoxDismisser::Unclaimed(int mark) const {
    return static_cast<int>(std::count(claimed_.begin() + mark, claimed_.end(), false));
}

}  // namespace tovrel::soak
