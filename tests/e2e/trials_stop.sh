# Closing the window and Ctrl+Break at random moments of a run: while the clock aligns, while
# each question waits, as the dialogue ends and the terrain is generated, during temperature
# reveals, during altitude sweeps and while suspended. Every trial must end with status 0,
# without a signal, a core dump or any output, within 100 ms of the request (measured from just
# before the request is sent to the end of the process).
#
# TRIALS_SEED=N repeats the random moments of an earlier run.
source "$(dirname "$0")/e2e_lib.sh"
start_x
pinned_clock_env

seed=${TRIALS_SEED:-$((10#${EPOCHREALTIME#*[.,]} % 32768))}
RANDOM=$seed
echo "moments from TRIALS_SEED=$seed"

bound_ms=100
latencies="$E2E_WORK/latencies"
: >"$latencies"
WID_HEX=""

# random_between LOW HIGH: a whole number from LOW to HIGH into PICK.
random_between() { PICK=$(($1 + RANDOM % ($2 - $1 + 1))); }

begin() {
    start_trial_program "$@"
    WID_HEX=$(printf '0x%x' "$WID")
}

# The text screen turns into the 640x480 page once the clock has aligned.
begin_dialogue() {
    begin "$@"
    retry 10 window_has_size 640x480 || fail "window is $(window_size)"
    focus_window
}

# answer KEY...: whole answers, each ended by Enter.
answer() {
    local keys=() key
    for key in "$@"; do keys+=("$key" Return); done
    xdotool key --delay 15 "${keys[@]}"
}

# stop_now HOW WHAT: sends the request, waits for the end and checks it.
stop_now() {
    local how=$1 what=$2 started
    # Ctrl is held before the clock starts: the request is the Break (Pause) key itself.
    [ "$how" = ctrl-break ] && xdotool keydown Control_L
    mark_time started
    case "$how" in
    close) wmctrl -i -c "$WID_HEX" ;;
    ctrl-break) xdotool key Pause ;;
    esac
    wait_end 10
    [ "$how" = ctrl-break ] && xdotool keyup Control_L
    local latency=$(((END_US - started + 500) / 1000))
    check_clean_end "$how $what"
    echo "$latency" >>"$latencies"
    printf '%-10s %-44s status 0 after %3d ms\n' "$how" "$what" "$latency"
    [ "$latency" -le "$bound_ms" ] || fail "$how $what took $latency ms, over $bound_ms ms"
}

hows=(close ctrl-break)
trial=0
next_how() {
    HOW=${hows[trial % 2]}
    trial=$((trial + 1))
}

# While the clock aligns: it stands still here, so the program never gets further.
for _ in 1 2 3 4; do
    next_how
    begin "${STILL_CLOCK[@]}"
    sleep 0.2
    [ "$(window_size)" = 640x400 ] || fail "the text screen is $(window_size), not 640x400"
    focus_window
    random_between 0 300
    nap_ms "$PICK"
    stop_now "$HOW" "while the clock aligns (+$PICK ms)"
done

# While each question waits, with part of its answer typed.
for question in 1 2 3 4 5 1 2 3 4 5; do
    next_how
    begin_dialogue
    answers=(7 0 0 0 1)
    [ "$question" -gt 1 ] && answer "${answers[@]:0:question-1}"
    random_between 0 2
    partial=(1 2)
    [ "$PICK" -gt 0 ] && xdotool key --delay 15 "${partial[@]:0:PICK}"
    random_between 0 300
    nap_ms "$PICK"
    stop_now "$HOW" "while question $question waits (+$PICK ms)"
done

# As the fifth answer is entered. The terrain and the temperatures take about 3 ms after it,
# while the window takes requests every 32 ms: a request taken with the Enter stops the logic
# at its last key poll, one taken a pass later finds the map running. Starving the logic's
# thread (a busy loop on its processor, SCHED_IDLE) does not stretch the generation either: it
# runs within the one time slice the thread gets as the Enter wakes it.
for map in 0 1 0 1 0 1; do
    next_how
    begin_dialogue
    answer 7 "$map" 0 0
    xdotool key 1 Return
    random_between 0 40
    nap_ms "$PICK"
    stop_now "$HOW" "just after the last answer, map $map (+$PICK ms)"
done

# During temperature reveals and altitude sweeps.
for map in 0 1 0 1 0 1 0 1 0 1 0 1; do
    next_how
    begin_dialogue
    answer 7 "$map" 1 1 1
    random_between 100 1500
    nap_ms "$PICK"
    what=$([ "$map" = 0 ] && echo "during a reveal" || echo "during a sweep")
    stop_now "$HOW" "$what (+$PICK ms)"
done

# While suspended by Pause.
for map in 0 1 0 1; do
    next_how
    begin_dialogue
    answer 7 "$map" 0 0 1
    sleep 0.3
    xdotool key Pause
    random_between 100 400
    nap_ms "$PICK"
    stop_now "$HOW" "while suspended, map $map (+$PICK ms)"
done

echo "$trial trials: $(latency_summary "$latencies")"
echo "PASS"
