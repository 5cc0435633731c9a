// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <sstream>
#include <stop_token>
#include <string>
#include <tuple>
#include <vector>

#include "plan/cli/search_table.h"
#include "plan/csv_export.h"
#include "plan/gear_search.h"
#include "plan/gear_sizes.h"
#include "plan/gear_train.h"
#include "plan/number_text.h"
#include "plan/plan.h"
#include "plan/resolved_inputs.h"
#include "tests/plan/plan_fixtures.h"

namespace {

using namespace plan_test;
using u64 = std::uint64_t;
__extension__ typedef unsigned __int128 u128;

// ---------------------------------------------------------------------------
// The search worked out a second way: every train of the shapes listed, its
// ratio kept as a fraction of whole numbers, sizes in whole micrometres, the
// verdict read off the plan's own table with the train as its gearing, and
// nearness worked out exactly in whole numbers.

// The sizes as the reference sees them: modules and diameters in µm, and the
// most the axle gear may measure (the model wheel less twice the clearance,
// to the micrometre) worked out by hand for each case.
struct RefSizes {
    std::optional<u64> wormModule, wormDiameter, spurModule, axle;
    std::optional<u64> axleGearLimit;
};

// The aim as an exact fraction p / q: a decimal as written, or the plan's
// ideal as the binary fraction a long double holds.
struct Aim {
    u128 p, q;
};

Aim IdealAim(tovrel::Extended ideal) {
    int exponent = 0;
    const tovrel::Extended mantissa = std::frexp(ideal, &exponent);  // ideal = mantissa × 2^exponent
    const u64 whole = static_cast<u64>(std::ldexp(mantissa, 64));    // 64 bits, exactly
    const int shift = 64 - exponent;
    EXPECT_GT(shift, 0);
    EXPECT_LT(shift, 70);
    return {whole, u128{1} << shift};
}

struct RefRow {
    u64 n = 0, d = 0;  // the ratio in lowest terms
    int stages = 0;
    GearTrain best;
    std::tuple<bool, u64, int, std::array<int, 6>> rule;  // fouls, largest gear, teeth, numbers as written
    u64 trains = 0;
    bool within = false;
};

// The counts a set stands for.
std::set<int> Counts(const TeethSet& set) {
    if (const auto* list = std::get_if<TeethList>(&set)) return {list->begin(), list->end()};
    std::set<int> counts;
    for (int teeth = std::get<TeethRange>(set).min; teeth <= std::get<TeethRange>(set).max; ++teeth) {
        counts.insert(teeth);
    }
    return counts;
}

class Reference {
  public:
    Reference(const SearchRequest& request, const Plan& plan, PlanInputs planInputs, RefSizes sizes)
        : request_(request), planInputs_(std::move(planInputs)), sizes_(sizes) {
        if (request.nearRatio) {
            // The wanted ratio as the decimal it was written as.
            std::ostringstream text;
            text.precision(15);
            text << *request.nearRatio;
            const std::string digits = text.str();
            const std::size_t point = digits.find('.');
            u128 p = 0, q = 1;
            for (std::size_t i = 0; i < digits.size(); ++i) {
                if (digits[i] == '.') continue;
                p = p * 10 + static_cast<u128>(digits[i] - '0');
                if (point != std::string::npos && i > point) q *= 10;
            }
            aim_ = {p, q};
        } else {
            for (const PlanRow& row : plan.rows) {
                if (row.kind == RowKind::Ideal) aim_ = IdealAim(row.ratio);
            }
            atIdeal_ = TolerancePercent(plan.inputs.scale->sizeClass) == 0;
        }
        ListTrains();
        Rank();
    }

    const std::vector<RefRow>& Rows() const { return rows_; }

  private:
    void ListTrains() {
        const std::set<int> spur = Counts(request_.spurTeeth);
        std::vector<GearStage> pairs;
        for (int a : spur) {
            for (int b : spur) {
                if (a < b) pairs.push_back({a, b, false});
            }
        }
        // Each start, then 0 to spurStages spur stages (at least one without a worm).
        const int spurStages = request_.spurStages.value();
        GearTrain train;
        const auto extend = [&](auto& self, int added) -> void {
            if (request_.worm || added > 0) Add(train);
            if (added == spurStages) return;
            for (const GearStage& pair : pairs) {
                train.push_back(pair);
                self(self, added + 1);
                train.pop_back();
            }
        };
        if (!request_.worm) return extend(extend, 0);
        for (int s = 1; s <= 2; ++s) {
            for (int wheel : Counts(request_.wormTeeth)) {
                train.assign(1, {s, wheel, true});
                extend(extend, 0);
            }
        }
    }

    void Add(const GearTrain& train) {
        u64 n = 1, d = 1;
        for (const GearStage& stage : train) {
            n *= static_cast<u64>(stage.driven);
            d *= static_cast<u64>(stage.driver);
        }
        if (n > 10000 * d) return;  // beyond the ratios a train may have
        const u64 common = std::gcd(n, d);
        RefRow& row = groups_[{n / common, d / common, static_cast<int>(train.size())}];
        const auto rule = Rule(train);
        if (row.trains == 0 || rule < row.rule) {
            row.best = train;
            row.rule = rule;
        }
        row.n = n / common;
        row.d = d / common;
        row.stages = static_cast<int>(train.size());
        ++row.trains;
    }

    std::optional<u64> ModuleOf(const GearStage& stage) const {
        return stage.worm ? sizes_.wormModule : sizes_.spurModule;
    }

