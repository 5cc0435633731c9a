// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>

#include "calc/extended.h"

namespace plan_test {

__extension__ typedef __int128 Whole128;

// Exact rational arithmetic for working out what a test expects, apart from
// the floating-point code under test: every decimal in the working is
// entered as a fraction (77.85 = 7785/100, 1 mph = 268224/10 mm/min), and
// nothing is rounded until the end.
class Fraction {
  public:
    Fraction(long long whole = 0) : numerator_(whole), denominator_(1) {}  // NOLINT: a whole number is a fraction
    Fraction(Whole128 numerator, Whole128 denominator) : numerator_(numerator), denominator_(denominator) {
        if (denominator_ == 0) throw std::domain_error("fraction over zero");
        Reduce();
    }

    friend Fraction operator+(const Fraction& a, const Fraction& b) {
        return {a.numerator_ * b.denominator_ + b.numerator_ * a.denominator_, a.denominator_ * b.denominator_};
    }
    friend Fraction operator-(const Fraction& a, const Fraction& b) {
        return {a.numerator_ * b.denominator_ - b.numerator_ * a.denominator_, a.denominator_ * b.denominator_};
    }
    friend Fraction operator*(const Fraction& a, const Fraction& b) {
        return {a.numerator_ * b.numerator_, a.denominator_ * b.denominator_};
    }
    friend Fraction operator/(const Fraction& a, const Fraction& b) {
        return {a.numerator_ * b.denominator_, a.denominator_ * b.numerator_};
    }
    friend bool operator<(const Fraction& a, const Fraction& b) {
        return a.numerator_ * b.denominator_ < b.numerator_ * a.denominator_;
    }
    friend bool operator>(const Fraction& a, const Fraction& b) { return b < a; }
    friend bool operator<=(const Fraction& a, const Fraction& b) { return !(b < a); }
    friend bool operator==(const Fraction& a, const Fraction& b) {
        return a.numerator_ == b.numerator_ && a.denominator_ == b.denominator_;
    }

    tovrel::Extended Value() const {
        return static_cast<tovrel::Extended>(numerator_) / static_cast<tovrel::Extended>(denominator_);
    }

    long long Floor() const {
        Whole128 quotient = numerator_ / denominator_;
        if (numerator_ % denominator_ != 0 && numerator_ < 0) --quotient;
        return static_cast<long long>(quotient);
    }
    long long Ceil() const { return -Fraction(-numerator_, denominator_).Floor(); }
    // To the nearest whole number, halves away from zero.
    long long RoundHalfAway() const {
        const Fraction half(1, 2);
        return numerator_ >= 0 ? (*this + half).Floor() : -(half - *this).Floor();
    }

  private:
    void Reduce() {
        if (denominator_ < 0) {
            numerator_ = -numerator_;
            denominator_ = -denominator_;
        }
        const Whole128 a = numerator_ < 0 ? -numerator_ : numerator_;
        Whole128 x = a, y = denominator_;
        while (y != 0) {
            const Whole128 r = x % y;
            x = y;
            y = r;
        }
        if (x > 1) {
            numerator_ /= x;
            denominator_ /= x;
        }
    }

    Whole128 numerator_;
    Whole128 denominator_;
};

// The units of the working, exact by definition: 1 mph = 1,609,344 mm per
// hour = 26,822.4 mm/min, and 1.609344 km/h.
inline Fraction MmPerMinutePerMph() { return {268224, 10}; }
inline Fraction KmhPerMph() { return {1609344, 1000000}; }

}  // namespace plan_test
