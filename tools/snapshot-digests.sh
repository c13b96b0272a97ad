#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Prints one digest line per run over a table of climate-snapshot runs (clocks, months, map
# sizes, marks and outlines, pass counts, key switches), so that a refactor or an optimisation
# can show that pages, grids and PNGs stay byte for byte the same:
#   bash tools/snapshot-digests.sh build/climate-snapshot > before.txt   (then again, and diff)
# An optional second argument is a command prefix for the runner, for example "wine".
set -euo pipefail
snapshot=${1:-build/climate-snapshot}
runner=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

clocks=(0 43200000 12345678 86399999)
# Answers starting with the temperature map, then with the altitude map (a sweep a pass).
temperature=('7\r0\r1\r1\r1\r' '1\r0\r0\r0\r1.5\r' '12\r0\r1\r1\r10\r' '\r\r\r\r\r'
             '2\r0\r1\r1\r2\r')
# The last one sweeps 41x41 boxes over the status line and the panel.
altitude=('8\r1\r1\r0\r2\r' '3\r1\r0\r1\r1\r' '5\r1\r1\r1\r1.5\r' '4\r1\r0\r0\r10\r')

run() { # answers passes [options...]
    local answer=$1 pass=$2
    shift 2
    $runner "$snapshot" --clock-ms "$clock" --type "$answer" --passes "$pass" "$@" \
        --page "$work/page" --grids "$work/grids" --png "$work/png" >/dev/null
    echo "$clock $answer $pass ${*:-}: $(cat "$work/page" "$work/grids" "$work/png" | sha256sum | cut -c1-16)"
}

for clock in "${clocks[@]}"; do
    for answer in "${temperature[@]}"; do
        run "$answer" 1
        run "$answer" 777
        run "$answer" 10001
        run "$answer" 777 --key 770:a
        run "$answer" 777 --key 2:a --key 3:t --key 775:A
        # An ignored key, then a sweep straight after a reveal starts over.
        run "$answer" 10002 --key 5:x --key 10001:a
    done
    for answer in "${altitude[@]}"; do
        run "$answer" 1
        run "$answer" 3
        run "$answer" 4 --key 3:t
        run "$answer" 800 --key 2:t --key 799:a
    done
done