    bool Fouls(const GearTrain& train) const {
        const GearStage& last = train.back();
        const std::optional<u64> module = ModuleOf(last);
        if (!module) return false;
        const u64 z = static_cast<u64>(last.driven);
        if (sizes_.axleGearLimit && *module * (z + 2) > *sizes_.axleGearLimit) return true;
        // Root diameter m(z − 2.5) below the axle plus 1 mm, doubled to stay whole.
        return sizes_.axle && *module * (2 * z - 5) < 2 * (*sizes_.axle + 1000);
    }

    std::tuple<bool, u64, int, std::array<int, 6>> Rule(const GearTrain& train) const {
        u64 largestTeeth = 0, largestSize = 0;
        bool sized = true;
        int teeth = 0;
        std::array<int, 6> numbers{};
        std::size_t written = 0;
        for (const GearStage& stage : train) {
            teeth += stage.driver + stage.driven;
            numbers[written++] = stage.driver;
            numbers[written++] = stage.driven;
            largestTeeth =
                std::max<u64>({largestTeeth, static_cast<u64>(stage.driver), static_cast<u64>(stage.driven)});
            const std::optional<u64> module = ModuleOf(stage);
            if (!module || (stage.worm && !sizes_.wormDiameter)) {
                sized = false;
                continue;
            }
            const u64 driver =
                stage.worm ? *sizes_.wormDiameter + 2 * *module : *module * static_cast<u64>(stage.driver + 2);
            largestSize = std::max({largestSize, driver, *module * static_cast<u64>(stage.driven + 2)});
        }
        return {Fouls(train), sized ? largestSize : largestTeeth, teeth, numbers};
    }

    // The verdict the results table shows for a train of this ratio.
    bool Within(const GearTrain& train) const {
        PlanInputs inputs = planInputs_;
        inputs.gearing = train;
        inputs.offers.clear();
        for (const PlanRow& row : ComputePlan(inputs).rows) {
            if (row.kind == RowKind::Gearing) return row.verdict == Verdict::Within;
        }
        ADD_FAILURE() << "no train row";
        return false;
    }

    // |ratio − aim| ÷ aim in per cent as shown to nine decimals (errors that
    // agree so far are equal), exactly: |n q − p d| ÷ (d p) × 10^11, rounded
    // half up.
    u128 Nearness(const RefRow& r) const {
        const u128 left = static_cast<u128>(r.n) * aim_.q, right = aim_.p * r.d;
        const u128 gap = left > right ? left - right : right - left;
        const u128 scale = static_cast<u128>(r.d) * aim_.p;
        return (2 * gap * 100000000000u + scale) / (2 * scale);
    }

    void Rank() {
        for (auto& [key, row] : groups_) {
            if (!request_.nearRatio) row.within = Within(row.best);
            rows_.push_back(row);
        }
        std::sort(rows_.begin(), rows_.end(), [&](const RefRow& x, const RefRow& y) {
            const bool fitsX = !std::get<0>(x.rule), fitsY = !std::get<0>(y.rule);
            if (fitsX != fitsY) return fitsX;
            if (x.within != y.within) return x.within;
            const bool stagesFirst = !request_.nearRatio && !atIdeal_;
            if (stagesFirst && x.stages != y.stages) return x.stages < y.stages;
            if (Nearness(x) != Nearness(y)) return Nearness(x) < Nearness(y);
            if (x.stages != y.stages) return x.stages < y.stages;
            return x.rule < y.rule;
        });
    }

