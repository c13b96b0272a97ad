#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The altitude map chosen at start, in the real window with the clock pinned: once the first
# sweeps are done the screen is climate-snapshot's picture after two passes for the same clock
# and answers, pixel for pixel, apart from the status line on text row 28 and the front of the
# sweep that is repainting the map (boxes overlap by a pixel, so until the next box covers
# them, the edges of the box just painted show its colour). Suspended with Pause, the status
# line shows a cell's number, temperature and altitude as the snapshot's grids hold them.
source "$(dirname "$0")/e2e_lib.sh"
start_x

# altitude_case START MONTH SCALE
altitude_case() {
    local start=$1 month=$2 scale=$3 keys name="month-$2-scale-$3"
    keys="$month\\r1\\r0\\r0\\r$scale\\r"
    start_dialogue --clock "$start"
    answer_questions "$month" 1 0 0 "$scale"
    local expected="$E2E_WORK/$name.png"
    snapshot "$expected" --clock-ms "$(clock_ms "$start")" --type "$keys" --passes 2 \
        --grids "$E2E_WORK/$name.grids"
    late_snapshots "$start" "$expected" --type "$keys" --passes 2
    local compared status=0
    compared=$(await_map 30 sweep "$scale" "$expected" "$E2E_WORK/$name"-late-*.png) ||
        status=$?
    [ "$status" -ne 1 ] || fail "$name: the window does not show the snapshot's map: $compared"
    [ "$status" -eq 0 ] || return 2
    echo "$name: $compared"
    show_shot "$E2E_WORK/window.png" "$name"

    paused_shot "$E2E_WORK/paused.png"
    show_shot "$E2E_WORK/paused.png" "$name-paused"
    compared=$(picture sweep "$E2E_WORK/paused.png" "$scale" "$E2E_WORK/$name.png" \
        2>&1 >/dev/null) || fail "$name, suspended: not the snapshot's map: $compared"
    echo "$name, suspended: $compared"
    # With scale 10 the tenth row of boxes covers text row 28 as the sweep paints it.
    if [ "$scale" -lt 10 ]; then
        expect_sweep_status "$E2E_WORK/paused.png" "$E2E_WORK/$name.grids" \
            $(((100 / scale) ** 2)) "$name"
    fi
    resume
    close_program
}

pinned_attempts altitude_case 12:00:02 7 1
pinned_attempts altitude_case 09:30:07 1 2
pinned_attempts altitude_case 18:45:12 12 10
echo "PASS"
