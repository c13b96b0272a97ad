#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the project and then starts the program (run), runs every test (test), or serves the
# browser build's folder on http://127.0.0.1:8000/ (or --port N) until Ctrl+C (web), installing
# the Debian/Ubuntu packages it needs first (tools/install_missing.sh: as root directly, otherwise
# through sudo, after any other apt run) and, for test and web, the npm packages of
# package-lock.json (npm ci). Works on Debian 12 and 13 and Ubuntu 22.04 and 24.04.
#   bash tools/dev.sh run
#   bash tools/dev.sh test [ctest arguments...]
#   bash tools/dev.sh web [--port N]
set -euo pipefail

usage() {
    cat <<'USAGE'
usage: bash tools/dev.sh [run | test [ctest arguments...] | web [--port N] | --help]
  run    install the packages the build needs, build in build/, start the program (default)
  test   install the packages the tests need too, build, run every test under CTest
  web    build the browser build in build-web/ and serve its page on http://127.0.0.1:8000/
         (or on port N)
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
port=8000
while [ "$mode" = web ] && [ $# -gt 0 ]; do
    case "$1" in
    --port)
        port=${2-}
        shift $(($# > 1 ? 2 : 1))
        ;;
    --port=*)
        port=${1#--port=}
        shift
        ;;
    *)
        echo "dev.sh: unknown option '$1' for web" >&2
        usage >&2
        exit 2
        ;;
    esac
done
if ! [[ $port =~ ^[0-9]{1,5}$ ]] || [ "$port" -gt 65535 ]; then
    echo "dev.sh: --port takes a port number from 0 to 65535, not '$port'" >&2
    exit 2
fi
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
# offers: SDL 1.2 is the compatibility layer where there is one (not on Ubuntu 22.04). The
# browser build needs none of the desktop's libraries: its compiler brings its own.
if [ "$mode" = web ]; then
    packages=(cmake ninja-build)
else
    packages=(build-essential cmake ninja-build pkg-config 'libsdl1.2-compat-dev|libsdl1.2-dev'
              libpng-dev libgif-dev libx11-dev libgtest-dev libbenchmark-dev)
fi
if [ "$mode" = test ] && tests_beyond_unit; then
    packages+=(xvfb openbox wmctrl xdotool imagemagick faketime x11-utils clang
               'libclang-rt-dev|libclang-rt-14-dev' valgrind desktop-file-utils python3
               console-data shellcheck xscreensaver)
fi
browser=false
if [ "$mode" = web ] || { [ "$mode" = test ] && selects web; }; then
    browser=true
fi
if "$browser"; then
    # Ubuntu names its Chromium chromium-browser.
    packages+=(emscripten 'chromium|chromium-browser' python3)
    # Node.js with its npm (a package of its own on Debian and Ubuntu); a machine may have
    # them from elsewhere already.
    command -v npm >/dev/null || packages+=(nodejs npm)
fi

bash tools/install_missing.sh "${packages[@]}"

if "$browser"; then
    npm ci --no-audit --no-fund
fi

if [ "$mode" = web ]; then
    # The web preset (CMakePresets.json), as CONTRIBUTING.md builds it by hand. A build-web that
    # an earlier version of this script made with Makefiles is made again with Ninja.
    if grep -qs '^CMAKE_GENERATOR:INTERNAL=Unix Makefiles$' build-web/CMakeCache.txt; then
        rm -rf build-web
    fi
    cmake --preset web
    cmake --build --preset web
    # Only the browser folder's files, as a host would have them, not the build folder.
    rm -rf build-web/site
    cmake --install build-web --prefix build-web/site >/dev/null
    exec python3 tools/serve_folder.py build-web/site "$port"
fi

cmake --preset release
cmake --build --preset release

case "$mode" in
run)
    exec build/climate-map
    ;;
test)
    # The real-window tests ask CTest for two cores each but spend most of their time waiting
    # on windows, pages and clocks (about a third of a core each, measured on two cores), so
    # CTest is given twice the cores: two of them run side by side on a 2-core machine.
    ctest --preset release -j "$((2 * $(nproc)))" "$@"
    ;;
esac
