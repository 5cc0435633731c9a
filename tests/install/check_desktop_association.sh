#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a staging folder and checks it as a desktop sees it
# once shared-mime-info and desktop-file-utils have indexed the folder: a
# design file (*.tovrelplan) is of the planner's MIME type, the planner's
# desktop entry is that type's default application, and xdg-open hands the
# file to the installed planner, whose window then shows the design's name
# and closes on Ctrl+Q. Runs on an X display of its own (DISPLAY set).
#
# usage: check_desktop_association.sh BUILD_DIR PLANNER_APP_ID
# (CMAKE in the environment names the cmake to use)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build=$1
app_id=$2
mime_type=application/x-tovrel-plan

[[ -n ${DISPLAY:-} ]] || stop "no X display (run this under scripts/with_xvfb.sh)"
prefix=$work/prefix
"${CMAKE:-cmake}" --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share
# The indexes a package manager's triggers would build (both tools exit 0
# whatever they find; the install layout test validates the files).
update-mime-database "$share/mime" >/dev/null 2>&1
update-desktop-database "$share/applications"

# A desktop of no known kind, so that xdg-utils asks shared-mime-info and the
# desktop entries themselves; the user's own settings are empty.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
export XDG_DATA_DIRS="$share:/usr/share" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
export HOME="$work/home" PATH="$prefix/bin:$PATH"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$HOME"

design="$work/designs/Jinty 3F.tovrelplan"
mkdir -p "$(dirname "$design")"
cp "$(dirname "${BASH_SOURCE[0]}")/../plan/designs/jinty-version-2.tovrelplan" "$design"
tovrel-plan "$design" --csv >/dev/null || stop "the test's design file is not one tovrel-plan reads"

type=$(xdg-mime query filetype "$design")
[[ $type == "$mime_type" ]] || fail "xdg-mime says a .tovrelplan file is '$type', not $mime_type"
renamed=$work/designs/jinty-without-extension
cp "$design" "$renamed"
type=$(xdg-mime query filetype "$renamed")
[[ $type == "$mime_type" ]] || fail "a design without its extension is '$type' by content, not $mime_type"
default=$(xdg-mime query default "$mime_type")
[[ $default == "$app_id.desktop" ]] || fail "the default application for $mime_type is '$default', not $app_id.desktop"

# xdg-open starts the installed planner with the design.
xdg-open "$design" &
window=$(timeout 30 xdotool search --sync --onlyvisible --name 'Jinty 3F' | head -n 1) ||
    stop "no planner window naming the design appeared after xdg-open"
pid=$(xdotool getwindowpid "$window")
[[ $(readlink -f "/proc/$pid/exe") == "$(realpath "$prefix/lib/tovrel/tovrel-planner")" ]] ||
    fail "the window belongs to $(readlink -f "/proc/$pid/exe"), not the installed planner"
xdotool windowactivate --sync "$window" key --clearmodifiers ctrl+q 2>/dev/null ||
    xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+q
timeout 30 tail --pid="$pid" -f /dev/null || fail "the planner did not close on Ctrl+Q"

finish "desktop association of $mime_type"
