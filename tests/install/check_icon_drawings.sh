#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the committed icons against their one description: each file is
# what packaging/icons/draw_icons.py draws now, and each scalable icon, drawn
# by librsvg at 256 pixels, shows the same picture as the 256-pixel PNG that
# the script's own renderer made (so the SVG writer and the renderer agree).
#
# usage: check_icon_drawings.sh ICONS_SOURCE_DIR APP_ID...
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

icons=$1
shift

python3 "$icons/draw_icons.py" --check || fail "the committed icons are not what draw_icons.py draws"

# Root mean square difference over all channels, 0 to 1. Edges may be
# smoothed a little differently; a misplaced or miscoloured shape is not.
tolerance=0.01
for app_id in "$@"; do
    svg=$icons/hicolor/scalable/apps/$app_id.svg
    png=$icons/hicolor/256x256/apps/$app_id.png
    [[ -f $svg && -f $png ]] || { fail "no scalable or 256-pixel icon for $app_id"; continue; }
    rsvg-convert --width 256 --height 256 "$svg" --output "$work/$app_id.png" ||
        { fail "librsvg cannot draw $app_id.svg"; continue; }
    difference=$(compare -metric RMSE "$work/$app_id.png" "$png" null: 2>&1 | sed -n 's/.*(\(.*\))$/\1/p' || true)
    [[ -n $difference ]] || { fail "cannot compare $app_id.svg with its PNG"; continue; }
    awk -v d="$difference" -v t="$tolerance" 'BEGIN { exit !(d < t) }' ||
        fail "$app_id.svg drawn at 256 pixels differs from the PNG by $difference (more than $tolerance)"
done

finish "icon drawings"
