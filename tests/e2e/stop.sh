#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Closing the window, Ctrl+Break and Ctrl+Scroll Lock each end the program with status 0, while a
# question waits and while the map runs, within a step of the logic: the time from the request
# to the end of the process is measured and shown.
source "$(dirname "$0")/e2e_lib.sh"
start_x

stop_with() {
    expect_running "before $1"
    case "$1" in
    close) close_window ;;
    ctrl-break) press ctrl+Pause ;; # the Break key is Pause with Ctrl held
    ctrl-scroll-lock) press ctrl+Scroll_Lock ;;
    esac
}

report=""
for phase in question map; do
    for how in close ctrl-break ctrl-scroll-lock; do
        start_dialogue
        if [ "$phase" = map ]; then
            answer_questions 7 0 1 1 4
            sleep 1 # the terrain is generated and the display loop runs
            expect_running "after the answers"
        else
            type_text "12" # half an answer: readNumber is waiting
            sleep 0.3
        fi
        started=$(now_ms)
        stop_with "$how"
        status=0
        wait_exit 10 || status=$?
        latency=$(($(now_ms) - started))
        check_clean_end "$how while the $phase runs" "$status"
        report+="$how while the $phase runs: status 0 after ${latency} ms"$'\n'
        # Well under a second; only a stop that waits for something else takes longer.
        [ "$latency" -lt 1500 ] || fail "$how while the $phase runs took $latency ms"
    done
done
printf '%s' "$report"

# While the clock aligns (here it never does: the wall clock stands still) the window already
# handles its events, so a close still ends the program at once.
start_program --clock still
sleep 1.5
[ "$(window_size)" = 640x400 ] || fail "the text screen is $(window_size), not 640x400"
started=$(now_ms)
close_window
status=0
wait_exit 10 || status=$?
latency=$(($(now_ms) - started))
check_clean_end "close while the clock aligns" "$status"
echo "close while the clock aligns: status 0 after $latency ms"
[ "$latency" -lt 1500 ] || fail "close while the clock aligns took $latency ms"
echo "PASS"
