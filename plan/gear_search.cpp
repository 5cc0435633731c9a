// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/gear_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "plan/number_text.h"
#include "plan/ratio_products.h"

namespace tovrel::plan {
namespace {

using Count = std::uint64_t;

// Every ratio the search meets has terms below 200³ × 2 starts, so that the
// arithmetic of ratio_products.h is exact.
static_assert(kSearchTeeth.max * kSearchTeeth.max * kSearchTeeth.max * kMaxWormStarts < kExactTerms);

// The stages one kind of stage can be, by ratio, for finding the stages of
// a given ratio.
class StageIndex {
  public:
    // ForRatio compares keys for equality, so stages of one ratio, such as 40 on 20 and 30 on 15,
    // must get the same key here.
    void Add(const GearStage& stage) { stages_.push_back({Key(stage.driven, stage.driver), stage}); }
    // Must run after the last Add and before ForRatio, whose binary search needs the keys in
    // order. Driver and driven break ties, so the order does not depend on the order of adding.
    void Sort() {
        std::sort(stages_.begin(), stages_.end(), [](const Entry& a, const Entry& b) {
            return std::tie(a.key, a.stage.driver, a.stage.driven) < std::tie(b.key, b.stage.driver, b.stage.driven);
        });
    }
    template <typename Visit>
    void ForRatio(Fraction ratio, Visit&& visit) const {
        // Equal keys stand for equal ratios only where Exact holds; any other ratio matches no
        // stage.
        if (!Exact(ratio)) return;
        const double key = Key(ratio);
        auto it = std::lower_bound(stages_.begin(), stages_.end(), key,
                                   [](const Entry& entry, double k) { return entry.key < k; });
        // Sorting has put all stages of one ratio side by side, so the run of equal keys is the
        // whole answer.
        for (; it != stages_.end() && it->key == key; ++it) visit(it->stage);
    }
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        for (const Entry& entry : stages_) visit(entry.stage);
    }
    // The distinct ratios of the stages whose driven gear is marked in `fits`, which is indexed by
    // tooth count. A ratio stays in if one of its stages fits: with 40 on 20 fitting and 80 on 40
    // not, 2:1 is listed.
    std::vector<SubRatio> Values(const std::vector<bool>& fits) const {
        std::vector<SubRatio> values;
        for (const Entry& entry : stages_) {
            if (fits[static_cast<std::size_t>(entry.stage.driven)]) {
                values.push_back(
                    {{static_cast<std::uint64_t>(entry.stage.driven), static_cast<std::uint64_t>(entry.stage.driver)},
                     entry.key});
            }
        }
        return Distinct(std::move(values));
    }

  private:
    struct Entry {
        double key;
        GearStage stage;
    };
    std::vector<Entry> stages_;
};

// ---------------------------------------------------------------------------
// The row rule.

struct RowRule {
    // Compared first, so a train that fits beats every one that fouls. The best train of a group
    // therefore fouls only when all its trains do.
    bool fouls;
    Extended largest;  // outside diameter in thousandths of a mm as shown, or teeth
    int teeth;
    // Two entries for each stage, driver then driven, and zeros after the last stage. As the final
    // tie-break they tell apart any two different trains, so the choice never hangs on the order
    // of finding them.
    std::array<int, 2 * kMaxSearchStages> numbers;  // as written, from the motor

    bool operator<(const RowRule& other) const {
        return std::tie(fouls, largest, teeth, numbers) <
               std::tie(other.fouls, other.largest, other.teeth, other.numbers);
    }
};

// Every train of one ratio and stage count: how many, and the one the row rule shows.
struct Group {
    GearTrain best;
    RowRule rule{};
    Count trains = 0;
};

// The search's progress: the products looked at while counting, which is
// most of the work, against all there are.
class Progress {
  public:
    // A total of at least 1 keeps the share in Advance from dividing by zero when there is nothing
    // to count.
    Progress(const SearchControl& control, Count total) : control_(control), total_(std::max<Count>(total, 1)) {}
    // Whether to go on.
    bool Advance(Count done) {
        done_ += done;
        if (control_.progress)
            control_.progress(std::min(1.0, static_cast<double>(done_) / static_cast<double>(total_)));
        return !control_.stop.stop_requested();
    }

