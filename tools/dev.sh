#!/usr/bin/env bash
# Builds the project and then starts the program (run) or runs every test (test), installing
# the Debian/Ubuntu packages it needs first (as root directly, otherwise through sudo). Works on
# Debian 12 and 13 and Ubuntu 22.04 and 24.04.
#   bash tools/dev.sh run
#   bash tools/dev.sh test [ctest arguments...]
set -euo pipefail

usage() {
    cat <<'USAGE'
usage: bash tools/dev.sh [run | test [ctest arguments...] | --help]
  run    install the packages the build needs, build in build/, start the program (default)
  test   install the packages the tests need too, build, run every test under CTest
USAGE
}

mode=${1:-run}
case "$mode" in
-h | --help)
    usage
    exit 0
    ;;
run | test) ;;
*)
    echo "dev.sh: unknown mode '$mode'" >&2
    usage >&2
    exit 2
    ;;
esac
shift || true
cd "$(dirname "$0")/.."

# Names without a version where the archives have one. "a|b" takes the first that the archive
# offers: SDL 1.2 is the compatibility layer where there is one (not on Ubuntu 22.04).
packages=(build-essential cmake ninja-build pkg-config 'libsdl1.2-compat-dev|libsdl1.2-dev'
          libpng-dev libgif-dev libgtest-dev libbenchmark-dev)
if [ "$mode" = test ]; then
    packages+=(xvfb openbox wmctrl xdotool imagemagick faketime x11-utils clang
               'libclang-rt-dev|libclang-rt-14-dev' valgrind desktop-file-utils python3
               console-data shellcheck)
fi

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
offered() { apt-cache policy "$1" 2>/dev/null | grep -q 'Candidate: [^(]'; }

missing=()
for entry in "${packages[@]}"; do
    IFS='|' read -ra choices <<<"$entry"
    found=false
    for choice in "${choices[@]}"; do
        if installed "$choice"; then
            found=true
            break
        fi
    done
    "$found" || missing+=("$entry")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update
    chosen=()
    for entry in "${missing[@]}"; do
        IFS='|' read -ra choices <<<"$entry"
        pick=${choices[0]} # when none is offered, apt-get names the first
        for choice in "${choices[@]}"; do
            if offered "$choice"; then
                pick=$choice
                break
            fi
        done
        chosen+=("$pick")
    done
    echo "Installing: ${chosen[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${chosen[@]}"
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
esac
