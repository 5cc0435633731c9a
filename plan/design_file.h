// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "plan/inputs.h"

namespace tovrel::plan {

// A design is kept in a JSON file (extension .tovrelplan, MIME type
// application/x-tovrel-plan):
//   {"format": "tovrel-plan", "version": 7,
//    "name":    "Jinty 3F 0-6-0T",                              (from version 2)
//    "notes":   "free text",                                    (from version 2)
//    "scale":   {"listed": "4mm (1:76.2)"} | {"custom": 80} | null,
//    "wheel":   {"modelMm": 18.33} | {"prototypeFeet": 4, "prototypeInches": 7.5}
//               | {"prototypeMm": 1750} | null,
//    "target":  {"value": 60, "unit": "mph" | "km/h"} | null,
//    "motor":   {"topRpm": 9800} | {"noLoadRpm": 9800, "ratedVolts": 12,
//               "supplyVolts": 12 | null, "sharePercent": 75} | null,
//    "gearing": {"ratio": 40} | {"train": [{"driver": 1, "driven": 38, "worm": true}, …]} | null,
//    "offers":  [30, 38, 40],
//    "speedUnit": "mph" | "km/h",
//    "motorAside": {"topRpm": 9800 | null, "noLoadRpm": …, "ratedVolts": …,    (from version 3)
//                   "supplyVolts": …, "sharePercent": …},
//    "gearSizes": {"wormModule": 0.3 | null, "wormPitchDiameterMm": 5 | null,  (from version 4)
//                  "spurModule": 0.4 | null, "railClearanceMm": 1,
//                  "axleMm": 2 | null},
//    "measure": {                                                          (from version 5)
//      "forward": {"runs": [{"lengthMm": 1000, "seconds": 2.5}, …]}
//                 | {"speed": {"value": 77.85, "unit": "mph" | "km/h" | "m/min" | "mm/s"}},
//      "reverse": likewise,
//      "measuredAt": [{"level": 128, "speed": {"value": 35, "unit": "mph"}}, …],
//      "inForce": {"cv5": 255, "startLevel": 0, "forwardTrim": 128, "reverseTrim": 128,
//                  "cv29": 6 | null},
//      "choices": {"speedTable": false, "step1": {speed} | null, "match": {speed} | null,
//                  "otherCv5": 255},
//      "timingLengthMm": 1000 | null},
//    "traction": {"stallTorque": {"value": 150, "unit": "gcm" | "mNm"} | null,  (from version 6)
//                 "stallAmps": 1.2 | null, "noLoadAmps": …, "decoderAmps": …,
//                 "gearingEfficiencyPercent": …, "spurEfficiencyPercent": …,
//                 "wormEfficiencyPercent": …, "wormFriction": …, "pressureAngleDegrees": …,
//                 "driversGrams": …, "locoGrams": …, "adhesion": …, "vehicleGrams": …,
//                 "rollingResistancePercent": …, "gradePercent": …, "curveRadiusMm": …,
//                 "pullGrams": …},
//    "parts": {"motor": "1624 can" | "", "gearbox": "" , "offers": ["38:1", …]},  (from version 7)
//    "variants": [{"name": "can motor, 30:1", "scale": … | null, "wheel": …,    (from version 7)
//                  "target": …, "motor": …, "gearing": …, "gearSizes": …, "traction": …,
//                  "motorPart": "…" | null, "gearboxPart": "…" | null}, …]}
// A variant's null is the design's own input.
// null is an input not entered yet. "format" comes first: the MIME type
// recognises a design by it.
//
// The format grows by versions: a change that adds keys raises the version
// by one, and the reader reads every version up to its own, giving the keys
// a file's version lacks their defaults. A file of a newer version is
// refused with a message saying so. Within a version reading is strict:
// every key of that version is written, and a key missing, unknown,
// repeated or of the wrong type, or a value out of range, refuses the whole
// file.

inline constexpr std::string_view kDesignFileExtension = ".tovrelplan";
inline constexpr int kDesignFileVersion = 7;  // the version written, and the newest read
inline constexpr std::size_t kMaxDesignFileBytes = 1024 * 1024;

// Why a design file was refused, as one line: "jinty.tovrelplan:
// motor.noLoadRpm: must be from 1 to 200,000 rpm".
class DesignFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// `name` is what messages call the file (shown as DisplayPath shows it).
// An empty file, or one that is no design, is refused in those words ("is
// empty", "is not a Tovrel design"); the JSON reader's account of where
// the text is damaged is given only for a file that starts as a design
// does, with "format": "tovrel-plan" as its first key.
PlanInputs ReadDesignText(std::string_view text, std::string_view name);
PlanInputs ReadDesignFile(const std::string& path);

std::string WriteDesignText(const PlanInputs& inputs);

// The file name a design with this loco's name is offered under,
// "Jinty 3F 0-6-0T.tovrelplan": the name with "/" and control characters
// made spaces or dashes, spaces and dots trimmed from its ends, cut to fit a
// file system's 255 bytes; empty when nothing of the name is left.
std::string DesignFileName(std::string_view locoName);
// Refuses inputs that would not read back (a value out of range), and
// replaces the file atomically (see WriteFileAtomically).
void WriteDesignFile(const std::string& path, const PlanInputs& inputs);

}  // namespace tovrel::plan
