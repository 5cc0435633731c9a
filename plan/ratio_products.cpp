// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/ratio_products.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numeric>
#include <utility>

namespace tovrel::plan {
namespace {

bool ByKey(const SubRatio& a, const SubRatio& b) { return a.key < b.key; }

// The distinct values among those added since the last EndChunk: an open
// hash table small enough to stay in the cache, emptied slot by slot.
class DistinctCounter {
  public:
    void Add(double key) {
        std::uint64_t bits;
        std::memcpy(&bits, &key, sizeof bits);  // never 0: every value is positive
        if (2 * (used_.size() + 1) > table_.size()) Grow();
        std::size_t slot = Slot(bits);
        while (table_[slot] != 0) {
            if (table_[slot] == bits) return;
            slot = (slot + 1) & (table_.size() - 1);
        }
        table_[slot] = bits;
        used_.push_back(slot);
    }

    std::uint64_t EndChunk() {
        const std::uint64_t count = used_.size();
        for (const std::size_t slot : used_) table_[slot] = 0;
        used_.clear();
        return count;
    }

  private:
    std::size_t Slot(std::uint64_t bits) const {
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15u) >> (64 - std::countr_zero(table_.size())));
    }

    void Grow() {
        std::vector<std::uint64_t> old(table_.size() * 2, 0);
        old.swap(table_);  // table_ is now the larger one
        used_.clear();
        for (const std::uint64_t bits : old) {
            if (bits == 0) continue;
            std::size_t slot = Slot(bits);
            while (table_[slot] != 0) slot = (slot + 1) & (table_.size() - 1);
            table_[slot] = bits;
            used_.push_back(slot);
        }
    }

    std::vector<std::uint64_t> table_ = std::vector<std::uint64_t>(std::size_t{1} << 16, 0);
    std::vector<std::size_t> used_;
};

constexpr std::size_t kChunkValues = 1 << 15;
constexpr std::size_t kSampleStride = 64;

}  // namespace

Fraction Reduced(std::uint64_t n, std::uint64_t d) {
    const std::uint64_t common = std::gcd(n, d);
    return {n / common, d / common};
}

Fraction Over(Fraction a, Fraction b) { return Reduced(a.n * b.d, a.d * b.n); }

bool Exact(Fraction f) { return f.n < kExactTerms && f.d < kExactTerms; }

std::vector<SubRatio> Distinct(std::vector<SubRatio> values) {
    std::sort(values.begin(), values.end(), ByKey);
    values.erase(
        std::unique(values.begin(), values.end(), [](const SubRatio& a, const SubRatio& b) { return a.key == b.key; }),
        values.end());
    for (SubRatio& value : values) value.f = Reduced(value.f.n, value.f.d);
    return values;
}

std::vector<SubRatio> Products(const std::vector<SubRatio>& a, const std::vector<SubRatio>& b, bool symmetric) {
    std::vector<SubRatio> products;
    products.reserve(symmetric ? a.size() * (a.size() + 1) / 2 : a.size() * b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = symmetric ? i : 0; j < b.size(); ++j) {
            const Fraction f{a[i].f.n * b[j].f.n, a[i].f.d * b[j].f.d};
            products.push_back({f, Key(f)});
        }
    }
    return Distinct(std::move(products));
}

bool Contains(const std::vector<SubRatio>& sorted, Fraction f) {
    if (!Exact(f)) return false;
    return std::binary_search(sorted.begin(), sorted.end(), SubRatio{f, Key(f)}, ByKey);
}