    const SearchRequest& request_;
    PlanInputs planInputs_;
    RefSizes sizes_;
    Aim aim_{0, 1};
    bool atIdeal_ = false;
    std::map<std::tuple<u64, u64, int>, RefRow> groups_;
    std::vector<RefRow> rows_;
};

// The plan of these inputs with these gear sizes.
Plan PlanWith(PlanInputs inputs, const GearSizes& sizes) {
    inputs.gearSizes = sizes;
    return ComputePlan(inputs);
}

void ExpectSameAsReference(const SearchRequest& request, const PlanInputs& inputs, const GearSizes& sizes,
                           const RefSizes& refSizes) {
    const Plan plan = PlanWith(inputs, sizes);
    ASSERT_TRUE(CheckSearch(request, plan).empty());
    const SearchOutcome outcome = SearchGearTrains(request, plan);
    const Reference reference(request, plan, inputs, refSizes);
    const std::vector<RefRow>& expected = reference.Rows();
    ASSERT_EQ(outcome.rows.size(), std::min(kSearchRows, expected.size()));
    for (std::size_t i = 0; i < outcome.rows.size(); ++i) {
        SCOPED_TRACE(i);
        const SearchRow& row = outcome.rows[i];
        EXPECT_EQ(WriteGearTrain(row.train), WriteGearTrain(expected[i].best));
        EXPECT_EQ(row.sameRatioTrains, expected[i].trains - 1);
        EXPECT_EQ(row.numerator, expected[i].n);
        EXPECT_EQ(row.denominator, expected[i].d);
    }
    EXPECT_EQ(outcome.moreRows, expected.size() - outcome.rows.size());
    EXPECT_FALSE(outcome.cancelled);
}

// The search's CSV section alone.
std::string SearchCsv(const SearchOutcome& outcome, const GearSizes& sizes) {
    CsvDocument document;
    AddSearchSection(document, outcome, sizes);
    return document.Text();
}

SearchRequest Near(double ratio, TeethSet spur, TeethSet worm, bool hasWorm, int spurStages) {
    return {ratio, std::move(spur), std::move(worm), hasWorm, spurStages};
}

SearchRequest Band(TeethSet spur, TeethSet worm, bool hasWorm, int spurStages) {
    return {std::nullopt, std::move(spur), std::move(worm), hasWorm, spurStages};
}

// A 14 mm model wheel alone: enough for the rail, not for speeds.
PlanInputs WheelOnly() {
    PlanInputs inputs;
    inputs.wheel = ModelWheel{14};
    return inputs;
}

// Class I, where the band is the target alone: 1:32, a 1.9 m wheel, 100 km/h,
// 12,000 rpm.
PlanInputs GaugeOne() {
    PlanInputs inputs;
    inputs.scale = Listed("Gauge 1 (1:32)");
    inputs.wheel = PrototypeWheelMm{1900};
    inputs.target = TargetInput{100, SpeedUnit::Kmh};
    inputs.motor = TopRpmMotor{12000};
    return inputs;
}

// The same with the motor's speed set so that the ideal comes to 26 : 1 to
// the last digit or so: trains of exactly 26 : 1 are within, no others.
PlanInputs GaugeOneAt26() {
    PlanInputs inputs = GaugeOne();
    tovrel::Extended ideal = 0;
    for (const PlanRow& row : ComputePlan(inputs).rows) {
        if (row.kind == RowKind::Ideal) ideal = row.ratio;
    }
    inputs.motor = TopRpmMotor{static_cast<double>(12000 * 26 / ideal)};
    return inputs;
}

TEST(GearSearch, NearARatioAsAnExactWorkingOverEveryTrain) {
    const TeethList spurList{10, 12, 15, 20, 30};
    const TeethList wormList{20, 26, 30, 53};
    struct Case {
        const char* name;
        SearchRequest request;
    };
    // clang-format off
    const Case cases[] = {
        {"worm and a spur stage, default sets", Near(26.7, TeethRange{10, 40}, TeethRange{10, 60}, true, 1)},
        {"hit exactly, many ways", Near(38, TeethRange{10, 40}, TeethRange{10, 60}, true, 1)},
        {"worms alone; 39 and 41 tie", Near(40, TeethRange{20, 20}, TeethRange{39, 41}, true, 0)},
        {"a worm and two spur stages", Near(38.5, TeethRange{10, 22}, TeethRange{10, 40}, true, 2)},
        {"lists of gears", Near(60, spurList, wormList, true, 2)},
        {"spur gears in two stages", Near(7.3, TeethRange{10, 40}, TeethRange{10, 60}, false, 2)},
        {"spur gears in three stages", Near(12.25, TeethRange{12, 24}, TeethRange{10, 60}, false, 3)},
        {"one spur stage", Near(2.5, TeethRange{10, 40}, TeethRange{10, 60}, false, 1)},
        {"below anything on offer", Near(0.5, TeethRange{10, 40}, TeethRange{10, 60}, true, 1)},
        // Trains of up to 16,200 : 1, past the 10,000 : 1 a train may have.
        {"near the largest ratio", Near(9990, TeethList{5, 6, 40, 45}, TeethRange{190, 200}, true, 2)},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameAsReference(c.request, PlanInputs{}, GearSizes{}, RefSizes{});
        // With the worked example's inputs the ranking is the same, now with speeds.
        ExpectSameAsReference(c.request, WorkedExample(), GearSizes{}, RefSizes{});
    }
}

TEST(GearSearch, NemBandAsAnExactWorkingOverEveryTrain) {
    struct Case {
        const char* name;
        SearchRequest request;
        PlanInputs inputs;
    };
    // clang-format off
    const Case cases[] = {
        {"worked example, default sets", Band(TeethRange{10, 40}, TeethRange{10, 60}, true, 1), WorkedExample()},
        {"worked example, worms alone", Band(TeethRange{10, 40}, TeethRange{10, 60}, true, 0), WorkedExample()},
        {"worked example, two spur stages", Band(TeethRange{10, 22}, TeethRange{15, 40}, true, 2), WorkedExample()},
        {"worked example, few wheels", Band(TeethRange{12, 14}, TeethList{40, 50}, true, 2), WorkedExample()},
        {"worked example, spur gears", Band(TeethRange{10, 40}, TeethRange{10, 60}, false, 2), WorkedExample()},
        {"worked example, three spur stages", Band(TeethRange{12, 24}, TeethRange{10, 60}, false, 3),
         WorkedExample()},
        {"class I: the target alone", Band(TeethRange{10, 40}, TeethRange{10, 60}, true, 1), GaugeOne()},
        {"class I, spur gears", Band(TeethRange{10, 30}, TeethRange{10, 60}, false, 2), GaugeOne()},
        {"class I, within at 26 : 1", Band(TeethRange{10, 40}, TeethRange{10, 60}, true, 1), GaugeOneAt26()},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameAsReference(c.request, c.inputs, GearSizes{}, RefSizes{});
    }
}

TEST(GearSearch, TrainsThatDoNotFitComeLastAsTheExactWorkingHasIt) {
    GearSizes sizes;
    sizes.wormModule = 0.3;
    sizes.wormPitchDiameterMm = 5;
    sizes.spurModule = 0.5;
    GearSizes withAxle = sizes;
    withAxle.axleMm = 3;
    // A 14 mm wheel less 2 × 1 mm: axle gears up to 12 mm; with the worked
    // example's 18.333 mm wheel, 16.333 mm.
    RefSizes fourteen{300, 5000, 500, std::nullopt, 12000};
    RefSizes fourteenAxle = fourteen;
    fourteenAxle.axle = 3000;
    RefSizes worked{300, 5000, 500, std::nullopt, 16333};
    RefSizes workedAxle = worked;
    workedAxle.axle = 3000;
    // Large gears, so that fewer than a page fit: worm 0.5 (wheels up to 22
    // teeth in 12 mm) or 0.8 (up to 18 in 16.333 mm); spur 1.0 (none of 11
    // teeth and up in 12 mm) or 1.25 (up to 11 in 16.333 mm); or spur 0.5
    // on a 5 mm axle, whose root 0.5 × (z − 2.5) must reach 6 mm: 15 teeth
    // and up.
    GearSizes large;
    large.wormModule = 0.5;
    large.wormPitchDiameterMm = 8;
    large.spurModule = 1.0;
    GearSizes larger = large;
    larger.wormModule = 0.8;
    larger.spurModule = 1.25;
    GearSizes thickAxle;
    thickAxle.spurModule = 0.5;
    thickAxle.axleMm = 5;
    struct Case {
        const char* name;
        SearchRequest request;
        PlanInputs inputs;
        const GearSizes& sizes;
        RefSizes reference;
    };
    // clang-format off
    const Case cases[] = {
        {"near, worm and spur", Near(26.7, TeethRange{10, 40}, TeethRange{10, 60}, true, 1), WheelOnly(), sizes,
         fourteen},
        {"near, worms alone", Near(38, TeethRange{10, 40}, TeethRange{10, 60}, true, 0), WheelOnly(), sizes,
         fourteen},
        {"near, with an axle", Near(20, TeethRange{10, 40}, TeethRange{10, 60}, true, 1), WheelOnly(), withAxle,
         fourteenAxle},
        {"near, spur gears", Near(6, TeethRange{10, 40}, TeethRange{10, 60}, false, 2), WheelOnly(), withAxle,
         fourteenAxle},
        {"band, worm and spur", Band(TeethRange{10, 40}, TeethRange{10, 60}, true, 1), WorkedExample(), sizes,
         worked},
        {"band, two spur stages", Band(TeethRange{10, 22}, TeethRange{15, 40}, true, 2), WorkedExample(), withAxle,
         workedAxle},
        {"band, few that fit", Band(TeethRange{26, 40}, TeethRange{50, 60}, true, 1), WorkedExample(), sizes,
         worked},
        {"near, less than a page fits", Near(12, TeethRange{10, 20}, TeethRange{15, 20}, true, 1), WheelOnly(), large,
         RefSizes{500, 8000, 1000, std::nullopt, 12000}},
        {"band, less than a page fits", Band(TeethRange{10, 20}, TeethRange{15, 20}, true, 1), WorkedExample(),
         larger, RefSizes{800, 8000, 1250, std::nullopt, 16333}},
        {"near, spur gears too small for the axle", Near(2, TeethList{10, 12, 14, 15}, TeethRange{10, 60}, false, 2),
         WheelOnly(), thickAxle, RefSizes{std::nullopt, std::nullopt, 500, 5000, 12000}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameAsReference(c.request, c.inputs, c.sizes, c.reference);
    }
}

// ---------------------------------------------------------------------------
// The worked example: 4mm scale, 4 ft 7 in wheel, 60 mph, 9,800 rpm.
// Working to 30 digits: the model wheel is 1397 ÷ 76.2 = 18.3333 mm; the ideal
// ratio π × 18.3333 × 9800 ÷ (60 × 1,609,344 ÷ 76.2 ÷ 60) = 26.72535; at n : 1
// the scale speed is 60 × 26.72535 ÷ n mph: 60.5102 at 26.5, 61.6739 at 26.

TEST(GearSearch, WorkedExampleBandStartsWithTheSingleWormsWithin) {
    const Plan plan = ComputePlan(WorkedExample());
    const SearchOutcome outcome = SearchGearTrains(SearchRequest{}, plan);
    ASSERT_EQ(outcome.rows.size(), kSearchRows);
    EXPECT_NEAR(static_cast<double>(outcome.aim), 26.7253541711631716, 1e-12);

    const SearchRow& first = outcome.rows[0];
    EXPECT_EQ(WriteGearTrain(first.train), "w2:53");
    EXPECT_EQ(first.ratio, 26.5L);
    ASSERT_TRUE(first.plan.scaleMph && first.plan.verdict);
    EXPECT_NEAR(static_cast<double>(*first.plan.scaleMph), 60.5102358592373698, 1e-9);
    EXPECT_EQ(*first.plan.verdict, Verdict::Within);
    EXPECT_NEAR(static_cast<double>(first.errorPercent), -0.843222393686105911, 1e-9);

    const SearchRow& second = outcome.rows[1];
    EXPECT_EQ(WriteGearTrain(second.train), "w1:26");  // before w2:52: its largest gear is smaller
    EXPECT_EQ(second.ratio, 26.0L);
    EXPECT_EQ(second.sameRatioTrains, 1u);
    EXPECT_NEAR(static_cast<double>(*second.plan.scaleMph), 61.6738942411457807, 1e-9);
    EXPECT_EQ(second.plan.verdict, Verdict::Within);

    // H0 allows 30 % over: single worms from 26.725 ÷ 1.3 = 20.56 up to the
    // ideal are within, 21, 21.5, … 26.5 : 1, twelve of them, and every one
    // comes before the first two-stage train.
    std::size_t singles = 0;
    while (singles < outcome.rows.size() && outcome.rows[singles].train.size() == 1) ++singles;
    EXPECT_EQ(singles, 12u);
    for (std::size_t i = 0; i < outcome.rows.size(); ++i) {
        EXPECT_EQ(outcome.rows[i].plan.verdict, Verdict::Within) << i;
        if (i < singles) {
            EXPECT_EQ(outcome.rows[i].ratio, 26.5L - 0.5L * static_cast<long double>(i)) << i;
        }
    }
}

TEST(GearSearch, WorkedExampleWithWormSizesPutsTheWheelThatFoulsLast) {
    GearSizes sizes;
    sizes.wormModule = 0.3;
    sizes.wormPitchDiameterMm = 5;
    const Plan plan = PlanWith(WorkedExample(), sizes);
    const SearchOutcome outcome = SearchGearTrains(SearchRequest{}, plan);
    ASSERT_FALSE(outcome.rows.empty());
    // w1:26: centre distance (5 + 0.3 × 26) ÷ 2 = 6.4 mm, wheel 0.3 × 28 = 8.4 mm.
    const SearchRow& first = outcome.rows[0];
    EXPECT_EQ(WriteGearTrain(first.train), "w1:26");
    ASSERT_TRUE(first.geometry.centreDistancesMm && first.geometry.axleGear);
    ASSERT_EQ(first.geometry.centreDistancesMm->size(), 1u);
    EXPECT_NEAR(static_cast<double>(first.geometry.centreDistancesMm->front()), 6.4, 1e-12);
    EXPECT_NEAR(static_cast<double>(first.geometry.axleGear->outsideMm), 8.4, 1e-12);
    EXPECT_EQ(first.geometry.axleGear->clearsRail, true);
    for (const SearchRow& row : outcome.rows) EXPECT_NE(WriteGearTrain(row.train), "w2:53");

    // w2:53's wheel is 0.3 × 55 = 16.5 mm, over 18.333 − 2 × 1.0 = 16.333.
    const TrainGeometry w253 = MeasureTrain({{2, 53, true}}, sizes, plan.inputs.modelWheelMm);
    ASSERT_TRUE(w253.axleGear);
    EXPECT_NEAR(static_cast<double>(w253.axleGear->outsideMm), 16.5, 1e-12);
    EXPECT_EQ(w253.axleGear->clearsRail, false);
    EXPECT_FALSE(w253.Fits());
}

// Wheels of 26, 52 and 53 teeth, worms alone, near 26.5 : 1 with the worked
// example's 16.333 mm for the axle gear: 52 teeth (16.2 mm) fit, 53 (16.5)
// do not. Fitting rows by nearness: 26 (w1:26 or w2:52), 13 (w2:26), 52;
// then those that foul: 26.5 (w2:53), 53 (w1:53).
TEST(GearSearch, ARowThatFoulsFollowsEveryRowThatFitsHoweverNear) {
    GearSizes sizes;
    sizes.wormModule = 0.3;
    sizes.wormPitchDiameterMm = 5;
    const SearchRequest request = Near(26.5, TeethRange{10, 40}, TeethList{26, 52, 53}, true, 0);
    const SearchOutcome outcome = SearchGearTrains(request, PlanWith(WorkedExample(), sizes));
    std::vector<std::string> trains;
    for (const SearchRow& row : outcome.rows) trains.push_back(WriteGearTrain(row.train));
    EXPECT_EQ(trains, (std::vector<std::string>{"w1:26", "w2:26", "w1:52", "w2:53", "w1:53"}));
    ASSERT_EQ(outcome.rows.size(), 5u);
    EXPECT_EQ(outcome.rows[0].sameRatioTrains, 1u);
    EXPECT_EQ(outcome.rows[3].geometry.axleGear->clearsRail, false);
    EXPECT_EQ(outcome.moreRows, 0u);
}

TEST(GearSearch, NoTwoRowsShareARatioAndStagesAndNoSpurStageSpeedsUp) {
    const Plan plan = ComputePlan(WorkedExample());
    const SearchRequest requests[] = {
        SearchRequest{},
        Band(TeethRange{10, 49}, TeethRange{10, 69}, true, 2),
        Near(26.7, TeethRange{10, 40}, TeethRange{10, 60}, true, 2),
        Near(4, TeethRange{10, 60}, TeethRange{10, 60}, false, 2),
        Band(TeethRange{10, 34}, TeethRange{10, 60}, false, 3),
    };
    for (const SearchRequest& request : requests) {
        const SearchOutcome outcome = SearchGearTrains(request, plan);
        EXPECT_EQ(outcome.rows.size(), kSearchRows);
        std::set<std::tuple<u64, u64, std::size_t>> seen;
        for (const SearchRow& row : outcome.rows) {
            const std::string text = WriteGearTrain(row.train);
            EXPECT_TRUE(seen.insert({row.numerator, row.denominator, row.train.size()}).second) << text;
            EXPECT_EQ(std::gcd(row.numerator, row.denominator), 1u) << text;
            EXPECT_EQ(row.ratio, TrainRatio(row.train)) << text;
            EXPECT_EQ(row.train.front().worm, request.worm) << text;
            for (std::size_t i = 0; i < row.train.size(); ++i) {
                const GearStage& stage = row.train[i];
                if (stage.worm) {
                    EXPECT_EQ(i, 0u) << text;
                    EXPECT_TRUE(stage.driver == 1 || stage.driver == 2) << text;
                } else {
                    EXPECT_LT(stage.driver, stage.driven) << text;
                }
            }
        }
    }
}

// Unless asked, one spur stage after a worm and two without: near 38 : 1
// (w1:38, w1:19,10:20) and 3.8 : 1 (10:38; 10:19,10:20) rows of one and two
// stages, never of three.
TEST(GearSearch, SpurStagesByDefaultOneAfterAWormTwoWithout) {
    const Plan plan = ComputePlan(PlanInputs{});
    for (const bool worm : {true, false}) {
        SearchRequest request;
        request.nearRatio = worm ? 38 : 3.8;
        request.worm = worm;
        std::set<std::size_t> stages;
        for (const SearchRow& row : SearchGearTrains(request, plan).rows) stages.insert(row.train.size());
        EXPECT_EQ(stages, (std::set<std::size_t>{1, 2})) << worm;
    }
}

// ---------------------------------------------------------------------------

TEST(GearSizes, CentreDistancesAndTheAxleGear) {
    GearSizes sizes;
    sizes.wormModule = 0.3;
    sizes.wormPitchDiameterMm = 5;
    sizes.spurModule = 0.4;
    // Worm (5 + 0.3 × 26) ÷ 2 = 6.4; spur 0.4 × (12 + 20) ÷ 2 = 6.4; the axle
    // gear 0.4 × 22 = 8.8 across, root 0.4 × 17.5 = 7.0.
    const TrainGeometry geometry = MeasureTrain({{1, 26, true}, {12, 20, false}}, sizes, 14.0);
    ASSERT_TRUE(geometry.centreDistancesMm && geometry.axleGear);
    ASSERT_EQ(geometry.centreDistancesMm->size(), 2u);
    EXPECT_NEAR(static_cast<double>((*geometry.centreDistancesMm)[0]), 6.4, 1e-12);
    EXPECT_NEAR(static_cast<double>((*geometry.centreDistancesMm)[1]), 6.4, 1e-12);
    EXPECT_NEAR(static_cast<double>(geometry.axleGear->outsideMm), 8.8, 1e-12);
    EXPECT_NEAR(static_cast<double>(geometry.axleGear->rootMm), 7.0, 1e-12);
    EXPECT_EQ(geometry.axleGear->clearsRail, true);
    EXPECT_FALSE(geometry.axleGear->tooSmallForAxle.has_value());
    // Largest gear: the spur wheel's 8.8 mm; the worm is 5 + 0.6 = 5.6 across.
    EXPECT_NEAR(static_cast<double>(*LargestGearMm({{1, 26, true}, {12, 20, false}}, sizes)), 8.8, 1e-12);
    EXPECT_NEAR(static_cast<double>(*LargestGearMm({{1, 10, true}}, sizes)), 5.6, 1e-12);

    // Without the spur module: the worm stage's sizes alone are not shown.
    GearSizes wormOnly = sizes;
    wormOnly.spurModule.reset();
    const TrainGeometry partial = MeasureTrain({{1, 26, true}, {12, 20, false}}, wormOnly, 14.0);
    EXPECT_FALSE(partial.centreDistancesMm.has_value());
    EXPECT_FALSE(partial.axleGear.has_value());
    EXPECT_TRUE(partial.Fits());
    EXPECT_FALSE(LargestGearMm({{1, 26, true}, {12, 20, false}}, wormOnly).has_value());
    // Without a wheel, nothing is said about the rail.
    EXPECT_FALSE(MeasureTrain({{1, 26, true}}, sizes, std::nullopt).axleGear->clearsRail.has_value());
}

// Sizes typed as decimals and meant to come out equal do, though their
// products in binary come a hair either side.
TEST(GearSizes, EqualClearsAsShown) {
    GearSizes sizes;
    sizes.spurModule = 0.4;
    sizes.wormModule = 0.3;
    struct Case {
        GearStage last;
        double wheel;
        std::optional<double> axle;
        bool clears;
        std::optional<bool> tooSmall;
    };
    // clang-format off
    const Case cases[] = {
        {{12, 18, false}, 10, std::nullopt, true, std::nullopt},  // 0.4 × 20 = 8 = 10 − 2 (0.4 × 20 is over 8 in binary)
        {{12, 19, false}, 10, std::nullopt, false, std::nullopt},  // 8.4
        {{1, 28, true}, 11, std::nullopt, true, std::nullopt},     // 0.3 × 30 = 9 = 11 − 2
        {{1, 20, true}, 20, 4.25, true, false},  // root 0.3 × 17.5 = 5.25 = 4.25 + 1 (under it in binary)
        {{1, 20, true}, 20, 4.26, true, true},
        {{12, 18, false}, 10, 5.2, true, false},  // root 0.4 × 15.5 = 6.2 = 5.2 + 1
        {{12, 18, false}, 10, 5.201, true, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last.driven);
        GearSizes withAxle = sizes;
        withAxle.axleMm = c.axle;
        const TrainGeometry geometry = MeasureTrain({c.last}, withAxle, c.wheel);
        ASSERT_TRUE(geometry.axleGear);
        EXPECT_EQ(geometry.axleGear->clearsRail, c.clears);
        EXPECT_EQ(geometry.axleGear->tooSmallForAxle, c.tooSmall);
        EXPECT_EQ(geometry.Fits(), c.clears && c.tooSmall != true);
    }
    // The clearance is the railhead's to each side: 0.5 mm more clearance
    // takes 1 mm off the room.
    sizes.railClearanceMm = 1.5;
    EXPECT_EQ(MeasureTrain({{12, 18, false}}, sizes, 11.0).axleGear->clearsRail, true);
    EXPECT_EQ(MeasureTrain({{12, 19, false}}, sizes, 11.0).axleGear->clearsRail, false);
}

TEST(GearSizes, OutOfRangeSizesAreRefusedAtTheirField) {
    struct Case {
        GearSizes sizes;
        Field field;
    };
    const auto with = [](auto change) {
        GearSizes sizes;
        change(sizes);
        return sizes;
    };
    // clang-format off
    const Case cases[] = {
        {with([](GearSizes& s) { s.wormModule = 0; }), Field::WormModule},
        {with([](GearSizes& s) { s.wormModule = 5.01; }), Field::WormModule},
        {with([](GearSizes& s) { s.wormPitchDiameterMm = 0.5; }), Field::WormPitchDiameter},
        {with([](GearSizes& s) { s.spurModule = -0.4; }), Field::SpurModule},
        {with([](GearSizes& s) { s.spurModule = std::nan(""); }), Field::SpurModule},
        {with([](GearSizes& s) { s.railClearanceMm = -0.1; }), Field::RailClearance},
        {with([](GearSizes& s) { s.railClearanceMm = 20.5; }), Field::RailClearance},
        {with([](GearSizes& s) { s.axleMm = 0.2; }), Field::AxleDiameter},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Plan plan = PlanWith(WorkedExample(), c.sizes);
        const std::vector<Problem>& problems = plan.inputs.problems;
        ASSERT_EQ(problems.size(), 1u) << FieldPath({c.field});
        EXPECT_EQ(problems[0].where.field, c.field);
        EXPECT_EQ(problems[0].kind, ProblemKind::OutOfRange);
        // The search refuses rather than leaving the size out.
        EXPECT_EQ(CheckSearch(SearchRequest{}, plan), problems);
        EXPECT_TRUE(SearchGearTrains(SearchRequest{}, plan).rows.empty());
    }
    GearSizes edges;
    edges.wormModule = 0.1;
    edges.spurModule = 5;
    edges.wormPitchDiameterMm = 100;
    edges.railClearanceMm = 0;
    edges.axleMm = 50;
    EXPECT_TRUE(PlanWith(WorkedExample(), edges).inputs.problems.empty());
    EXPECT_TRUE(PlanWith(WorkedExample(), GearSizes{}).inputs.problems.empty());
}

// ---------------------------------------------------------------------------

TEST(GearSearch, BadRequestsAreRefusedAtTheirField) {
    const Plan plan = ComputePlan(WorkedExample());
    struct Case {
        const char* name;
        SearchRequest request;
        Field field;
    };
    // clang-format off
    const Case cases[] = {
        {"ratio 0", Near(0, TeethRange{10, 40}, TeethRange{10, 60}, true, 1), Field::SearchRatio},
        {"ratio over 10,000", Near(10000.5, TeethRange{10, 40}, TeethRange{10, 60}, true, 1), Field::SearchRatio},
        {"spur teeth below 5", Band(TeethRange{4, 40}, TeethRange{10, 60}, true, 1), Field::SearchSpurTeeth},
        {"wheel over 200", Band(TeethRange{10, 40}, TeethRange{150, 201}, true, 1), Field::SearchWormTeeth},
        {"range backwards", Band(TeethRange{40, 10}, TeethRange{10, 60}, true, 1), Field::SearchSpurTeeth},
        {"list with 4", Band(TeethList{10, 4, 20}, TeethRange{10, 60}, true, 1), Field::SearchSpurTeeth},
        {"empty list", Band(TeethList{}, TeethRange{10, 60}, true, 1), Field::SearchSpurTeeth},
        {"61 wheels", Band(TeethRange{10, 40}, TeethRange{10, 70}, true, 1), Field::SearchWormTeeth},
        {"61 spur gears", Band(TeethRange{10, 70}, TeethRange{10, 60}, true, 1), Field::SearchSpurTeeth},
        {"41 spur gears, two stages after a worm", Band(TeethRange{10, 50}, TeethRange{10, 60}, true, 2),
         Field::SearchSpurTeeth},
        {"31 spur gears, three stages", Band(TeethRange{10, 40}, TeethRange{10, 60}, false, 3),
         Field::SearchSpurTeeth},
        {"three spur stages after a worm", Band(TeethRange{10, 20}, TeethRange{10, 60}, true, 3),
         Field::SearchSpurStages},
        {"no stage at all", Band(TeethRange{10, 20}, TeethRange{10, 60}, false, 0), Field::SearchSpurStages},
        {"four spur stages", Band(TeethRange{10, 20}, TeethRange{10, 60}, false, 4), Field::SearchSpurStages},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Problem> problems = CheckSearch(c.request, plan);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].where.field, c.field);
        EXPECT_TRUE(SearchGearTrains(c.request, plan).rows.empty());
    }
    // The widest sets allowed, and a count listed twice counting once.
    EXPECT_TRUE(CheckSearch(Band(TeethRange{141, 200}, TeethRange{141, 200}, true, 1), plan).empty());
    EXPECT_TRUE(CheckSearch(Band(TeethRange{5, 44}, TeethRange{5, 64}, true, 2), plan).empty());
    EXPECT_TRUE(CheckSearch(Band(TeethRange{5, 34}, TeethRange{5, 64}, false, 3), plan).empty());
    EXPECT_TRUE(CheckSearch(Band(TeethRange{5, 64}, TeethRange{5, 64}, false, 2), plan).empty());
    TeethList twice;
    for (int teeth = 10; teeth < 50; ++teeth) twice.insert(twice.end(), {teeth, teeth});
    EXPECT_TRUE(CheckSearch(Band(twice, TeethRange{10, 60}, true, 2), plan).empty());
    // Without a worm its wheels are not looked at; without spur stages, the spur gears.
    EXPECT_TRUE(CheckSearch(Band(TeethRange{10, 40}, TeethRange{0, 900}, false, 2), plan).empty());
    EXPECT_TRUE(CheckSearch(Band(TeethRange{0, 900}, TeethRange{10, 60}, true, 0), plan).empty());
}

