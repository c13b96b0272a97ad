#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The map keys: no map until a key picks one, one key a pass, keys typed during a sweep wait.
set -euo pipefail
snapshot=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

run() { # name, answers, passes, more options
    local name=$1 answers=$2 passes=$3
    shift 3
    "$snapshot" --clock-ms 43200000 --type "$answers" --passes "$passes" \
        --page "$tmp/$name.page" --grids "$tmp/$name.grids" "$@"
}
run none '7\r2\r0\r0\r1\r' 5 --key 3:x
run late '7\r2\r0\r0\r1\r' 5 --key 3:a
run queued '7\r1\r0\r0\r1\r' 3 --key 2:xt
run typed '7\r1\r0\r0\r1\rT' 2
run upper '7\r0\r0\r0\r1\r' 4 --key 2:TA

PYTHONPATH=$here python3 - "$tmp" <<'PY'
import sys
from maps_page import *
tmp = sys.argv[1]

def marks(name):
    return int(sum(load_grids(f"{tmp}/{name}.grids")[2][1:]))

none = Page(f"{tmp}/none.page")
check(all(p == 0 for p in none.pixels), "map answer 2 and x: the cleared screen stays empty")
check(marks("none") == 0, "no cell revealed without a map")

late = Page(f"{tmp}/late.page")
check(late.text(28, 2, 7) == " 10000 ", "a read at pass 3 sweeps the altitude map")
check(marks("late") == 0, "a sweep marks nothing")

# Pass 1 sweeps; pass 2 reads x and sweeps again; pass 3 reads t and reveals one cell.
queued = Page(f"{tmp}/queued.page")
check(marks("queued") == 1, f"x then t: one revealed cell, found {marks('queued')}")
check(queued.text(28, 2, 7) == " 0 000 ", "the reveal's count over the sweep's status line")

# A key typed after the fifth answer waits for the first pass.
check(marks("typed") == 2, "T typed after the answers: both passes reveal")

# T keeps the temperature map; A in pass 3 sweeps, and the sweep stays until t.
check(marks("upper") == 2, f"T then A: two reveals, found {marks('upper')}")
upper = Page(f"{tmp}/upper.page")
check(upper.text(28, 2, 7) == " 10000 ", "A switched to the altitude map")
finish()
PY
