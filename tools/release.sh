#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# bash tools/release.sh: every artefact of a release, from the last commit, into dist/:
#   climate-map-VERSION.tar.gz             the source (git archive, with its VERSION file),
#                                          which the others build from
#   climate-map_VERSION-1.dsc, climate-map_VERSION-1.debian.tar.xz and
#   climate-map_VERSION.orig.tar.gz        the Debian source package (its orig: the tarball
#                                          without debian/)
#   climate-map_VERSION-1_amd64.deb        the Debian package (dpkg-buildpackage)
#   climate-map-VERSION-browser.zip        the browser folder (cmake --install of the web build)
#   climate-map-VERSION-windows-x64.zip    as the Windows build packs it (cpack)
#   SHA256SUMS
# VERSION is tools/version.sh's: the project's version for a release, otherwise a development
# version naming the commit, which the Debian package's changelog then starts with.
# SOURCE_DATE_EPOCH is the last commit's time, and every artefact is the same bit for bit from
# any checkout of that commit, in any folder, at any time (tests/release/reproducible.sh checks
# it). Installs what it needs first (tools/install_missing.sh); builds in
# build-release/ (CLIMATE_RELEASE_WORK elsewhere), with CLIMATE_JOBS jobs (default: all cores).
# The Windows libraries are cross-built from Debian's sources into the work folder too: SDL.dll
# is one of the artefacts, and a prefix built before (without SOURCE_DATE_EPOCH) would not do.
# Nothing is written outside the checkout and the work folder, whose paths may hold spaces,
# bar one link in /tmp that is removed again (see the Windows zip).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
work=${CLIMATE_RELEASE_WORK:-$root/build-release}
dist=$root/dist
jobs=${CLIMATE_JOBS:-$(nproc)}

version=$(bash tools/version.sh)
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
    echo "release.sh: uncommitted changes are not in the release; it is made from $(git rev-parse --short HEAD)" >&2

# What may differ between two machines' runs, the same everywhere: the time (files, archives and
# Debian's changelog date come from the commit), the zone and language, new files' permissions.
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C.UTF-8
umask 022

bash tools/install_missing.sh git dpkg-dev debhelper cmake ninja-build pkgconf \
    libsdl1.2-compat-dev libpng-dev libgif-dev libx11-dev emscripten nodejs python3 unzip

rm -rf "$work" "$dist"
mkdir -p "$work" "$dist"
times=()
step_start=$SECONDS
step_done() {
    times+=("$1: $((SECONDS - step_start)) s")
    step_start=$SECONDS
}

# The source, and a copy of it unpacked: every other artefact is built from what is shipped.
# It has no history to tell its version from: its VERSION file says it.
name=climate-map-$version
tarball=$dist/$name.tar.gz
echo "$version" >"$work/VERSION"
git archive --format=tar --prefix="$name/" --add-file="$work/VERSION" HEAD | gzip -9 -n >"$tarball"
tar -xzf "$tarball" -C "$work"
source=$work/$name
[ "$(bash "$source/tools/version.sh" "$source")" = "$version" ] ||
    { echo "release.sh: the unpacked source does not tell its version" >&2; exit 1; }
step_done "source"

# The Debian source package and the binary one, built in a copy of their own (dpkg-buildpackage
# writes beside the source), the tarball as the upstream one. A development version starts the
# changelog with an entry of its own. Its tests ran before a release; the debug symbols are not
# released.
deb=$work/deb
mkdir -p "$deb"
cp -a "$source" "$deb/"
# The upstream tarball of the source package is the source without debian/, which the package
# brings itself: an orig that held it too would leave the package no changes of its own.
git archive --format=tar --prefix="$name/" --add-file="$work/VERSION" HEAD -- . ':(exclude)debian' |
    gzip -9 -n >"$deb/climate-map_$version.orig.tar.gz"
