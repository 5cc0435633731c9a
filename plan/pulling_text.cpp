// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/pulling_text.h"

#include <array>

#include "plan/input_text.h"
#include "plan/number_text.h"

namespace tovrel::plan {
namespace {

struct UnitSpelling {
    std::string_view text;  // lower case; "\u00B7" is the middle dot
    TorqueUnit unit;
};
constexpr std::array<UnitSpelling, 4> kSpellings{{
    {"gcm", TorqueUnit::GramCentimetres},
    {"g\u00B7cm", TorqueUnit::GramCentimetres},
    {"mnm", TorqueUnit::MilliNewtonMetres},
    {"mn\u00B7m", TorqueUnit::MilliNewtonMetres},
}};

// The middle dot's two bytes are not letters, so folding ASCII case leaves
// them as they are.
}  // namespace

std::optional<StallTorque> ReadStallTorque(std::string_view text, std::string_view separator) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    for (const UnitSpelling& spelling : kSpellings) {
        if (!EndsWithIgnoringCase(text, spelling.text)) continue;
        // The rest must be a number on its own: "150e" + "gcm" is no torque.
        const std::optional<double> value = ReadNumber(text.substr(0, text.size() - spelling.text.size()), separator);
        if (!value) return std::nullopt;
        return StallTorque{*value, spelling.unit};
    }
    return std::nullopt;
}

std::string WriteStallTorque(const StallTorque& torque) {
    // Enough decimals for any torque on a datasheet, none when whole.
    return FormatTrimmed(torque.value, 6) + (torque.unit == TorqueUnit::GramCentimetres ? "gcm" : "mNm");
}

std::string_view TorqueUnitName(TorqueUnit unit) {
    return unit == TorqueUnit::GramCentimetres ? "g\u00B7cm" : "mN\u00B7m";
}

}  // namespace tovrel::plan
