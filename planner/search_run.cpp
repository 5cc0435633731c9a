// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/search_run.h"

#include <new>
#include <utility>

#include <QMetaObject>

namespace tovrel::planner {

SearchRun::SearchRun(plan::SearchRequest request, plan::Plan plan, Searcher searcher, QObject* parent)
    : QObject(parent), request_(std::move(request)), plan_(std::move(plan)), searcher_(std::move(searcher)) {
    thread_ = std::thread([this, token = stop_.get_token()] {
        const plan::SearchControl control{token,
                                          [this](double done) { progress_.store(done, std::memory_order_relaxed); }};
        plan::SearchOutcome outcome;
        bool outOfMemory = false;
        try {
            outcome = searcher_(request_, plan_, control);
        } catch (const std::bad_alloc&) {
            outcome = plan::SearchOutcome{};
            outOfMemory = true;
        }
        // Handed to this object's own thread as an event. A run destroyed
        // first waits for this thread below, and the event dies with it.
        QMetaObject::invokeMethod(
            this, [this, outcome = std::move(outcome), outOfMemory] { emit finished(outcome, outOfMemory); },
            Qt::QueuedConnection);
    });
}

SearchRun::~SearchRun() {
    stop_.request_stop();
    if (thread_.joinable()) thread_.join();
}

void SearchRun::Stop() { stop_.request_stop(); }

}  // namespace tovrel::planner
