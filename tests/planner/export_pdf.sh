#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tovrel-planner --export-pdf OUT.pdf DESIGN, without a display: a design
# with two variants written as a one-page sheet that pdftotext reads back
# with the loco's name, each variant's ratio and the ideal ratio. A design
# that cannot be read, and a PDF that cannot be written, end with a message
# and a status other than 0, leaving no file.
set -euo pipefail

program=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data

cat >"$work/jinty.tovrelplan" <<'DESIGN'
{
  "format": "tovrel-plan",
  "version": 7,
  "name": "Jinty 3F 0-6-0T",
  "notes": "Spares-box motor.",
  "scale": {"listed": "4mm (1:76.2)"},
  "wheel": {"prototypeFeet": 4, "prototypeInches": 7},
  "target": {"value": 60, "unit": "mph"},
  "motor": {"noLoadRpm": 9800, "ratedVolts": 12, "supplyVolts": null, "sharePercent": 75},
  "gearing": {"ratio": 40},
  "offers": [],
  "speedUnit": "mph",
  "motorAside": {"topRpm": null, "noLoadRpm": null, "ratedVolts": null, "supplyVolts": null, "sharePercent": null},
  "gearSizes": {"wormModule": null, "wormPitchDiameterMm": null, "spurModule": null, "railClearanceMm": 1, "axleMm": null},
  "measure": {
    "forward": {"runs": []},
    "reverse": {"runs": []},
    "measuredAt": [],
    "inForce": {"cv5": 255, "startLevel": 20, "forwardTrim": 128, "reverseTrim": 128, "cv29": null},
    "choices": {"speedTable": false, "step1": null, "match": null, "otherCv5": 255},
    "timingLengthMm": null
  },
  "traction": {"stallTorque": null, "stallAmps": null, "noLoadAmps": null,
    "decoderAmps": null, "gearingEfficiencyPercent": null, "spurEfficiencyPercent": null,
    "wormEfficiencyPercent": null, "wormFriction": null, "pressureAngleDegrees": null, "driversGrams": null,
    "locoGrams": null, "adhesion": null, "vehicleGrams": null, "rollingResistancePercent": null,
    "gradePercent": null, "curveRadiusMm": null, "pullGrams": null},
  "parts": {"motor": "", "gearbox": "", "offers": []},
  "variants": [
    {"name": "two-stage box", "scale": null, "wheel": null, "target": null, "motor": null,
     "gearing": {"train": [{"driver": 1, "driven": 19, "worm": true}, {"driver": 10, "driven": 20, "worm": false}]},
     "gearSizes": null, "traction": null, "motorPart": null, "gearboxPart": null},
    {"name": "thirty box", "scale": null, "wheel": null, "target": null, "motor": null,
     "gearing": {"ratio": 30}, "gearSizes": null, "traction": null, "motorPart": null, "gearboxPart": null}
  ]
}
DESIGN

# No display at all: the program picks the offscreen platform itself.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --export-pdf "$work/sheet.pdf" "$work/jinty.tovrelplan" \
    || fail "--export-pdf ended with status $?"
pages=$(pdfinfo "$work/sheet.pdf" | sed -n 's/^Pages: *//p')
[[ $pages == 1 ]] || fail "the sheet has $pages pages"
text=$(pdftotext -layout "$work/sheet.pdf" -)
grep -q 'Jinty 3F 0-6-0T' <<<"$text" || fail "no loco name in: $text"
# By hand: 9,800 rpm × 75 % = 7,350 rpm at the top speed; 60 mph in 1:76.2
# is 21,120 mm/min on a wheel of 1,397 ÷ 76.2 = 18.333 mm, 366.69 axle rpm,
# so the ideal is 7,350 ÷ 366.69 = 20.04 : 1.
grep -Eq '^ *ideal +20\.04 : 1' <<<"$text" || fail "no ideal 20.04 : 1 in: $text"
# Each variant in its row: w1:19 then 10:20 is 19 × 2 = 38 : 1; the other 30 : 1.
grep -Eq '^ *design +7,350 +40\.00 : 1' <<<"$text" || fail "no design row at 40 : 1 in: $text"
grep -Eq '^ *two-stage box +7,350 +38\.00 : 1' <<<"$text" || fail "no two-stage box at 38 : 1 in: $text"
grep -Eq '^ *thirty box +7,350 +30\.00 : 1' <<<"$text" || fail "no thirty box at 30 : 1 in: $text"

# A design that is not there: a message naming it, status 1, no sheet.
if env -u DISPLAY "$program" --export-pdf "$work/none.pdf" "$work/missing.tovrelplan" 2>"$work/err"; then
    fail "a missing design was exported"
fi
grep -q 'missing.tovrelplan' "$work/err" || fail "the message does not name the design: $(cat "$work/err")"
[[ ! -e $work/none.pdf ]] || fail "a sheet was written for a missing design"

# A sheet that cannot be written (no folder may be made in /proc).
if env -u DISPLAY "$program" --export-pdf /proc/tovrel-none/sheet.pdf "$work/jinty.tovrelplan" 2>"$work/err"; then
    fail "a sheet was written where it cannot be"
fi
grep -q 'not written' "$work/err" || fail "the message does not say it was not written: $(cat "$work/err")"

# The option without its design is a usage error.
status=0
env -u DISPLAY "$program" --export-pdf "$work/x.pdf" 2>/dev/null || status=$?
[[ $status == 2 ]] || fail "--export-pdf without a design ended with status $status"
echo "export_pdf: passed"
