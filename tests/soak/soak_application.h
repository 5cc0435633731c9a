// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include <QEvent>
#include <QList>

#include "window/application.h"

namespace tovrel::soak {

// The program's own application object, telling the soak when an outermost
// event starts and ends (moments when no handler is running) and which kinds
// of event are being delivered at the moment.
class SoakApplication : public Application {
  public:
    using Application::Application;

    void OnEventBoundary(std::function<void()> hook) { boundary_ = std::move(hook); }

    bool IsDelivering(QEvent::Type type) const { return delivering_.contains(type); }

    bool notify(QObject* receiver, QEvent* event) override {
        const bool outermost = delivering_.isEmpty();
        if (outermost && boundary_) boundary_();
        delivering_.push_back(event->type());
        struct Leave {
            QList<QEvent::Type>& delivering;
            ~Leave() { delivering.pop_back(); }
        } leave{delivering_};
        const bool handled = Application::notify(receiver, event);
        if (outermost && boundary_) boundary_();
        return handled;
    }

  private:
    std::function<void()> boundary_;
    QList<QEvent::Type> delivering_;  // innermost last
};

}  // namespace tovrel::soak
