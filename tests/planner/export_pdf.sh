#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tovrel-planner --export-pdf OUT.pdf DESIGN, without a display: a design
# with two variants written as a one-page sheet that pdftotext reads back
# with the loco's name, each variant's ratio and the ideal ratio, and one
# with a run timed on the track with its decoder values. A design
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
grep -Eq '^ *Ideal +20\.04 : 1' <<<"$text" || fail "no ideal 20.04 : 1 in: $text"
# The results table: the design's own gearing in its row.
grep -Eq '^ *Gearing +40\.00 : 1' <<<"$text" || fail "no gearing row at 40 : 1 in: $text"
# The variants side by side, a column each: w1:19 then 10:20 is 19 × 2 = 38 : 1; the other 30 : 1.
grep -Eq '^ *Design +two-stage box +thirty box' <<<"$text" || fail "no variant columns in: $text"
grep -Eq '^ *Ratio +40\.00 : 1 +38\.00 : 1 +30\.00 : 1' <<<"$text" || fail "no ratios 40, 38 and 30 : 1 in: $text"
grep -Eq '^ *Motor at top speed, rpm +7,350 +7,350 +7,350' <<<"$text" || fail "no motor at 7,350 rpm for each in: $text"

# A design with a run timed on the track puts the decoder values on the
# sheet. By hand: 1,000 mm in 2.5 s is 400 mm/s, at 1:76.2 30.48 m/s =
# 100 ft/s = 68.18 mph; the drive rises from level 20 (the start) to 255
# (CV5 255, trim 128), so 60 mph is at 20 + 235 × 60 ÷ 68.18 = 20 + 235 ×
# 0.88 = 226.8: CV5 227.
sed 's/"forward": {"runs": \[\]}/"forward": {"runs": [{"lengthMm": 1000, "seconds": 2.5}]}/' \
    "$work/jinty.tovrelplan" >"$work/measured.tovrelplan"
grep -q '"seconds": 2.5' "$work/measured.tovrelplan" || fail "the measured design was not made"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --export-pdf "$work/measured.pdf" \
    "$work/measured.tovrelplan" || fail "--export-pdf of the measured design ended with status $?"
pages=$(pdfinfo "$work/measured.pdf" | sed -n 's/^Pages: *//p')
[[ $pages == 1 ]] || fail "the measured design's sheet has $pages pages"
text=$(pdftotext -layout "$work/measured.pdf" -)
grep -q 'Decoder values' <<<"$text" || fail "no decoder values in: $text"
grep -Eq '(^| )CV5 +227( |$)' <<<"$text" || fail "no CV5 227 in: $text"
grep -Eq '(^| )Forward +1 +24\.00 +68\.18( |$)' <<<"$text" || fail "no forward run at 24.00 m/min, 68.18 mph in: $text"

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
