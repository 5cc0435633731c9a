#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the built planner on the X display this script runs on, as a user
# would: with a design file, finds its window by the title that names the
# file, closes it with Ctrl+Q and checks that it ended with status 0; the
# same with a name that is not UTF-8. Then with a file that is no design:
# the message first, then an empty design.
# --version and --help answer without a display.
set -euo pipefail

program=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
pid=
cleanup() {
    [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# Settings of its own: the user's recent files are not touched.
export HOME=$work XDG_CONFIG_HOME=$work/config

version=$(env -u DISPLAY "$program" --version)
[[ $version == "Tovrel Planner 1.0" ]] || fail "--version printed '$version'"
env -u DISPLAY "$program" --help | grep -q -- '\[FILE\]' || fail "--help does not name the file argument"

# Waits for the window titled exactly $1 as a desktop shows it (the EWMH
# name; Qt leaves the application's name out of the old WM_NAME) and prints
# its id.
find_window() {
    local title=$1 wid
    local quoted=${title//\\/\\\\}  # xprop writes a backslash as two
    for _ in $(seq 300); do
        for wid in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
            if [[ $(xprop -id "$wid" _NET_WM_NAME 2>/dev/null) == "_NET_WM_NAME(UTF8_STRING) = \"$quoted\"" ]]; then
                echo "$wid"
                return
            fi
        done
        sleep 0.1
    done
    fail "no visible window titled '$title'"
}

# Closes the window with Ctrl+Q and checks the exit status.
quit() {
    local wid=$1
    xdotool windowfocus --sync "$wid" key --clearmodifiers ctrl+q
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the planner is still running after Ctrl+Q"
    local status=0
    wait "$pid" || status=$?
    pid=
    ((status == 0)) || fail "the planner exited with status $status"
}

# The worked example of a 4mm scale tank engine, as the planner saves it.
cp "$(dirname "$0")/../plan/designs/jinty-version-2.tovrelplan" "$work/jinty.tovrelplan"

title="jinty.tovrelplan — Tovrel Planner"
"$program" "$work/jinty.tovrelplan" &
pid=$!
wid=$(find_window "$title")
names=$(xprop -id "$wid" _NET_WM_NAME)
echo "$names"
[[ $names == "_NET_WM_NAME(UTF8_STRING) = \"$title\"" ]] || fail "the title is not '$title'"
quit "$wid"
echo "PASS: '$title' opened and closed by Ctrl+Q, exit status 0"

# A name that is not UTF-8 (Latin-1 "grün"): the system's bytes reach the
# file, and the title writes the byte out.
latin1=$'gr\xfcn.tovrelplan'
cp "$work/jinty.tovrelplan" "$work/$latin1"
title='gr\xFCn.tovrelplan — Tovrel Planner'
"$program" "$work/$latin1" &
pid=$!
wid=$(find_window "$title")
quit "$wid"
echo "PASS: '$title' opened from the command line and closed by Ctrl+Q, exit status 0"

echo '{"format": "tovrel-plan",' >"$work/broken.tovrelplan"
"$program" "$work/broken.tovrelplan" &
pid=$!
box=$(find_window "Tovrel Planner")
xdotool windowfocus --sync "$box" key Return
wid=$(find_window "Untitled — Tovrel Planner")
quit "$wid"
echo "PASS: a broken file gives its message, then an empty design; exit status 0"
