#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the fuzz targets with clang in build-fuzz/ and runs each for a bounded time, on from the
# committed corpus (which `ctest --preset fuzz` runs once, input by input).
#   bash tests/fuzz/run.sh [seconds] [target...]
# Seconds are per target (default 60); the targets are number-rules and number-entry (default
# both, in that order). FUZZ_JOBS sets how many fuzzing processes run side by side (default:
# the cores, at most 8). Fails on any finding (crash, broken invariant, leak, timeout, out of
# memory); the input that caused it is left in build-fuzz/findings/.
set -euo pipefail
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(number-rules number-entry)
cores=$(nproc)
jobs=${FUZZ_JOBS:-$((cores < 8 ? cores : 8))}
cd "$(dirname "$0")/../.."

for target in "${targets[@]}"; do
    case "$target" in
    number-rules | number-entry) ;;
    *)
        echo "unknown fuzz target: $target (number-rules or number-entry)" >&2
        exit 2
        ;;
    esac
done

# The fuzz preset (CMakePresets.json): clang, the targets and nothing else, in build-fuzz/.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]/%/-fuzz}"

for target in "${targets[@]}"; do
    name=${target//-/_}
    # The fuzzer adds what it finds to a working corpus; the seeds in the repository stay small.
    corpus=build-fuzz/corpus/$name
    mkdir -p "$corpus" build-fuzz/findings
    cp -n "tests/fuzz/corpus/$name"/* "$corpus"/

    # No acceptable entry is longer than 60 characters, so 128 bytes hold a full one with keys
    # around it; the page target's inputs also hold the prompt's place and two bytes for each
    # key without a character.
    max_len=128
    [ "$target" = number-rules ] || max_len=600
    options=(-dict=tests/fuzz/number_entry.dict -max_len="$max_len" -timeout=10 -rss_limit_mb=4096
             -max_total_time="$seconds" -print_final_stats=1
             -artifact_prefix=build-fuzz/findings/"$target"-)
    if [ "$jobs" -gt 1 ]; then
        options+=(-fork="$jobs" -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0)
    fi
    echo "== $target for $seconds s"
    "build-fuzz/tests/fuzz/$target-fuzz" "${options[@]}" "$corpus" "tests/fuzz/corpus/$name"
done
