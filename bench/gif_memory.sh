#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Peak resident memory of climate-snapshot writing GIFs: the README's reveal animation and a
# 100-sweep altitude animation (a frame every 100 cells: 10,002 frames), beside the same
# 100-sweep run without a GIF. A GIF written as it is made costs about one frame's memory
# whatever its length; one built in memory grows with the file.
#   bash bench/gif_memory.sh [path/to/climate-snapshot]
set -euo pipefail
snapshot=${1:-build/climate-snapshot}
[ -x "$snapshot" ] || { echo "no $snapshot: build first (bash tools/dev.sh test)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# GNU time reads the kernel's high-water mark of the program itself; a measuring parent that
# forks itself would have its own size counted in as well.
[ -x /usr/bin/time ] || { echo "no /usr/bin/time: install GNU time (Debian's package time)" >&2; exit 2; }

# measure NAME OUTPUT OPTION...: one run: its peak resident memory, time and output size.
measure() {
    local name=$1 output=$2 peak seconds
    shift 2
    read -r peak seconds < <(/usr/bin/time -f '%M %e' "$snapshot" "$@" 2>&1 >/dev/null | tail -n1)
    printf '%-34s peak %6.1f MB  %6.2f s  output %7.2f MB\n' "$name" "$((peak * 10 / 1024))e-1" \
        "$seconds" "$(stat -c %s "$work/$output")e-6"
}

reveal=(--clock-ms 43200000 --type '7\r0\r1\r1\r1\r' --passes 10000)
sweeps=(--clock-ms 43200000 --type '7\r1\r0\r0\r1\r' --passes 100)
measure "the README's reveal GIF" reveal.gif "${reveal[@]}" --frame-cells 200 \
    --gif "$work/reveal.gif"
measure "100 altitude sweeps, GIF" sweeps.gif "${sweeps[@]}" --gif "$work/sweeps.gif"
measure "100 altitude sweeps, PNG only" sweeps.png "${sweeps[@]}" --png "$work/sweeps.png"