  private:
    // A reference: the control must outlive this object.
    const SearchControl& control_;
    Count total_;
    Count done_ = 0;
};

// ---------------------------------------------------------------------------

// A row met by a walk; its group is found when the row rule or the row's
// contents are needed.
struct Row {
    Fraction f;
    Extended key;  // |error| in units of 1e-9 per cent
    int stages;
    // Empty until GroupOf fills it. Finding a group tries many combinations of stages, so rows
    // that are walked past but never compared or shown are spared it.
    std::optional<Group> group;
};

// Near ranks by distance alone. The other two put rows within the band ahead of the rest; Band
// then takes fewer stages before more, whatever their distance, while BandAtIdeal mixes the stage
// counts by nearness.
enum class Aim { Near, Band, BandAtIdeal };

// The lists each stage count's trains are the products of: `a` × `b`, all of
// them, or only those whose axle gear fits.
struct Universe {
    int stages;
    // These pointers lead to lists held by Search, which must not change once the universes are
    // made.
    const std::vector<SubRatio>* a;
    const std::vector<SubRatio>* b;
    const std::vector<SubRatio>* aFitting;
    const std::vector<SubRatio>* bFitting;
    bool allFit;  // the fitting lists are the whole ones
};

class Search;

// The rows of one walk, sorted into those within the band and the rest as
// they are met, each queue in order of nearness. Near a ratio every row goes
// to the first queue.
class RowStream {
  public:
    enum Queue { kFirst, kSecond };

    RowStream(Search& search, const std::vector<SubRatio>& a, const std::vector<SubRatio>& b, int stages,
              bool onlyFouling);
    // The next row of a queue without taking it, or nothing when the walk can bring no more or the
    // search was stopped.
    std::optional<std::size_t> Peek(Queue queue);
    // Call only after Peek has returned a row for this queue; the queue must not be empty.
    void Pop(Queue queue) { queues_[queue].pop_front(); }

  private:
    bool MayHoldMore(Queue queue) const;
    void Pull();

    Search& search_;
    NearestProducts walk_;
    int stages_;
    bool onlyFouling_;
    // Indexes into the rows kept by Search, not the rows themselves.
    std::array<std::deque<std::size_t>, 2> queues_;
    bool ended_ = false;
    bool belowLeftBand_ = false;  // met a train too fast below the aim: every lower one is
    bool aboveLeftBand_ = false;  // met one too slow above it: every higher one is
};

struct Source {
    RowStream* stream;
    RowStream::Queue queue;
};

// Run builds the lists of ratios, counts their distinct products, lets Choose pick the rows and
// only then makes them ready to show. The RowStreams call back into it: AddRow stores each product
// they meet, and GroupOf and VerdictOf help sort it. Rows are named by their index in rows_, which
// all streams share.
class Search {
  public:
    // Keeps references to all three arguments, so they must live as long as the search. The
    // request must have passed CheckSearch.
    Search(const SearchRequest& request, const Plan& plan, const SearchControl& control);
    SearchOutcome Run();

    // Used by RowStream.
    Aim GetAim() const { return aim_; }
    Extended AimRatio() const { return aimRatio_; }
    double Cap() const { return cap_; }
    bool Stopped() const { return control_.stop.stop_requested(); }
    std::size_t AddRow(const NearestProducts::Product& walked, int stages);
    const Group& GroupOf(std::size_t row);
    // Can be empty; RowStream then counts the row as outside the band.
    std::optional<Verdict> VerdictOf(Extended ratio) const { return RatioRow(plan_.inputs, ratio).verdict; }

  private:
    void BuildParts();
    std::vector<bool> FittingAxleGears(bool wormWheel) const;
    std::vector<Universe> Universes() const;
    Group FindGroup(Fraction ratio, int stages) const;
    void Offer(GearTrain& train, Group& group) const;
    RowRule RuleOf(const GearTrain& train) const;
    bool Ranks(std::size_t x, std::size_t y);
    std::vector<std::size_t> Best(std::size_t wanted, const std::vector<Source>& sources);
    std::vector<std::size_t> Choose(const std::vector<Universe>& universes);
    SearchRow MakeRow(std::size_t row);

