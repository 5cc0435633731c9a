#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a staging folder, as "cmake --install" does for a
# user, and checks the layout: the calculator and the planner in their private
# folder with the help beside them, the relative links in bin/, tovrel-plan,
# the desktop entries, AppStream metadata, icons at every size, the design
# files' MIME type, the manual pages and the package's copyright and
# changelog, and that the desktop validators accept them.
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
planner_id=$app_id.planner
expected=$(sort <<EOF_FILES
bin/tovrel
bin/tovrel-planner
bin/tovrel-plan
lib/tovrel/tovrel
lib/tovrel/tovrel-planner
lib/tovrel/tovrel.chm
lib/tovrel/tovrel-planner.chm
$(for id in "$app_id" "$planner_id"; do
    echo "share/applications/$id.desktop"
    for size in "${sizes[@]}"; do echo "share/icons/hicolor/${size}x$size/apps/$id.png"; done
    echo "share/icons/hicolor/scalable/apps/$id.svg"
    echo "share/metainfo/$id.metainfo.xml"
done)
share/mime/packages/$planner_id.xml
$(for page in "${pages[@]}"; do echo "share/man/man1/$page.gz"; done)
share/doc/tovrel/changelog.gz
share/doc/tovrel/copyright
share/pixmaps/$app_id.xpm
EOF_FILES
)
installed=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort)
[[ $installed == "$expected" ]] || fail "installed files differ from the expected layout:
$(diff <(echo "$expected") <(echo "$installed") || true)"

# Each window program and its help file share the programs' real folder (the
# calculator's tovrel.chm, the planner's tovrel-planner.chm); bin/ holds
# relative links to them, so the links keep working wherever the tree is moved.
declare -A help_of=([tovrel]=tovrel.chm [tovrel-planner]=tovrel-planner.chm)
for name in tovrel tovrel-planner; do
    program=$prefix/lib/tovrel/$name
    [[ -f $program && -x $program && ! -L $program ]] || fail "lib/tovrel/$name is not an executable file"
    file -b "$program" | grep -q '^ELF' || fail "lib/tovrel/$name is not a program: $(file -b "$program")"
    [[ -L $prefix/bin/$name ]] || fail "bin/$name is not a symbolic link"
    [[ $(readlink "$prefix/bin/$name") == ../lib/tovrel/$name ]] ||
        fail "bin/$name points to '$(readlink "$prefix/bin/$name")', not ../lib/tovrel/$name"
    [[ $(realpath "$prefix/bin/$name") == "$(realpath "$program")" ]] || fail "bin/$name does not reach the program"
    help=${help_of[$name]}
    help_file=$(dirname "$(realpath "$prefix/bin/$name")")/$help
    [[ -f $help_file && ! -L $help_file ]] || fail "no $help beside $name"
    cmp -s "$help_file" "$build/$help" || fail "the $help beside $name is not the built $help"
done
[[ -x $prefix/bin/tovrel-plan && ! -L $prefix/bin/tovrel-plan ]] || fail "bin/tovrel-plan is not an executable file"
mv "$work/opt" "$work/moved"
[[ -x $work/moved/tovrel\ test/bin/tovrel && -x $work/moved/tovrel\ test/bin/tovrel-planner ]] ||
    fail "the links in bin/ break when the tree is moved"
mv "$work/moved" "$work/opt"

# Desktop entries: valid, start the program on PATH (the planner with the
# file it is given), name the installed icon; the planner's opens its design
# files.
for id in "$app_id" "$planner_id"; do
    desktop=$prefix/share/applications/$id.desktop
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $id.desktop"
    key() { sed -n "s/^$1=//p" "$desktop"; }
    [[ -e $prefix/bin/$(key Exec | cut -d' ' -f1) ]] || fail "$id.desktop's Exec '$(key Exec)' is not in bin/"
    [[ $(key Icon) == "$id" ]] || fail "$id.desktop's icon is '$(key Icon)', not $id"
done
desktop=$prefix/share/applications/$app_id.desktop
[[ $(key Exec) == tovrel ]] || fail "the calculator's entry runs '$(key Exec)', not tovrel"
desktop=$prefix/share/applications/$planner_id.desktop
[[ $(key Exec) == "tovrel-planner %f" ]] || fail "the planner's entry runs '$(key Exec)', not 'tovrel-planner %f'"
[[ $(key MimeType) == "application/x-tovrel-plan;" ]] || fail "the planner's entry opens '$(key MimeType)'"

# The design files' type: valid for shared-mime-info, by extension and by
# content, a kind of JSON.
mime=$prefix/share/mime/packages/$planner_id.xml
xmllint --noout "$mime" || fail "$planner_id.xml is not well-formed XML"
grep -q '<mime-type type="application/x-tovrel-plan">' "$mime" || fail "$planner_id.xml lacks the design files' type"
grep -q '<glob pattern="\*\.tovrelplan"/>' "$mime" || fail "$planner_id.xml lacks the *.tovrelplan pattern"
cp -r "$prefix/share/mime" "$work/mime"
# update-mime-database exits 0 whatever it finds wrong; what it says tells.
! update-mime-database "$work/mime" 2>&1 | grep -E 'Failed|error|[Uu]nknown' ||
    fail "update-mime-database rejects $planner_id.xml"
grep -qx 'application/x-tovrel-plan:\*\.tovrelplan' "$work/mime/globs" || fail "the MIME database lacks *.tovrelplan"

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
for id in "$app_id" "$planner_id"; do
    svg=$icons/scalable/apps/$id.svg
    if [[ -f $svg ]]; then
        [[ $(file -b "$svg") == "SVG Scalable Vector Graphics image" ]] || fail "scalable icon $id is $(file -b "$svg")"
    fi
done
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
appstreamcli validate-tree --no-net --strict "$prefix" || fail "appstreamcli validate-tree rejects the install"
for id in "$app_id" "$planner_id"; do
    metainfo=$prefix/share/metainfo/$id.metainfo.xml
    appstreamcli validate --no-net --strict "$metainfo" || fail "appstreamcli validate rejects $id.metainfo.xml"
    grep -q "<id>$id</id>" "$metainfo" || fail "$id.metainfo.xml's id is not $id"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "$id.metainfo.xml does not launch $id.desktop"
    grep -q "<project_license>GPL-3.0-or-later</project_license>" "$metainfo" ||
        fail "$id.metainfo.xml does not give the project's licence GPL-3.0-or-later"
    newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | sed 's/.*version="//; s/"$//')
    [[ $newest == "$version" ]] || fail "newest release in $id.metainfo.xml is '$newest', the project is $version"
done
grep -q "<mediatype>application/x-tovrel-plan</mediatype>" "$prefix/share/metainfo/$planner_id.metainfo.xml" ||
    fail "the planner's metainfo does not name the design files' type"

finish "install layout"
