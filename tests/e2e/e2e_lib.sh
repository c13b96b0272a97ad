#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by every end-to-end test: a private X server with a window manager, the program under
# test started and driven as a user would, and screenshots of what it shows.
#
# Needs: CLIMATE_MAP (the program), CLIMATE_SNAPSHOT (the headless runner) in the environment.
#
# Helpers give their results on standard output or as their status. The one state kept here is
# that of the processes the test started: every process a test keeps running (the X server, the
# window manager, the program, a helper) is started with own_start, through keeper.py, which
# holds it for the test until the test releases it: even once it has ended, its id is not given
# to another process. So every signal the test sends (own_signal, signal_program, a debugger
# attaching) reaches a process of this test and nothing else on the machine, and the moment it
# ends and how (its exit status, or the signal that ended it) are known exactly.
set -euo pipefail

: "${CLIMATE_MAP:?path of climate-map}"
: "${CLIMATE_SNAPSHOT:?path of climate-snapshot}"
E2E_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# For a ThreadSanitizer build of the program: what SDL does among its own locks is not ours.
export TSAN_OPTIONS="${TSAN_OPTIONS:-suppressions=$E2E_HERE/tsan_suppressions.txt}"

for tool in Xvfb openbox xev xdotool wmctrl import convert python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (bash tools/dev.sh test installs it)"
        exit 77
    fi
done

# Debian's python3 (tools/dev.sh installs it) starts in a fraction of the time that a version
# manager's shim first in PATH takes, and the tests run it often.
E2E_PYTHON=/usr/bin/python3
[ -x "$E2E_PYTHON" ] || E2E_PYTHON=python3

E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/climate-e2e.XXXXXX")
mkfifo "$E2E_WORK/nap"
E2E_SERVICES=() # the owned processes of the display (Xvfb, openbox), ended last
X_TROUBLE=""    # why the last start of the display failed
APP_PID=""      # the program's id while the test holds it (start_program to wait_exit)
WID=""
E2E_UNDER_WINE="" # set by the Wine tests (wine_lib.sh): the program runs under Wine
PROGRAM_END=""  # how the program last ended, as wait_exit found it ("exit N", "signal N NAME")
declare -A OWN_PID=() OWN_DIR=() OWN_KEEPER=()
OWN_ORDER=() # the names held, in the order they were started
OWN_COUNT=0

