# Closing the window, Ctrl+Break and Ctrl+Scroll Lock each end the program with status 0, while a
# question waits and while the map runs, within a step of the logic: the time from the request
# to the end of the process is measured and shown.
source "$(dirname "$0")/e2e_lib.sh"
start_x

answer_all() {
    type_text "7"; press Return
    type_text "0"; press Return
    type_text "1"; press Return
    type_text "1"; press Return
    type_text "4"; press Return
}

stop_with() {
    case "$1" in
    close) wmctrl -c Untitled ;;
    ctrl-break) press ctrl+Pause ;; # the Break key is Pause with Ctrl held
    ctrl-scroll-lock) press ctrl+Scroll_Lock ;;
    esac
}

report=""
for phase in question map; do
    for how in close ctrl-break ctrl-scroll-lock; do
        start_program
        retry 10 window_has_size 640x480 || fail "window is $(window_size)"
        focus_window
        if [ "$phase" = map ]; then
            answer_all
            sleep 1 # the terrain is generated and the display loop runs
            kill -0 "$APP_PID" || fail "the program ended after the answers"
        else
            type_text "12" # half an answer: readNumber is waiting
            sleep 0.3
        fi
        started=$(now_ms)
        stop_with "$how"
        wait_exit 10
        latency=$(($(now_ms) - started))
        [ "$EXIT_STATUS" -eq 0 ] || fail "$how while the $phase runs: exit status $EXIT_STATUS"
        [ ! -s "$E2E_WORK/stdout" ] || fail "$how printed: $(cat "$E2E_WORK/stdout")"
        report+="$how while the $phase runs: status 0 after ${latency} ms"$'\n'
        # Well under a second; only a stop that waits for something else takes longer.
        [ "$latency" -lt 1500 ] || fail "$how while the $phase runs took $latency ms"
    done
done
printf '%s' "$report"

# While the clock aligns (here it never does: the wall clock stands still) the window already
# handles its events, so a close still ends the program at once.
faketime_library=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n1)
[ -n "$faketime_library" ] || fail "libfaketime is not installed (package faketime)"
start_program LD_PRELOAD="$faketime_library" FAKETIME="2024-01-01 12:00:00" \
    FAKETIME_DONT_FAKE_MONOTONIC=1
sleep 1.5
[ "$(window_size)" = 640x400 ] || fail "the text screen is $(window_size), not 640x400"
started=$(now_ms)
wmctrl -c Untitled
wait_exit 10
latency=$(($(now_ms) - started))
[ "$EXIT_STATUS" -eq 0 ] || fail "close while the clock aligns: exit status $EXIT_STATUS"
echo "close while the clock aligns: status 0 after $latency ms"
[ "$latency" -lt 1500 ] || fail "close while the clock aligns took $latency ms"
echo "PASS"
