#!/usr/bin/env bash
# Builds the project and then starts the program (run), runs every test (test), or serves the
# browser build on http://127.0.0.1:8000/ until Ctrl+C (web), installing the Debian/Ubuntu
# packages it needs first (as root directly, otherwise through sudo) and, for test and web, the
# npm packages of package-lock.json (npm ci). Works on Debian 12 and 13 and Ubuntu 22.04 and
# 24.04.
#   bash tools/dev.sh run
#   bash tools/dev.sh test [ctest arguments...]
#   bash tools/dev.sh web
set -euo pipefail

usage() {
    cat <<'USAGE'
usage: bash tools/dev.sh [run | test [ctest arguments...] | web | --help]
  run    install the packages the build needs, build in build/, start the program (default)
  test   install the packages the tests need too, build, run every test under CTest
  web    build the browser build in build-web/ and serve it on http://127.0.0.1:8000/
USAGE
}

mode=${1:-run}
case "$mode" in
-h | --help)
    usage
    exit 0
    ;;
run | test | web) ;;
*)
    echo "dev.sh: unknown mode '$mode'" >&2
    usage >&2
    exit 2
    ;;
esac
shift || true
cd "$(dirname "$0")/.."

# The labels a test run selects (ctest's -L): only what those tests need is installed, so that
# `bash tools/dev.sh test -L unit` on a machine with the build's packages needs no network.
labels=""
if [ "$mode" = test ]; then
    arguments=("$@")
    for ((i = 0; i < ${#arguments[@]}; i++)); do
        case "${arguments[i]}" in
        -L | --label-regex) labels=${arguments[i + 1]:-} ;;
        --label-regex=*) labels=${arguments[i]#*=} ;;
        esac
    done
fi
selects() { [ -z "$labels" ] || [[ $1 =~ $labels ]]; }
tests_beyond_unit() {
    local label
    for label in snapshot e2e install release tools layout; do
        selects "$label" && return 0
    done
    return 1
}

# Names without a version where the archives have one. "a|b" takes the first that the archive
# offers: SDL 1.2 is the compatibility layer where there is one (not on Ubuntu 22.04).
packages=(build-essential cmake ninja-build pkg-config 'libsdl1.2-compat-dev|libsdl1.2-dev'
          libpng-dev libgif-dev libgtest-dev libbenchmark-dev)
if [ "$mode" = test ] && tests_beyond_unit; then
    packages+=(xvfb openbox wmctrl xdotool imagemagick faketime x11-utils clang
               'libclang-rt-dev|libclang-rt-14-dev' valgrind desktop-file-utils python3
               console-data shellcheck)
fi
browser=false
if [ "$mode" = web ] || { [ "$mode" = test ] && selects web; }; then
    browser=true
fi
if "$browser"; then
    # Ubuntu names its Chromium chromium-browser.
    packages+=(emscripten 'chromium|chromium-browser' python3)
    # Node.js with its npm; a machine may have it from elsewhere already.
    command -v npm >/dev/null || packages+=(nodejs)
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

if "$browser"; then
    npm ci --no-audit --no-fund
fi

if [ "$mode" = web ]; then
    # The README's commands, so that either may have made build-web before.
    emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release
    cmake --build build-web --parallel "$(nproc)"
    echo "Serving build-web/ on http://127.0.0.1:8000/ (Ctrl+C ends)"
    exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build-web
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
