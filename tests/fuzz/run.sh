#!/usr/bin/env bash
# Builds the number entry fuzzer with clang in build-fuzz/ and runs it for a bounded time.
#   bash tests/fuzz/run.sh [seconds]    (default 60)
# FUZZ_JOBS sets how many fuzzing processes run side by side (default: the cores, at most 8).
# Fails on any finding (crash, broken invariant, leak, timeout, out of memory); the input that
# caused it is left in build-fuzz/findings/.
set -euo pipefail
seconds=${1:-60}
cores=$(nproc)
jobs=${FUZZ_JOBS:-$((cores < 8 ? cores : 8))}
cd "$(dirname "$0")/../.."

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCLIMATE_FUZZ=ON -DCLIMATE_TESTS=OFF -DCLIMATE_WINDOW=OFF -DCLIMATE_BENCH=OFF >/dev/null
cmake --build build-fuzz --target number-entry-fuzz

# The fuzzer adds what it finds to a working corpus; the seeds in the repository stay small.
corpus=build-fuzz/corpus/number_entry
mkdir -p "$corpus" build-fuzz/findings
cp -n tests/fuzz/corpus/number_entry/* "$corpus"/

options=(-dict=tests/fuzz/number_entry.dict -max_len=600 -timeout=10 -rss_limit_mb=4096
         -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix=build-fuzz/findings/)
if [ "$jobs" -gt 1 ]; then
    # Every whole-page redraw and check costs tens of microseconds, so spread the work.
    options+=(-fork="$jobs" -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0)
fi
build-fuzz/tests/fuzz/number-entry-fuzz "${options[@]}" "$corpus" tests/fuzz/corpus/number_entry
