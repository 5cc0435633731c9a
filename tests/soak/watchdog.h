// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace tovrel::soak {

// Ends the program when one action takes longer than the limit: a hang
// shows up as a failure naming the action and the seed, not as a test that
// runs until the outer timeout.
class Watchdog {
  public:
    Watchdog(std::chrono::seconds limit, std::string replayHint);
    ~Watchdog();

    // Starts the clock for an action; `what` names it in the message.
    void Begin(const std::string& what);
    void End();

  private:
    void Watch();

    const std::chrono::seconds limit_;
    const std::string replayHint_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool running_ = false;
    std::chrono::steady_clock::time_point started_;
    std::string what_;
    std::thread thread_;
};

}  // namespace tovrel::soak
