#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The machine's pace in the real window, clock pinned. Ctrl+F11 pressed at the first question
# until the slowest pace (30 steps a second, and once more, which changes nothing): two
# seconds into the map only a part of it has appeared, about 60 boxes, it keeps appearing and
# the status line counts up with it; Pause still stands it still at once, and Ctrl+F12 does not
# end the pause. Back at full speed the map completes and is climate-snapshot's for the same
# clock and answers. The altitude map at a slow pace is painted row by row: the boxes shown are
# the first ones in row order, with none after a gap. Closed at a slow pace, the program ends
# with status 0 within 1.5 s, a bound that a loaded machine keeps.
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/pace_lib.sh"
start_x

# The boxes command's "painted P prefix K" for a screenshot, checked against climate-snapshot's
# first sweep for each reading a slow start may take its seed from (the first rows may be alike
# in several lands); once one alone fits, SWEEP_SEED keeps to it.
sweep_boxes() {
    local counts="" ms fitting=()
    for ms in ${SWEEP_SEED:-$SEED_READINGS}; do
        if picture boxes "$1" "$E2E_WORK/seed-$ms/altitude.png" >"$E2E_WORK/counts" \
            2>"$E2E_WORK/compared"; then
            fitting+=("$ms")
            [ -n "$counts" ] || counts=$(cat "$E2E_WORK/counts")
        fi
    done
    [ "${#fitting[@]}" -gt 0 ] || fail "the sweep shows the boxes of no reading's land"
    [ "${#fitting[@]}" -gt 1 ] || SWEEP_SEED=${fitting[0]}
    echo "$counts"
}

altitude_run() {
    local start=10:40:07 typed='7\r1\r0\r0\r1\r'
    start_dialogue --clock "$start"
    altitude_snapshot() { snapshot "$W/altitude.png" --clock-ms "$1" --type "$typed" --passes 1; }
    W=$E2E_WORK prepare_seeds "$start" altitude_snapshot
    SWEEP_SEED=""
    set_pace 4 # 300 steps a second: a row in a third of a second
    answer_questions 7 1 0 0 1
    local shot_number counts painted_boxes prefix last=0 taken before
    before=$(first_box_shot "$E2E_WORK/first.png")
    for shot_number in 1 2 3; do
        nap 1
        taken=$(now_ms)
        shot "$E2E_WORK/sweep-$shot_number.png"
        sweep_boxes "$E2E_WORK/sweep-$shot_number.png" >"$E2E_WORK/sweep-counts"
        counts=$(cat "$E2E_WORK/sweep-counts")
        read -r _ painted_boxes _ prefix <<<"$counts"
        echo "sweep at 300 steps a second, shot $shot_number: $painted_boxes boxes, the first" \
            "$prefix of them without a gap"
        show_shot "$E2E_WORK/sweep-$shot_number.png" "sweep-$shot_number"
        [ "$prefix" -eq "$painted_boxes" ] ||
            fail "the sweep is not painted row by row: $counts"
        about_rate $((painted_boxes - last)) $((taken - before)) 300 ||
            fail "the sweep at 300 steps a second shows $painted_boxes boxes" \
                "$((taken - before)) ms after $last"
        last=$painted_boxes
        before=$taken
    done
    close_within 1500 "closing at 300 steps a second"

    # At the slowest pace, during the questions and while the map runs.
    start_dialogue
    set_pace 6
    close_within 1500 "closing at the slowest pace at the first question"
    start_dialogue
    set_pace 6
    answer_questions 7 1 0 0 1
    first_box_shot "$E2E_WORK/first-slowest.png" >/dev/null
    close_within 1500 "closing at the slowest pace while the map runs"
}

slow_reveal_run start_dialogue
altitude_run
echo "PASS"