debian_version=$(sed -nE '1s/^climate-map \(([^)]*)\).*/\1/p' "$source/debian/changelog")
if [ "${debian_version%-*}" != "$version" ]; then
    {
        echo "climate-map ($version-1) UNRELEASED; urgency=medium"
        echo
        echo "  * Development build of commit $(git rev-parse --short=7 HEAD)."
        echo
        echo " -- $(sed -nE '0,/^ -- /s/^ -- (.*>)  .*/\1/p' "$source/debian/changelog")  $(date -u -R -d "@$SOURCE_DATE_EPOCH")"
        echo
        cat "$source/debian/changelog"
    } >"$deb/$name/debian/changelog"
fi
(
    cd "$deb/$name"
    DEB_BUILD_OPTIONS="nocheck noautodbgsym parallel=$jobs" \
        dpkg-buildpackage -us -uc >"$deb/build.log" 2>&1 ||
        { tail -n 50 "$deb/build.log" >&2; exit 1; }
)
cp "$deb"/climate-map_*_amd64.deb "$deb"/climate-map_*.dsc "$deb"/climate-map_*.debian.tar.xz \
    "$deb/climate-map_$version.orig.tar.gz" "$dist/"
step_done "Debian packages"

# The browser folder, as `cmake --install` of the web build lays it out, with its read-me and
# licences. The dist presets (CMakePresets.json) build what is shipped, reproducibly.
cmake -S "$source" --preset dist-web -B "$work/web" >"$work/web.log" 2>&1 ||
    { cat "$work/web.log" >&2; exit 1; }
cmake --build "$work/web" -j "$jobs" >>"$work/web.log" 2>&1 || { tail -n 50 "$work/web.log" >&2; exit 1; }
browser=$name-browser
cmake --install "$work/web" --prefix "$work/stage/$browser" >>"$work/web.log"
cp -r "$work/web/release-extras/." "$work/stage/$browser/"
python3 "$source/tools/repro_zip.py" "$dist/$browser.zip" "$work/stage"
step_done "browser folder"

# The Windows zip as the Windows build packs it, its members then put in a fixed order with
# fixed times. Wine runs the programs the build renders the icon with, in a prefix of its own.
# The zip holds one folder, named as the zip.
windows=$work/windows
windows_prefix=$windows/prefix
CLIMATE_JOBS=$jobs bash "$source/tools/windows_deps.sh" "$windows_prefix"
export WINEPREFIX=$windows/wine WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv=d"
# The linker orders the programs' imports of one kind by the paths of their import libraries:
# KERNEL32's under /usr, SDL's in the prefix. Reached through a link in /tmp, SDL's sorts first
# from any checkout.
linked_prefix=$(mktemp -d /tmp/climate-map-release.XXXXXX)
trap 'rm -rf "$linked_prefix"' EXIT
ln -s "$windows_prefix" "$linked_prefix/prefix"
cmake -S "$source" --preset dist-windows -B "$windows/build" \
    -DCMAKE_PREFIX_PATH="$linked_prefix/prefix" >"$windows/build.log" 2>&1 ||
    { cat "$windows/build.log" >&2; exit 1; }
cmake --build "$windows/build" -j "$jobs" >>"$windows/build.log" 2>&1 ||
    { tail -n 50 "$windows/build.log" >&2; exit 1; }
(cd "$windows/build" && cpack -B "$windows/packed" >>"$windows/build.log")
for zip in "$windows"/packed/*.zip; do
    rm -rf "$windows/unpacked" && mkdir -p "$windows/unpacked"
    (cd "$windows/unpacked" && unzip -q "$zip")
    python3 "$source/tools/repro_zip.py" "$dist/$(basename "$zip")" "$windows/unpacked"
done
step_done "Windows zip"

(cd "$dist" && sha256sum -- * >SHA256SUMS)
echo "Release $version of $(git log -1 --format='%h, %cd' --date=iso-strict): ${times[*]/%/;}"
(cd "$dist" && ls -l --time-style=+ -- *)
