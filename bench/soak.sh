#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# bash bench/soak.sh [MINUTES]: the real window for MINUTES (default 10; 30 for a release) in a
# virtual X server, switching between the altitude and the temperature map every 10 s. Every
# 10 s it samples the program's resident memory, its threads, the processor time it took since
# the last sample, and the map region, which must show climate-snapshot's map for the same
# clock and answers; at the end it closes the window. The targets: resident memory and threads
# flat after the first minute (no sample above the one at 1:00 by more than 1%), every map as
# climate-snapshot paints it, and status 0 on closing. Status 1 when a target is missed.
#
# CLIMATE_MAP and CLIMATE_SNAPSHOT name the programs (default: build/ of the tree, as
# `bash tools/dev.sh test` builds it). SOAK_SAMPLES=FILE keeps the samples there, tab-separated.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:-10}
[[ "$minutes" =~ ^[1-9][0-9]*$ ]] || {
    echo "usage: bash bench/soak.sh [MINUTES]" >&2
    exit 2
}
export CLIMATE_MAP=${CLIMATE_MAP:-$root/build/climate-map}
export CLIMATE_SNAPSHOT=${CLIMATE_SNAPSHOT:-$root/build/climate-snapshot}
for program in "$CLIMATE_MAP" "$CLIMATE_SNAPSHOT"; do
    [ -x "$program" ] || {
        echo "no $program: run bash tools/dev.sh test first" >&2
        exit 2
    }
done
# shellcheck source=../tests/e2e/e2e_lib.sh
source "$root/tests/e2e/e2e_lib.sh"
start_x
W=$E2E_WORK
period=10
samples=${SOAK_SAMPLES:-$W/samples.tsv}

# The maps of the pinned clock (or of a slow start's later reading), marks off at full size: a
# sweep paints the altitude map whole, and a whole reveal the temperature map, whatever was on
# the screen before.
map_snapshots() {
    snapshot "$W/altitude.png" --clock-ms "$1" --type '7\r1\r0\r0\r1\r' --passes 2
    snapshot "$W/temperature.png" --clock-ms "$1" --type '7\r0\r0\r0\r1\r' --passes 10100
}
prepare_seeds "$TRIAL_START" map_snapshots

# shows_map KIND: the map region (the inner pixels of every box) is climate-snapshot's KIND map.
shows_map() { shot "$W/window.png" && picture cells "$W/window.png" "$W/$1.png" >/dev/null 2>&1; }

start_altitude_map() {
    start_dialogue --clock "$TRIAL_START"
    answer_questions 7 1 0 0 1
    within 10 shows_map altitude || adopt_seed shows_map altitude
}
start_altitude_map

hz=$(getconf CLK_TCK)
status_field() { awk -v field="$1:" '$1 == field {print $2}' "/proc/$APP_PID/status"; }

printf 'seconds\tmap\trss_kb\tthreads\tcpu_percent\tmap_as_snapshot\n' >"$samples"
echo "soak: $minutes min, a sample and a map switch every $period s (pid $APP_PID)"
printf '%8s %-12s %8s %8s %6s %s\n' time map "RSS kB" threads CPU "map region"
started=$(now_ms)
last_ms=$started
last_ticks=$(cpu_ticks)
map=altitude
misses=0
end_ms=$((started + minutes * 60000))
next_ms=$started
while [ "$next_ms" -lt "$end_ms" ]; do
    next_ms=$((next_ms + period * 1000))
    nap_ms $((next_ms - $(now_ms) > 0 ? next_ms - $(now_ms) : 0))
    program_gone && fail "the program ended during the soak"
    now=$(now_ms)
    ticks=$(cpu_ticks)
    rss=$(status_field VmRSS)
    threads=$(status_field Threads)
    cpu=$(awk -v t=$((ticks - last_ticks)) -v hz="$hz" -v ms=$((now - last_ms)) \
        'BEGIN {printf "%.0f", 100 * t / hz / (ms / 1000)}')
    last_ms=$now
    last_ticks=$ticks
    if shows_map "$map"; then
        shown=yes
    else
        shown=no
        misses=$((misses + 1))
        cp "$W/window.png" "$W/miss-$misses.png"
    fi
    seconds=$(((now - started) / 1000))
    printf '%d\t%s\t%d\t%d\t%d\t%s\n' "$seconds" "$map" "$rss" "$threads" "$cpu" "$shown" >>"$samples"
    printf '%5d:%02d %-12s %8d %8d %5d%% %s\n' $((seconds / 60)) $((seconds % 60)) "$map" \
        "$rss" "$threads" "$cpu" "$shown"
    # The other map until the next sample.
    if [ "$map" = altitude ]; then
        map=temperature
        press t
    else
        map=altitude
        press a
    fi
done

close_status=0
close_window
wait_exit 10 || close_status=$?
check_clean_end "closing after the soak" "$close_status"

# The figures after the first minute, against the sample at 1:00 (or the first one after it).
awk -F '\t' -v minutes="$minutes" -v misses="$misses" '
    NR == 1 { next }
    { n++; cpu += $5; if ($6 == "yes") shown++ }
    $1 >= 60 && !base_rss { base_rss = $3; base_threads = $4; min_rss = $3; min_threads = $4 }
    base_rss {
        if ($3 > max_rss) max_rss = $3
        if ($3 < min_rss) min_rss = $3
        if ($4 > max_threads) max_threads = $4
        if ($4 < min_threads) min_threads = $4
        last_rss = $3; last_threads = $4
    }
    END {
        if (!base_rss) { print "FAIL: the soak ended before its first minute"; exit 1 }
        growth = 100 * (max_rss - base_rss) / base_rss
        printf "soak of %d min, %d samples:\n", minutes, n
        printf "  resident memory after the first minute: %.1f MB at 1:00, %.1f to %.1f MB, %.1f MB at the end; growth %.2f%% (target <= 1%%)\n", \
            base_rss / 1024, min_rss / 1024, max_rss / 1024, last_rss / 1024, growth
        printf "  threads after the first minute: %d at 1:00, %d to %d, %d at the end (target: no growth)\n", \
            base_threads, min_threads, max_threads, last_threads
        printf "  processor: %.0f%% of a core on average\n", cpu / n
        printf "  map region as climate-snapshot paints it: %d of %d samples\n", shown, n
        printf "  closing: status 0, nothing on standard error\n"
        failed = growth > 1 || max_threads > base_threads || misses > 0
        print failed ? "FAIL" : "PASS"
        exit failed
    }' "$samples"
