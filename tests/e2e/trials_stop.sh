#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Closing the window and Ctrl+Break at random moments of a run: while the clock aligns, while
# each question waits, as the dialogue ends and the terrain is generated, during temperature
# reveals, during altitude sweeps and while suspended. Every trial must end with status 0,
# without a signal, a core dump or any output, within a step of the logic: 1.5 s at most on a
# machine however loaded (measured from just before the request is sent to the end of the
# process; the times are summed up at the end, and how fast a stop is on a quiet machine is a
# matter for the benchmarks, not for a test).
#
# TRIALS_SEED=N repeats the random moments of an earlier run.
source "$(dirname "$0")/e2e_lib.sh"
start_x
seed_random

bound_ms=1500
latencies="$E2E_WORK/latencies"
: >"$latencies"

# stop_now WHAT: sends the request, alternately a close and a Ctrl+Break, waits for the end and
# checks it.
hows=(close ctrl-break)
trial=0
stop_now() {
    local how=${hows[trial % 2]} what=$1 started ended status=0
    trial=$((trial + 1))
    expect_running "before $how $what"
    # Ctrl is held before the clock starts: the request is the Break (Pause) key itself.
    [ "$how" = ctrl-break ] && xdotool keydown Control_L
    # The clock is read without starting a process, on both ends.
    started=$EPOCHREALTIME
    case "$how" in
    close) close_window ;;
    ctrl-break) xdotool key Pause ;;
    esac
    wait_exit 10 || status=$?
    ended=$PROGRAM_ENDED_AT
    [ "$how" = ctrl-break ] && xdotool keyup Control_L
    local latency=$(((${ended/[.,]/} - ${started/[.,]/} + 500) / 1000))
    check_clean_end "$how $what" "$status"
    echo "$latency" >>"$latencies"
    printf '%-10s %-44s status 0 after %3d ms\n' "$how" "$what" "$latency"
    [ "$latency" -le "$bound_ms" ] || fail "$how $what took $latency ms, over $bound_ms ms"
}

# While the clock aligns: it stands still here, so the program never gets further.
for _ in 1 2 3 4; do
    start_program --clock still
    sleep 0.2
    [ "$(window_size)" = 640x400 ] || fail "the text screen is $(window_size), not 640x400"
    focus_window
    pause_ms=$((RANDOM % 301))
    nap_ms "$pause_ms"
    stop_now "while the clock aligns (+$pause_ms ms)"
done

# While each question waits, with part of its answer typed.
for question in 1 2 3 4 5 1 2 3 4 5; do
    start_dialogue
    answers=(7 0 0 0 1)
    [ "$question" -gt 1 ] && answer_questions "${answers[@]:0:question-1}"
    partial=(1 2)
    typed=$((RANDOM % 3))
    [ "$typed" -gt 0 ] && xdotool key --delay 15 "${partial[@]:0:typed}"
    pause_ms=$((RANDOM % 301))
    nap_ms "$pause_ms"
    stop_now "while question $question waits (+$pause_ms ms)"
done

# As the fifth answer is entered. The terrain and the temperatures take about 3 ms after it,
# while the window takes requests every 32 ms: a request taken with the Enter stops the logic
# at its last key poll, one taken a pass later finds the map running. Starving the logic's
# thread (a busy loop on its processor, SCHED_IDLE) does not stretch the generation either: it
# runs within the one time slice the thread gets as the Enter wakes it.
for map in 0 1 0 1 0 1; do
    start_dialogue
    answer_questions 7 "$map" 0 0
    xdotool key 1 Return
    pause_ms=$((RANDOM % 41))
    nap_ms "$pause_ms"
    stop_now "just after the last answer, map $map (+$pause_ms ms)"
done

# During temperature reveals and altitude sweeps.
for map in 0 1 0 1 0 1 0 1 0 1 0 1; do
    start_dialogue
    answer_questions 7 "$map" 1 1 1
    pause_ms=$((100 + RANDOM % 1401))
    nap_ms "$pause_ms"
    what=$([ "$map" = 0 ] && echo "during a reveal" || echo "during a sweep")
    stop_now "$what (+$pause_ms ms)"
done

# While suspended by Pause.
for map in 0 1 0 1; do
    start_dialogue
    answer_questions 7 "$map" 0 0 1
    sleep 0.3
    xdotool key Pause
    pause_ms=$((100 + RANDOM % 301))
    nap_ms "$pause_ms"
    stop_now "while suspended, map $map (+$pause_ms ms)"
done

echo "$trial trials: $(latency_summary "$latencies")"
echo "PASS"