TEST(GearSearch, TheBandNeedsThePlansInputsAndSaysWhichAreMissing) {
    PlanInputs inputs = WorkedExample();
    inputs.wheel.reset();
    inputs.motor.reset();
    const Plan plan = ComputePlan(inputs);
    std::vector<Field> fields;
    for (const Problem& problem : CheckSearch(SearchRequest{}, plan)) fields.push_back(problem.where.field);
    EXPECT_EQ(fields, (std::vector<Field>{Field::Wheel, Field::Motor}));
    EXPECT_TRUE(SearchGearTrains(SearchRequest{}, plan).rows.empty());
    fields.clear();
    for (const Problem& problem : CheckSearch(SearchRequest{}, ComputePlan(PlanInputs{}))) {
        fields.push_back(problem.where.field);
    }
    EXPECT_EQ(fields, (std::vector<Field>{Field::Scale, Field::Wheel, Field::TargetValue, Field::Motor}));
    // Near a ratio nothing of the plan is needed.
    SearchRequest near;
    near.nearRatio = 26.7;
    EXPECT_TRUE(CheckSearch(near, ComputePlan(PlanInputs{})).empty());
}

TEST(GearSearch, AStopRequestEndsTheSearchAndProgressRisesToTheEnd) {
    const Plan plan = ComputePlan(WorkedExample());
    const SearchRequest widest = Band(TeethRange{161, 200}, TeethRange{141, 200}, true, 2);

    std::vector<double> fractions;
    SearchControl watched;
    watched.progress = [&](double fraction) { fractions.push_back(fraction); };
    const SearchOutcome whole = SearchGearTrains(Band(TeethRange{10, 40}, TeethRange{10, 60}, true, 2), plan, watched);
    EXPECT_FALSE(whole.cancelled);
    ASSERT_GE(fractions.size(), 2u);
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_GE(fractions.front(), 0.0);
    EXPECT_EQ(fractions.back(), 1.0);

    // Stopped from the first report of progress, long before the end.
    std::stop_source source;
    int reports = 0;
    SearchControl stopped{source.get_token(), [&](double) {
                              ++reports;
                              source.request_stop();
                          }};
    const SearchOutcome outcome = SearchGearTrains(widest, plan, stopped);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_TRUE(outcome.rows.empty());
    EXPECT_EQ(reports, 1);

    // Stopped before it starts.
    std::stop_source already;
    already.request_stop();
    EXPECT_TRUE(SearchGearTrains(SearchRequest{}, plan, {already.get_token(), {}}).cancelled);
}

