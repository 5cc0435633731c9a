// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tests/plan/exact_fraction.h"
#include "plan/decoder.h"

namespace plan_test {

using namespace tovrel::plan;

// An H0 (1:87) loco with a 60 mph prototype, nothing measured yet.
inline MeasureInputs H0At60Mph() {
    MeasureInputs inputs;
    inputs.scaleRatio = 87;
    inputs.sizeClass = SizeClass::H0;
    inputs.target = TargetInput{60, SpeedUnit::Mph};
    return inputs;
}

inline GivenSpeed Mph(double value) { return {value, MeasuredUnit::Mph}; }

// A problem as the command line words it, beside the input it is at.
struct MeasureProblem {
    Field field;
    int index;
    std::string message;
    friend bool operator==(const MeasureProblem&, const MeasureProblem&) = default;
};

inline void PrintTo(const MeasureProblem& problem, std::ostream* out) {
    *out << FieldPath({problem.field, problem.index}) << ": " << problem.message;
}

inline std::vector<MeasureProblem> Worded(const std::vector<Problem>& problems) {
    std::vector<MeasureProblem> worded;
    for (const Problem& problem : problems) {
        worded.push_back({problem.where.field, problem.where.index, ProblemText(problem)});
    }
    return worded;
}

inline std::vector<MeasureProblem> Checked(const MeasureInputs& inputs) { return Worded(CheckMeasureInputs(inputs)); }

// Extended results against the exact working: the inputs are doubles, so a
// few units in the last place of a double apart at most.
inline void ExpectNearFraction(tovrel::Extended actual, const Fraction& expected, const char* what = "") {
    const tovrel::Extended exact = expected.Value();
    EXPECT_NEAR(static_cast<double>(actual), static_cast<double>(exact), std::fabs(static_cast<double>(exact)) * 1e-14)
        << what;
}

}  // namespace plan_test
