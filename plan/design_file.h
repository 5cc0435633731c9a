// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "plan/plan_inputs.h"

namespace tovrel::plan {

// A design is kept in a JSON file (extension .tovrelplan, MIME type
// application/x-tovrel-plan):
//   {"format": "tovrel-plan", "version": 1,
//    "scale":   {"listed": "4mm (1:76.2)"} | {"custom": 80} | null,
//    "wheel":   {"modelMm": 18.33} | {"prototypeFeet": 4, "prototypeInches": 7.5}
//               | {"prototypeMm": 1750} | null,
//    "target":  {"value": 60, "unit": "mph" | "km/h"} | null,
//    "motor":   {"topRpm": 9800} | {"noLoadRpm": 9800, "ratedVolts": 12,
//               "supplyVolts": 12 | null, "sharePercent": 75} | null,
//    "gearing": {"ratio": 40} | {"train": [{"driver": 1, "driven": 38, "worm": true}, …]} | null,
//    "offers":  [30, 38, 40],
//    "speedUnit": "mph" | "km/h"}
// null is an input not entered yet. Every key is always written, and
// reading is strict: a key missing, unknown, repeated or of the wrong type,
// or a value out of range, and the whole file is refused.

inline constexpr std::string_view kDesignFileExtension = ".tovrelplan";
inline constexpr std::size_t kMaxDesignFileBytes = 1024 * 1024;

// Why a design file was refused, as one line: "jinty.tovrelplan:
// motor.noLoadRpm: must be from 1 to 200,000 rpm".
class DesignFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// `name` is what messages call the file.
PlanInputs ReadDesignText(std::string_view text, std::string_view name);
PlanInputs ReadDesignFile(const std::string& path);

std::string WriteDesignText(const PlanInputs& inputs);
// Refuses inputs that would not read back (a value out of range), and
// replaces the file atomically (see WriteFileAtomically).
void WriteDesignFile(const std::string& path, const PlanInputs& inputs);

}  // namespace tovrel::plan
