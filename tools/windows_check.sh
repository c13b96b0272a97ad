#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# bash tools/windows_check.sh (or bash tools/check.sh windows): the Windows build, from a fresh
# Debian machine on. Installs the cross compilers, Wine and the test tools; cross-builds SDL 1.2
# (as SDL.dll), zlib, libpng, giflib and GoogleTest from the Debian sources that
# tools/windows-libraries.lock names into build-windows/prefix (kept and reused; set
# CLIMATE_WINDOWS_PREFIX to keep it elsewhere); cross-builds
# climate-map.exe and climate-snapshot.exe, static but for SDL.dll; runs every test under Wine
# (unit and snapshot tests, the snapshot outputs against the Linux build's, the real window in a
# virtual X server); packs build-windows/climate-map-VERSION-windows-x64.zip, checks that it
# holds one folder of its own name, that its programs import only DLLs that come with Windows
# and SDL.dll, and names the source packages it holds.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-windows
prefix=${CLIMATE_WINDOWS_PREFIX:-$out/prefix}
build=$out/build # the windows preset's folder
jobs=${CLIMATE_JOBS:-$(nproc)}

times=()
step_start=$SECONDS
step_done() {
    times+=("$1: $((SECONDS - step_start)) s")
    step_start=$SECONDS
}

CLIMATE_WINDOWS_TESTS=1 CLIMATE_JOBS=$jobs bash tools/windows_deps.sh "$prefix"
step_done "libraries for Windows"

# Wine in a prefix of the build's own, for the build too: a step that runs a program through
# Wine would otherwise make ~/.wine. The tests run programs through cmake/wine-run.sh, which
# sets the rest of Wine's environment.
export WINEPREFIX=$build/wine WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv=d"

# The Linux climate-snapshot, whose outputs the Windows one must repeat byte for byte (the
# linux-snapshot preset, in build-windows/linux, where the windows preset looks for it).
cmake --preset linux-snapshot >/dev/null
cmake --build --preset linux-snapshot -j "$jobs"
step_done "Linux climate-snapshot"

# The windows preset, with the libraries wherever they were built.
cmake --preset windows -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build --preset windows -j "$jobs"
step_done "Windows build"

# The one run a test makes again is one that Wine itself failed to start (cmake/wine-run.sh);
# how often that happened is part of the summary.
crashes=$build/wine.crashes
crashes_before=$( (cat "$crashes" 2>/dev/null || true) | wc -l)
wine_failures() {
    local made=$(($( (cat "$crashes" 2>/dev/null || true) | wc -l) - crashes_before))
    echo "Wine itself failed to start a program $made time(s) in this run, each made again once"
    [ "$made" -eq 0 ] || echo "  (listed in $crashes)"
}
# As in tools/dev.sh test: the real-window tests ask for two cores each and mostly wait on
# windows, so CTest is given twice the cores.
ctest --preset windows -j "$((2 * jobs))" || { wine_failures; exit 1; }
step_done "tests under Wine"
wine_failures

version=$(bash tools/version.sh)
name=climate-map-$version-windows-x64
rm -f "$out"/climate-map-*windows-x64.zip
(cd "$build" && cpack -B "$out" >/dev/null)
zip=$out/$name.zip
[ -f "$zip" ] || { echo "FAIL: cpack made no $name.zip: $(ls "$out")" >&2; exit 1; }
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
unzip -q "$zip" -d "$unpacked"
[ "$(ls -A "$unpacked")" = "$name" ] ||
    { echo "FAIL: the zip's top is not the one folder $name: $(ls -A "$unpacked")" >&2; exit 1; }
folder=$unpacked/$name
for file in climate-map.exe climate-map.scr climate-snapshot.exe SDL.dll README.txt licences/climate-map.txt \
    licences/SDL-1.2.txt licences/SDL-1.2-copyright.txt licences/libpng.txt licences/giflib.txt \
    licences/zlib.txt licences/mingw-w64-runtime.txt licences/gcc-runtime.txt; do
    [ -s "$folder/$file" ] || { echo "FAIL: the zip has no $name/$file" >&2; exit 1; }
done
# Text for Windows: every line of every text file ends in CR LF.
for file in "$folder"/README.txt "$folder"/licences/*.txt; do
    ! grep -q $'[^\r]$\|^$' "$file" ||
        { echo "FAIL: $(basename "$file") in the zip has lines without CR LF" >&2; exit 1; }
done
# The read-me says what the unknown publisher's warning is and how to check the zip's sum.
for said in "Unknown publisher" "SHA256SUMS" "Get-FileHash $name.zip"; do
    grep -qF "$said" "$folder/README.txt" || { echo "FAIL: README.txt does not say '$said'" >&2; exit 1; }
done
python3 tests/windows/imports.py x86_64-w64-mingw32-objdump "$folder/climate-map.exe" \
    "$folder/climate-snapshot.exe" "$folder/SDL.dll"
step_done "zip"

echo "Windows build: ${times[*]/%/;}"
for file in "$folder/climate-map.exe" "$folder/climate-snapshot.exe" "$folder/SDL.dll" "$zip"; do
    echo "  $(basename "$file"): $(stat -c %s "$file") bytes"
done
# The sources the zip's libraries come from: the lock's.
echo "  sources: $(grep -v '^lock ' "$prefix/.complete" | tr '\n' ' ')"
