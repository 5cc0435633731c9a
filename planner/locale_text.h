// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

#include <QLocale>
#include <QString>

#include "calc/extended.h"

namespace tovrel::planner {

// Numbers as the user's locale writes them. Values are typed and shown with
// the locale's decimal symbol, and rounded as the planning core rounds them,
// so the window shows what tovrel-plan prints, digit for digit, with only the
// symbols changed.
class LocaleText {
  public:
    explicit LocaleText(const QLocale& locale = QLocale());

    QString DecimalPoint() const { return point_; }

    // A typed number; empty for text that is no number (or is empty).
    std::optional<double> Read(const QString& text) const;

    // Fixed decimals: "14.11" (or "14,11").
    QString Fixed(Extended value, int decimals) const;
    // With the locale's group separator: "7,350" (or "7.350").
    QString Grouped(Extended value, int decimals) const;
    // "26.7 : 1": one decimal from 10 up, two from 1, three below.
    QString Ratio(Extended ratio) const;
    // A stored value for an input field: the shortest text that reads back as
    // the same double, without grouping ("18.33", "0.0001", "200000").
    QString Editable(double value) const;

    // A message of the planning core, written with "." and "," in its
    // numbers ("from 0.1 to 1,000 mm"), with the locale's symbols instead.
    QString Localise(std::string_view message) const;

  private:
    QString point_;
    QString group_;
};

}  // namespace tovrel::planner
