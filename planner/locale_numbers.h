// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include <QLocale>
#include <QString>

#include "calc/extended.h"
#include "plan/number_text.h"

namespace tovrel::planner {

// Numbers as the user's locale writes them: typed and shown with the
// locale's decimal symbol and group separator, and rounded as the planning
// core rounds them, so that the window shows what tovrel-plan prints, digit
// for digit, with only the symbols changed.
class LocaleNumbers {
  public:
    explicit LocaleNumbers(const QLocale& locale = QLocale());

    QString DecimalPoint() const { return point_; }
    // The symbols for the planning core's number writers.
    plan::NumberStyle Style() const { return {pointUtf8_, groupUtf8_}; }

    // A typed number, with the group separator in groups of three or
    // without ("9,800", "9800"); empty for text that is no number (or is empty).
    std::optional<double> Read(const QString& text) const;
    // A typed ratio n : 1: a number as Read takes it, or a fraction of tooth
    // counts, "43/16" (plan::ReadRatio).
    std::optional<double> ReadRatio(const QString& text) const;

    // Fixed decimals: "14.11" (or "14,11").
    QString Fixed(Extended value, int decimals) const;
    // With a sign before a value above zero: "+0.125".
    QString SignedFixed(Extended value, int decimals) const;
    // With the locale's group separator: "7,350" (or "7.350").
    QString Grouped(Extended value, int decimals) const;
    // Grouped, without trailing zeros: "1,609.344", "0.1".
    QString GroupedTrimmed(Extended value, int maxDecimals) const;
    // "26.73 : 1", with these decimals, or with as few as show it (two, or
    // three below 1).
    QString Ratio(Extended ratio, int decimals) const;
    QString Ratio(Extended ratio) const;
    // A worked-out value in a message: see plan::FormatMessageValue.
    QString MessageValue(Extended value) const;
    // A stored value for an input field: the shortest text that reads back as
    // the same double, without grouping ("18.33", "0.0001", "200000").
    QString Editable(double value) const;

  private:
    QString point_;
    QString group_;
    std::string pointUtf8_;
    std::string groupUtf8_;
};

}  // namespace tovrel::planner
