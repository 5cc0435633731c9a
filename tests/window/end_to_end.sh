#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the built program on the X display this script runs on, finds its
# window by its exact title, checks where it opened, closes it through
# File > Exit with real X mouse and key events, and checks that the program
# ended with status 0.
set -euo pipefail

program=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tovrel 1\.0$' | head -n 1) ||
    fail "no visible window titled 'Tovrel 1.0'"
echo "window $wid"

title=$(xprop -id "$wid" _NET_WM_NAME WM_NAME)
echo "$title"
grep -qx '_NET_WM_NAME(UTF8_STRING) = "Tovrel 1.0"' <<<"$title" || fail "window manager title is not exactly 'Tovrel 1.0'"
grep -qx 'WM_NAME(STRING) = "Tovrel 1.0"' <<<"$title" || fail "WM_NAME is not exactly 'Tovrel 1.0'"

eval "$(xdotool getwindowgeometry --shell "$wid")"
eval "$(xdotool getdisplaygeometry --shell | sed 's/^/SCREEN_/')"
echo "window at $X,$Y size ${WIDTH}x$HEIGHT on ${SCREEN_WIDTH}x$SCREEN_HEIGHT"
((WIDTH == 393)) || fail "client area is $WIDTH pixels wide, not 393"
dx=$((2 * X + WIDTH - SCREEN_WIDTH)); dy=$((2 * Y + HEIGHT - SCREEN_HEIGHT))
((dx >= -4 && dx <= 4 && dy >= -4 && dy <= 4)) || fail "window is not centred on the screen"

# File is the first title on the menu bar; Exit the first item of its menu.
xdotool mousemove --window "$wid" 12 8 click 1
sleep 0.5
xdotool key Down Return

for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program is still running after File > Exit"
status=0
wait "$pid" || status=$?
trap - EXIT
((status == 0)) || fail "the program exited with status $status"
echo "PASS: window 'Tovrel 1.0' found, centred, closed by File > Exit, exit status 0"
