#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The altitude map: two sweeps at scale 1 show the same map cell by cell; one sweep at scale
# 10 paints ten rows of ten big boxes.
set -euo pipefail
snapshot=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$snapshot" --clock-ms 43200000 --type '7\r1\r0\r0\r1\r' --passes 1 --page "$tmp/one.page"
"$snapshot" --clock-ms 43200000 --type '7\r1\r0\r0\r1\r' --passes 2 --page "$tmp/two.page" \
    --grids "$tmp/two.grids"
"$snapshot" --clock-ms 43200000 --type '3\r1\r0\r0\r10\r' --passes 1 --page "$tmp/ten.page" \
    --grids "$tmp/ten.grids"

PYTHONPATH=$here python3 - "$tmp" <<'PY'
import sys
from maps_page import *
tmp = sys.argv[1]

one = Page(f"{tmp}/one.page")
two = Page(f"{tmp}/two.page")
a, t, v = load_grids(f"{tmp}/two.grids")
for name, page in (("first", one), ("second", two)):
    wrong = [i for i in range(1, 10001)
             if any(page.pixel(4 * ((i - 1) % 100 + 1) + 5 + dx,
                               4 * ((i - 1) // 100 + 1) + 5 + dy) != altitude_colour(a[i])
                    for dx in range(4) for dy in range(4))]
    check(not wrong, f"{name} sweep: cells off their band: {wrong[:10]}")
    # Status line of the last cell: its number, temperature and altitude in print zones.
    check(page.text(28, 2, 7) == " 10000 ", f"{name} sweep: status " + page.text(28, 1, 40))
    temperature, altitude = number_text(t[10000]) + " ", number_text(a[10000]) + " "
    check(page.text(28, 15, len(temperature)) == temperature, f"{name} sweep: T at column 15")
    check(page.text(28, 29, len(altitude)) == altitude, f"{name} sweep: A at column 29")
check(all(v[i] == 0 for i in range(10001)), "a sweep marks nothing")

# After two sweeps the panel shows the extremes of the whole map, each with the other
# quantity of the first cell that reached it.
def first_cell(values, best):
    return next(i for i in range(1, 10001) if values[i] == best)
high, low = max(a[1:]), min(a[1:])
hot, cold = max(t[1:]), min(t[1:])
rows = [(2, 58, "High Temp =" + number_text(hot)), (3, 65, number_text(a[first_cell(t, hot)])),
        (4, 58, "Low Temp  =" + number_text(cold)), (5, 65, number_text(a[first_cell(t, cold)])),
        (13, 58, "High ALT =" + number_text(high)), (14, 65, number_text(t[first_cell(a, high)])),
        (15, 58, "Low ALT  =" + number_text(low)), (16, 65, number_text(t[first_cell(a, low)]))]
for row, column, text in rows:
    check(two.text(row, column, len(text) + 2) == text + "  ",
          f"panel row {row}: {two.text(row, column, len(text) + 2)!r}, want {text + '  '!r}")

# Scale 10: boxes of 41 pixels at a pitch of 40, from pixel 45 to 445; only cells 1..1000
# are generated and the sweep shows cells 1..100.
ten = Page(f"{tmp}/ten.page")
a, t, v = load_grids(f"{tmp}/ten.grids")
check(all(a[i] == 0 and t[i] == 0 for i in range(1001, 10001)), "cells above 1000 stay 0")
for row in range(1, 11):
    for column in range(1, 11):
        cell = (row - 1) * 10 + column
        x, y = 40 * column + 5, 40 * row + 5
        colour = altitude_colour(a[cell])
        check(ten.pixel(x + 1, y + 1) == colour and ten.pixel(x + 39, min(y + 39, 431)) == colour,
              f"scale 10 cell {cell} in colour {colour}")
check(ten.pixel(44, 100) == 0 and ten.pixel(446, 100) == 0, "nothing left of 45 or right of 445")
check(ten.pixel(445, 445) == altitude_colour(a[100]), "box 100 ends at pixel 445")
check(ten.text(28, 2, 5) == " 100 ", "status line of cell 100: " + ten.text(28, 1, 10))
finish()
PY
