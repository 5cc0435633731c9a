#pragma once

#include <functional>

#include "application.h"

namespace tovrel::soak {

// The program's own application object, telling the soak when an outermost
// event starts and ends: moments when no handler is running.
class SoakApplication : public Application {
  public:
    using Application::Application;

    void OnEventBoundary(std::function<void()> hook) { boundary_ = std::move(hook); }

    bool notify(QObject* receiver, QEvent* event) override {
        const bool outermost = depth_ == 0;
        if (outermost && boundary_) boundary_();
        ++depth_;
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{depth_};
        const bool handled = Application::notify(receiver, event);
        if (outermost && boundary_) boundary_();
        return handled;
    }

  private:
    std::function<void()> boundary_;
    int depth_ = 0;
};

}  // namespace tovrel::soak
