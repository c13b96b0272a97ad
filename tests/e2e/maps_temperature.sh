#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The temperature map in the real window with the clock pinned: once every cell has been
# revealed, the centre pixel of every box on screen is the one climate-snapshot shows after a
# full reveal for the same clock and answers (the edges of the boxes overlap, and which box
# wins them changes from one reveal to the next), and at scale 1 the panel is the snapshot's.
# Suspended with Pause, the status line shows the visited count.
source "$(dirname "$0")/e2e_lib.sh"
start_x

# temperature_case START MONTH SCALE [LINE DOTS]
temperature_case() {
    local start=$1 month=$2 scale=$3 line=${4:-0} dots=${5:-0}
    local name="month-$2-scale-$3" keys="$month\\r0\\r$line\\r$dots\\r$scale\\r"
    [ "$line$dots" = 00 ] || name+="-outlines-marks"
    start_dialogue --clock "$start"
    answer_questions "$month" 0 "$line" "$dots" "$scale"
    # The panel stands still from the pass after the last cell of the first reveal on.
    expect_revealed_map "$name" "$start" "$keys" "$scale" 20 || return

    paused_shot "$E2E_WORK/paused.png"
    show_shot "$E2E_WORK/paused.png" "$name-paused"
    local shown
    shown=$(status_text "$E2E_WORK/paused.png" 7)
    [[ "$shown" =~ ^\ ([0-9]+)\  ]] && [ "${BASH_REMATCH[1]}" -le 10000 ] ||
        fail "$name: the status line shows '$shown', not a visited count"
    echo "$name: suspended with ${BASH_REMATCH[1]} cells visited"
    resume
    close_program
}

pinned_attempts temperature_case 07:15:22 1 1
pinned_attempts temperature_case 23:59:37 8 2
pinned_attempts temperature_case 16:20:32 10 4
pinned_attempts temperature_case 05:05:02 3 1 1 1
echo "PASS"
