#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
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

# first_box_shot FILE: waits (10 s at most) for a screenshot that shows a box of the map;
# prints the time (now_ms) at which it was taken.
first_box_shot() {
    local deadline taken
    deadline=$(($(now_ms) + 10000))
    while [ "$(now_ms)" -lt "$deadline" ]; do
        taken=$(now_ms)
        if shot "$1" && [ "$(painted "$1")" -gt 0 ]; then
            echo "$taken"
            return 0
        fi
        nap 0.05
    done
    fail "no box of the map appeared within 10 s"
}

# about_rate BOXES MILLISECONDS RATE: BOXES painted in that time fit a pace of RATE a second,
# within generous bounds (half to one and a half times, and 5 more) for a busy machine and the
# time a screenshot takes.
about_rate() {
    [ "$1" -ge $(($3 * $2 / 2000)) ] && [ "$1" -le $((3 * $3 * $2 / 2000 + 5)) ]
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
# speed again, closed at full speed.
slow_reveal_run() {
    local start=10:20:02 typed='7\r0\r0\r0\r1\r' name=temperature
    "$1" --clock "$start"
    set_pace 7
    answer_questions 7 0 0 0 1
    local first taken boxes status counted
    first=$(first_box_shot "$E2E_WORK/first.png")
    nap 2
    taken=$(now_ms)
    shot "$E2E_WORK/two-seconds.png"
    boxes=$(painted "$E2E_WORK/two-seconds.png")
    status=$(status_text "$E2E_WORK/two-seconds.png" 7)
    show_shot "$E2E_WORK/two-seconds.png" two-seconds
    echo "slowest pace: $boxes boxes $((taken - first)) ms after the first; status line '$status'"
    # 30 a second: about 60 in 2 s, where full speed shows the whole map by then.
    about_rate $((boxes - 1)) $((taken - first)) 30 ||
        fail "slowest pace: $boxes boxes $((taken - first)) ms after the first"
    [[ "$status" =~ ^\ ([0-9]+)\  ]] && counted=${BASH_REMATCH[1]} &&
        [ "$counted" -ge $((boxes - 3)) ] && [ "$counted" -le $((boxes + 3)) ] ||
        fail "slowest pace: the status line shows '$status' with $boxes boxes shown"

    nap 1
    local later more
    later=$(now_ms)
    shot "$E2E_WORK/three-seconds.png"
    more=$(painted "$E2E_WORK/three-seconds.png")
    status=$(status_text "$E2E_WORK/three-seconds.png" 7)
    echo "$((later - taken)) ms later: $more boxes; status line '$status'"
    about_rate $((more - boxes)) $((later - taken)) 30 ||
        fail "slowest pace: $more boxes $((later - taken)) ms after $boxes"
    [[ "$status" =~ ^\ ([0-9]+)\  ]] && [ "${BASH_REMATCH[1]}" -gt "$counted" ] ||
        fail "slowest pace: the status line shows '$status' after '$counted'"

    # Pause acts at once at a slow pace too, and the pace keys do not end it: full speed
    # again, the picture still stands until the next key.
    paused_shot "$E2E_WORK/paused.png"
    full_speed
    nap 0.5
    shot "$E2E_WORK/paused-full-speed.png"
    picture same "$E2E_WORK/paused.png" "$E2E_WORK/paused-full-speed.png" ||
        fail "the pace keys ended the pause"
    resume

    expect_revealed_map "$name" "$start" "$typed" 1 20
    close_program "closing at full speed after the slowest pace"
}

