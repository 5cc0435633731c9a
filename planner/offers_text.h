// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "planner/locale_numbers.h"

namespace tovrel::planner {

// The ratios on offer as one line of text: "30, 38, 40". Commas, semicolons
// and spaces part them; where the comma is the decimal symbol, only
// semicolons and spaces do ("30; 38,5; 40"). A ratio may be a fraction of
// tooth counts, "43/16".
struct OffersReading {
    std::vector<double> ratios;
    QStringList texts;       // as typed, one for each ratio
    QStringList notNumbers;  // the parts that are no number
};

OffersReading ReadOffers(const QString& text, const LocaleNumbers& numbers);
QString WriteOffers(const std::vector<double>& ratios, const LocaleNumbers& numbers);

}  // namespace tovrel::planner
