#!/usr/bin/env bash
# The suites beyond the README's test command, each in a build directory of its own:
#   bash tools/check.sh asan     unit and snapshot tests under AddressSanitizer + UBSan
#   bash tools/check.sh tsan     unit and snapshot tests under ThreadSanitizer
#   bash tools/check.sh fuzz [S] the number entry fuzzer for S seconds (default 60)
#   bash tools/check.sh bench    every benchmark once, briefly, so they keep building and running
#   bash tools/check.sh windows  the Windows cross build, its tests under Wine and the users' zip
#                                (installs what it needs itself; see tools/windows_check.sh)
# Run `bash tools/dev.sh test` first: it installs the packages these need.
set -euo pipefail
cd "$(dirname "$0")/.."
suite=${1:?usage: bash tools/check.sh asan|tsan|fuzz|bench|windows}

sanitized() { # build-dir sanitizers
    cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLIMATE_SANITIZE="$2" \
        -DCLIMATE_WINDOW=OFF -DCLIMATE_BENCH=OFF >/dev/null
    cmake --build "$1"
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
bench)
    [ -x build/climate-bench ] || { echo "no build/climate-bench: run bash tools/dev.sh test" >&2; exit 2; }
    build/climate-bench --benchmark_min_time=0.01
    ;;
*)
    echo "usage: bash tools/check.sh asan|tsan|fuzz|bench|windows" >&2
    exit 2
    ;;
esac
