#!/usr/bin/env bash
# Installs the build into a staging folder, as "cmake --install" does for a
# user, and checks the layout: the program in its private folder with the help
# beside it, the relative bin/tovrel link, the desktop entry, AppStream
# metadata and icon, and that the desktop validators accept them.
#
# usage: check_install.sh BUILD_DIR PROJECT_VERSION APP_ID
# (CMAKE in the environment names the cmake to use)
set -euo pipefail

build=$1
version=$2
app_id=$3

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A prefix with a space in it: nothing in the layout may depend on the prefix.
prefix="$stage/opt/tovrel test"
"${CMAKE:-cmake}" --install "$build" --prefix "$prefix" >/dev/null

# Exactly these files and links, nothing else (no headers, static libraries
# or test programs).
expected=$(sort <<EOF_FILES
bin/tovrel
lib/tovrel/tovrel
lib/tovrel/tovrel.chm
share/applications/$app_id.desktop
share/icons/hicolor/32x32/apps/$app_id.png
share/metainfo/$app_id.metainfo.xml
share/pixmaps/$app_id.xpm
EOF_FILES
)
installed=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort)
[[ $installed == "$expected" ]] || fail "installed files differ from the expected layout:
$(diff <(echo "$expected") <(echo "$installed") || true)"

# The program and its help share the program's real folder; bin/tovrel is a
# relative link to it, so the link keeps working wherever the tree is moved.
program=$prefix/lib/tovrel/tovrel
[[ -f $program && -x $program && ! -L $program ]] || fail "lib/tovrel/tovrel is not an executable file"
file -b "$program" | grep -q '^ELF' || fail "lib/tovrel/tovrel is not a program: $(file -b "$program")"
[[ -L $prefix/bin/tovrel ]] || fail "bin/tovrel is not a symbolic link"
[[ $(readlink "$prefix/bin/tovrel") == ../lib/tovrel/tovrel ]] ||
    fail "bin/tovrel points to '$(readlink "$prefix/bin/tovrel")', not ../lib/tovrel/tovrel"
[[ $(realpath "$prefix/bin/tovrel") == "$(realpath "$program")" ]] || fail "bin/tovrel does not reach the program"
help_file=$(dirname "$(realpath "$prefix/bin/tovrel")")/tovrel.chm
cmp -s "$help_file" "$build/tovrel.chm" || fail "the help beside the real program is not the built tovrel.chm"
mv "$stage/opt" "$stage/moved"
[[ -x $stage/moved/tovrel\ test/bin/tovrel ]] || fail "bin/tovrel breaks when the tree is moved"
mv "$stage/moved" "$stage/opt"

# Desktop entry: valid, starts the program on PATH, names the installed icon.
desktop=$prefix/share/applications/$app_id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $app_id.desktop"
key() { sed -n "s/^$1=//p" "$desktop"; }
[[ $(key Exec) == tovrel ]] || fail "desktop entry runs '$(key Exec)', not tovrel"
[[ -e $prefix/bin/$(key Exec) ]] || fail "desktop entry's Exec is not in bin/"
[[ $(key Icon) == "$app_id" ]] || fail "desktop entry's icon is '$(key Icon)', not $app_id"

# Icon: 32 x 32 in a 16-colour palette, as PNG for the theme and XPM.
icon=$prefix/share/icons/hicolor/32x32/apps/$app_id.png
[[ $(file -b "$icon") == "PNG image data, 32 x 32, 4-bit colormap, non-interlaced" ]] ||
    fail "icon is $(file -b "$icon")"
palette_bytes=$(od -An -tu4 --endian=big -j 33 -N 4 "$icon" | tr -d " ")  # PLTE length
[[ $(od -An -c -j 37 -N 4 "$icon" | tr -d ' ') == PLTE && $palette_bytes -le 48 ]] ||
    fail "icon's palette holds more than 16 colours"
grep -q '^"32 32 16 1",$' "$prefix/share/pixmaps/$app_id.xpm" || fail "XPM icon is not 32 x 32 in 16 colours"

# AppStream: valid alone and with the tree it describes, at this version.
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --no-net --strict "$metainfo" || fail "appstreamcli validate rejects the metainfo"
appstreamcli validate-tree --no-net --strict "$prefix" || fail "appstreamcli validate-tree rejects the install"
grep -q "<id>$app_id</id>" "$metainfo" || fail "metainfo id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch $app_id.desktop"
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | sed 's/.*version="//; s/"$//')
[[ $newest == "$version" ]] || fail "newest release in the metainfo is '$newest', the project is $version"

if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "install layout: all checks passed"
