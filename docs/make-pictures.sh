#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Renders the README's pictures and animations with climate-snapshot at fixed clocks, so they
# always show what the program draws today. A test checks that the committed files still match.
#   bash docs/make-pictures.sh [path/to/climate-snapshot [output-directory]]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
snapshot=${1:-$here/../build/climate-snapshot}
out=${2:-$here}

# Each land is named by its land code (docs/land-code.md): the clock at noon and the answers.
# The five questions answered: July, temperature map, outlines and marks on, size 1.
"$snapshot" --land v1-120000000-7_0_1_1_1_ --questions-only --png "$out/dialogue.png"
# The same answers after a whole reveal of the temperature map.
"$snapshot" --land v1-120000000-7_0_1_1_1_ --passes 10000 --png "$out/temperature-map.png"
# The altitude map of the same land after its first sweep.
"$snapshot" --land v1-120000000-7_1_0_0_1_ --passes 1 --png "$out/altitude-map.png"
# January at size 2: the boxes grow and run over the panel.
"$snapshot" --land v1-120000000-1_0_1_0_2_ --passes 10000 --png "$out/january-size-2.png"
# The animations at the top: the reveal of that temperature map, marks and outlines on, a frame
# every 200 cells; the altitude sweep of the same land, a frame every 100 cells (one row).
"$snapshot" --land v1-120000000-7_0_1_1_1_ --passes 10000 --frame-cells 200 \
    --gif "$out/temperature-reveal.gif"
"$snapshot" --land v1-120000000-7_1_0_0_1_ --passes 1 --gif "$out/altitude-sweep.gif"
# The colour key, from the bands the maps use.
"$snapshot" --clock-ms 43200000 --passes 0 --legend "$out/colour-key.png"
