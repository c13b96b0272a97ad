#!/usr/bin/env bash
# bash tools/windows_check.sh (or bash tools/check.sh windows): the Windows build, from a fresh
# Debian machine on. Installs the cross compilers, Wine and the test tools; cross-builds SDL 1.2,
# libpng and GoogleTest from Debian's sources into build-windows/prefix (kept and reused; set
# CLIMATE_WINDOWS_PREFIX to keep it elsewhere); cross-builds climate-map.exe and
# climate-snapshot.exe statically; runs every test under Wine (unit and snapshot tests, the
# snapshot outputs against the Linux build's, the real window in a virtual X server); packs
# build-windows/climate-map-windows-x64.zip and checks that its programs import only DLLs that
# come with Windows.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-windows
prefix=${CLIMATE_WINDOWS_PREFIX:-$out/prefix}
build=$out/build
linux=$out/linux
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

# The Linux climate-snapshot, whose outputs the Windows one must repeat byte for byte.
cmake -S . -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCLIMATE_WINDOW=OFF \
    -DCLIMATE_TESTS=OFF -DCLIMATE_BENCH=OFF >/dev/null
cmake --build "$linux" -j "$jobs" --target climate-snapshot
step_done "Linux climate-snapshot"

cmake -S . -B "$build" -G Ninja --toolchain "$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
    -DCLIMATE_LINUX_SNAPSHOT="$linux/climate-snapshot" >/dev/null
cmake --build "$build" -j "$jobs"
step_done "Windows build"

ctest --test-dir "$build" --output-on-failure -j "$jobs"
step_done "tests under Wine"

rm -f "$out/climate-map-windows-x64.zip"
(cd "$build" && cpack -B "$out" >/dev/null)
zip=$out/climate-map-windows-x64.zip
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
unzip -q "$zip" -d "$unpacked"
folder=$unpacked/climate-map-windows-x64
for file in climate-map.exe climate-snapshot.exe README.txt licences/SDL-1.2.txt \
    licences/libpng.txt licences/giflib.txt licences/zlib.txt licences/mingw-w64-runtime.txt licences/gcc-runtime.txt; do
    [ -s "$folder/$file" ] || { echo "FAIL: the zip has no $file" >&2; exit 1; }
done
bash tests/windows/imports.sh x86_64-w64-mingw32-objdump "$folder/climate-map.exe" \
    "$folder/climate-snapshot.exe"
step_done "zip"

echo "Windows build: ${times[*]/%/;}"
for file in "$folder/climate-map.exe" "$folder/climate-snapshot.exe" "$zip"; do
    echo "  $(basename "$file"): $(stat -c %s "$file") bytes"
done