// ---------------------------------------------------------------------------

TEST(SearchReport, CsvHeaderAndARowWithSizes) {
    GearSizes sizes;
    sizes.wormModule = 0.3;
    sizes.wormPitchDiameterMm = 5;
    const SearchOutcome outcome = SearchGearTrains(SearchRequest{}, PlanWith(WorkedExample(), sizes));
    const std::string csv = SearchCsv(outcome, sizes);
    std::istringstream lines(csv);
    std::string header, row;
    std::getline(lines, header);
    std::getline(lines, row);
    EXPECT_EQ(header,
              "train,stages,ratio,error_percent,same_ratio_trains,model_m_min,scale_mph,scale_kmh,percent_of_target,"
              "nem661,centre_distances_mm,axle_gear_od_mm,clears_rail,too_small_for_axle");
    // w1:26 at the worked example's figures above: (26 − 26.72535) ÷ 26.72535
    // = −2.714 %; π × 18.3333 × 9800 ÷ 26 = 21,709.2 mm/min; 61.6739 mph;
    // × 1.609344 = 99.2545 km/h; 61.6739 ÷ 60 = 102.790 %.
    EXPECT_EQ(row, "w1:26,1,26.000,-2.714,1,21.709,61.674,99.255,102.790,within,6.400,8.400,yes,");
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 21);

    // Two stages: quoted, the centres one per stage; without a spur module
    // the spur stage's size and the axle gear are not known.
    SearchOutcome twoStages;
    twoStages.rows.push_back({{{1, 26, true}, {12, 20, false}}, 130, 3, 130.0L / 3, 0, 4, PlanRow{}, {}});
    GearSizes both = sizes;
    both.spurModule = 0.4;
    both.axleMm = 6;
    twoStages.rows.back().geometry = MeasureTrain(twoStages.rows.back().train, both, 14.0);
    EXPECT_EQ(SearchCsv(twoStages, both).substr(header.size() + 1),
              "\"w1:26,12:20\",2,43.333,0.000,4,,,,,,6.400;6.400,8.800,yes,no\n");
    EXPECT_EQ(SearchCsv(twoStages, GearSizes{}),
              header.substr(0, header.find(",centre")) + "\n\"w1:26,12:20\",2,43.333,0.000,4,,,,,\n");
}

