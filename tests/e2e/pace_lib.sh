#!/usr/bin/env bash
# Sourced by the pace tests of the window (tests/e2e/pace.sh) and of the Windows build under
# Wine (tests/windows/pace.sh), after e2e_lib.sh: the pace keys, counting the boxes a slow map
# has painted, and the slow reveal that both run.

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

# slow_reveal_run START_COMMAND: the temperature map (July, size 1) started by START_COMMAND
# (start_dialogue or a variant) with the clock pinned, at the slowest pace and then at full
# speed again, closed at full speed. Status 2 for a start too late for its pinned clock.
slow_reveal_run() {
    local start=10:20:02 typed='7\r0\r0\r0\r1\r' name=temperature
    "$1" --clock "$start"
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

