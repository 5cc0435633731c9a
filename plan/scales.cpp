// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/scales.h"

#include "calc/checked_arithmetic.h"
#include "calc/drive_units.h"
#include "plan/input_text.h"

namespace tovrel::plan {
namespace {

// Finds entries of kScales by ratio, by exact text or by a loosely typed name, and builds the
// label a list shows. The lookups scan the table in order and answer with indices into it. A name
// is tried against the full texts first, and only then against the part before " (" (the whole
// text if there is none) and the aliases.
std::string_view NameBeforeRatio(std::string_view text) { return text.substr(0, text.find(" (")); }

// Letters in any case, and O the same as 0: builders write OO and 00, HO and H0.
char Folded(char c) {
    // Lowering the case first lets one test catch both "O" and "o": "HO" and "h0" both fold to
    // "h0".
    const char lower = AsciiLower(c);
    return lower == 'o' ? '0' : lower;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Folded(a[i]) != Folded(b[i])) return false;
    }
    return true;
}

// The other names of a scale, one by one.
std::vector<std::string_view> Aliases(const Scale& scale) {
    // The names are views into the scale's own alias text; nothing is copied.
    std::vector<std::string_view> names;
    std::string_view rest = scale.aliases;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        std::string_view name = rest.substr(0, comma);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        if (!name.empty()) names.push_back(name);
        // Needed before the step below: npos + 1 wraps to 0, which would remove nothing and loop
        // for ever.
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return names;
}

}  // namespace

double ListedScaleRatio(std::size_t index) { return checked::Store(RatioFromHundredths(kScales.at(index).hundredths)); }

std::optional<std::size_t> ListedScaleWithRatio(double scaleRatio) {
    for (std::size_t i = 0; i < kScales.size(); ++i) {
        // An exact comparison of doubles: the ratio asked for must have been rounded just as
        // ListedScaleRatio rounds it.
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
        // A full text match wins alone, as a list of one index.
        if (SameIgnoringCase(kScales[i].text, name)) return {i};
    }
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < kScales.size(); ++i) {
        bool named = SameName(NameBeforeRatio(kScales[i].text), name);
        for (const std::string_view alias : Aliases(kScales[i])) named = named || SameName(alias, name);
        // Added once, however many of its names match.
        if (named) found.push_back(i);
    }
    return found;
}

std::string ListedScaleLabel(std::size_t index) {
    const Scale& scale = kScales.at(index);
    if (scale.aliases.empty()) return std::string(scale.text);
    // "4mm (1:76.2)" is cut into "4mm" and " (1:76.2)", with the aliases put between. An entry
    // with aliases must contain " (", since substr throws when given npos.
    const std::size_t ratio = scale.text.find(" (");
    return std::string(scale.text.substr(0, ratio)) + " / " + std::string(scale.aliases) +
           std::string(scale.text.substr(ratio));
}

}  // namespace tovrel::plan
