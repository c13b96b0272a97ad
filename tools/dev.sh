#!/usr/bin/env bash
# Builds the project and then starts the program (run) or runs every test (test), installing
# the Debian/Ubuntu packages it needs first (as root directly, otherwise through sudo).
#   bash tools/dev.sh run
#   bash tools/dev.sh test [ctest arguments...]
set -euo pipefail
mode=${1:-run}
shift || true
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build pkg-config libsdl1.2-compat-dev libpng-dev
          libgtest-dev libbenchmark-dev)
if [ "$mode" = test ]; then
    packages+=(xvfb openbox wmctrl xdotool imagemagick faketime x11-utils clang
               libclang-rt-14-dev valgrind desktop-file-utils python3 console-data shellcheck)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build

case "$mode" in
run)
    exec build/climate-map
    ;;
test)
    ctest --test-dir build --output-on-failure -j "$(nproc)" "$@"
    ;;
*)
    echo "usage: bash tools/dev.sh run|test" >&2
    exit 2
    ;;
esac
