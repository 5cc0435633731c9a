// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include "plan/fields.h"
#include "planner/locale_numbers.h"

namespace tovrel::planner {

// A problem found at an input, in words for the user.
struct ShownProblem {
    plan::FieldRef where;
    QString text;
};


// An input as a sentence names it: "The top speed", "Stage 2's driver",
// "Ratio “30”". `offerTexts` are the ratios on offer as typed, by their
// index among the ratios.
QString InputName(plan::FieldRef where, const QStringList& offerTexts);

// A range as the window writes it: "from 1 to 200,000 rpm".
QString LimitWords(const plan::Limit& limit, const LocaleNumbers& numbers);

// A problem of the planning core as a sentence: the input named, then what
// is wrong, with the locale's numbers: "The top speed must be from 1 to
// 200,000 rpm."
ShownProblem ProblemWords(const plan::Problem& problem, const QStringList& offerTexts, const LocaleNumbers& numbers);

// Text typed at an input that is no number: "The target speed is not a
// number.", or for a ratio on offer, "“3O” is not a number."
ShownProblem NotANumber(plan::FieldRef where, const QString& typed);

// An input left empty that is needed: "The wanted ratio is needed."
ShownProblem NotGiven(plan::FieldRef where);

// Text typed for a set of teeth that is neither a range nor a list.
ShownProblem NotATeethSet(plan::FieldRef where);

}  // namespace tovrel::planner
