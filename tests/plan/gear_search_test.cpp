// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "plan/gear_search.h"
#include "plan/gear_train.h"

namespace {

using namespace tovrel::plan;

// The ranking worked out a second way: every candidate listed, the error
// compared exactly in whole numbers, with the wanted ratio as the decimal
// fraction it was written as (numerator / denominator).
struct Reference {
    int stages;
    std::array<int, 4> numbers;    // as written: spur driver, driven, starts, wheel; or starts, wheel
    std::int64_t driven, drivers;  // ratio = driven / drivers
    int teeth;
};

std::vector<std::string> ReferenceSearch(std::int64_t wantedNumerator, std::int64_t wantedDenominator, TeethRange spur,
                                         TeethRange worm) {
    std::vector<Reference> all;
    for (int starts = 1; starts <= 2; ++starts) {
        for (int wheel = worm.min; wheel <= worm.max; ++wheel) {
            all.push_back({1, {starts, wheel, 0, 0}, wheel, starts, starts + wheel});
            for (int a = spur.min; a <= spur.max; ++a) {
                for (int b = spur.min; b <= spur.max; ++b) {
                    if (a == b) continue;
                    // clang-format off
                    all.push_back({2, {a, b, starts, wheel}, std::int64_t{b} * wheel, std::int64_t{a} * starts,
                                   a + b + starts + wheel});
                    // clang-format on
                }
            }
        }
    }
    // |driven/drivers − N/D| = |driven·D − N·drivers| / (drivers·D); compare cross-multiplied.
    const auto distance = [&](const Reference& r) {
        return std::llabs(r.driven * wantedDenominator - wantedNumerator * r.drivers);
    };
    const std::size_t count = std::min<std::size_t>(20, all.size());
    std::partial_sort(all.begin(), all.begin() + static_cast<long>(count), all.end(),
                      [&](const Reference& x, const Reference& y) {
                          const std::int64_t left = distance(x) * y.drivers;  // well inside 64 bits for these ranges
                          const std::int64_t right = distance(y) * x.drivers;
                          if (left != right) return left < right;
                          if (x.stages != y.stages) return x.stages < y.stages;
                          if (x.teeth != y.teeth) return x.teeth < y.teeth;
                          return x.numbers < y.numbers;
                      });
    std::vector<std::string> best;
    for (std::size_t i = 0; i < count; ++i) {
        const Reference& r = all[i];
        best.push_back(r.stages == 1 ? "w" + std::to_string(r.numbers[0]) + ":" + std::to_string(r.numbers[1])
                                     : std::to_string(r.numbers[0]) + ":" + std::to_string(r.numbers[1]) + ",w" +
                                           std::to_string(r.numbers[2]) + ":" + std::to_string(r.numbers[3]));
    }
    return best;
}

std::vector<std::string> Trains(const std::vector<SearchResult>& results) {
    std::vector<std::string> trains;
    for (const SearchResult& result : results) trains.push_back(WriteGearTrain(result.train));
    return trains;
}

TEST(GearSearch, SameTwentyAsAnExactWorkingOverEveryCandidate) {
    struct Case {
        std::int64_t numerator, denominator;
        TeethRange spur, worm;
    };
    // clang-format off
    const Case cases[] = {
        {267, 10, {10, 40}, {10, 60}},  // the worked example's ideal
        {38, 1, {10, 40}, {10, 60}},    // hit exactly, one way and many
        {40, 1, {20, 20}, {39, 41}},    // no spur pair at all; 39 and 41 tie
        {1225, 100, {10, 40}, {10, 60}},
        {73, 10, {12, 18}, {20, 30}},
        {1005, 10, {10, 40}, {10, 60}},
        {1, 2, {10, 40}, {10, 60}},  // below anything a worm gives alone
        {3000, 1, {10, 40}, {10, 60}},
        {20, 1, {1, 3}, {1, 5}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const double wanted = static_cast<double>(c.numerator) / static_cast<double>(c.denominator);
        SCOPED_TRACE(wanted);
        const std::vector<SearchResult> results = SearchGearTrains({wanted, c.spur, c.worm});
        EXPECT_EQ(Trains(results), ReferenceSearch(c.numerator, c.denominator, c.spur, c.worm));
    }
}

TEST(GearSearch, AnExactHitWithOneStageComesFirst) {
    const std::vector<SearchResult> results = SearchGearTrains({38});
    ASSERT_EQ(results.size(), kMaxSearchRows);
    EXPECT_EQ(WriteGearTrain(results[0].train), "w1:38");
    EXPECT_EQ(results[0].ratio, 38.0L);
    EXPECT_EQ(results[0].errorPercent, 0.0L);
    // Then the two-stage trains that hit it, fewest teeth first (50), then the
    // numbers in the order written: 10:19,w1:20 before 10:20,w1:19.
    EXPECT_EQ(WriteGearTrain(results[1].train), "10:19,w1:20");
    EXPECT_EQ(WriteGearTrain(results[2].train), "10:20,w1:19");
    for (const SearchResult& result : results) EXPECT_EQ(result.errorPercent, 0.0L);

    const std::vector<SearchResult> twoStart = SearchGearTrains({19.5});
    ASSERT_FALSE(twoStart.empty());
    EXPECT_EQ(WriteGearTrain(twoStart[0].train), "w2:39");
}

TEST(GearSearch, ErrorIsSignedAndTheListRanksByItsSize) {
    const std::vector<SearchResult> results = SearchGearTrains({40, {20, 20}, {39, 41}});
    ASSERT_GE(results.size(), 3u);
    EXPECT_EQ(WriteGearTrain(results[0].train), "w1:40");
    // 39 and 41 are as far off; 39 has fewer teeth.
    EXPECT_EQ(WriteGearTrain(results[1].train), "w1:39");
    EXPECT_EQ(results[1].errorPercent, -2.5L);
    EXPECT_EQ(WriteGearTrain(results[2].train), "w1:41");
    EXPECT_EQ(results[2].errorPercent, 2.5L);
    // Only one-stage trains: a pair of equal spur gears is left out.
    EXPECT_EQ(results.size(), 6u);
    for (const SearchResult& result : results) EXPECT_EQ(result.train.size(), 1u);
}

TEST(GearSearch, DefaultAndCustomRangesAreKept) {
    const SearchRequest requests[] = {{26.7}, {26.7, {15, 17}, {20, 25}}, {150, {10, 12}, {50, 52}}, {0.3}};
    for (const SearchRequest& request : requests) {
        SCOPED_TRACE(request.wantedRatio);
        const std::vector<SearchResult> results = SearchGearTrains(request);
        EXPECT_EQ(results.size(), kMaxSearchRows);
        for (const SearchResult& result : results) {
            const GearStage& worm = result.train.back();
            EXPECT_TRUE(worm.worm);
            EXPECT_TRUE(worm.driver == 1 || worm.driver == 2);
            EXPECT_GE(worm.driven, request.wormTeeth.min);
            EXPECT_LE(worm.driven, request.wormTeeth.max);
            if (result.train.size() == 2) {
                const GearStage& spur = result.train.front();
                EXPECT_FALSE(spur.worm);
                EXPECT_NE(spur.driver, spur.driven);
                for (const int teeth : {spur.driver, spur.driven}) {
                    EXPECT_GE(teeth, request.spurTeeth.min);
                    EXPECT_LE(teeth, request.spurTeeth.max);
                }
            }
            const double ratio = static_cast<double>(result.ratio);
            EXPECT_NEAR(static_cast<double>(result.errorPercent),
                        (ratio - request.wantedRatio) / request.wantedRatio * 100, 1e-9);
        }
    }
}

TEST(GearSearch, BadRequestsAreRefusedAtTheirField) {
    struct Case {
        SearchRequest request;
        Field field;
    };
    // clang-format off
    const Case cases[] = {
        {{0}, Field::SearchRatio},
        {{10000.5}, Field::SearchRatio},
        {{20, {0, 40}, {10, 60}}, Field::SearchSpurTeeth},
        {{20, {10, 40}, {10, 501}}, Field::SearchWormTeeth},
        {{20, {40, 10}, {10, 60}}, Field::SearchSpurTeeth},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::vector<Problem> problems = CheckSearch(c.request);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].where.field, c.field);
        EXPECT_TRUE(SearchGearTrains(c.request).empty());
    }
    EXPECT_TRUE(CheckSearch({0.01, {1, 500}, {1, 500}}).empty());
    EXPECT_TRUE(CheckSearch({10000, {7, 7}, {60, 60}}).empty());
}

// Wide ranges: each side of the best worm wheel stops once it cannot make
// the list, and the list is still the exact working's.
TEST(GearSearch, WideRangesMatchTheExactWorking) {
    EXPECT_EQ(Trains(SearchGearTrains({26.7, {1, 60}, {1, 120}})), ReferenceSearch(267, 10, {1, 60}, {1, 120}));
    const std::vector<SearchResult> widest = SearchGearTrains({26.7, {1, 500}, {1, 500}});
    ASSERT_EQ(widest.size(), kMaxSearchRows);
    // 267 / 10 exactly; the double nearest 26.7 is a hair below it.
    for (const SearchResult& result : widest) {
        EXPECT_LT(std::fabs(static_cast<double>(result.errorPercent)), 1e-12) << WriteGearTrain(result.train);
    }
}

}  // namespace