e2e_cleanup() {
    local status=$? i
    end_program_at_exit
    for ((i = ${#OWN_ORDER[@]} - 1; i >= 0; i--)); do
        own_end "${OWN_ORDER[i]}"
    done
    if [ "$status" -ne 0 ] && [ -z "${E2E_KEEP:-}" ]; then
        echo "--- program stderr:"
        cat "$E2E_WORK/stderr" 2>/dev/null || true
        # The test's own folder (CTest names one under the build tree for each test), so that
        # failures of tests run side by side stay apart.
        local keep=${CLIMATE_FAILED:-${TMPDIR:-/tmp}/climate-e2e-failed-$(basename "$0" .sh)-$$}
        rm -rf "$keep" && mkdir -p "$(dirname "$keep")" && cp -r "$E2E_WORK" "$keep" &&
            echo "--- screenshots and logs kept in $keep"
    fi
    rm -rf "$E2E_WORK"
    exit "$status"
}
trap e2e_cleanup EXIT
# A fail in a command substitution or a pipeline ends the test too, not only that subshell.
trap 'exit 1' USR1

fail() {
    echo "FAIL: $*" >&2
    [ "$BASH_SUBSHELL" -eq 0 ] || ! descends_from "$$" || kill -USR1 "$$"
    exit 1
}

# descends_from PID: this (sub)shell is PID or runs below it, so PID is still the process it was.
descends_from() {
    local pid=$BASHPID stat
    while [ "$pid" -gt 1 ]; do
        [ "$pid" != "$1" ] || return 0
        read -r stat <"/proc/$pid/stat" || return 1
        stat=${stat##*) } # the fields after the name: state, parent, ...
        stat=${stat#* }
        pid=${stat%% *}
    done
    return 1
}

# The wall clock in milliseconds.
now_ms() {
    local t=$EPOCHREALTIME
    echo $((${t/[.,]/} / 1000))
}

# nap SECONDS: sleeps without starting a process (a read from a pipe nobody writes to), so that
# close polling costs little on a loaded machine.
nap() { read -r -t "$1" _ <>"$E2E_WORK/nap" || true; }

# within SECONDS COMMAND...: waits until COMMAND succeeds (asked every 0.1 s) or the time is up.
within() {
    local deadline
    deadline=$(($(now_ms) + $1 * 1000))
    shift
    until "$@"; do
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        nap 0.1
    done
}

# --- Processes the test owns ---------------------------------------------------------------------

# own_start NAME [keeper.py options] -- COMMAND...: starts COMMAND as the test's process NAME
# (one of a name at a time) and sets OWN_PID[NAME]; fails the test when it cannot start. Its
# standard streams are the caller's, or files (keeper.py --stdout, --stderr).
own_start() {
    local name=$1 dir deadline
    shift
    [ -z "${OWN_DIR[$name]:-}" ] || fail "$name is running already"
    OWN_COUNT=$((OWN_COUNT + 1))
    dir="$E2E_WORK/own/$OWN_COUNT-$name"
    mkdir -p "$dir"
    mkfifo "$dir/release"
    "$E2E_PYTHON" -I -S "$E2E_HERE/keeper.py" "$dir" "$@" &
    OWN_KEEPER[$name]=$!
    OWN_DIR[$name]=$dir
    OWN_ORDER+=("$name")
    deadline=$(($(now_ms) + 30000))
    until [ -s "$dir/pid" ]; do
        if [ -e "$dir/status" ] || [ "$(now_ms)" -ge "$deadline" ]; then
            own_end "$name"
            fail "cannot start $name: $*"
        fi
        nap 0.005
    done
    read -r "OWN_PID[$name]" <"$dir/pid"
}

# own_running NAME: NAME is held and has not ended.
own_running() { [ -n "${OWN_DIR[$1]:-}" ] && [ ! -e "${OWN_DIR[$1]}/status" ]; }

# own_signal NAME SIGNAL: sends SIGNAL to NAME while the test holds it (once it has ended it is
# a zombie, which no signal harms); false when it is not held.
own_signal() {
    [ -n "${OWN_DIR[$1]:-}" ] || return 1
    kill -s "$2" "${OWN_PID[$1]}" 2>/dev/null
}

# own_end_text NAME: how NAME ended, in words, or "still running".
own_end_text() {
    local line
    own_running "$1" && { echo "still running"; return; }
    read -r line <"${OWN_DIR[$1]}/status"
    end_text "$line"
}

# end_text "exit N"|"signal N NAME [core]": in words.
end_text() {
    local how number name core
    read -r how number name core <<<"$1"
    if [ -z "$how" ]; then
        echo "no end seen"
    elif [ "$how" = exit ]; then
        echo "exit status $number"
    else
        echo "ended by signal $number (${name#SIG})${core:+, core dumped}"
    fi
}

# status_code "exit N"|"signal N NAME": the status a shell gives it: N, or 128 + N.
status_code() {
    local how number
    read -r how number _ <<<"$1"
    if [ "$how" = exit ]; then echo "$number"; else echo $((128 + number)); fi
}

# own_end NAME: lets NAME go: what is left of its process group is ended (politely, then for
# good after 2 s), and it is no longer held.
own_end() {
    local name=$1 kept=() held
    [ -n "${OWN_DIR[$name]:-}" ] || return 0
    printf x 1<>"${OWN_DIR[$name]}/release"
    wait "${OWN_KEEPER[$name]}" 2>/dev/null || true
    unset "OWN_PID[$name]" "OWN_DIR[$name]" "OWN_KEEPER[$name]"
    for held in "${OWN_ORDER[@]}"; do
        [ "$held" = "$name" ] || kept+=("$held")
    done
    OWN_ORDER=("${kept[@]}")
}

# --- The X server ------------------------------------------------------------------------------

# A virtual screen of 1280x1024 on a display number the server picks, with openbox on it.
start_x() {
    start_x_once || fail "no X server with a window manager: $X_TROUBLE:" \
        "$(cat "$E2E_WORK/xvfb.log" "$E2E_WORK/openbox.log" 2>/dev/null)"
    x_started
}

x_started() { :; } # what a front end sets up once the display is there

# Xvfb on a free display from 100 up, then openbox on it; false when either does not come up, with
# X_TROUBLE saying what went wrong.
start_x_once() {
    local display="$E2E_WORK/display" deadline lock number=99
    rm -f "$display"
    X_TROUBLE=""
    # A server that picks its own display (-displayfd) races any other doing so at the same
    # moment: the loser of a number replaces the winner's socket file on its way to the next
    # one, and the winner's display then answers only some clients (seen under load, with other
    # users' servers on the low numbers). The tests' servers take numbers from 100 up that no
    # server holds, one test at a time, the lock held until the server answers.
    exec {lock}>"${TMPDIR:-/tmp}/climate-e2e-display.lock"
    flock "$lock"
    while display_taken $((++number)); do :; done
    echo "$number" >"$display"
    # (The server must not hold the lock.) Without -noreset the server starts over when its
    # last client leaves, and refuses connections meanwhile: the window manager, starting just
    # after the probe that found the display answering, then failed to open it.
    own_start xvfb --stderr "$E2E_WORK/xvfb.log" -- \
        Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp -noreset {lock}>&-
    E2E_SERVICES+=(xvfb)
    deadline=$(($(now_ms) + 20000))
    until display_answers ":$number"; do
        own_running xvfb || X_TROUBLE="Xvfb ended, $(own_end_text xvfb): $(tail -c 300 "$E2E_WORK/xvfb.log")"
        [ "$(now_ms)" -lt "$deadline" ] || X_TROUBLE="Xvfb's display :$number did not answer within 20 s"
        [ -z "$X_TROUBLE" ] || { exec {lock}>&-; return 1; }
        nap 0.05
    done
    exec {lock}>&-
    DISPLAY=":$number"
    export DISPLAY
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER
    start_window_manager
}
# display_taken N: a server holds display N, or its lock or socket is left.
display_taken() {
    [ -e "/tmp/.X$1-lock" ] || [ -e "/tmp/.X11-unix/X$1" ] ||
        grep -q "@/tmp/.X11-unix/X$1\$" /proc/net/unix
}
display_answers() { xwininfo -display "$1" -root >/dev/null 2>&1; }

# openbox on $DISPLAY; false when it does not map windows within 20 s. It answers wmctrl before
# it maps windows, and a window asked to be mapped meanwhile can stay unmapped for good (the
# program, then, waits inside SDL for ever). What proves it ready is a window of its own, a
# probe, that it takes into a frame and maps. While none is, another probe joins the ones
# sent, after 1 s, 2 s more, 3 s more...; the first one mapped ends the wait, and which ones
# were not mapped by then is said.
start_window_manager() {
    own_start openbox --stdout "$E2E_WORK/openbox.log" --stderr "$E2E_WORK/openbox.log" -- \
        openbox --sm-disable
    E2E_SERVICES+=(openbox)
    local deadline probes=0 mapped="" next=0 n unmapped=""
    deadline=$(($(now_ms) + 20000))
    until wmctrl -m >/dev/null 2>&1; do
        own_running openbox ||
            X_TROUBLE="openbox ended, $(own_end_text openbox): $(tail -c 300 "$E2E_WORK/openbox.log")"
        [ "$(now_ms)" -lt "$deadline" ] || X_TROUBLE="openbox did not answer wmctrl within 20 s"
        [ -z "$X_TROUBLE" ] || return 1
        nap 0.05
    done
    while [ -z "$mapped" ] && own_running openbox && [ "$(now_ms)" -lt "$deadline" ]; do
        if [ "$(now_ms)" -ge "$next" ]; then
            probes=$((probes + 1))
            own_start "probe$probes" --stdout "$E2E_WORK/probe-$probes.log" -- \
                xev -name climate-probe -geometry 40x40 -event structure
            next=$(($(now_ms) + probes * 1000))
        fi
        nap 0.05
        for ((n = 1; n <= probes; n++)); do
            probe_mapped "$E2E_WORK/probe-$n.log" && mapped=$n && break
        done
    done
    for ((n = 1; n <= probes; n++)); do
        probe_mapped "$E2E_WORK/probe-$n.log" || unmapped+=" $n"
        own_end "probe$n"
    done
    [ -z "$unmapped" ] || echo "window manager: of $probes probe windows, not mapped" \
        "when ${mapped:+probe $mapped was}${mapped:-the wait ended}:$unmapped" >&2
    [ -n "$mapped" ] || X_TROUBLE="openbox mapped none of $probes probe windows within 20 s"
    [ -n "$mapped" ]
}

# probe_mapped LOG: the probe's events show it taken into a frame and then mapped.
probe_mapped() { [[ "$(<"$1")" == *ReparentNotify*MapNotify* ]]; }

# Ends the X server and window manager started so far.
stop_x() {
    local i
    for ((i = ${#E2E_SERVICES[@]} - 1; i >= 0; i--)); do
        own_end "${E2E_SERVICES[i]}"
    done
    E2E_SERVICES=()
}

# --- The pinned clock ----------------------------------------------------------------------------
# The rules of the pinned clock are the scenario engine's (tests/scenarios/engine.py), for every
# front end. Here the wall clock is pinned with libfaketime, preloaded (the "@" start time that
# faketime -f takes; preloaded directly, the process under test is the program itself, not the
# wrapper that forks it): it starts at a chosen second of 2024-01-01 and runs on, while with
# FAKETIME_DONT_FAKE_MONOTONIC the steady clock the ticks come from stays real.

E2E_SCENARIOS=$(cd "$E2E_HERE/../scenarios" && pwd)
engine() { "$E2E_PYTHON" "$E2E_SCENARIOS/engine.py" "$@"; }

# The preloadable libfaketime.
faketime_library() {
    local found=(/usr/lib/*/faketime/libfaketime.so.1)
    if [ ! -e "${found[0]}" ]; then
        echo "FAIL: libfaketime is not installed (package faketime)" >&2
        return 1
    fi
    echo "${found[0]}"
}

# clock_ms HH:MM:SS: the seed's reading for climate-snapshot's --clock-ms, for a start then.
clock_ms() { engine clock-ms "$1"; }

# clock_env HH:MM:SS|still: the environment, one VAR=value a line, of a program whose wall clock
# starts at that time of day and runs, or (still) stands: it never gets past aligning it.
clock_env() {
    local library faketime
    library=$(faketime_library) || return 1
    if [ "$1" = still ]; then
        faketime="2024-01-01 12:00:00"
    else
        clock_ms "$1" >/dev/null || return 1
        faketime="@2024-01-01 $1"
    fi
    printf '%s\n' TZ=UTC "LD_PRELOAD=$library" "FAKETIME=$faketime" FAKETIME_DONT_FAKE_MONOTONIC=1
}

# --- The program ---------------------------------------------------------------------------------

# launch_program [--program PATH] [--clock HH:MM:SS|still] [--closed "FD..."] [--ignore "SIG..."]
# [VAR=value...]: starts climate-map (or PATH), without the standard streams FD (0, 1, 2) when
# asked, and with the signals SIG (such as INT) ignored from its start, as a shell without job
# control or nohup would start it; every other signal has its default action, as from a
# desktop. Sets APP_PID. It runs where a core dump would be written, with core dumps allowed
# (check_clean_end looks for one); its output and error go to $E2E_WORK/stdout and stderr.
launch_program() {
    local program=$CLIMATE_MAP env=() lines options=() fd
    while [ $# -gt 0 ]; do
        case "$1" in
        --program)
            program=$2
            shift 2
            ;;
        --closed)
            for fd in $2; do options+=(--close "$fd"); done
            shift 2
            ;;
        --ignore)
            for fd in $2; do options+=(--ignore "$fd"); done
            shift 2
            ;;
        --clock)
            lines=$(clock_env "$2") || exit 1
            mapfile -t -O "${#env[@]}" env <<<"$lines"
            shift 2
            ;;
        *) break ;;
        esac
    done
    # It starts in the core directory: a relative path would no longer lead to it.
    [[ "$program" != */* || "$program" = /* ]] || program=$PWD/$program
    mkdir -p "$E2E_WORK/run"
    : >"$E2E_WORK/stdout"
    : >"$E2E_WORK/stderr"
    own_start app --stdout "$E2E_WORK/stdout" --stderr "$E2E_WORK/stderr" --cwd "$E2E_WORK/run" \
        --core "${options[@]}" -- env "${env[@]}" "$@" "$program"
    APP_PID=${OWN_PID[app]}
}

# start_program [launch_program arguments]: launch_program, then waits for the program's window
# (sets WID; a window manager busy elsewhere can take many seconds to map it). The one start made
# again is one that Wine itself failed (cmake/wine-run.sh says what that is), once, noted in
# the build's Wine crash list, which tools/windows_check.sh counts.
start_program() {
    local made
    for made in first again; do
        launch_program "$@"
        WID=$(timeout 30 xdotool search --sync --onlyvisible --name '^Untitled$' | head -n1) || true
        [ -z "$WID" ] || return 0
        root_shot "$E2E_WORK/no-window-$made.png" || true
        program_gone || fail "no window titled Untitled appeared within 30 s (managed:" \
            "$(wmctrl -l 2>&1 | head -c 300))"
        # Wine's own start failed: a SIGSEGV in its loader (dl_iterate_phdr) or status 1, both
        # without a word. Every early end of the program's own says why on standard error, and
        # a fault of its Windows code is a Windows exception, not a signal.
        if [ "$made" = again ] || [ -z "$E2E_UNDER_WINE" ] || [ -s "$E2E_WORK/stderr" ] ||
            ! [[ "$(program_end_text)" =~ ^(exit\ status\ 1$|ended\ by\ signal\ 11\ ) ]]; then
            fail "the program ended without showing its window: $(program_end_text):" \
                "$(head -c 300 "$E2E_WORK/stderr")"
        fi
        echo "Wine failed starting the program: $(program_end_text); made again" >&2
        echo "$(date -u +%FT%TZ) Wine ended with $(program_end_text) starting the window" \
            "($(basename "$0") $*); made again" >>"${CLIMATE_WINE_TEMPLATE:?}.crashes"
        # Its core is Wine's, not one of the program's to be found at the end.
        mkdir -p "$E2E_WORK/wine-crash"
        mv "$E2E_WORK"/run/core* "$E2E_WORK/wine-crash/" 2>/dev/null || true
        own_end app
        APP_PID=""
    done
}

program_running() { own_running app; }
program_gone() { ! program_running; }
program_end_text() { own_end_text app; }

# expect_running WHEN: the program has not ended (WHEN says since what); it fails with the
# program's exit status, or the signal that ended it, when it has.
expect_running() { program_running || fail "the program ended $1: $(program_end_text)"; }

# signal_program SIGNAL: sends SIGNAL (TERM, INT, ...) to the program under test.
signal_program() { own_signal app "$1" || fail "no program to send SIG$1 to"; }

# end_program_at_exit: ends the program when the test ends with it still held, saying so when it
# had ended on its own.
end_program_at_exit() {
    [ -n "${OWN_DIR[app]:-}" ] || return 0
    program_running || echo "--- the program had ended on its own: $(program_end_text)" >&2
    end_program_now
}

# end_program_now: ends the program under test: a polite request, then a kill after 5 s (a
# program stuck before its event loop never sees the request), showing where its threads were.
end_program_now() {
    own_signal app TERM || true
    if ! within 5 program_gone; then
        echo "--- the program did not end when asked; where its threads were:" >&2
        # Held by the test, the id is the program's until it is released.
        if command -v gdb >/dev/null; then
            timeout 30 gdb -batch -p "$APP_PID" -ex 'thread apply all bt' 2>&1 | grep '^#' |
                head -60 >&2 || true
        fi
        own_signal app KILL || true
    fi
    own_end app
    APP_PID=""
}

# start_dialogue [start_program arguments]: starts the program, waits for the 640x480 screen of
# the first question and gives the window the focus.
start_dialogue() {
    start_program "$@"
    within 10 window_has_size 640x480 || fail "window is $(window_size), not 640x480"
    focus_window
}

# focus_window: the window raised by the window manager, and given the input focus by the X
# server itself, which does not depend on how busy the window manager is.
focus_window() {
    timeout 5 xdotool windowactivate --sync "$WID" >/dev/null 2>&1 || true
    timeout 5 xdotool windowfocus --sync "$WID" >/dev/null 2>&1 || true
    within 10 window_focused || fail "cannot give the window the focus"
}
window_focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$WID" ]; }

# Keys go to the focused window as typed keys; events sent to a window directly are ignored.
press() { xdotool key --delay 40 "$@"; }
type_text() { xdotool type --delay 40 "$1"; }

# answer_questions ANSWER...: types each answer and Enter.
answer_questions() {
    local answer
    for answer in "$@"; do
        type_text "$answer"
        press Return
    done
}

window_size() { xdotool getwindowgeometry "$WID" | sed -n 's/.*Geometry: //p'; }
window_has_size() { [ "$(window_size)" = "$1" ]; }
window_position() { xwininfo -id "$WID" | awk '/Absolute upper-left [XY]/ {printf "%s ", $4}'; }

# The process's CPU time in clock ticks (user + system).
cpu_ticks() { awk '{print $14 + $15}' "/proc/$APP_PID/stat"; }

# close_window: asks the window manager to close the window, as a user does (a program the
# test holds must not have ended before).
close_window() {
    local id
    [ -z "${OWN_DIR[app]:-}" ] || expect_running "before its window was closed"
    printf -v id '0x%x' "$WID"
    wmctrl -i -c "$id"
}

# own_wait NAME SECONDS: waits closely (every millisecond) for NAME to end, and lets it go; its
# status is the status (128 + N for a signal N), OWN_ENDED says how it ended and OWN_ENDED_AT
# ($EPOCHREALTIME) when the test saw it. Fails the test when it does not end in time.
own_wait() {
    # The clock is read without starting a process, which a loaded machine would feel.
    local t=$EPOCHREALTIME deadline dir=${OWN_DIR[$1]:?no $1 to wait for}
    deadline=$((${t/[.,]/} + $2 * 1000000))
    until [ -e "$dir/status" ]; do
        t=$EPOCHREALTIME
        [ "${t/[.,]/}" -lt "$deadline" ] || fail "$1 did not end within $2 s"
        nap 0.001
    done
    OWN_ENDED_AT=$EPOCHREALTIME
    read -r OWN_ENDED <"$dir/status"
    own_end "$1"
    return "$(status_code "$OWN_ENDED")"
}

# wait_exit SECONDS: own_wait for the program; PROGRAM_END says how it ended ("exit N", "signal
# N NAME") and PROGRAM_ENDED_AT when.
wait_exit() {
    local status=0
    [ -n "${OWN_DIR[app]:-}" ] || fail "no program to wait for"
    own_wait app "$1" || status=$?
    # shellcheck disable=SC2034 # for the scripts that source this one
    PROGRAM_END=$OWN_ENDED PROGRAM_ENDED_AT=$OWN_ENDED_AT
    APP_PID=""
    return "$status"
}

# check_clean_end WHAT STATUS: status 0, not ended by a signal, no core file, nothing printed.
check_clean_end() {
    local problem
    [ "$2" -eq 0 ] || fail "$1: $(end_text "$PROGRAM_END")"
    problem=$(clean_end_problem)
    [ -z "$problem" ] || fail "$1: $problem"
}

# clean_end_problem: what the ended program left that it should not have: a core file, output
# (the scenarios' error demo prints where its box's buttons are, and only that, with the line
# ends of Windows under Wine).
clean_end_problem() {
    if compgen -G "$E2E_WORK/run/core*" >/dev/null; then
        echo "core dump $(ls "$E2E_WORK/run")"
    elif [ "${DRIVER_PROGRAM:-}" = demo ] &&
        ! grep -qvE $'^(yes|no) [0-9]+ [0-9]+\r?$' "$E2E_WORK/stdout"; then
        [ ! -s "$E2E_WORK/stderr" ] || echo "stderr $(head -c 300 "$E2E_WORK/stderr")"
    elif [ -s "$E2E_WORK/stdout" ]; then
        echo "printed $(head -c 300 "$E2E_WORK/stdout")"
    elif [ -s "$E2E_WORK/stderr" ]; then
        echo "stderr $(head -c 300 "$E2E_WORK/stderr")"
    fi
}

# close_program [WHAT]: closes the window as a user does; the program must end within 10 s, and
# cleanly (check_clean_end).
close_program() {
    local status=0
    close_window
    wait_exit 10 || status=$?
    check_clean_end "${1:-closing}" "$status"
}

# --- Pictures ------------------------------------------------------------------------------------

shot() { import -window "$WID" "png:$1" 2>/dev/null; }
root_shot() { import -window root "png:$1" 2>/dev/null; }

picture() { "$E2E_PYTHON" "$E2E_SCENARIOS/picture.py" "$@"; }

# shows_typed EXPECTED: the window shows EXPECTED (climate-snapshot's page of the questions), the
# one character cell of the waiting input cursor apart.
shows_typed() { shot "$E2E_WORK/window.png" && picture cursor "$E2E_WORK/window.png" "$1"; }

# show_shot FILE NAME: with E2E_SHOTS set to a directory, keeps a copy of the screenshot there
# for a person to look at.
show_shot() {
    if [ -n "${E2E_SHOTS:-}" ]; then
        mkdir -p "$E2E_SHOTS" && cp "$1" "$E2E_SHOTS/$(basename "$0" .sh)-$2.png"
    fi
}

# still_shot FILE: a screenshot that the next one, a quarter of a second later, repeats (nothing
# moves); false when the picture keeps changing for 5 s and more.
still_shot() {
    shot "$1" || return 1
    for _ in $(seq 20); do
        nap 0.25
        shot "$E2E_WORK/still.png" || return 1
        picture same "$1" "$E2E_WORK/still.png" 2>/dev/null && return 0
        mv "$E2E_WORK/still.png" "$1"
    done
    return 1
}

# picture_moving: two shots a tenth of a second apart differ.
picture_moving() {
    shot "$E2E_WORK/moving1.png" || return 1
    nap 0.1
    shot "$E2E_WORK/moving2.png" || return 1
    picture differ "$E2E_WORK/moving1.png" "$E2E_WORK/moving2.png" 2>/dev/null
}

# paused_shot FILE: suspends the logic with Pause and takes the picture it leaves; the next key
# press (resume) ends the suspension.
paused_shot() {
    press Pause
    still_shot "$1" || fail "the picture does not stand still after Pause"
    picture drawn "$1" || fail "after Pause the window shows nothing"
}
resume() { press x; } # the key that ends a pause never reaches the program

# --- climate-snapshot ----------------------------------------------------------------------------

# snapshot FILE OPTION...: climate-snapshot's picture for the OPTIONS (such as --questions-only,
# --clock-ms, --type, --passes, --grids) in FILE.
snapshot() {
    local file=$1
    shift
    "$CLIMATE_SNAPSHOT" "$@" --png "$file" || fail "climate-snapshot $* failed"
}

# land_snapshots FIRST COUNT TYPED PASSES: climate-snapshot's map after the keys TYPED, drawn in
# PASSES, for the starts aligned to each of the COUNT seconds (of the day) from FIRST on, each read
# on the second and a tick late, in $E2E_WORK/land-SECOND-LATE.png; their names, in that order,
# in LANDS (the lands a start pinned to FIRST may show, however long it took).
land_snapshots() {
    local second late
    LANDS=()
    for ((second = $1; second < $1 + $2; second++)); do
        for late in 0 55; do
            snapshot "$E2E_WORK/land-$second-$late.png" --clock-ms $((second * 1000 + late)) \
                --type "$3" --passes "$4"
            LANDS+=("$E2E_WORK/land-$second-$late.png")
        done
    done
}

# halved_land PICTURE LAND...: PICTURE is one of the LANDs shrunk to half, each pixel the average
# of four; LAND is then that one.
halved_land() {
    local picture=$1 land
    shift
    for land in "$@"; do
        convert "$land" -scale 50% "$E2E_WORK/halved.png"
        # ImageMagick's box average rounds its own way: one step of 255 apart at most.
        # shellcheck disable=SC2034 # for the test that asked
        [ "$(compare -metric AE -fuzz 0.5% "$picture" "$E2E_WORK/halved.png" null: 2>&1)" = 0 ] &&
            LAND=$land && return 0
    done
    return 1
}

# --- A slow start's land -------------------------------------------------------------------------
# How long the program takes to start is no part of what is tested: a start slower than the pin
# allows draws the land of a later reading (engine.py seed-readings). A test makes the pictures
# that depend on the seed for each of those readings, and where its first map is not of the
# pin's own, finds the reading whose pictures it fits.

# prepare_seeds HH:MM:SS FUNCTION: FUNCTION MS makes the test's pictures that depend on the seed
# for the reading MS in $W; made in $W/seed-MS for every reading a start then may take its seed
# from, the pin's own copied to $W.
prepare_seeds() {
    local ms folder=$W
    SEED_READINGS=$(engine seed-readings "$1") || exit 1
    for ms in $SEED_READINGS; do
        mkdir -p "$folder/seed-$ms"
        W=$folder/seed-$ms "$2" "$ms"
    done
    use_seed "${SEED_READINGS%%$'\n'*}"
}

# use_seed MS: the pictures of the reading MS in $W; SEED_MS is MS.
use_seed() {
    # shellcheck disable=SC2034 # the tests' checks read it
    SEED_MS=$1
    if compgen -G "$W/seed-$1/*" >/dev/null; then cp "$W/seed-$1/"* "$W/"; fi
}

# adopt_seed CHECK...: the map failed CHECK with the pictures of the reading in use; for 10 s,
# each reading's in turn until CHECK (run with MAP_WAIT=0: one look each) passes, whose pictures
# are kept and which is said. Fails when none fits.
adopt_seed() {
    local deadline=$((SECONDS + 10)) ms first=${SEED_READINGS%%$'\n'*}
    while [ "$SECONDS" -le "$deadline" ]; do
        for ms in $SEED_READINGS; do
            use_seed "$ms"
            if MAP_WAIT=0 "$@" >/dev/null 2>&1; then
                echo "the land of the seed of a start $((ms - first)) ms slower than the pin"
                return 0
            fi
        done
    done
    fail "'$*' holds for the land of none of the readings from the pin to" \
        "$((${SEED_READINGS##*$'\n'} - first)) ms later"
}
# shellcheck disable=SC2034 # the tests' checks read it
MAP_WAIT=5 # how long a check of a map waits for it to show

# --- The maps ------------------------------------------------------------------------------------

# expect_revealed_map NAME HH:MM:SS KEYS SCALE SECONDS: once the program started at that pinned
# time has been given KEYS (the five answers), the window shows within SECONDS (as the engine's
# map step waits) every box centre of climate-snapshot's full reveal for the same clock and
# keys, and at scale 1 its panel (or that of a slow start's later reading, which it says).
expect_revealed_map() {
    run_steps --clock "$2" --typed "$3" "map temperature $5"
}

# shows_full_map SNAPSHOT: a screenshot (in $E2E_WORK/map.png) shows every box of the map
# (map size 1) in SNAPSHOT's colour; a sweep paints the altitude map whole at once.
shows_full_map() {
    shot "$E2E_WORK/map.png" &&
        [ "$(picture boxes "$E2E_WORK/map.png" "$1" 2>/dev/null)" = "painted 10000 prefix 10000" ]
}

# reveal_painting REVEAL SWEEP: the temperature reveal runs over the altitude map (map size 1;
# REVEAL and SWEEP are the two full maps): every box shows one of the two maps' colours, and
# between two shots half a second apart more boxes take the reveal's (or all of them have).
# On a busy machine a reveal can take many seconds, so this does not wait for it to end.
reveal_painting() {
    local counts first second total
    shot "$E2E_WORK/painting1.png" || return 1
    counts=$(picture mixed "$E2E_WORK/painting1.png" "$1" "$2") || return 1
    read -r _ first _ total <<<"$counts"
    [ "$first" -gt 0 ] || return 1
    nap 0.5
    shot "$E2E_WORK/painting2.png" || return 1
    counts=$(picture mixed "$E2E_WORK/painting2.png" "$1" "$2") || return 1
    read -r _ second _ total <<<"$counts"
    [ "$second" -gt "$first" ] || [ "$second" -eq "$total" ]
}

# status_text FILE LENGTH: what text row 28 shows from column 2.
status_text() { picture text "$1" 28 2 "$2"; }

# cell_values GRIDS CELL: the cell's temperature and altitude in climate-snapshot's grids.
cell_values() { awk -v cell="$2" '$1 == cell {print $3, $2; exit}' "$1"; }

# --- The scenarios -------------------------------------------------------------------------------
# run_scenario NAME [CASE...]: runs the scenario NAME of tests/scenarios/scenarios.txt (only the
# cases whose row begins with one of CASE, when given) with this file as its driver: the engine
# reads the table, runs its steps and compares the pictures; it asks the driver_ functions
# below for what only a driver knows: how to start the front end, send it keys and read its
# pixels (tests/scenarios/README.md lists what they answer). A script for another front end
# (tests/windows/wine_lib.sh) replaces the ones that differ there.
FRONT_END=linux
# What the front end offers beyond the common steps: a window to close, processor times, a
# window position, full screen as far as the picture's shape allows, a box to click.
DRIVER_CAPABILITIES="close cpu position full-screen=fit click"
SCREEN_SIZE=1280x1024

run_scenario() { serve_engine run "$FRONT_END" "$E2E_WORK/scenario" "$@"; }

# run_steps [--clock HH:MM:SS] [--typed KEYS] STEP...: the engine's STEPs on the program started
# already.
run_steps() { serve_engine steps "$FRONT_END" "$E2E_WORK/scenario" "$@"; }

serve_engine() {
    local line words status=0 finished=false
    coproc ENGINE { exec "$E2E_PYTHON" "$E2E_SCENARIOS/engine.py" "$@"; }
    local from=${ENGINE[0]} to=${ENGINE[1]} engine_pid=$ENGINE_PID
    while IFS= read -r line <&"$from"; do
        IFS=$'\t' read -ra words <<<"$line"
        case "${words[0]}" in
        done)
            finished=true
            break
            ;;
        fail) fail "${words[*]:1}" ;;
        esac
        ANSWER=ok
        "driver_${words[0]}" "${words[@]:1}"
        printf '%s\n' "$ANSWER" >&"$to"
    done
    wait "$engine_pid" || status=$?
    "$finished" || fail "the scenario engine ended before it was done (status $status)"
    return "$status"
}
answer() { ANSWER="ok${*:+ $*}"; }
refuse() { ANSWER="no $*"; }

driver_hello() { answer "$FRONT_END $DRIVER_CAPABILITIES"; }
driver_say() { echo "$*"; }

# driver_start CLOCK PROGRAM SIZE: CLOCK "-" (the time of day), HH:MM:SS or still; PROGRAM map
# or demo (the error demo); waits for the window to be SIZE and gives it the focus.
driver_start() {
    local options=()
    DRIVER_PROGRAM=$2
    [ "$1" = - ] || options+=(--clock "$1")
    [ "$2" = map ] || options+=(--program "${CLIMATE_ERROR_DEMO:?path of climate-error-demo}")
    start_program "${options[@]}"
    within 10 window_has_size "$3" || fail "window is $(window_size), not $3"
    focus_window
    window_settled
}
window_settled() { :; } # the window takes keys once it has the focus

# x_key KEY: the key as xdotool names it. Ctrl+Break is Pause with Ctrl held.
x_key() {
    case "$1" in
    ctrl+Break) echo ctrl+Pause ;;
    *) echo "$1" ;;
    esac
}

# driver_keys KEY...: a character is typed, a name pressed.
driver_keys() {
    local key
    for key in "$@"; do
        if [ "${#key}" -eq 1 ]; then type_text "$key"; else press "$(x_key "$key")"; fi
    done
}

driver_shot() { shot "$1" || refuse "no picture of the window"; }
driver_screen() { root_shot "$1" || refuse "no picture of the screen"; }
driver_title() { answer "$(xdotool getwindowname "$WID")"; }
driver_size() { answer "$(window_size)"; }
driver_full_screen() { if window_has_size "$SCREEN_SIZE"; then answer yes; else answer no; fi; }
driver_position() { answer "$(window_position)"; }
driver_focus() { focus_window; }
driver_running() { if program_running; then answer yes; else answer no "$(program_end_text)"; fi; }
driver_cpu() { answer "$(cpu_ticks) $(getconf CLK_TCK)"; }
driver_close() { close_window; }

# driver_ended SECONDS: how the program ended ("exit N", "signal N NAME") and when.
driver_ended() {
    wait_exit "$1" || true
    answer "$PROGRAM_END $PROGRAM_ENDED_AT"
}
driver_clean() {
    local problem
    problem=$(clean_end_problem)
    [ -z "$problem" ] || refuse "$problem"
}
# driver_end: the end of a run that has not stopped the program: a close, and a clean end.
driver_end() {
    [ -z "${OWN_DIR[app]:-}" ] || close_program "closing at the end of the run"
}

# driver_box: shown when the error box covers most of a window's worth of pixels in its grey,
# none when no pixel is of that grey.
driver_box() {
    local grey size
    shot "$E2E_WORK/box.png" || { refuse "no picture of the window"; return; }
    grey=$(picture count 170,170,170 "$E2E_WORK/box.png")
    size=$(window_size)
    if [ "$grey" -eq 0 ]; then
        answer none
    elif [ $((grey * 640 * 480)) -gt $((5000 * ${size%x*} * ${size#*x})) ]; then
        answer shown
    else
        answer "partly ($grey grey pixels)"
    fi
}

# driver_answer KEY|click-yes|click-no: answers the error box; the demo prints where its
# buttons are.
driver_answer() {
    local x y
    case "$1" in
    click-*)
        read -r x y < <(awk -v b="${1#click-}" '$1 == b {print $2, $3}' "$E2E_WORK/stdout")
        xdotool mousemove --window "$WID" "$x" "$y" click 1
        ;;
    *) driver_keys "$1" ;;
    esac
}

# --- For the reliability trials: many short runs of the program in one X server ----------------

# The start time the trials pin the clock to: aligned at 12:00:03, 1/18.2 s ticks later the
# clock-seeded value is still that of --clock-ms 43203000.
# shellcheck disable=SC2034 # for the scripts that source this one
TRIAL_START=12:00:02

# seed_random: seeds $RANDOM from TRIALS_SEED, or else from the clock, and says which, so that
# TRIALS_SEED=N repeats the random moments of an earlier run. $RANDOM must then be read in this
# shell only: a subshell seeds its own.
seed_random() {
    local seed=${TRIALS_SEED:-$((10#${EPOCHREALTIME#*[.,]} % 32768))}
    RANDOM=$seed
    echo "moments from TRIALS_SEED=$seed"
}

# nap_ms MILLISECONDS: nap for a whole number of milliseconds.
nap_ms() { nap "$(($1 / 1000)).$(printf '%03d' $(($1 % 1000)))"; }

# Latencies in milliseconds, one a line in FILE: "min/median/max over N".
latency_summary() {
    sort -n "$1" | awk '{v[NR] = $1} END {printf "min %s ms, median %s ms, max %s ms over %d", v[1], v[int((NR + 1) / 2)], v[NR], NR}'
}
