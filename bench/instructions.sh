#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Machine-independent cost figures: instructions counted by callgrind on climate-snapshot, with
# start-up cancelled by differencing two runs that differ only in the number of passes.
# and the refresh's page conversion counted inside climate-bench.
#   bench/instructions.sh [path/to/climate-snapshot [path/to/climate-bench]]
set -euo pipefail
snapshot=${1:-build/climate-snapshot}
bench=${2:-$(dirname "$snapshot")/climate-bench}
command -v valgrind >/dev/null || { echo "valgrind is needed (apt-get install valgrind)" >&2; exit 2; }
[ -x "$snapshot" ] || { echo "no $snapshot: build first" >&2; exit 2; }

clock=43200000 # noon; any fixed clock gives a repeatable run

instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$snapshot" --clock-ms "$clock" "$@" \
        --page /dev/null 2>&1 |
        awk '/Collected :/ { print $NF }'
}

# Marks and outlines on, map sizes 1 (the targets), 2, 4 and 10. A reveal always has 10000
# cells, so 2000..12000 passes span one whole reveal at any size; a sweep paints
# floor(100 / size)^2 cells, each box (4 x size + 1)^2 pixels.
for size in 1 2 4 10; do
    temperature="7\\r0\\r1\\r1\\r$size\\r"
    short=$(instructions --type "$temperature" --passes 2000)
    long=$(instructions --type "$temperature" --passes 12000)
    echo "size $size: temperature reveal: $(( (long - short) / 10000 )) instructions a pass"

    altitude="7\\r1\\r1\\r1\\r$size\\r"
    cells=$(( (100 / size) * (100 / size) ))
    one=$(instructions --type "$altitude" --passes 1)
    two=$(instructions --type "$altitude" --passes 2)
    echo "size $size: altitude sweep: $(( (two - one) / cells )) instructions a swept cell"
done

# Number entry: 1000 refused keys (or Tabs, each feeding blanks that are refused) in an answer,
# against the same answers without them. The first answer is "7"; the fifth answer begins at
# column 58, after its question, so 45 characters wrap onto the next row.
# shellcheck disable=SC2046 # one argument for each repetition
repeated() { printf "$1%.0s" $(seq "$2"); }
plus=$(repeated '+' 1000)
tabs=$(repeated '\\t' 1000) # the snapshot tool's escape for Tab
wrapped='-.0000000000000000000000000000000000001234567'
entry() { instructions --questions-only --type "$1"; }
plain=$(entry '7\r0\r1\r1\r1\r')
echo "refused key, short answer: $(( ($(entry "7$plus"'\r0\r1\r1\r1\r') - plain) / 1000 )) instructions"
echo "Tab, short answer: $(( ($(entry "7$tabs"'\r0\r1\r1\r1\r') - plain) / 1000 )) instructions"
plain=$(entry '7\r0\r1\r1\r'"$wrapped"'\r')
echo "refused key, wrapped answer: $(( ($(entry '7\r0\r1\r1\r'"$wrapped$plus"'\r') - plain) / 1000 )) instructions"

# The refresh of a changed page: only what runs inside convertPage is counted, over as many
# calls as the benchmark made.
if [ -x "$bench" ]; then
    out=$(mktemp)
    valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='convertPage*' \
        "$bench" --benchmark_filter='^convertChangedPage$' --benchmark_min_time=0.01 >/dev/null 2>&1
    callgrind_annotate --tree=caller "$out" 2>/dev/null | awk -v pixels=$((640 * 480)) '
        / < .*convertChangedPage/ { gsub(",", "", $1); calls = $0; sub(/.*\(/, "", calls); sub(/x\).*/, "", calls); total += $1; n += calls }
        END { if (n) printf "refresh conversion: %.2f instructions a pixel\n", total / n / pixels }'
    rm -f "$out"
fi
