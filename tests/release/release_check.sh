#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# bash tools/check.sh release: what a distribution would check before taking a release.
# - `reuse lint` (Debian's reuse): every file names its licence and copyright;
# - `appstreamcli validate` of the AppStream metadata, offline;
# - tools/release.sh in two fresh clones of this checkout's last commit, in folders of different
#   names and depths whose paths hold spaces, gives byte-identical artefacts (their SHA256SUMS
#   are compared), and leaves /etc as it was (a listing of it before and after, with each
#   file's size, time and sum);
# - lintian -I --pedantic on the Debian source package and the binary one: no errors, no
#   warnings, each remaining informational tag overridden with its reason;
# - the package installed with dpkg (as root), its own test run against it from the source
#   tree (debian/tests/installed-programs), then purged again.
# Installs reuse, lintian and appstream first (as root directly, otherwise through sudo).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
fail() { echo "FAIL: $*" >&2; exit 1; }

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
bash tools/install_missing.sh reuse lintian appstream git
# What the releases need, installed before /etc is listed: installing is the system's own change.
bash tools/install_missing.sh git dpkg-dev debhelper cmake ninja-build pkgconf \
    libsdl1.2-compat-dev libpng-dev libgif-dev emscripten nodejs python3 unzip \
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 \
    libgtest-dev pkg-config make icoutils

times=()
step_start=$SECONDS
step_done() {
    times+=("$1: $((SECONDS - step_start)) s")
    step_start=$SECONDS
}

reuse lint >"$root/build-reuse.log" 2>&1 || { cat "$root/build-reuse.log" >&2; fail "reuse lint"; }
rm -f "$root/build-reuse.log"
appstreamcli validate --no-net data/climate-map.metainfo.xml || fail "appstreamcli validate"
step_done "reuse and AppStream"

work=$(mktemp -d "${TMPDIR:-/tmp}/climate-release.XXXXXX")
installed=false
cleanup() {
    local status=$?
    ! $installed || "${sudo[@]}" dpkg --purge climate-map >/dev/null || status=1
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

# /etc as a listing: every file's path, type, size, time of change and sum.
list_etc() {
    find /etc -xdev \( -type f -o -type l -o -type d \) -printf '%p %y %s %T@\n' 2>/dev/null | sort
}
etc_before=$work/etc-before
list_etc >"$etc_before"

# Two clones of the commit, each released on its own: no build output is shared between them.
first="$work/one release/climate-map"
second="$work/two/a longer path/to/another checkout"
# Both of the commit checked out here when the check began, whatever is committed meanwhile.
commit=$(git rev-parse HEAD)
for clone in "$first" "$second"; do
    git clone -q --no-hardlinks "$root" "$clone"
    git -C "$clone" checkout -q "$commit"
    (cd "$clone" && bash tools/release.sh) >"$clone.log" 2>&1 ||
        { tail -n 60 "$clone.log" >&2; fail "tools/release.sh in $clone"; }
    tail -n 7 "$clone.log"
    step_done "release in $(basename "$clone")"
done
if ! diff -u "$etc_before" <(list_etc) >"$work/etc.diff"; then
    cat "$work/etc.diff" >&2
    fail "the releases changed /etc"
fi
echo "/etc: as it was before the releases ($(wc -l <"$etc_before") entries)"
if ! diff "$first/dist/SHA256SUMS" "$second/dist/SHA256SUMS"; then
    # Which members differ, for the zips and the package.
    for artefact in "$first"/dist/*.zip; do
        diff <(unzip -lv "$artefact" | awk '{print $7, $8}') \
            <(unzip -lv "$second/dist/$(basename "$artefact")" | awk '{print $7, $8}') || true
    done
    fail "two releases of the same commit differ"
fi
# The programs inside, by name, for the record.
unpacked=$work/unpacked
mkdir -p "$unpacked"
for artefact in "$first"/dist/*.zip; do
    unzip -q "$artefact" -d "$unpacked"
done
dpkg-deb -x "$first"/dist/climate-map_*_amd64.deb "$unpacked/deb"
echo "identical in both releases:"
(cd "$first/dist" && sed 's/^/  /' SHA256SUMS)
(cd "$unpacked" && find . \( -name '*.exe' -o -name '*.dll' -o -name '*.wasm' -o -path '*/usr/bin/*' \) -type f \
    -exec sha256sum {} + | sort -k2 | sed 's/^/  /')

deb=$(ls "$first"/dist/climate-map_*_amd64.deb)
dsc=$(ls "$first"/dist/climate-map_*.dsc)
# Informational and pedantic tags are shown too, and fail the check unless overridden: each
# override has its reason beside it (debian/source/lintian-overrides).
for package in "$dsc" "$deb"; do
    lintian --fail-on error,warning,info,pedantic --info --pedantic "$package" >"$work/lintian.log" 2>&1 ||
        { cat "$work/lintian.log" >&2; fail "lintian finds fault with $(basename "$package")"; }
    sed 's/^/  /' "$work/lintian.log"
    echo "lintian -I --pedantic: $(basename "$package") clean"
done
step_done "comparison and lintian"

# The check installs the package and purges it again: one installed before would be lost.
! dpkg-query -W -f='${Status}' climate-map 2>/dev/null | grep -q 'install ok installed' ||
    fail "climate-map is installed on this machine already; remove it to run the check"
"${sudo[@]}" dpkg -i "$deb" >/dev/null
installed=true
bash debian/tests/installed-programs || fail "the installed package's test"
bash tests/release/saver_package.sh "$deb" || fail "the screen saver is not where its daemon looks"
step_done "the installed package"
echo "release check: ${times[*]/%/;}"
