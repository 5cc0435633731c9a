#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a staging folder, as "cmake --install" does for a
# user, and checks the layout: the program in its private folder with the help
# beside it, the relative bin/tovrel link, the desktop entry, AppStream
# metadata, icons at every size, the manual pages and the package's copyright
# and changelog, and that the desktop validators accept them.
#
# usage: check_install.sh BUILD_DIR PROJECT_VERSION APP_ID PACKAGING_SOURCE_DIR
# (CMAKE in the environment names the cmake to use)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build=$1
version=$2
app_id=$3
packaging=$4

# A prefix with a space in it: nothing in the layout may depend on the prefix.
prefix="$work/opt/tovrel test"
"${CMAKE:-cmake}" --install "$build" --prefix "$prefix" >/dev/null

# Exactly these files and links, nothing else (no headers, static libraries
# or test programs). Every manual page in the sources is installed.
sizes=(16 22 24 32 48 64 128 256)
mapfile -t pages < <(cd "$packaging" && ls -- *.1)
((${#pages[@]})) || stop "no manual pages in $packaging"
expected=$(sort <<EOF_FILES
bin/tovrel
bin/tovrel-plan
lib/tovrel/tovrel
lib/tovrel/tovrel.chm
share/applications/$app_id.desktop
$(for size in "${sizes[@]}"; do echo "share/icons/hicolor/${size}x$size/apps/$app_id.png"; done)
share/icons/hicolor/scalable/apps/$app_id.svg
$(for page in "${pages[@]}"; do echo "share/man/man1/$page.gz"; done)
share/metainfo/$app_id.metainfo.xml
share/doc/tovrel/changelog.gz
share/doc/tovrel/copyright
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
mv "$work/opt" "$work/moved"
[[ -x $work/moved/tovrel\ test/bin/tovrel ]] || fail "bin/tovrel breaks when the tree is moved"
mv "$work/moved" "$work/opt"

# Desktop entry: valid, starts the program on PATH, names the installed icon.
desktop=$prefix/share/applications/$app_id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $app_id.desktop"
key() { sed -n "s/^$1=//p" "$desktop"; }
[[ $(key Exec) == tovrel ]] || fail "desktop entry runs '$(key Exec)', not tovrel"
[[ -e $prefix/bin/$(key Exec) ]] || fail "desktop entry's Exec is not in bin/"
[[ $(key Icon) == "$app_id" ]] || fail "desktop entry's icon is '$(key Icon)', not $app_id"

# Icons: each PNG as large as its folder says, the scalable one an SVG. The
# 32-pixel icon keeps its sixteen-colour palette, as does the XPM. (A missing
# icon shows in the layout above.)
icons=$prefix/share/icons/hicolor
shopt -s nullglob
for png in "$icons"/*/apps/*.png; do
    folder=$(basename "$(dirname "$(dirname "$png")")")
    size=${folder%x*}
    [[ $folder == "${size}x$size" ]] || fail "icon folder $folder does not name a square size"
    [[ $(file -b "$png") == "PNG image data, $size x $size, "* ]] || fail "icon in $folder is $(file -b "$png")"
done
shopt -u nullglob
svg=$icons/scalable/apps/$app_id.svg
if [[ -f $svg ]]; then
    [[ $(file -b "$svg") == "SVG Scalable Vector Graphics image" ]] || fail "scalable icon is $(file -b "$svg")"
fi
icon=$icons/32x32/apps/$app_id.png
if [[ -f $icon ]]; then
    [[ $(file -b "$icon") == "PNG image data, 32 x 32, 4-bit colormap, non-interlaced" ]] ||
        fail "32-pixel icon is $(file -b "$icon")"
    palette_bytes=$(od -An -tu4 --endian=big -j 33 -N 4 "$icon" | tr -d " ")  # PLTE length
    [[ $(od -An -c -j 37 -N 4 "$icon" | tr -d ' ') == PLTE && $palette_bytes -le 48 ]] ||
        fail "32-pixel icon's palette holds more than 16 colours"
fi
xpm=$prefix/share/pixmaps/$app_id.xpm
if [[ -f $xpm ]]; then
    grep -q '^"32 32 16 1",$' "$xpm" || fail "XPM icon is not 32 x 32 in 16 colours"
fi

# Compressed documentation: best compression, and no file name or time
# stamp in the gzip header, so that the package is the same on every build.
gzip_header_is_plain() {  # flags 0, time 0, extra flags 2 (best compression)
    [[ $(od -An -tu1 -j 3 -N 6 "$1" | tr -s ' ') == " 0 0 0 0 0 2" ]]
}

# Manual pages: the sources as they are, and man finds nothing to warn about.
for page in "${pages[@]}"; do
    installed_page=$prefix/share/man/man1/$page.gz
    [[ -f $installed_page ]] || continue
    gzip_header_is_plain "$installed_page" || fail "$page.gz is not compressed with gzip -9n"
    cmp -s <(gzip -dc "$installed_page") "$packaging/$page" || fail "$page.gz is not $page"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$installed_page" 2>&1 >/dev/null) ||
        fail "man cannot format $page"
    [[ -z $warnings ]] || fail "man warns about $page: $warnings"
done
grep -q "^\.TH TOVREL 1 [^ ]* \"Tovrel $version\"" "$packaging/tovrel.1" ||
    fail "tovrel.1 does not name version $version: $(grep '^\.TH' "$packaging/tovrel.1")"

# Copyright and changelog, in the folder Debian reads them from.
doc=$prefix/share/doc/tovrel
cmp -s "$doc/copyright" "$packaging/copyright" || fail "share/doc/tovrel/copyright is not packaging/copyright"
if [[ -f $doc/changelog.gz ]]; then
    gzip_header_is_plain "$doc/changelog.gz" || fail "changelog.gz is not compressed with gzip -9n"
    gzip -dc "$doc/changelog.gz" >"$work/changelog"
    newest=$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1) ||
        fail "dpkg-parsechangelog rejects the changelog: $newest"
    [[ $newest == "$version" ]] || fail "newest changelog entry is '$newest', the project is $version"
fi

# AppStream: valid alone and with the tree it describes, at this version,
# under the project's licence.
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --no-net --strict "$metainfo" || fail "appstreamcli validate rejects the metainfo"
appstreamcli validate-tree --no-net --strict "$prefix" || fail "appstreamcli validate-tree rejects the install"
grep -q "<id>$app_id</id>" "$metainfo" || fail "metainfo id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch $app_id.desktop"
grep -q "<project_license>GPL-3.0-or-later</project_license>" "$metainfo" ||
    fail "metainfo does not give the project's licence GPL-3.0-or-later"
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | sed 's/.*version="//; s/"$//')
[[ $newest == "$version" ]] || fail "newest release in the metainfo is '$newest', the project is $version"

finish "install layout"
