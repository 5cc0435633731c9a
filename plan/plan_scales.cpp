// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/plan_scales.h"

#include "calc/checked_arithmetic.h"
#include "calc/drive_units.h"

namespace tovrel::plan {
namespace {

// Finds entries of kPlanScales by position, exact ratio or typed name, and answers with positions
// in that list. Names are compared without regard to ASCII case, first with the whole text and
// then with the part before the ratio.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Text without " (" comes back whole, since find then gives npos.
std::string_view NameBeforeRatio(std::string_view text) { return text.substr(0, text.find(" (")); }

}  // namespace

double ListedScaleRatio(std::size_t index) {
    // An index past the end throws std::out_of_range.
    return checked::Store(RatioFromHundredths(kPlanScales.at(index).hundredths));
}

std::optional<std::size_t> ListedScaleWithRatio(double scaleRatio) {
    for (std::size_t i = 0; i < kPlanScales.size(); ++i) {
        // Exact equality, so a ratio that differs in its last bit is not found.
        if (ListedScaleRatio(i) == scaleRatio) return i;
    }
    return std::nullopt;
}

std::vector<std::size_t> ListedScalesNamed(std::string_view name) {
    for (std::size_t i = 0; i < kPlanScales.size(); ++i) {
        if (SameIgnoringCase(kPlanScales[i].text, name)) return {i};
    }
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < kPlanScales.size(); ++i) {
        if (SameIgnoringCase(NameBeforeRatio(kPlanScales[i].text), name)) found.push_back(i);
    }
    return found;
}

}  // namespace tovrel::plan
