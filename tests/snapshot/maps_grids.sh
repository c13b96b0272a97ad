#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The grids the generator leaves, checked against the temperature rule and the generated
# range at several scales and months.
set -euo pipefail
snapshot=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cases=("7 1" "7 1.6" "1 3" "12 4" "8 1.5" "13 10" "2 0.5" "7 500")
for c in "${cases[@]}"; do
    read -r month scale <<<"$c"
    "$snapshot" --clock-ms 30000000 --type "$month\r7\r0\r0\r$scale\r" --passes 0 \
        --grids "$tmp/$month-$scale.grids"
done

PYTHONPATH=$here python3 - "$tmp" "${cases[@]}" <<'PY'
import math
import sys
from maps_page import *
tmp = sys.argv[1]
bases = {1: 50, 2: 54, 3: 61, 4: 70, 5: 81, 6: 89, 7: 95, 8: 98, 9: 90, 10: 81, 11: 70, 12: 60}
for case in sys.argv[2:]:
    month, scale_text = case.split()
    a, t, v = load_grids(f"{tmp}/{month}-{scale_text}.grids")
    scale = single(min(max(float(scale_text), 1), 10))
    base = bases.get(int(month), 0)
    count = math.floor(10000 / scale)
    per_degree = math.floor(250 / scale)
    name = f"month {month} scale {scale_text}"
    check(a[0] == 0 and t[0] == 0 and v[0] == 0, f"{name}: cell 0 untouched")
    check(all(a[i] == 0 and t[i] == 0 for i in range(count + 1, 10001)),
          f"{name}: cells above {count} stay 0")
    check(all(-6000 <= a[i] <= 116999 for i in range(1, count + 1)), f"{name}: altitudes in range")
    check(len(set(a[1:count + 1])) > 100, f"{name}: a varied landscape")
    wrong = [i for i in range(1, count + 1)
             if t[i] != base - math.floor(a[i] / 250) - math.floor((10000 / scale - i) / per_degree)]
    check(not wrong, f"{name}: temperatures off the rule at {wrong[:5]}")
    check(all(x == 0 for x in v), f"{name}: no marks before the display loop")
finish()
PY