TEST(SearchReport, TableSaysWhatWasSearchedAndHowManyMore) {
    const Plan plan = ComputePlan(WorkedExample());
    const SearchOutcome outcome = SearchGearTrains(SearchRequest{}, plan);
    const std::string table = tovrel::plan::cli::WriteSearchTable(SearchRequest{}, plan, SpeedUnit::Mph, outcome);
    EXPECT_EQ(table.rfind("Gear trains for the NEM 661 band (NEM 661 class H0: up to 30 % over the target; ideal\n"
                          "26.725 : 1): a worm (1 or 2 starts, worm wheels 10-60 teeth) then up to 1 reducing spur\n"
                          "stage (spur gears 10-40 teeth).\n",
                          0),
              0u)
        << table;
    EXPECT_NE(table.find("within the band first, then fewer stages, then\nnearest the ideal"), std::string::npos);
    // Speeds in the design's unit alone.
    EXPECT_NE(table.find("\nw2:53             1  26.500   -0.843       0  21.30  60.5        100.9  within\n"),
              std::string::npos)
        << table;
    const std::string more =
        "... and " + FormatGrouped(static_cast<tovrel::Extended>(outcome.moreRows), 0) + " more rows";
    EXPECT_NE(table.find(more), std::string::npos) << table;
    EXPECT_GT(outcome.moreRows, 1000u);
}

}  // namespace