    const SearchRequest& request_;
    const Plan& plan_;
    const GearSizes& sizes_;
    const SearchControl& control_;
    Aim aim_ = Aim::Near;
    Extended aimRatio_ = 0;
    // Handed to both the count and the walks, so that the rows found and the rows shown are taken
    // under the same limit.
    double cap_ = kRatio.max;
    int spurStages_ = 0;

    StageIndex worms_;  // every worm stage
    StageIndex pairs_;  // every reducing spur stage
    // Indexed by the driven gear's tooth count: whether that gear fits when it sits on the axle.
    std::vector<bool> wormWheelFits_, spurGearFits_;
    std::vector<SubRatio> one_, worm_, wormFitting_, pair_, pairFitting_, two_, twoFitting_;
    // Rows are only added at the end. A deque then leaves references to its elements valid, so
    // what GroupOf returns survives later calls of AddRow.
    std::deque<Row> rows_;
};

// ---------------------------------------------------------------------------

RowStream::RowStream(Search& search, const std::vector<SubRatio>& a, const std::vector<SubRatio>& b, int stages,
                     bool onlyFouling)
    : search_(search), walk_(a, b, search.AimRatio(), search.Cap()), stages_(stages), onlyFouling_(onlyFouling) {}

bool RowStream::MayHoldMore(Queue queue) const {
    if (ended_) return false;
    // Only the band's queue can be finished early: once each side of the aim has either left the
    // band or run out, no later product can be within. Without this, a search for one more row
    // within the band would walk to the very end.
    if (queue == kFirst && search_.GetAim() != Aim::Near) {
        return !((belowLeftBand_ || !walk_.MayMeet(true)) && (aboveLeftBand_ || !walk_.MayMeet(false)));
    }
    return true;
}

// Pulls until the wanted queue has a row; rows for the other queue gather there meanwhile and are
// not lost. The stop is tested at each step because many pulls may pass before a fitting row turns
// up.
std::optional<std::size_t> RowStream::Peek(Queue queue) {
    while (queues_[queue].empty() && MayHoldMore(queue) && !search_.Stopped()) Pull();
    if (queues_[queue].empty()) return std::nullopt;
    return queues_[queue].front();
}

// One step of the walk. It may leave both queues as they were, when the walk ends or the row is
// skipped, so Peek calls it in a loop.
void RowStream::Pull() {
    const std::optional<NearestProducts::Product> walked = walk_.Next();
    if (!walked) {
        ended_ = true;
        return;
    }
    const std::size_t row = search_.AddRow(*walked, stages_);
    // The fouling pass walks the whole lists and meets again the ratios that have a fitting train.
    // Those were offered in the first pass and would otherwise be shown twice.
    if (onlyFouling_ && !search_.GroupOf(row).rule.fouls) return;
    if (search_.GetAim() == Aim::Near) {
        queues_[kFirst].push_back(row);
        return;
    }
    // The verdict runs fast, within, slow as the ratio grows: past the first
    // train too fast below the aim and the first too slow above it there are
    // no more within.
    const std::optional<Verdict> verdict = search_.VerdictOf(walked->value);
    // A train exactly at the aim counts as not below it.
    const bool below = walked->value < search_.AimRatio();
    // Each flag needs both the verdict and the side. A train too fast above the aim, say, tells
    // nothing about the ones below it.
    if (verdict == Verdict::Fast && below) belowLeftBand_ = true;
    if (verdict == Verdict::Slow && !below) aboveLeftBand_ = true;
    queues_[verdict == Verdict::Within ? kFirst : kSecond].push_back(row);
}

// ---------------------------------------------------------------------------

Search::Search(const SearchRequest& request, const Plan& plan, const SearchControl& control)
    : request_(request),
      plan_(plan),
      sizes_(plan.inputs.gearSizes),
      control_(control),
      spurStages_(SpurStages(request)) {
    // With a ratio asked for, aim_ stays Near and the plan's target plays no part.
    if (request.nearRatio) {
        aimRatio_ = *request.nearRatio;
    } else {
        for (const PlanRow& row : plan.rows) {
            if (row.kind == RowKind::Ideal) aimRatio_ = row.ratio;
        }
        // CheckSearch has made sure the scale is there whenever no ratio is given.
        aim_ = TolerancePercent(plan.inputs.scale->sizeClass) == 0 ? Aim::BandAtIdeal : Aim::Band;
    }
}

// Whether a gear of each tooth count fits on the axle, as the last driven gear. The stage's driver
// is always 1 here, as the answer is kept by driven count alone.
std::vector<bool> Search::FittingAxleGears(bool wormWheel) const {
    // One more than the largest count, so that the count itself is the index.
    std::vector<bool> fits(static_cast<std::size_t>(kSearchTeeth.max) + 1, true);
    for (int teeth = static_cast<int>(kSearchTeeth.min); teeth <= kSearchTeeth.max; ++teeth) {
        const std::optional<AxleGear> gear =
            MeasureAxleGear(GearStage{1, teeth, wormWheel}, sizes_, plan_.inputs.modelWheelMm);
        fits[static_cast<std::size_t>(teeth)] = TrainGeometry{std::nullopt, gear}.Fits();
    }
    return fits;
}

// The order matters: the fitting tables come before the lists filtered by them, and the pairs
// before their products.
void Search::BuildParts() {
    wormWheelFits_ = FittingAxleGears(true);
    spurGearFits_ = FittingAxleGears(false);
    const std::vector<bool> all(static_cast<std::size_t>(kSearchTeeth.max) + 1, true);
    // A list holding just 1:1, so that a single stage can be treated as a product of two lists
    // like the others.
    one_ = {{{1, 1}, 1.0}};
    if (request_.worm) {
        // Different stages can share a ratio: 2 starts on 40 teeth and 1 start on 20 are both
        // 20:1. The index keeps both, Values lists the ratio once.
        for (int starts = 1; starts <= kMaxWormStarts; ++starts) {
            for (int wheel : ListTeeth(request_.wormTeeth)) worms_.Add({starts, wheel, true});
        }
        worms_.Sort();
        worm_ = worms_.Values(all);
        wormFitting_ = worms_.Values(wormWheelFits_);
    }
    if (spurStages_ > 0) {
        const std::vector<int> teeth = ListTeeth(request_.spurTeeth);
        for (std::size_t i = 0; i < teeth.size(); ++i) {
            // ListTeeth gives rising, distinct counts, so starting after i makes the driver the
            // smaller gear. Counts 10, 20 and 30 give 10 to 20, 10 to 30 and 20 to 30, and no
            // step-up or 1:1 pair.
            for (std::size_t j = i + 1; j < teeth.size(); ++j) pairs_.Add({teeth[i], teeth[j], false});
        }
        pairs_.Sort();
        pair_ = pairs_.Values(all);
        pairFitting_ = pairs_.Values(spurGearFits_);
    }
    if (spurStages_ >= 2) {
        two_ = Products(pair_, pair_, true);
        // Only the last gear sits on the axle, so the first of the two stages may be any pair and
        // only the second must fit. The fitting pairs are a subset of all pairs; equal sizes mean
        // the same list, and two_ serves again.
        twoFitting_ = pairFitting_.size() == pair_.size() ? two_ : Products(pair_, pairFitting_, false);
    }
}

// One entry for each stage count up to what was asked for, fewest first, an order Choose relies
// on. In each, only the factor that holds the axle stage has a narrower fitting list.
std::vector<Universe> Search::Universes() const {
    std::vector<Universe> universes;
    const auto add = [&](int stages, const std::vector<SubRatio>& a, const std::vector<SubRatio>& b,
                         const std::vector<SubRatio>& aFitting, const std::vector<SubRatio>& bFitting) {
        // A fitting list never holds a ratio the whole one lacks, so comparing sizes is enough.
        const bool allFit = a.size() == aFitting.size() && b.size() == bFitting.size();
        universes.push_back({stages, &a, &b, &aFitting, &bFitting, allFit});
    };
    if (request_.worm) {
        add(1, one_, worm_, one_, wormFitting_);
        // The worm wheel is not on the axle here, so every worm stage counts as fitting.
        if (spurStages_ >= 1) add(2, worm_, pair_, worm_, pairFitting_);
        if (spurStages_ >= 2) add(3, worm_, two_, worm_, twoFitting_);
    } else {
        add(1, one_, pair_, one_, pairFitting_);
        if (spurStages_ >= 2) add(2, one_, two_, one_, twoFitting_);
        // Here `a` stands for the axle stage and `b` for the two before it. The order of factors
        // does not change the product, and this way the fitting condition falls on the shorter
        // list.
        if (spurStages_ >= 3) add(3, pair_, two_, pairFitting_, two_);
    }
    return universes;
}

// The error is taken without its sign: round an aim of 50, both 49.5 and 50.5 are 1 per cent off,
// get the key 1,000,000,000 and tie.
std::size_t Search::AddRow(const NearestProducts::Product& walked, int stages) {
    const Extended error = std::fabs((walked.value - aimRatio_) / aimRatio_ * 100);
    rows_.push_back({walked.f, DecimalUnits(error, 9), stages, std::nullopt});
    return rows_.size() - 1;
}

// Finds the group on first use and keeps it, so repeated comparisons of a row cost one search.
const Group& Search::GroupOf(std::size_t row) {
    Row& r = rows_[row];
    if (!r.group) r.group = FindGroup(r.f, r.stages);
    return *r.group;
}

// Needs a train of at least one stage. 15 to 45 and then 12 to 60 gives the numbers 15, 45, 12,
// 60, with zeros after, and 132 teeth in all.
RowRule Search::RuleOf(const GearTrain& train) const {
    RowRule rule{};
    const GearStage& last = train.back();
    // The last stage's driven gear is the one on the axle, and it alone decides whether the train
    // fouls.
    rule.fouls = !(last.worm ? wormWheelFits_ : spurGearFits_)[static_cast<std::size_t>(last.driven)];
    int most = 0;
    for (std::size_t i = 0; i < train.size(); ++i) {
        rule.numbers[2 * i] = train[i].driver;
        rule.numbers[2 * i + 1] = train[i].driven;
        rule.teeth += train[i].driver + train[i].driven;
        most = std::max({most, train[i].driver, train[i].driven});
    }
    const std::optional<Extended> largest = LargestGearMm(train, sizes_);
    // Where no size in millimetres can be had, the largest tooth count takes its place, 60 in a
    // train of 15 to 45 and 12 to 60.
    rule.largest = largest ? DecimalUnits(*largest, kSizeDecimals) : most;
    return rule;
}

void Search::Offer(GearTrain& train, Group& group) const {
    ++group.trains;
    const RowRule rule = RuleOf(train);
    // The first train is taken without comparing: the empty group's rule is all zeros and would
    // beat any real one.
    if (group.trains == 1 || rule < group.rule) {
        group.rule = rule;
        group.best = train;
    }
}

// Every train of this ratio and stage count: the worm stage (if any) chosen
// first, then the spur stages but the last, each step only where what is
// left can still be made; the last stage is found by its ratio.
Group Search::FindGroup(Fraction ratio, int stages) const {
    Group group;
    GearTrain train;
    // A lambda cannot name itself, so it is handed to itself as `self`. For 12:1 in two stages, 45
    // on 15 leaves 4:1, and ForRatio then finds 60 on 15, 48 on 12 and so on. The same pairs in
    // the other order are a train of their own.
    const auto spur = [&](auto& self, Fraction left, int spurLeft) -> void {
        if (spurLeft == 1) {
            pairs_.ForRatio(left, [&](const GearStage& stage) {
                train.push_back(stage);
                Offer(train, group);
                train.pop_back();
            });
            return;
        }
        // If no two pairs make what is left, trying every pair would find nothing. The test only
        // saves time, but it does so for most of the work of three stages.
        if (spurLeft == 2 && !Contains(two_, left)) return;
        pairs_.ForEach([&](const GearStage& stage) {
            train.push_back(stage);
            self(self, Over(left, {static_cast<std::uint64_t>(stage.driven), static_cast<std::uint64_t>(stage.driver)}),
                 spurLeft - 1);
            // Takes the stage off again, so the next one tried starts from the same train.
            train.pop_back();
        });
    };
    if (!request_.worm) {
        spur(spur, ratio, stages);
        return group;
    }
    worms_.ForEach([&](const GearStage& worm) {
        const Fraction left =
            Over(ratio, {static_cast<std::uint64_t>(worm.driven), static_cast<std::uint64_t>(worm.driver)});
        // Replaces whatever the last round left in the train with this worm alone.
        train.assign(1, worm);
        if (stages == 1) {
            // A worm by itself makes the ratio only if nothing is left over. This test needs Over
            // to give its result in lowest terms.
            if (left.n == 1 && left.d == 1) Offer(train, group);
        } else {
            spur(spur, left, stages - 1);
        }
    });
    return group;
}

// Whether row x ranks before row y among rows of one class: nearer first,
// then fewer stages, then the row rule.
bool Search::Ranks(std::size_t x, std::size_t y) {
    const Row& rx = rows_[x];
    const Row& ry = rows_[y];
    if (rx.key != ry.key) return rx.key < ry.key;
    if (rx.stages != ry.stages) return rx.stages < ry.stages;
    // Reached only when distance and stage count are equal, so groups are found just for real
    // ties.
    return GroupOf(x).rule < GroupOf(y).rule;
}

// The best `wanted` rows of the sources, each nearest first: rows are taken
// in order of nearness until `wanted` are in hand and the next is farther
// than the last of them, so that rows tied with it are weighed too.
std::vector<std::size_t> Search::Best(std::size_t wanted, const std::vector<Source>& sources) {
    std::vector<std::size_t> taken;
    while (!Stopped()) {
        const Source* nearest = nullptr;
        std::size_t nearestRow = 0;
        for (const Source& source : sources) {
            const std::optional<std::size_t> row = source.stream->Peek(source.queue);
            // On equal keys the earlier source goes first; the sort below settles the final order.
            if (row && (!nearest || rows_[*row].key < rows_[nearestRow].key)) {
                nearest = &source;
                nearestRow = *row;
            }
        }
        if (!nearest) break;
        // `wanted` must be at least 1. With 2 wanted and keys 5, 7, 7, 9, three rows are taken
        // before 9 ends the loop; the sort then decides which of the two 7s stays.
        if (taken.size() >= wanted && rows_[nearestRow].key > rows_[taken[wanted - 1]].key) break;
        taken.push_back(nearestRow);
        nearest->stream->Pop(nearest->queue);
    }
    std::sort(taken.begin(), taken.end(), [&](std::size_t x, std::size_t y) { return Ranks(x, y); });
    // The rows cut here have left their queues for good. That loses nothing, since a cut means the
    // caller's list is now full.
    if (taken.size() > wanted) taken.resize(wanted);
    return taken;
}

// In order of rank: the rows that fit, then those that do not; within each,
// by the aim's classes (within the band, then outside), each class's best
// found by Best.
std::vector<std::size_t> Search::Choose(const std::vector<Universe>& universes) {
    // Held by pointer, so that a stream stays in place while the vector grows: `group` and the
    // sources keep its address.
    std::vector<std::unique_ptr<RowStream>> streams;
    std::vector<std::size_t> chosen;
    // Asks for just the rows still missing; the test before it keeps that number above zero, as
    // Best requires.
    const auto take = [&](const std::vector<Source>& sources) {
        if (chosen.size() >= kSearchRows || Stopped()) return;
        const std::vector<std::size_t> best = Best(kSearchRows - chosen.size(), sources);
        chosen.insert(chosen.end(), best.begin(), best.end());
    };
    // The second pass is made only if the fitting rows do not fill the list.
    for (const bool fouling : {false, true}) {
        if (chosen.size() >= kSearchRows) break;
        std::vector<RowStream*> group;  // one per stage count, fewest first
        for (const Universe& universe : universes) {
            // Where everything fits there is no fouling row, and the walk would look at every
            // product in vain.
            if (fouling && universe.allFit) continue;
            const std::vector<SubRatio>& a = fouling ? *universe.a : *universe.aFitting;
            const std::vector<SubRatio>& b = fouling ? *universe.b : *universe.bFitting;
            streams.push_back(std::make_unique<RowStream>(*this, a, b, universe.stages, fouling));
            group.push_back(streams.back().get());
        }
        const auto sources = [&](RowStream::Queue queue) {
            std::vector<Source> all;
            for (RowStream* stream : group) all.push_back({stream, queue});
            return all;
        };
        switch (aim_) {
            case Aim::Near: take(sources(RowStream::kFirst)); break;
            case Aim::BandAtIdeal:
                // All stage counts compete together, so a nearer train of three stages comes
                // before a farther one of two.
                take(sources(RowStream::kFirst));
                take(sources(RowStream::kSecond));
                break;
            case Aim::Band:
                for (const RowStream::Queue queue : {RowStream::kFirst, RowStream::kSecond}) {
                    // One stream at a time: every row of fewer stages is placed before the next
                    // stage count is looked at, even if that one has nearer rows.
                    for (RowStream* stream : group) take({{stream, queue}});
                }
                break;
        }
    }
    return chosen;
}

// The error here keeps its sign, unlike the row's key. One is taken from the trains because the
// best one is itself shown and the number tells how many others there are.
SearchRow Search::MakeRow(std::size_t index) {
    const Group& group = GroupOf(index);
    const Row& row = rows_[index];
    const Extended ratio = TrainRatio(group.best);
    return {group.best,
            row.f.n,
            row.f.d,
            ratio,
            (ratio - aimRatio_) / aimRatio_ * 100,
            group.trains - 1,
            RatioRow(plan_.inputs, ratio),
            MeasureTrain(group.best, sizes_, plan_.inputs.modelWheelMm)};
}

SearchOutcome Search::Run() {
    SearchOutcome outcome;
    outcome.aim = aimRatio_;
    BuildParts();
    const std::vector<Universe> universes = Universes();

    Count work = 0;
    // The number of products before duplicates are dropped, which is what the count has to look
    // through.
    for (const Universe& universe : universes) work += universe.a->size() * universe.b->size();
    Progress progress(control_, work);
    Count found = 0;
    for (const Universe& universe : universes) {
        const std::optional<Count> count = CountDistinctProducts(
            *universe.a, *universe.b, cap_, [&](Count looked) { return progress.Advance(looked); });
        // No count means Advance asked to stop. The outcome then holds the aim and no rows, with
        // its last member true.
        if (!count) return {aimRatio_, {}, 0, true};
        // Rows are separate for each stage count, so a ratio made with both one and two stages
        // counts twice.
        found += *count;
    }

    const std::vector<std::size_t> chosen = Choose(universes);
    // A stop during Choose leaves a list cut short at some chance point, so it is dropped whole.
    if (Stopped()) return {aimRatio_, {}, 0, true};
    for (const std::size_t row : chosen) outcome.rows.push_back(MakeRow(row));
    outcome.moreRows = found - outcome.rows.size();
    // Choosing does not report progress, so the end is reported here.
    if (control_.progress) control_.progress(1.0);
    return outcome;
}

// ---------------------------------------------------------------------------

std::optional<Problem> CheckSet(const TeethSet& set, Field field, const Limit& most) {
    if (const auto* range = std::get_if<TeethRange>(&set)) {
        // Tested before ListTeeth is called, so a range with a huge end is turned down without
        // being written out.
        if (!kSearchTeeth.Contains(range->min) || !kSearchTeeth.Contains(range->max)) {
            return Problem{{field}, ProblemKind::OutOfRange, &kSearchTeeth};
        }
        if (range->min > range->max) return Problem{{field}, ProblemKind::RangeReversed};
    } else {
        const TeethList& list = std::get<TeethList>(set);
        if (list.empty()) return Problem{{field}, ProblemKind::NoGears};
        for (const int teeth : list) {
            if (!kSearchTeeth.Contains(teeth)) return Problem{{field}, ProblemKind::OutOfRange, &kSearchTeeth};
        }
    }
    // Counted as the search will use them: a list of 20, 20, 30 counts as 2.
    const std::size_t count = ListTeeth(set).size();
    if (!most.Contains(static_cast<double>(count))) {
        return Problem{{field}, ProblemKind::TooManyGears, &most, static_cast<Extended>(count)};
    }
    return std::nullopt;
}

}  // namespace

