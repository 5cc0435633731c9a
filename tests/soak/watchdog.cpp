// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/soak/watchdog.h"

#include <cstdio>
#include <cstdlib>

namespace tovrel::soak {

// thread_ is declared last in the class, so the mutex, flags and limit exist before Watch() starts
// using them.
Watchdog::Watchdog(std::chrono::seconds limit, std::string replayHint)
    : limit_(limit), replayHint_(std::move(replayHint)), thread_([this] { Watch(); }) {}

Watchdog::~Watchdog() {
    {
        // The inner scope frees the mutex before the join, because Watch() must retake it to leave
        // its wait.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void Watchdog::Begin(const std::string& what) {
    std::lock_guard lock(mutex_);
    running_ = true;
    what_ = what;
    started_ = std::chrono::steady_clock::now();
}

void Watchdog::End() {
    std::lock_guard lock(mutex_);
    running_ = false;
}

void Watchdog::Watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // Waiting releases the mutex so Begin() and End() can get in; the timeout rechecks the
        // clock unprompted, so a 60 s limit trips at about 60.25 s at the latest.
        wake_.wait_for(lock, std::chrono::milliseconds(250));
        if (running_ && std::chrono::steady_clock::now() - started_ > limit_) {
            std::fprintf(stderr, "soak: %s did not finish within %lld s; %s\n", what_.c_str(),
                         static_cast<long long>(limit_.count()), replayHint_.c_str());
            std::fflush(stderr);
            std::abort();
        }
    }
}

}  // namespace tovrel::soak
