#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# SIGTERM, SIGINT and SIGHUP end the program at every moment of a run: during the start (the
# window manager stopped, so the window is never shown), while the clock aligns, while a
# question waits, while the map runs, while suspended and with the error box up. Each ends it
# with status 128 + the signal's number, within 1.5 s of the signal, with nothing printed and
# no core dump. A signal the program was started with ignored (as nohup and a shell's background
# job start it) stays ignored, and the others still end it.
source "$(dirname "$0")/e2e_lib.sh"
: "${CLIMATE_ERROR_DEMO:?path of climate-error-demo}"
start_x

bound_ms=1500 # a bound that a loaded machine keeps; the times are shown
signals=(TERM INT HUP)
report=""

# with_signals PROGRAM ENV_OPTION...: a script that starts PROGRAM with the stop signals' actions
# set as the options say (env --default-signal, --ignore-signal); a test shell's background jobs
# start with SIGINT ignored, so each start says what it wants.
with_signals() {
    local program=$1 script
    shift
    script=$(mktemp "$E2E_WORK/start.XXXXXX")
    printf '#!/bin/sh\nexec env %s "%s"\n' "$*" "$program" >"$script"
    chmod +x "$script"
    echo "$script"
}
defaults=--default-signal=TERM,INT,HUP
map_program=$(with_signals "$CLIMATE_MAP" "$defaults")
demo_program=$(with_signals "$CLIMATE_ERROR_DEMO" "$defaults")

# ignored_signals: the signals the program under test ignores, by name.
ignored_signals() {
    local mask names="" n
    mask=$((16#$(awk '/^SigIgn:/ {print $2}' "/proc/$APP_PID/status")))
    for n in 1 2 15; do
        [ $(((mask >> (n - 1)) & 1)) -eq 0 ] || names+="$(kill -l "$n") "
    done
    echo "${names% }"
}

# signal_and_expect SIGNAL WHAT: sends the signal, waits for the end and checks it: status
# 128 + its number, within the bound, nothing printed.
signal_and_expect() {
    local name=$1 what=$2 number started ended status=0 latency
    number=$(kill -l "$name")
    started=$EPOCHREALTIME
    signal_program "$name"
    wait_exit 10 || status=$?
    ended=$PROGRAM_ENDED_AT
    latency=$(((${ended/[.,]/} - ${started/[.,]/} + 500) / 1000))
    [ "$status" -eq $((128 + number)) ] ||
        fail "SIG$name $what: $(end_text "$PROGRAM_END"), not status $((128 + number))"
    compgen -G "$E2E_WORK/run/core*" >/dev/null && fail "SIG$name $what: core dump"
    [ ! -s "$E2E_WORK/stdout" ] || [ "$what" = "with the error box up" ] ||
        fail "SIG$name $what: printed $(head -c 300 "$E2E_WORK/stdout")"
    [ ! -s "$E2E_WORK/stderr" ] || fail "SIG$name $what: stderr $(head -c 300 "$E2E_WORK/stderr")"
    report+=$(printf '%-8s %-28s status %d after %3d ms' "SIG$name" "$what" "$status" "$latency")$'\n'
    [ "$latency" -le "$bound_ms" ] || fail "SIG$name $what took $latency ms, over $bound_ms ms"
}

# signal_moment SIGNAL WHAT: as signal_and_expect, for a program that ignores no stop signal.
signal_moment() {
    [ -z "$(ignored_signals)" ] || fail "$2: the program ignores $(ignored_signals)"
    signal_and_expect "$@"
}

# --- During the start: with the window manager stopped, SDL waits for the window to be shown.
continue_window_manager() { own_signal openbox CONT || true; }
# e2e_cleanup takes the test's status from $?, which the window manager's resumption keeps.
trap 'status=$?; set +e; continue_window_manager; (exit "$status"); e2e_cleanup' EXIT
unmapped_window() {
    local id
    for id in $(xdotool search --name '^Untitled$' 2>/dev/null); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsUnMapped' && return 0
    done
    return 1
}
own_signal openbox STOP || fail "no window manager of this test's own"
for name in "${signals[@]}"; do
    launch_program --program "$map_program"
    within 10 unmapped_window || fail "no unmapped window while the window manager is stopped"
    sleep 0.5
    signal_moment "$name" "during the start"
done
continue_window_manager

# --- Once the window is shown, at each moment of the run.
for name in "${signals[@]}"; do
    start_program --clock still --program "$map_program"
    sleep 0.5
    signal_moment "$name" "while the clock aligns"

    start_dialogue --program "$map_program"
    type_text "12" # half an answer: the number entry waits
    sleep 0.3
    signal_moment "$name" "while a question waits"

    start_dialogue --program "$map_program"
    answer_questions 7 0 1 1 4
    sleep 1
    signal_moment "$name" "while the map runs"

    start_dialogue --program "$map_program"
    answer_questions 7 1 0 0 1
    sleep 0.3
    press Pause
    sleep 0.3
    signal_moment "$name" "while suspended"

    start_dialogue --program "$demo_program"
    box_shown() { shot "$E2E_WORK/box.png" && [ "$(picture count 170,170,170 "$E2E_WORK/box.png")" -gt 5000 ]; }
    type_text e
    within 10 box_shown || fail "no error box after the error"
    signal_moment "$name" "with the error box up"
done

# --- Ignored at start: the signal does nothing, and another one still ends the program.
ignoring_int=$(with_signals "$CLIMATE_MAP" --default-signal=TERM,HUP --ignore-signal=INT)
ignoring_term=$(with_signals "$CLIMATE_MAP" --default-signal=INT,HUP --ignore-signal=TERM)
ignoring_hup=$(mktemp "$E2E_WORK/start.XXXXXX")
printf '#!/bin/sh\nexec env --default-signal=TERM,INT nohup "%s"\n' "$CLIMATE_MAP" >"$ignoring_hup"
chmod +x "$ignoring_hup"
for case in "INT $ignoring_int TERM" "TERM $ignoring_term HUP" "HUP $ignoring_hup INT"; do
    read -r ignored program other <<<"$case"
    start_dialogue --program "$program"
    [ "$(ignored_signals)" = "$ignored" ] || fail "started ignoring '$(ignored_signals)', not $ignored"
    signal_program "$ignored"
    sleep 0.7
    program_gone && fail "SIG$ignored, ignored at start, ended the program"
    answer_questions 7 0 0 0
    type_text 1
    snapshot "$E2E_WORK/expected.png" --questions-only --type '7\r0\r0\r0\r1\r'
    within 10 shows_typed "$E2E_WORK/expected.png" || fail "after SIG$ignored the program does not take the answers"
    report+="SIG$ignored ignored at start: still running, takes the answers"$'\n'
    signal_and_expect "$other" "after an ignored SIG$ignored"
done
printf '%s' "$report"
echo "PASS"