// In chunks of neighbouring values, so that each chunk's go into a hash table
// that stays in the cache; the chunks' bounds come from a sample of the
// products, and the place reached in each row of the product table only
// moves forward.
std::optional<std::uint64_t> CountDistinctProducts(const std::vector<SubRatio>& a, const std::vector<SubRatio>& b,
                                                   double cap,
                                                   const std::function<bool(std::uint64_t looked)>& chunkDone) {
    std::vector<double> sample;
    for (const SubRatio& x : a) {
        for (std::size_t j = kSampleStride / 2; j < b.size(); j += kSampleStride) {
            sample.push_back(Key(x.f.n * b[j].f.n, x.f.d * b[j].f.d));
        }
    }
    std::sort(sample.begin(), sample.end());
    std::vector<double> bounds;  // each chunk holds the values below its bound
    for (std::size_t i = kChunkValues / kSampleStride; i < sample.size(); i += kChunkValues / kSampleStride) {
        if (sample[i] > cap) break;
        if (bounds.empty() || sample[i] > bounds.back()) bounds.push_back(sample[i]);
    }
    bounds.push_back(std::nextafter(cap, cap + 1));

    DistinctCounter counter;
    std::vector<std::size_t> next(a.size(), 0);
    std::uint64_t distinct = 0;
    for (const double bound : bounds) {
        std::uint64_t looked = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const Fraction x = a[i].f;
            std::size_t j = next[i];
            for (; j < b.size(); ++j) {
                const double key = Key(x.n * b[j].f.n, x.d * b[j].f.d);
                if (!(key < bound)) break;
                counter.Add(key);
            }
            looked += j - next[i];
            next[i] = j;
        }
        distinct += counter.EndChunk();
        if (!chunkDone(looked)) return std::nullopt;
    }
    return distinct;
}

// A cursor running down and one running up from the aim in each row of the
// product table; the nearest of them taken each time.
NearestProducts::NearestProducts(const std::vector<SubRatio>& a, const std::vector<SubRatio>& b, Extended aim,
                                 double cap)
    : a_(a), b_(b), aim_(aim), cap_(cap) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto above =
            std::partition_point(b.begin(), b.end(), [&](const SubRatio& p) { return Value(i, p) < aim_; });
        // Below the aim, but not above the cap when the aim is.
        const auto allowed = std::partition_point(
            b.begin(), above, [&](const SubRatio& p) { return Key(a[i].f.n * p.f.n, a[i].f.d * p.f.d) <= cap_; });
        Push({0, i, static_cast<std::ptrdiff_t>(allowed - b.begin()) - 1, false});
        Push({0, i, static_cast<std::ptrdiff_t>(above - b.begin()), true});
    }
}

std::optional<NearestProducts::Product> NearestProducts::Next() {
    if (pending_.empty()) Fill();
    if (pending_.empty()) return std::nullopt;
    const Product product = pending_.front();
    pending_.pop_front();
    return product;
}

bool NearestProducts::MayMeet(bool below) const {
    if (live_[below ? 0 : 1] > 0) return true;
    return std::any_of(pending_.begin(), pending_.end(),
                       [&](const Product& product) { return (product.value < aim_) == below; });
}

// Divided once, as TrainRatio divides the product of the driven teeth by
// that of the drivers: the same fraction gives the same value.
Extended NearestProducts::Value(std::size_t a, const SubRatio& b) const {
    return static_cast<Extended>(a_[a].f.n * b.f.n) / static_cast<Extended>(a_[a].f.d * b.f.d);
}

void NearestProducts::Push(Cursor cursor) {
    if (cursor.b < 0 || cursor.b >= static_cast<std::ptrdiff_t>(b_.size())) return;
    const SubRatio& b = b_[static_cast<std::size_t>(cursor.b)];
    if (Key(a_[cursor.a].f.n * b.f.n, a_[cursor.a].f.d * b.f.d) > cap_) return;
    cursor.distance = std::fabs(Value(cursor.a, b) - aim_);
    heap_.push(cursor);
    ++live_[cursor.up ? 1 : 0];
}

// The next distance: every value at it, each once, smallest first. Cursors
// move away from the aim, so what they meet next is farther.
void NearestProducts::Fill() {
    if (heap_.empty()) return;
    const Extended distance = heap_.top().distance;
    std::vector<Cursor> taken;
    while (!heap_.empty() && heap_.top().distance == distance) {
        taken.push_back(heap_.top());
        --live_[heap_.top().up ? 1 : 0];
        heap_.pop();
    }
    std::vector<std::pair<double, Product>> products;
    for (const Cursor& cursor : taken) {
        const SubRatio& b = b_[static_cast<std::size_t>(cursor.b)];
        const Fraction f{a_[cursor.a].f.n * b.f.n, a_[cursor.a].f.d * b.f.d};
        products.push_back({Key(f), {Reduced(f.n, f.d), Value(cursor.a, b)}});
        Push({0, cursor.a, cursor.b + (cursor.up ? 1 : -1), cursor.up});
    }
    std::sort(products.begin(), products.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (std::size_t i = 0; i < products.size(); ++i) {
        if (i == 0 || products[i].first != products[i - 1].first) pending_.push_back(products[i].second);
    }
}

}  // namespace tovrel::plan
