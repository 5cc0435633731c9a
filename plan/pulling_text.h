// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plan/traction.h"

namespace tovrel::plan {

// A stall torque with its unit: "150gcm", "150 g·cm", "14.7mNm",
// "14.7 mN·m" (the middle dot U+00B7), units in any case, spaces around.
// The number is read as ReadNumber reads it, with the given decimal
// separator; its range is checked later, with the other inputs. Empty when
// the text is not of that form.
std::optional<StallTorque> ReadStallTorque(std::string_view text, std::string_view separator = ".");

// The torque written back the way it is read: "150gcm", "14.7mNm".
std::string WriteStallTorque(const StallTorque& torque);

// "g·cm", "mN·m", as a unit is shown.
std::string_view TorqueUnitName(TorqueUnit unit);

}  // namespace tovrel::plan
