#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The temperature reveal at noon in July, scale 1: the first cell, a full reveal and the
# start of the next one.
set -euo pipefail
snapshot=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

run() { # passes, name
    "$snapshot" --clock-ms 43200000 --type '7\r0\r0\r0\r1\r' --passes "$1" \
        --page "$tmp/$2.page" --grids "$tmp/$2.grids"
}
run 1 first
run 10000 full
run 10001 again
run 10002 after

PYTHONPATH=$here python3 - "$tmp" <<'PY'
import sys
from maps_page import *
tmp = sys.argv[1]

# One pass: one marked cell, its box in its band's colour, the panel's starting values.
page = Page(f"{tmp}/first.page")
a, t, v = load_grids(f"{tmp}/first.grids")
marked = [i for i in range(1, 10001) if v[i] == 1]
check(len(marked) == 1, f"one cell marked after one pass, not {len(marked)}")
cell = marked[0]
column, row = (cell - 1) % 100 + 1, (cell - 1) // 100 + 1
x, y = 4 * column + 5, 4 * row + 5
colour = temperature_colour(t[cell])
check(all(page.pixel(x + dx, y + dy) == colour for dx in range(5) for dy in range(5)),
      f"cell {cell}'s 5x5 box in colour {colour}")
map_pixels = [(px, py) for py in range(0, 420) for px in range(0, 420)
              if page.pixel(px, py) != 0]
check(len(map_pixels) == 25, f"only the box drawn on the map, found {len(map_pixels)} pixels")
check(page.text(28, 1, 5) == "  0  ", "visited count 0 on row 28")
check(page.text(2, 58, 18) == "High Temp =-1000  ", "row 2: " + page.text(2, 58, 18))
check(page.text(3, 65, 4) == " 0  ", "row 3")
check(page.text(4, 58, 18) == "Low Temp  = 1000  ", "row 4: " + page.text(4, 58, 18))
check(page.text(5, 65, 4) == " 0  ", "row 5")
check(page.text(13, 58, 17) == "High ALT =-5000  ", "row 13: " + page.text(13, 58, 17))
check(page.text(14, 65, 7) == "-5000  ", "row 14")
check(page.text(15, 58, 17) == "Low ALT  = 5000  ", "row 15: " + page.text(15, 58, 17))
check(page.text(16, 65, 7) == " 5000  ", "row 16")

# 10000 passes: every cell shown once, each in its band's colour. In random order a box's
# first row and column may go to its neighbour's box; the 3x3 pixels inside are its own.
page = Page(f"{tmp}/full.page")
a, t, v = load_grids(f"{tmp}/full.grids")
check(all(v[i] == 1 for i in range(1, 10001)), "every cell marked after 10000 passes")
check(v[0] == 0, "cell 0 never marked")
wrong = [i for i in range(1, 10001)
         if any(page.pixel(4 * ((i - 1) % 100 + 1) + 5 + dx, 4 * ((i - 1) // 100 + 1) + 5 + dy)
                != temperature_colour(t[i]) for dx in range(1, 4) for dy in range(1, 4))]
check(not wrong, f"cells painted off their band: {wrong[:10]}")
check(page.text(28, 2, 6) == " 9999 ", "count 9999 before the last cell")
# With this map the hottest and coldest cells are not the last one revealed.
hot, cold = max(t[1:]), min(t[1:])
check(page.text(2, 58, 11 + len(number_text(hot)) + 2) == "High Temp =" + number_text(hot) + "  ",
      "panel's high temperature " + page.text(2, 58, 18))
check(page.text(4, 58, 11 + len(number_text(cold)) + 2) == "Low Temp  =" + number_text(cold) + "  ",
      "panel's low temperature " + page.text(4, 58, 18))

# The next pass counts 10000, clears the marks, and reveals one cell over the old picture.
page = Page(f"{tmp}/again.page")
a, t, v = load_grids(f"{tmp}/again.grids")
check(sum(v[1:]) == 1, "one cell marked after the marks were cleared")
check(page.text(28, 2, 7) == " 10000 ", "count 10000: " + page.text(28, 2, 7))
check(all(page.pixel(px, py) != 0 for py in range(9, 410) for px in range(9, 410)),
      "the old picture stays")
page = Page(f"{tmp}/after.page")
check(page.text(28, 2, 7) == " 1 000 ", "count 1 over 10000: " + page.text(28, 2, 7))
finish()
PY
