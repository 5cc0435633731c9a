// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <queue>
#include <vector>

#include "calc/extended.h"

// The gear search's arithmetic: the ratios of parts of gear trains as exact
// fractions, and the products of two lists of them, counted or met nearest
// a wanted ratio first.
namespace tovrel::plan {

// How the arithmetic stays exact. Every ratio it meets, of a whole train or
// of a part of one, is a fraction whose numerator and denominator are below
// kExactTerms. Two such fractions that differ do so by at least 2^-48 of
// their size, far more than the 2^-53 by which a double rounds, so the
// double nearest a fraction, one correctly rounded division of its terms, is
// a key for it: equal fractions give the same double however they are
// written, unequal ones different doubles in the same order.
inline constexpr std::uint64_t kExactTerms = std::uint64_t{1} << 24;

struct Fraction {
    std::uint64_t n;
    std::uint64_t d;
};

Fraction Reduced(std::uint64_t n, std::uint64_t d);
Fraction Over(Fraction a, Fraction b);  // a ÷ b in lowest terms; a's and b's terms below 2^32

bool Exact(Fraction f);  // both terms below kExactTerms
inline double Key(std::uint64_t n, std::uint64_t d) { return static_cast<double>(n) / static_cast<double>(d); }
inline double Key(Fraction f) { return Key(f.n, f.d); }

// The ratio of a part of a train: one worm stage, one spur stage, two.
struct SubRatio {
    Fraction f;  // in lowest terms once in a list
    double key;
};

// The distinct values, smallest first, each in lowest terms.
std::vector<SubRatio> Distinct(std::vector<SubRatio> values);

// Every product of a value in `a` and one in `b`, distinct; with
// `symmetric`, `b` is `a` and each pair is taken once.
std::vector<SubRatio> Products(const std::vector<SubRatio>& a, const std::vector<SubRatio>& b, bool symmetric);

// Whether a sorted distinct list holds this value.
bool Contains(const std::vector<SubRatio>& sorted, Fraction f);

// The number of distinct products a × b up to `cap`, both lists sorted and
// distinct. `chunkDone` hears how many products were looked at after each
// chunk of about 32,000 and says whether to go on; empty when it says no.
std::optional<std::uint64_t> CountDistinctProducts(const std::vector<SubRatio>& a, const std::vector<SubRatio>& b,
                                                   double cap,
                                                   const std::function<bool(std::uint64_t looked)>& chunkDone);

// The products of two sorted distinct lists up to `cap`, in order of their
// distance from the aim, nearest first, each distinct value once (values at
// the same distance smallest first). The lists must outlive it.
class NearestProducts {
  public:
    struct Product {
        Fraction f;  // in lowest terms
        Extended value;
    };

    NearestProducts(const std::vector<SubRatio>& a, const std::vector<SubRatio>& b, Extended aim, double cap);

    std::optional<Product> Next();

    // Whether values below the aim (or, with false, at and above it) may
    // still come.
    bool MayMeet(bool below) const;

  private:
    // One row of the product table, a × b[i] for all i, walked down from the
    // aim or up.
    struct Cursor {
        Extended distance;
        std::size_t a;
        std::ptrdiff_t b;
        bool up;
        bool operator>(const Cursor& other) const { return distance > other.distance; }
    };

    Extended Value(std::size_t a, const SubRatio& b) const;
    void Push(Cursor cursor);
    void Fill();

    const std::vector<SubRatio>& a_;
    const std::vector<SubRatio>& b_;
    Extended aim_;
    double cap_;
    std::priority_queue<Cursor, std::vector<Cursor>, std::greater<>> heap_;
    std::deque<Product> pending_;
    std::array<std::size_t, 2> live_{};  // cursors in the heap running down, and up
};

}  // namespace tovrel::plan
