#!/usr/bin/env bash
# The machine's pace in the real window, clock pinned. Ctrl+F11 pressed at the first question
# until the slowest pace (30 steps a second, and once more, which changes nothing): two
# seconds into the map only a part of it has appeared, about 60 boxes, it keeps appearing and
# the status line counts up with it; Pause still stands it still at once. Ctrl+F12 back to full
# speed: the map completes and is climate-snapshot's for the same clock and answers. The
# altitude map at a slow pace is painted row by row: the boxes shown are the first ones in row
# order, with none after a gap. Closed at a slow pace, the program ends with status 0 within
# 500 ms.
source "$(dirname "$0")/e2e_lib.sh"
start_x

# set_pace SLOWER: from full speed, Ctrl+F11 SLOWER times.
set_pace() {
    local i
    for ((i = 0; i < $1; i++)); do
        press ctrl+F11
    done
}
full_speed() {
    local i
    for ((i = 0; i < 7; i++)); do
        press ctrl+F12
    done
}

# painted FILE: how many of the map's boxes (size 1) a screenshot shows.
painted() {
    local counts
    counts=$(picture boxes "$1" "$1") || fail "cannot count the boxes of $1"
    read -r _ counts _ <<<"$counts"
    echo "$counts"
}

# first_box_shot FILE: waits (10 s at most) for a screenshot that shows a box of the map.
first_box_shot() {
    local deadline
    deadline=$(($(now_ms) + 10000))
    while [ "$(now_ms)" -lt "$deadline" ]; do
        shot "$1" && [ "$(painted "$1")" -gt 0 ] && return 0
        nap 0.05
    done
    fail "no box of the map appeared within 10 s"
}

# close_within MILLISECONDS WHAT: closes the window; the program must end cleanly in time.
close_within() {
    local started status=0 latency
    started=$(now_ms)
    close_window
    wait_exit 10 || status=$?
    latency=$(($(now_ms) - started))
    check_clean_end "$2" "$status"
    echo "$2: status 0 after $latency ms"
    [ "$latency" -le "$1" ] || fail "$2 took $latency ms"
}

temperature_run() {
    local start=10:20:02 typed='7\r0\r0\r0\r1\r' name=temperature
    start_dialogue --clock "$start"
    set_pace 7
    answer_questions 7 0 0 0 1
    first_box_shot "$E2E_WORK/first.png"
    local first
    first=$(now_ms)
    nap 2
    shot "$E2E_WORK/two-seconds.png"
    local later boxes status
    later=$(($(now_ms) - first))
    boxes=$(painted "$E2E_WORK/two-seconds.png")
    status=$(status_text "$E2E_WORK/two-seconds.png" 7)
    show_shot "$E2E_WORK/two-seconds.png" two-seconds
    echo "slowest pace: $boxes boxes $later ms after the first; status line '$status'"
    # 30 a second: about 60 in 2 s; generous bounds for a busy machine and the screenshot's own
    # time, but far from the whole map that full speed shows by then.
    [ "$boxes" -ge 20 ] && [ "$boxes" -le 150 ] ||
        fail "slowest pace: $boxes boxes $later ms after the first, not about 60"
    [[ "$status" =~ ^\ ([0-9]+)\  ]] && [ "${BASH_REMATCH[1]}" -ge $((boxes - 3)) ] &&
        [ "${BASH_REMATCH[1]}" -le $((boxes + 3)) ] ||
        fail "slowest pace: the status line shows '$status' with $boxes boxes shown"
    local counted=${BASH_REMATCH[1]}

    nap 1
    shot "$E2E_WORK/three-seconds.png"
    local more
    more=$(painted "$E2E_WORK/three-seconds.png")
    status=$(status_text "$E2E_WORK/three-seconds.png" 7)
    echo "a second later: $more boxes; status line '$status'"
    [ "$more" -ge $((boxes + 10)) ] && [ "$more" -le $((boxes + 60)) ] ||
        fail "slowest pace: $more boxes a second after $boxes, not about 30 more"
    [[ "$status" =~ ^\ ([0-9]+)\  ]] && [ "${BASH_REMATCH[1]}" -gt "$counted" ] ||
        fail "slowest pace: the status line shows '$status' after '$counted'"

    # Pause acts at once at a slow pace too.
    paused_shot "$E2E_WORK/paused.png"
    resume

    full_speed
    expect_revealed_map "$name" "$start" "$typed" 1 20 || return
    close_program "closing at full speed after the slowest pace"
}

# The boxes command's "painted P prefix K" for a screenshot, checked against climate-snapshot's
# first sweep or, for a late start, one of the late ones (status 2).
sweep_boxes() {
    local counts late
    if counts=$(picture boxes "$1" "$E2E_WORK/altitude.png" 2>"$E2E_WORK/compared"); then
        echo "$counts"
        return 0
    fi
    for late in "$E2E_WORK"/altitude-late-*.png; do
        picture boxes "$1" "$late" >/dev/null 2>&1 && return 2
    done
    fail "the sweep shows boxes of neither snapshot: $(cat "$E2E_WORK/compared")"
}

altitude_run() {
    local start=10:40:07 typed='7\r1\r0\r0\r1\r'
    start_dialogue --clock "$start"
    snapshot "$E2E_WORK/altitude.png" --clock-ms "$(clock_ms "$start")" --type "$typed" --passes 1
    late_snapshots "$start" "$E2E_WORK/altitude.png" --type "$typed" --passes 1
    set_pace 4 # 300 steps a second: a row in a third of a second
    answer_questions 7 1 0 0 1
    first_box_shot "$E2E_WORK/first.png"
    local shot_number counts painted_boxes prefix last=0 status
    for shot_number in 1 2 3; do
        nap 1
        shot "$E2E_WORK/sweep-$shot_number.png"
        status=0
        counts=$(sweep_boxes "$E2E_WORK/sweep-$shot_number.png") || status=$?
        [ "$status" -eq 0 ] || return "$status"
        read -r _ painted_boxes _ prefix <<<"$counts"
        echo "sweep at 300 steps a second, shot $shot_number: $painted_boxes boxes, the first" \
            "$prefix of them without a gap"
        show_shot "$E2E_WORK/sweep-$shot_number.png" "sweep-$shot_number"
        [ "$prefix" -eq "$painted_boxes" ] ||
            fail "the sweep is not painted row by row: $counts"
        [ "$painted_boxes" -gt "$last" ] && [ "$painted_boxes" -lt 2000 ] ||
            fail "the sweep at 300 steps a second shows $painted_boxes boxes after $last"
        last=$painted_boxes
    done
    close_within 500 "closing at 300 steps a second"

    # At the slowest pace, during the questions and while the map runs.
    start_dialogue
    set_pace 6
    close_within 500 "closing at the slowest pace at the first question"
    start_dialogue
    set_pace 6
    answer_questions 7 1 0 0 1
    first_box_shot "$E2E_WORK/first-slowest.png"
    close_within 500 "closing at the slowest pace while the map runs"
}

pinned_attempts temperature_run
pinned_attempts altitude_run
echo "PASS"
