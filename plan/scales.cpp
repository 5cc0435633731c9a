// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/scales.h"

#include "calc/checked_arithmetic.h"
#include "calc/drive_units.h"
#include "plan/input_text.h"

namespace tovrel::plan {
namespace {

std::string_view NameBeforeRatio(std::string_view text) { return text.substr(0, text.find(" (")); }

}  // namespace

double ListedScaleRatio(std::size_t index) { return checked::Store(RatioFromHundredths(kScales.at(index).hundredths)); }

std::optional<std::size_t> ListedScaleWithRatio(double scaleRatio) {
    for (std::size_t i = 0; i < kScales.size(); ++i) {
        if (ListedScaleRatio(i) == scaleRatio) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> ListedScaleWithText(std::string_view text) {
    for (std::size_t i = 0; i < kScales.size(); ++i) {
        if (kScales[i].text == text) return i;
    }
    return std::nullopt;
}

std::vector<std::size_t> ListedScalesNamed(std::string_view name) {
    for (std::size_t i = 0; i < kScales.size(); ++i) {
        if (SameIgnoringCase(kScales[i].text, name)) return {i};
    }
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < kScales.size(); ++i) {
        if (SameIgnoringCase(NameBeforeRatio(kScales[i].text), name)) found.push_back(i);
    }
    return found;
}

}  // namespace tovrel::plan