// Rising and without duplicates, which BuildParts needs to form each pair once with the smaller
// gear driving. A range includes both ends; a reversed one gives nothing.
std::vector<int> ListTeeth(const TeethSet& set) {
    std::vector<int> teeth;
    if (const auto* range = std::get_if<TeethRange>(&set)) {
        for (int count = range->min; count <= range->max; ++count) teeth.push_back(count);
        return teeth;
    }
    teeth = std::get<TeethList>(set);
    std::sort(teeth.begin(), teeth.end());
    teeth.erase(std::unique(teeth.begin(), teeth.end()), teeth.end());
    return teeth;
}

// An explicit 0 is kept and, with a worm, means the worm stage alone; the defaults apply only when
// nothing was given.
int SpurStages(const SearchRequest& request) { return request.spurStages.value_or(request.worm ? 1 : 2); }

// Gathers every problem it can, so that the user sees them together; an empty result is what
// SearchGearTrains requires.
std::vector<Problem> CheckSearch(const SearchRequest& request, const Plan& plan) {
    std::vector<Problem> problems;
    if (request.nearRatio) {
        if (!kRatio.Contains(*request.nearRatio))
            problems.push_back({{Field::SearchRatio}, ProblemKind::OutOfRange, &kRatio});
    } else {
        const ResolvedInputs& inputs = plan.inputs;
        if (!inputs.scale) problems.push_back({{Field::Scale}, ProblemKind::NeededForBand});
        if (!inputs.modelWheelMm) problems.push_back({{Field::Wheel}, ProblemKind::NeededForBand});
        if (!inputs.target) problems.push_back({{Field::TargetValue}, ProblemKind::NeededForBand});
        if (!inputs.motor) problems.push_back({{Field::Motor}, ProblemKind::NeededForBand});
    }
    // Of the plan's own problems only those with gear sizes are passed on, as these sizes decide
    // fit and rank.
    for (const Problem& problem : plan.inputs.problems) {
        if (IsGearSize(problem.where.field)) problems.push_back(problem);
    }
    const Limit& stages = request.worm ? kSpurStagesAfterWorm : kSpurStagesAlone;
    if (!stages.Contains(SpurStages(request))) {
        problems.push_back({{Field::SearchSpurStages}, ProblemKind::OutOfRange, &stages});
        // Ends here because the limit on spur gears below is chosen by the stage count, which is
        // not valid.
        return problems;
    }
    if (request.worm) {
        if (auto problem = CheckSet(request.wormTeeth, Field::SearchWormTeeth, kWormWheelsAllowed)) {
            problems.push_back(*problem);
        }
    }
    const int spurStages = SpurStages(request);
    if (spurStages > 0) {
        // The work grows steeply with the gears allowed: 10 tooth counts make 45 pairs, and two
        // such stages 45 × 45 = 2025 products. So the limit depends on the stages.
        const Limit& most = request.worm && spurStages == 2 ? kSpurGearsTwoAfterWorm
                            : spurStages == 3               ? kSpurGearsThreeStages
                                                            : kSpurGearsAllowed;
        if (auto problem = CheckSet(request.spurTeeth, Field::SearchSpurTeeth, most)) problems.push_back(*problem);
    }
    return problems;
}

SearchOutcome SearchGearTrains(const SearchRequest& request, const Plan& plan, const SearchControl& control) {
    // The empty outcome does not say why; the caller learns that from CheckSearch.
    if (!CheckSearch(request, plan).empty()) return {};
    Search search(request, plan, control);
    return search.Run();
}

}  // namespace tovrel::plan
