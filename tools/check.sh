#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The suites beyond the README's test command, each in a build directory of its own:
#   bash tools/check.sh asan     unit and snapshot tests under AddressSanitizer + UBSan
#   bash tools/check.sh tsan     unit and snapshot tests under ThreadSanitizer
#   bash tools/check.sh fuzz [S] both number entry fuzzers, S seconds each (default 60)
#   bash tools/check.sh bench    every benchmark once, briefly, so they keep building and running
#   bash tools/check.sh window-tsan, window-asan
#                                the real program under ThreadSanitizer, or AddressSanitizer and
#                                UBSan, through one scripted session in a virtual X server (and,
#                                under ThreadSanitizer, the scenarios in one process); any report
#                                fails it, bar the third-party ones the suppression files in
#                                tests/e2e name
#   bash tools/check.sh windows  the Windows cross build, its tests under Wine and the users' zip
#                                (installs what it needs itself; see tools/windows_check.sh)
#   bash tools/check.sh release  reuse lint, the AppStream metadata, tools/release.sh twice from
#                                two clones compared byte for byte, lintian on the Debian package
#                                and the installed package's own test (see
#                                tests/release/release_check.sh)
# Run `bash tools/dev.sh test` first: it installs the packages these need.
set -euo pipefail
cd "$(dirname "$0")/.."
suite=${1:?usage: bash tools/check.sh asan|tsan|fuzz|bench|window-tsan|window-asan|windows|release}

# Each suite is a preset of CMakePresets.json: configure, build, test.
preset() { # name [wrapper command...]: the tests run under the wrapper
    local name=$1
    shift
    cmake --preset "$name" >/dev/null
    cmake --build --preset "$name"
    "$@" ctest --preset "$name" -j "$(nproc)"
}
# TSan needs the address space laid out as it expects; without randomisation it always is.
unrandomised=(setarch "$(uname -m)" -R)

case "$suite" in
asan)
    preset asan
    ;;
tsan)
    preset tsan "${unrandomised[@]}"
    ;;
fuzz)
    bash tests/fuzz/run.sh "${2:-60}"
    ;;
windows)
    bash tools/windows_check.sh
    ;;
release)
    bash tests/release/release_check.sh
    ;;
window-tsan)
    preset window-tsan "${unrandomised[@]}"
    ;;
window-asan)
    # The preset asks for the full unwinder on allocation: the fast one stops in SDL2, which is
    # built without frame pointers, before the library frames the leak suppressions name.
    preset window-asan
    ;;
bench)
    [ -x build/climate-bench ] || { echo "no build/climate-bench: run bash tools/dev.sh test" >&2; exit 2; }
    build/climate-bench --benchmark_min_time=0.01
    bash bench/browser.sh build build/web
    bash bench/soak.sh 1 # the soak's shortest run: it keeps working; its figures take 10 minutes
    ;;
*)
    echo "usage: bash tools/check.sh asan|tsan|fuzz|bench|window-tsan|window-asan|windows|release" >&2
    exit 2
    ;;
esac
