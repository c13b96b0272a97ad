#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# "a" and "t" (and "A" and "T") switch the running map in the real window, clock pinned.
# Started on the temperature map: after "a" the screen is climate-snapshot's altitude map,
# pixel for pixel apart from the status line and the front of the sweep, with the panel the
# temperature reveal left (a switch resets no extremes); suspended, the status line shows a
# swept cell. After "t" boxes are revealed over it until every box centre is the temperature
# map's again, and the status line shows the visited count again, over what the last sweep
# left there.
source "$(dirname "$0")/e2e_lib.sh"
start_x

# await_reveal KEY: until the window shows every box centre of the temperature map, each
# screenshot shows every box centre either as the altitude map has it or as the temperature
# map has it: the boxes are revealed over the altitude map. Waits 10 s, and longer (up to
# 30 s) while more boxes get revealed.
await_reveal() {
    local now window="$E2E_WORK/window.png" seen="" counts="" most=-1 deadline cap
    now=$(now_ms)
    deadline=$((now + 10000))
    cap=$((now + 30000))
    while :; do
        shot "$window"
        if picture centres "$window" 1 "$E2E_WORK/temperature.png" >/dev/null 2>&1; then
            if [ -n "$counts" ]; then
                echo "after '$1': every box centre as in the temperature map; before that, of" \
                    "the ${counts#* } boxes whose centres differ between the maps, revealed:" \
                    "${seen#, }"
            else
                echo "after '$1': every box centre as in the temperature map at the first look"
            fi
            return 0
        fi
        counts=$(picture between "$window" 1 "$E2E_WORK/altitude.png" \
            "$E2E_WORK/temperature.png") || fail "after '$1': a box that is neither map's"
        seen+=", ${counts%% *}"
        [ "${counts%% *}" -eq 0 ] || show_shot "$window" "after-$1-revealing"
        now=$(now_ms)
        if [ "${counts%% *}" -gt "$most" ]; then
            most=${counts%% *}
            deadline=$((now + 10000 < cap ? now + 10000 : cap))
        fi
        [ "$now" -lt "$deadline" ] || fail "after '$1': the reveal stopped at $counts"
    done
}

month=5
start=14:02:17
switch_run() {
    start_dialogue --clock "$start"
    answer_questions "$month" 0 0 0 1
    local temperature="$E2E_WORK/temperature.png" typed="$month\\r0\\r0\\r0\\r1\\r"
    snapshot "$temperature" --clock-ms "$(clock_ms "$start")" --type "$typed" --passes 10001 \
        --grids "$E2E_WORK/grids"
    late_snapshots "$start" "$temperature" --type "$typed" --passes 10001
    local compared status=0
    compared=$(await_map 30 centres 1 "$temperature" "$E2E_WORK/temperature"-late-*.png) ||
        status=$?
    [ "$status" -ne 1 ] || fail "no temperature map of the snapshot: $compared"
    [ "$status" -eq 0 ] || return 2
    echo "started on the temperature map: $compared"
    show_shot "$E2E_WORK/window.png" temperature

    # The altitude map as a start on it shows it, under the panel the temperature reveal left:
    # of the cells that tie for an extreme the first met stays, and the reveal met them in
    # another order than the sweep.
    snapshot "$E2E_WORK/altitude-alone.png" --clock-ms "$(clock_ms "$start")" \
        --type "$month\\r1\\r0\\r0\\r1\\r" --passes 2
    convert "$E2E_WORK/altitude-alone.png" \
        \( "$E2E_WORK/temperature.png" -crop 184x432+456+0 \) -geometry +456+0 -composite \
        "$E2E_WORK/altitude.png"

    # The last sweep ends with cell 10000; the counts are printed over its number only.
    local last tail
    last=$(cell_status "$E2E_WORK/grids" 10000)
    tail=${last:13}
    local to_altitude to_temperature shown
    for keys in "a t" "A T"; do
        read -r to_altitude to_temperature <<<"$keys"

        type_text "$to_altitude"
        compared=$(await_map 10 sweep 1 "$E2E_WORK/altitude.png") ||
            fail "after '$to_altitude': no altitude map of the snapshot: $compared"
        echo "after '$to_altitude': $compared"
        show_shot "$E2E_WORK/window.png" "after-$to_altitude"
        paused_shot "$E2E_WORK/paused.png"
        show_shot "$E2E_WORK/paused.png" "after-$to_altitude-paused"
        expect_sweep_status "$E2E_WORK/paused.png" "$E2E_WORK/grids" 10000 \
            "after '$to_altitude'"
        resume

        type_text "$to_temperature"
        await_reveal "$to_temperature"
        show_shot "$E2E_WORK/window.png" "after-$to_temperature"
        paused_shot "$E2E_WORK/paused.png"
        show_shot "$E2E_WORK/paused.png" "after-$to_temperature-paused"
        shown=$(status_text "$E2E_WORK/paused.png" 40)
        [[ "$shown" =~ ^\ ([0-9]+)\  ]] && [ "${BASH_REMATCH[1]}" -le 10000 ] &&
            [ "${shown:13:${#tail}}" = "$tail" ] ||
            fail "after '$to_temperature': the status line shows '$shown', not a visited" \
                "count over '$last'"
        echo "after '$to_temperature', suspended with ${BASH_REMATCH[1]} cells visited:" \
            "status line '$shown'"
        resume
    done
    close_program
}

pinned_attempts switch_run
echo "PASS"
