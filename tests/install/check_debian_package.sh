#!/usr/bin/env bash
# Builds the Debian package with CPack in a scratch folder and checks its
# control fields and contents: the Qt libraries as dependencies, a CHM viewer
# recommended, and the same layout as the install under /usr.
#
# usage: check_debian_package.sh BUILD_DIR PROJECT_VERSION APP_ID
# (CPACK in the environment names the cpack to use)
set -euo pipefail

build=$1
version=$2
app_id=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

"${CPACK:-cpack}" --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; echo "FAIL: cpack could not build the package" >&2; exit 1; }
architecture=$(dpkg --print-architecture)
deb=$work/tovrel_${version}_$architecture.deb
[[ -f $deb ]] || { echo "FAIL: no $(basename "$deb") in: $(ls "$work")" >&2; exit 1; }

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == tovrel ]] || fail "Package is '$(field Package)'"
[[ $(field Version) == "$version" ]] || fail "Version is '$(field Version)', the project is $version"
[[ $(field Architecture) == "$architecture" ]] || fail "Architecture is '$(field Architecture)'"
[[ $(field Recommends) == xchm ]] || fail "Recommends is '$(field Recommends)', not xchm"
[[ $(field Homepage) == https://tovrel.example.org/ ]] || fail "Homepage is '$(field Homepage)'"
[[ -n $(field Maintainer) ]] || fail "no Maintainer"
[[ $(field Description | head -1) == "Drive calculator for model railway locomotives" ]] ||
    fail "Description starts '$(field Description | head -1)'"
[[ $(field Description | sed -n 2p) == " Tovrel "* ]] ||
    fail "long description starts '$(field Description | sed -n 2p)', not with the program"

# Dependencies found by dpkg-shlibdeps, each with a version, plus the opener.
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//')
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
    pattern=${library//+/\\+}
    grep -Eq "^$pattern(t64)? \(>= [^)]+\)$" <<<"$depends" || fail "Depends lacks a versioned $library: $(field Depends)"
done
grep -qx xdg-utils <<<"$depends" || fail "Depends lacks xdg-utils: $(field Depends)"
grep -q -- '-dev' <<<"$depends" && fail "Depends names a development package: $(field Depends)"

# Contents: the program with its help in /usr/lib/tovrel, the relative link in
# /usr/bin, and the desktop files.
contents=$(dpkg-deb --contents "$deb")
entry() { grep -E "$1" <<<"$contents" >/dev/null || fail "package lacks $2"; }
entry '^-rwxr-xr-x .* \./usr/lib/tovrel/tovrel$' "an executable /usr/lib/tovrel/tovrel"
entry '^-rw-r--r-- .* \./usr/lib/tovrel/tovrel\.chm$' "/usr/lib/tovrel/tovrel.chm"
entry '^l.* \./usr/bin/tovrel -> \.\./lib/tovrel/tovrel$' "the link /usr/bin/tovrel -> ../lib/tovrel/tovrel"
entry " \./usr/share/applications/$app_id\.desktop$" "the desktop entry"
entry " \./usr/share/metainfo/$app_id\.metainfo\.xml$" "the AppStream metadata"
entry " \./usr/share/icons/hicolor/32x32/apps/$app_id\.png$" "the icon"
outside=$(awk '{ print $6 }' <<<"$contents" | grep -v -e '^\./$' -e '^\./usr/' || true)
[[ -z $outside ]] || fail "package installs outside /usr: $outside"

# The packaged program is stripped and needs no library outside the system.
dpkg-deb --extract "$deb" "$work/root"
file -b "$work/root/usr/lib/tovrel/tovrel" | grep -q ', stripped' || fail "packaged program is not stripped"
if ldd "$work/root/usr/lib/tovrel/tovrel" | grep -q 'not found'; then
    fail "packaged program misses libraries: $(ldd "$work/root/usr/lib/tovrel/tovrel" | grep 'not found')"
fi

if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "Debian package $(basename "$deb"): all checks passed"
