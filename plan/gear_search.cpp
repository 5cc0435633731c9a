// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/gear_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "plan/fields.h"

namespace tovrel::plan {
namespace {

constexpr std::array<int, 2> kSearchWormStarts{1, 2};

// A train during the search: no allocation until it makes the list.
struct Candidate {
    int stages;
    std::array<int, 4> numbers;  // as written: spur driver, spur driven, starts, worm wheel; or starts, worm wheel
    Extended ratio;
    Extended errorPercent;
    Extended errorKey;  // |error| in units of 1e-9 per cent
    int teeth;

    // Ranks before `other`.
    bool operator<(const Candidate& other) const {
        if (errorKey != other.errorKey) return errorKey < other.errorKey;
        if (stages != other.stages) return stages < other.stages;
        if (teeth != other.teeth) return teeth < other.teeth;
        return numbers < other.numbers;
    }
};

class Search {
  public:
    explicit Search(const SearchRequest& request) : request_(request), wanted_(request.wantedRatio) {}

    // For one way of driving the worm wheel (directly when spurDriver is 0,
    // else through spurDriver : spurDriven), every worm wheel that could
    // still make the list. The error falls towards the wheel size that gives
    // the wanted ratio and grows either side of it, so each side stops at the
    // first wheel that is worse than the whole list.
    void TryWormWheels(int spurDriver, int spurDriven, int starts) {
        const int lowest = request_.wormTeeth.min;
        const int highest = request_.wormTeeth.max;
        const Extended spurRatio = spurDriver == 0 ? 1 : static_cast<Extended>(spurDriven) / spurDriver;
        const Extended exact = wanted_ * starts / spurRatio;
        const int nearest = static_cast<int>(std::clamp<Extended>(std::floor(exact), lowest, highest));
        for (int wheel = nearest; wheel >= lowest; --wheel) {
            if (!Offer(spurDriver, spurDriven, starts, wheel)) break;
        }
        for (int wheel = nearest + 1; wheel <= highest; ++wheel) {
            if (!Offer(spurDriver, spurDriven, starts, wheel)) break;
        }
    }

    std::vector<SearchResult> Results() {
        std::sort_heap(best_.begin(), best_.end());
        std::vector<SearchResult> results;
        results.reserve(best_.size());
        for (const Candidate& candidate : best_) {
            GearTrain train;
            if (candidate.stages == 2) train.push_back({candidate.numbers[0], candidate.numbers[1], false});
            const std::size_t worm = candidate.stages == 2 ? 2 : 0;
            train.push_back({candidate.numbers[worm], candidate.numbers[worm + 1], true});
            results.push_back({std::move(train), candidate.ratio, candidate.errorPercent});
        }
        return results;
    }

  private:
    // Adds the train if it makes the list; false when it is worse than every
    // train on a full list by its error alone.
    bool Offer(int spurDriver, int spurDriven, int starts, int wheel) {
        const bool spur = spurDriver != 0;
        Candidate candidate{};
        candidate.stages = spur ? 2 : 1;
        candidate.numbers =
            spur ? std::array<int, 4>{spurDriver, spurDriven, starts, wheel} : std::array<int, 4>{starts, wheel, 0, 0};
        // Driven teeth over drivers, divided once, as TrainRatio works it.
        const int driven = (spur ? spurDriven : 1) * wheel;
        const int drivers = (spur ? spurDriver : 1) * starts;
        candidate.ratio = static_cast<Extended>(driven) / drivers;
        candidate.errorPercent = (candidate.ratio - wanted_) / wanted_ * 100;
        candidate.errorKey = std::round(std::fabs(candidate.errorPercent) * 1e9L);
        candidate.teeth = (spur ? spurDriver + spurDriven : 0) + starts + wheel;

        if (best_.size() == kMaxSearchRows) {
            if (candidate.errorKey > best_.front().errorKey) return false;
            if (!(candidate < best_.front())) return true;
            std::pop_heap(best_.begin(), best_.end());
            best_.pop_back();
        }
        best_.push_back(candidate);
        std::push_heap(best_.begin(), best_.end());  // the worst on the list at the front
        return true;
    }

    const SearchRequest& request_;
    const Extended wanted_;
    std::vector<Candidate> best_;
};

std::optional<Problem> CheckRange(const TeethRange& range, Field field) {
    if (range.min < kTeeth.min || range.max > kTeeth.max) return Problem{{field}, ProblemKind::RangeOutside, &kTeeth};
    if (range.min > range.max) return Problem{{field}, ProblemKind::RangeReversed};
    return std::nullopt;
}

}  // namespace

std::vector<Problem> CheckSearch(const SearchRequest& request) {
    std::vector<Problem> problems;
    if (!kRatio.Contains(request.wantedRatio)) {
        problems.push_back({{Field::SearchRatio}, ProblemKind::OutOfRange, &kRatio});
    }
    if (auto problem = CheckRange(request.spurTeeth, Field::SearchSpurTeeth)) problems.push_back(*problem);
    if (auto problem = CheckRange(request.wormTeeth, Field::SearchWormTeeth)) problems.push_back(*problem);
    return problems;
}

std::vector<SearchResult> SearchGearTrains(const SearchRequest& request) {
    if (!CheckSearch(request).empty()) return {};
    Search search(request);
    for (int starts : kSearchWormStarts) search.TryWormWheels(0, 1, starts);
    for (int driver = request.spurTeeth.min; driver <= request.spurTeeth.max; ++driver) {
        for (int driven = request.spurTeeth.min; driven <= request.spurTeeth.max; ++driven) {
            if (driver == driven) continue;  // a pair of equal gears changes nothing, like an idler
            for (int starts : kSearchWormStarts) search.TryWormWheels(driver, driven, starts);
        }
    }
    return search.Results();
}

}  // namespace tovrel::plan
