// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <functional>
#include <stop_token>
#include <thread>

#include <QObject>

#include "plan/gear_search.h"
#include "plan/plan.h"

namespace tovrel::planner {

// One gear search, run on a thread of its own so that the window stays
// alive while it works. It searches copies of the request and the plan
// (SearchGearTrains reads only its arguments), so the inputs may change on
// screen meanwhile. finished() comes on the thread that made the run, once;
// a run that is stopped finishes soon after, its outcome marked cancelled;
// one that ran out of memory finishes with no rows and `outOfMemory`.
// Destroying a run stops it and waits for its thread, so that no search
// outlives the window.
class SearchRun : public QObject {
    Q_OBJECT

  public:
    // What searches: plan::SearchGearTrains, or a stand-in with its contract.
    using Searcher =
        std::function<plan::SearchOutcome(const plan::SearchRequest&, const plan::Plan&, const plan::SearchControl&)>;

    SearchRun(plan::SearchRequest request, plan::Plan plan, Searcher searcher = plan::SearchGearTrains,
              QObject* parent = nullptr);
    ~SearchRun() override;

    const plan::SearchRequest& request() const { return request_; }
    const plan::Plan& plan() const { return plan_; }

    // Asks the search to stop; finished() still follows.
    void Stop();
    bool Stopping() const { return stop_.stop_requested(); }
    // How far it has come, 0 to 1: written by the searching thread, read here.
    double Progress() const { return progress_.load(std::memory_order_relaxed); }

  signals:
    void finished(const plan::SearchOutcome& outcome, bool outOfMemory);

  private:
    const plan::SearchRequest request_;
    const plan::Plan plan_;
    const Searcher searcher_;
    std::stop_source stop_;
    std::atomic<double> progress_{0};
    std::thread thread_;  // last: it starts once everything it reads is in place
};

}  // namespace tovrel::planner
