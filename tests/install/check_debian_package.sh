#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with CPack in a scratch folder and checks its
# control fields and contents: the Qt libraries as dependencies, a CHM viewer
# recommended, the same layout as the install under /usr, a hardened and
# stripped program, and lintian's verdict: no error and no warning.
#
# usage: check_debian_package.sh BUILD_DIR PROJECT_VERSION APP_ID
# (CPACK in the environment names the cpack to use)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build=$1
version=$2
app_id=$3

"${CPACK:-cpack}" --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; stop "cpack could not build the package"; }
architecture=$(dpkg --print-architecture)
deb=$work/tovrel_${version}_$architecture.deb
[[ -f $deb ]] || stop "no $(basename "$deb") in: $(ls "$work")"

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == tovrel ]] || fail "Package is '$(field Package)'"
[[ $(field Version) == "$version" ]] || fail "Version is '$(field Version)', the project is $version"
[[ $(field Architecture) == "$architecture" ]] || fail "Architecture is '$(field Architecture)'"
[[ $(field Recommends) == xchm ]] || fail "Recommends is '$(field Recommends)', not xchm"
[[ $(field Homepage) == https://tovrel.example.org/ ]] || fail "Homepage is '$(field Homepage)'"
[[ -n $(field Maintainer) ]] || fail "no Maintainer"
[[ $(field Description | head -1) == "Drive calculator and gearing planner for model railway locomotives" ]] ||
    fail "Description starts '$(field Description | head -1)'"
[[ $(field Description | sed -n 2p) == " Tovrel "* ]] ||
    fail "long description starts '$(field Description | sed -n 2p)', not with the program"

# Dependencies found by dpkg-shlibdeps, each with a version, plus the opener.
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//')
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6charts6; do
    pattern=${library//+/\\+}
    grep -Eq "^$pattern(t64)? \(>= [^)]+\)$" <<<"$depends" ||
        fail "Depends lacks a versioned $library: $(field Depends)"
done
grep -qx xdg-utils <<<"$depends" || fail "Depends lacks xdg-utils: $(field Depends)"
grep -q -- '-dev' <<<"$depends" && fail "Depends names a development package: $(field Depends)"

# Contents: the programs with their help files in /usr/lib/tovrel, the relative
# links in /usr/bin, the command-line planner, the desktop files, icons, the
# design files' MIME type, the manual pages and documentation.
contents=$(dpkg-deb --contents "$deb")
entry() { grep -E "$1" <<<"$contents" >/dev/null || fail "package lacks $2"; }
entry '^-rwxr-xr-x .* \./usr/lib/tovrel/tovrel$' "an executable /usr/lib/tovrel/tovrel"
entry '^-rw-r--r-- .* \./usr/lib/tovrel/tovrel\.chm$' "/usr/lib/tovrel/tovrel.chm"
entry '^-rw-r--r-- .* \./usr/lib/tovrel/tovrel-planner\.chm$' "/usr/lib/tovrel/tovrel-planner.chm"
entry '^l.* \./usr/bin/tovrel -> \.\./lib/tovrel/tovrel$' "the link /usr/bin/tovrel -> ../lib/tovrel/tovrel"
entry '^-rwxr-xr-x .* \./usr/lib/tovrel/tovrel-planner$' "an executable /usr/lib/tovrel/tovrel-planner"
entry '^l.* \./usr/bin/tovrel-planner -> \.\./lib/tovrel/tovrel-planner$' "the link /usr/bin/tovrel-planner"
entry '^-rwxr-xr-x .* \./usr/bin/tovrel-plan$' "an executable /usr/bin/tovrel-plan"
for id in "$app_id" "$app_id.planner"; do
    entry " \./usr/share/applications/$id\.desktop$" "the desktop entry $id.desktop"
    entry " \./usr/share/metainfo/$id\.metainfo\.xml$" "the AppStream metadata of $id"
    for size in 16 22 24 32 48 64 128 256; do
        entry " \./usr/share/icons/hicolor/${size}x$size/apps/$id\.png$" "the ${size}-pixel icon $id"
    done
    entry " \./usr/share/icons/hicolor/scalable/apps/$id\.svg$" "the scalable icon $id"
done
entry '^-rw-r--r-- .* \./usr/share/mime/packages/'"$app_id"'\.planner\.xml$' "the design files' MIME type"
for page in tovrel tovrel-planner tovrel-plan; do
    entry "^-rw-r--r-- .* \./usr/share/man/man1/$page\.1\.gz$" "the manual page $page(1)"
done
entry '^-rw-r--r-- .* \./usr/share/doc/tovrel/copyright$' "the copyright file"
entry '^-rw-r--r-- .* \./usr/share/doc/tovrel/changelog\.gz$' "the changelog"
outside=$(awk '{ print $6 }' <<<"$contents" | grep -v -e '^\./$' -e '^\./usr/' || true)
[[ -z $outside ]] || fail "package installs outside /usr: $outside"

# Every packaged program is stripped of symbols and compiler notes, hardened
# (full RELRO, bound at start-up, checked libc calls) and needs no library
# outside the system.
dpkg-deb --extract "$deb" "$work/root"
for program in "$work"/root/usr/lib/tovrel/{tovrel,tovrel-planner} "$work/root/usr/bin/tovrel-plan"; do
    name=${program#"$work/root"}
    # (readelf's output is read whole: grep -q leaving early would break the pipe.)
    file -b "$program" | grep -q ', stripped' || fail "$name is not stripped"
    grep -q ' \.comment ' <<<"$(readelf --section-headers "$program")" && fail "$name keeps its .comment section"
    grep -q GNU_RELRO <<<"$(readelf --program-headers "$program")" || fail "$name has no RELRO segment"
    grep -q 'FLAGS.*BIND_NOW' <<<"$(readelf --dynamic "$program")" || fail "$name is not bound at start-up (-z now)"
    grep -q '__[a-z_]*_chk@' <<<"$(readelf --wide --dyn-syms "$program")" ||
        fail "$name calls no checked libc function"
    if ldd "$program" | grep -q 'not found'; then
        fail "$name misses libraries: $(ldd "$program" | grep 'not found')"
    fi
done

# Lintian: no error and no warning; what else it says is shown for the reader.
command -v lintian >/dev/null || stop "lintian is not installed (scripts/setup.sh installs it)"
if lintian --fail-on error,warning --display-info --pedantic "$deb" >"$work/lintian.log" 2>&1; then
    grep -v '^running with root privileges' "$work/lintian.log" || true
else
    cat "$work/lintian.log" >&2
    fail "lintian finds errors or warnings in the package"
fi

finish "Debian package $(basename "$deb")"
