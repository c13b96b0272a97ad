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
#                                UBSan, through one scripted session in a virtual X server; any
#                                report fails it, bar the third-party ones the suppression files
#                                in tests/e2e name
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

sanitized() { # build-dir sanitizers
    cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLIMATE_SANITIZE="$2" \
        -DCLIMATE_WINDOW=OFF -DCLIMATE_BENCH=OFF >/dev/null
    cmake --build "$1"
}

# The program and the headless runner only, with the window.
sanitized_window() { # build-dir sanitizers
    cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLIMATE_SANITIZE="$2" \
        -DCLIMATE_WINDOW=ON -DCLIMATE_TESTS=OFF -DCLIMATE_BENCH=OFF >/dev/null
    cmake --build "$1" --target climate-map climate-snapshot
}

session() { # build-dir [wrapper command...]
    local build=$1
    shift
    CLIMATE_MAP="$PWD/$build/climate-map" CLIMATE_SNAPSHOT="$PWD/$build/climate-snapshot" \
        "$@" bash tests/e2e/sanitized_session.sh
}

case "$suite" in
asan)
    sanitized build-asan address,undefined
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build-asan -L 'unit|snapshot' --output-on-failure -j "$(nproc)"
    ;;
tsan)
    sanitized build-tsan thread
    # TSan needs the address space laid out as it expects; without randomisation it always is.
    TSAN_OPTIONS=halt_on_error=1 setarch "$(uname -m)" -R \
        ctest --test-dir build-tsan -L 'unit|snapshot' --output-on-failure -j "$(nproc)"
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
    sanitized_window build-window-tsan thread
    TSAN_OPTIONS="suppressions=$PWD/tests/e2e/tsan_suppressions.txt:print_suppressions=0" \
        session build-window-tsan setarch "$(uname -m)" -R
    ;;
window-asan)
    sanitized_window build-window-asan address,undefined
    # The full unwinder on allocation: the fast one stops in SDL2, which is built without frame
    # pointers, before the library frames the leak suppressions name.
    ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0 UBSAN_OPTIONS=print_stacktrace=1 \
        LSAN_OPTIONS="suppressions=$PWD/tests/e2e/lsan_suppressions.txt:print_suppressions=0" \
        session build-window-asan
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
