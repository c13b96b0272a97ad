# Sourced by every end-to-end test: a private X server with a window manager, the program under
# test started and driven as a user would, and screenshots of what it shows.
#
# Needs: CLIMATE_MAP (the program), CLIMATE_SNAPSHOT (the headless runner) in the environment.
set -euo pipefail

: "${CLIMATE_MAP:?path of climate-map}"
: "${CLIMATE_SNAPSHOT:?path of climate-snapshot}"
E2E_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# For a ThreadSanitizer build of the program: what SDL does among its own locks is not ours.
export TSAN_OPTIONS="${TSAN_OPTIONS:-suppressions=$E2E_HERE/tsan_suppressions.txt}"

for tool in Xvfb openbox xdotool wmctrl import convert python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (bash tools/dev.sh test installs it)"
        exit 77
    fi
done

E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/climate-e2e.XXXXXX")
E2E_SERVICES=() # Xvfb and openbox, ended last
APP_PID=""
WID=""

e2e_cleanup() {
    local status=$?
    if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then
        kill "$APP_PID" 2>/dev/null || true
        wait "$APP_PID" 2>/dev/null || true
    fi
    local i
    for ((i = ${#E2E_SERVICES[@]} - 1; i >= 0; i--)); do
        kill "${E2E_SERVICES[i]}" 2>/dev/null || true
        wait "${E2E_SERVICES[i]}" 2>/dev/null || true
    done
    if [ "$status" -ne 0 ] && [ -z "${E2E_KEEP:-}" ]; then
        echo "--- program stderr:"; cat "$E2E_WORK/stderr" 2>/dev/null || true
        local keep="${TMPDIR:-/tmp}/climate-e2e-failed-$(basename "$0" .sh)"
        rm -rf "$keep" && cp -r "$E2E_WORK" "$keep" && echo "--- screenshots kept in $keep"
    fi
    rm -rf "$E2E_WORK"
    exit "$status"
}
trap e2e_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# retry SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds or the time is up.
retry() {
    local deadline=$(($(now_ms) + $1 * 1000))
    shift
    until "$@"; do
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# A virtual screen of 1280x1024 on a display number the server picks, with openbox on it.
start_x() {
    local attempt
    for attempt in 1 2 3; do
        start_x_once && return 0
        echo "the X server or its window manager did not come up (attempt $attempt); again" >&2
        stop_x
    done
    fail "no X server with a window manager: $(cat "$E2E_WORK/xvfb.log" "$E2E_WORK/openbox.log")"
}

# One try: Xvfb on a display it picks, then openbox on it; false when either does not come up
# (under a heavy load either can fail to start).
start_x_once() {
    local fifo="$E2E_WORK/display"
    rm -f "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>"$E2E_WORK/xvfb.log" &
    E2E_SERVICES+=($!)
    retry 20 test -s "$fifo" || return 1
    export DISPLAY=":$(head -n1 "$fifo")"
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER
    openbox --sm-disable >"$E2E_WORK/openbox.log" 2>&1 &
    local openbox=$!
    E2E_SERVICES+=($openbox)
    wm_running() { wmctrl -m >/dev/null 2>&1 || { kill -0 "$openbox" 2>/dev/null && return 1; return 2; }; }
    local deadline=$(($(now_ms) + 20000)) state
    while [ "$(now_ms)" -lt "$deadline" ]; do
        state=0
        wm_running || state=$?
        [ "$state" -eq 0 ] && return 0
        [ "$state" -eq 2 ] && return 1 # openbox gave up
        sleep 0.1
    done
    return 1
}

# Ends the X server and window manager started so far.
stop_x() {
    local i
    for ((i = ${#E2E_SERVICES[@]} - 1; i >= 0; i--)); do
        kill "${E2E_SERVICES[i]}" 2>/dev/null || true
        wait "${E2E_SERVICES[i]}" 2>/dev/null || true
    done
    E2E_SERVICES=()
}

# start_program [VAR=value...]: starts climate-map and waits for its window (sets APP_PID, WID).
start_program() {
    env "$@" "${START_COMMAND:-$CLIMATE_MAP}" >"$E2E_WORK/stdout" 2>"$E2E_WORK/stderr" &
    APP_PID=$!
    WID=$(timeout 20 xdotool search --sync --onlyvisible --name '^Untitled$' | head -n1) ||
        fail "no window titled Untitled appeared"
    [ -n "$WID" ] || fail "no window titled Untitled appeared"
}

focus_window() {
    local attempt
    for attempt in 1 2 3 4 5; do
        if timeout 5 xdotool windowactivate --sync "$WID" >/dev/null 2>&1 ||
            timeout 5 xdotool windowfocus --sync "$WID" >/dev/null 2>&1; then
            [ "$(xdotool getwindowfocus)" = "$WID" ] && return 0
        fi
        sleep 0.2
    done
    fail "cannot give the window the focus"
}

# Keys go to the focused window as typed keys; events sent to a window directly are ignored.
press() { xdotool key --delay 40 "$@"; }
type_text() { xdotool type --delay 40 "$1"; }

window_size() { xdotool getwindowgeometry "$WID" | sed -n 's/.*Geometry: //p'; }
window_has_size() { [ "$(window_size)" = "$1" ]; }
window_position() { xwininfo -id "$WID" | awk '/Absolute upper-left [XY]/ {printf "%s ", $4}'; }

shot() { import -window "$WID" "png:$1" 2>/dev/null; }
root_shot() { import -window root "png:$1" 2>/dev/null; }

# snapshot FILE KEYS: the headless runner's picture after the five answers typed as KEYS.
snapshot() {
    "$CLIMATE_SNAPSHOT" --questions-only --type "$2" --png "$1" || fail "climate-snapshot failed"
}

picture() { python3 "$E2E_HERE/picture.py" "$@"; }

# Waits up to SECONDS for the program to end and sets EXIT_STATUS; fails when it does not.
wait_exit() {
    local deadline=$(($(now_ms) + $1 * 1000))
    while kill -0 "$APP_PID" 2>/dev/null; do
        [ "$(now_ms)" -lt "$deadline" ] || fail "the program did not end within $1 s"
        sleep 0.002
    done
    EXIT_STATUS=0
    wait "$APP_PID" || EXIT_STATUS=$?
    APP_PID=""
}

# The process's CPU time in clock ticks (user + system).
cpu_ticks() { awk '{print $14 + $15}' "/proc/$APP_PID/stat"; }

# show_shot FILE NAME: with E2E_SHOTS set to a directory, keeps a copy of the screenshot there
# for a person to look at.
show_shot() {
    if [ -n "${E2E_SHOTS:-}" ]; then
        mkdir -p "$E2E_SHOTS" && cp "$1" "$E2E_SHOTS/$(basename "$0" .sh)-$2.png"
    fi
}

# close_program: closes the window as a user does; the program must end with status 0 and
# must have written nothing to stderr.
close_program() {
    wmctrl -c Untitled
    wait_exit 10
    [ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after closing"
    [ ! -s "$E2E_WORK/stderr" ] || fail "stderr: $(cat "$E2E_WORK/stderr")"
}

# --- The maps, with the clock pinned so the seed is known --------------------------------
# The seed is the clock's first reading, taken as soon as the clock has aligned to the start
# of a wall-clock second. libfaketime, preloaded as stop.sh does (the "@" start time that
# faketime -f takes; preloaded directly, the process under test is the program itself, not
# the wrapper that forks it), starts the wall clock at a chosen second S of 2024-01-01 and
# lets it run; with FAKETIME_DONT_FAKE_MONOTONIC the steady clock the ticks come from stays
# real. The clock aligns to S + 1, and with S mod 5 = 2 the reading keeps its 1/18.2 s tick
# for the first 49 ms of that second.
FAKETIME_LIBRARY=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n1)

# start_pinned HH:MM:SS [VAR=value...]: starts climate-map with its wall clock at that time
# of day and waits for the 640x480 screen of the first question. Sets CLOCK_MS, the seed's
# reading for climate-snapshot's --clock-ms, and LATE_CLOCKS, the readings of a start too
# slow for the pin: the seed a tick late, the alignment a second late, or both.
start_pinned() {
    [ -n "$FAKETIME_LIBRARY" ] || fail "libfaketime is not installed (package faketime)"
    local second=$((10#${1:0:2} * 3600 + 10#${1:3:2} * 60 + 10#${1:6:2}))
    [ $((second % 5)) -eq 2 ] || fail "start_pinned $1: the second of the day is not 2 mod 5"
    CLOCK_MS=$(((second + 1) * 1000))
    LATE_CLOCKS="$((CLOCK_MS + 55)) $((CLOCK_MS + 1000)) $((CLOCK_MS + 1055))"
    start_program LD_PRELOAD="$FAKETIME_LIBRARY" FAKETIME="@2024-01-01 $1" \
        FAKETIME_DONT_FAKE_MONOTONIC=1 TZ=UTC "${@:2}"
    retry 10 window_has_size 640x480 || fail "window is $(window_size), not 640x480"
}

# answer_questions ANSWER...: types each answer and Enter.
answer_questions() {
    local answer
    for answer in "$@"; do
        type_text "$answer"
        press Return
    done
}

# map_snapshots NAME KEYS PASSES [OPTIONS...]: climate-snapshot's pictures after PASSES passes
# of the display loop, for the pinned clock in $E2E_WORK/NAME.png and for each late one in
# $E2E_WORK/NAME-late-N.png. OPTIONS (such as --grids FILE) go to the pinned run only.
map_snapshots() {
    local name=$1 keys=$2 passes=$3 clock n=0
    shift 3
    "$CLIMATE_SNAPSHOT" --clock-ms "$CLOCK_MS" --type "$keys" --passes "$passes" \
        --png "$E2E_WORK/$name.png" "$@" || fail "climate-snapshot failed"
    for clock in $LATE_CLOCKS; do
        n=$((n + 1))
        "$CLIMATE_SNAPSHOT" --clock-ms "$clock" --type "$keys" --passes "$passes" \
            --png "$E2E_WORK/$name-late-$n.png" || fail "climate-snapshot failed"
    done
}

# late_snapshots NAME: the late pictures map_snapshots made for NAME.
late_snapshots() { ls "$E2E_WORK/$1"-late-*.png; }

# await_map SECONDS KIND SCALE EXPECTED [LATE...]: takes screenshots, each in
# $E2E_WORK/window.png, until one shows the map of EXPECTED as `picture KIND` compares them
# (status 0), or the map of one of LATE, which means the program started too slowly for
# its pinned clock (status 2), or SECONDS pass without progress (status 1). Progress is a
# temperature map with fewer box centres left to reveal (the reveal gives up the processor
# once a cell, so on a busy machine it slows down); it gets three times SECONDS at most.
# Sets COMPARED to what the last comparison found.
await_map() {
    local now=$(now_ms) kind=$2 scale=$3 place fewest=""
    local deadline=$((now + $1 * 1000)) cap=$((now + 3 * $1 * 1000)) patience=$(($1 * 1000))
    shift 3
    while :; do
        if shot "$E2E_WORK/window.png" && place=$(picture "$kind" "$E2E_WORK/window.png" \
            "$scale" "$@" 2>"$E2E_WORK/compared"); then
            COMPARED=$(cat "$E2E_WORK/compared")
            [ "$place" = 1 ] && return 0
            echo "the window shows the map of $(basename "${!place}"):" \
                "the program started too slowly for its pinned clock"
            return 2
        fi
        COMPARED=$(cat "$E2E_WORK/compared")
        now=$(now_ms)
        if [[ "$place" =~ ^differ\ ([0-9]+)$ ]] &&
            [ "${BASH_REMATCH[1]}" -lt "${fewest:-999999}" ]; then
            fewest=${BASH_REMATCH[1]}
            deadline=$((now + patience < cap ? now + patience : cap))
        fi
        [ "$now" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# pinned_attempts COMMAND...: runs COMMAND, one run of the program with a pinned clock, again
# (up to three times in all) while it returns 2, the status of a start too slow for the pin.
pinned_attempts() {
    local attempt status
    for attempt in 1 2 3; do
        status=0
        "$@" || status=$?
        [ "$status" -eq 2 ] || return "$status"
        echo "attempt $attempt of '$*' started too slowly"
        if [ -n "$APP_PID" ]; then
            kill "$APP_PID" 2>/dev/null || true
            wait "$APP_PID" 2>/dev/null || true
            APP_PID=""
        fi
    done
    fail "'$*' started too slowly for its pinned clock three times"
}

# stable_shot FILE: a screenshot that the next one, a tenth of a second later, repeats.
stable_shot() {
    local attempt
    shot "$1"
    for attempt in $(seq 50); do
        sleep 0.1
        shot "$E2E_WORK/stable.png"
        if picture same "$1" "$E2E_WORK/stable.png" 2>/dev/null; then
            return 0
        fi
        mv "$E2E_WORK/stable.png" "$1"
    done
    fail "the picture does not stand still"
}

# paused_shot FILE: suspends the logic with Pause and takes the picture it leaves; the next
# key press (resume) ends the suspension.
paused_shot() {
    press Pause
    stable_shot "$1"
}
resume() { press x; } # the key that ends a pause never reaches the program

# A number as the program prints it as an item: a sign (blank or "-"), the digits, a blank.
number_item() {
    local v=$1
    [ "$v" != -0 ] || v=0 # the grids' negative zero prints as 0
    if [ "${v:0:1}" = - ]; then printf '%s ' "$v"; else printf ' %s ' "$v"; fi
}

# sweep_status CELL TEMPERATURE ALTITUDE: the altitude sweep's status line from column 2, the
# three number items in print zones (columns 2, 15 and 29).
sweep_status() {
    printf '%-13s%-14s%s' "$(number_item "$1")" "$(number_item "$2")" "$(number_item "$3")"
}

# cell_values GRIDS CELL: the cell's temperature and altitude in climate-snapshot's grids.
cell_values() { awk -v cell="$2" '$1 == cell {print $3, $2}' "$1"; }

# status_text FILE LENGTH: what text row 28 shows from column 2.
status_text() { picture text "$1" 28 2 "$2"; }

# expect_sweep_status FILE GRIDS CELLS WHAT: the status line in the screenshot is the altitude
# sweep's for one of cells 1..CELLS, with its values in climate-snapshot's GRIDS (later
# characters may be left from longer earlier numbers). Sets SHOWN_CELL.
expect_sweep_status() {
    local shown expected
    shown=$(status_text "$1" 40)
    SHOWN_CELL=$(echo "$shown" | awk '{print $1}')
    [[ "$SHOWN_CELL" =~ ^[0-9]+$ ]] && [ "$SHOWN_CELL" -ge 1 ] && [ "$SHOWN_CELL" -le "$3" ] ||
        fail "$4: the status line '$shown' does not start with a cell of the sweep"
    expected=$(sweep_status "$SHOWN_CELL" $(cell_values "$2" "$SHOWN_CELL"))
    [ "${shown:0:${#expected}}" = "$expected" ] ||
        fail "$4: the status line shows '$shown', not '$expected'"
    echo "$4: suspended at cell $SHOWN_CELL; status line '$expected'"
}

# --- For the reliability trials: many short runs of the program in one X server. ---

# mark_time VAR: the wall clock in microseconds into VAR, without starting a process.
mark_time() {
    local t=$EPOCHREALTIME
    printf -v "$1" '%s' "${t/[.,]/}"
}

# nap SECONDS: sleeps without starting a process (a read from a pipe nobody writes to).
nap() {
    [ -p "$E2E_WORK/nap" ] || mkfifo "$E2E_WORK/nap" 2>/dev/null || true
    read -r -t "$1" _ <>"$E2E_WORK/nap" || true
}
nap_ms() { nap "$(($1 / 1000)).$(printf '%03d' $(($1 % 1000)))"; }

# The clock pinned for a known seed: the program starts at 12:00:02 (43202 s, 2 mod 5), aligns to
# 12:00:03, and 1/18.2 s ticks later the clock-seeded value is still that of --clock-ms 43203000.
PINNED_CLOCK_MS=43203000
pinned_clock_env() {
    local library
    library=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n1)
    [ -n "$library" ] || fail "libfaketime is not installed (package faketime)"
    PINNED_CLOCK=(TZ=UTC LD_PRELOAD="$library" "FAKETIME=@2024-01-01 12:00:02"
        FAKETIME_DONT_FAKE_MONOTONIC=1)
    # A clock that stands still: the program never gets past aligning it.
    STILL_CLOCK=(TZ=UTC LD_PRELOAD="$library" "FAKETIME=2024-01-01 12:00:00"
        FAKETIME_DONT_FAKE_MONOTONIC=1)
}

# start_trial_program [VAR=value...]: start_program, run where a core dump would be written
# (checked by check_clean_end) and with core dumps allowed.
start_trial_program() {
    mkdir -p "$E2E_WORK/run"
    START_COMMAND="$E2E_HERE/run_with_cores.sh" start_program CORE_DIR="$E2E_WORK/run" \
        PROGRAM="$CLIMATE_MAP" "$@"
}

# wait_end SECONDS: waits closely (every millisecond) for the program to end; sets END_US
# (mark_time) and EXIT_STATUS. Fails, after a stack dump attempt, when it does not end in time.
wait_end() {
    local deadline
    mark_time deadline
    deadline=$((deadline + $1 * 1000000))
    while kill -0 "$APP_PID" 2>/dev/null; do
        mark_time END_US
        if [ "$END_US" -ge "$deadline" ]; then
            fail "the program did not end within $1 s (hang)"
        fi
        nap 0.001
    done
    mark_time END_US
    EXIT_STATUS=0
    wait "$APP_PID" || EXIT_STATUS=$?
    APP_PID=""
}

# check_clean_end WHAT: status 0, not ended by a signal, no core file, nothing printed.
check_clean_end() {
    if [ "$EXIT_STATUS" -gt 128 ]; then
        fail "$1: ended by signal $((EXIT_STATUS - 128)) ($(kill -l $((EXIT_STATUS - 128))))"
    fi
    [ "$EXIT_STATUS" -eq 0 ] || fail "$1: exit status $EXIT_STATUS"
    if compgen -G "$E2E_WORK/run/core*" >/dev/null; then
        fail "$1: core dump $(ls "$E2E_WORK/run")"
    fi
    [ ! -s "$E2E_WORK/stdout" ] || fail "$1: printed $(head -c 300 "$E2E_WORK/stdout")"
    [ ! -s "$E2E_WORK/stderr" ] || fail "$1: stderr $(head -c 300 "$E2E_WORK/stderr")"
}

# Latencies in milliseconds, one a line in FILE: "min/median/max over N".
latency_summary() {
    sort -n "$1" | awk '{v[NR] = $1} END {printf "min %s ms, median %s ms, max %s ms over %d", v[1], v[int((NR + 1) / 2)], v[NR], NR}'
}

# pictures_equal A B: the two pictures hold the same pixels (quicker than picture same).
pictures_equal() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }

# random_between LOW HIGH: a whole number from LOW to HIGH into PICK (from $RANDOM).
random_between() { PICK=$(($1 + RANDOM % ($2 - $1 + 1))); }

# pinned_snapshot FILE KEYS PASSES [--grids FILE...]: climate-snapshot's picture for the pinned
# clock after the answers typed as KEYS and PASSES passes of the display loop.
pinned_snapshot() {
    local file=$1 keys=$2 passes=$3
    shift 3
    "$CLIMATE_SNAPSHOT" --clock-ms "$PINNED_CLOCK_MS" --type "$keys" --passes "$passes" \
        --png "$file" "$@" || fail "climate-snapshot failed"
}

# still_shot FILE: waits until two shots a quarter of a second apart are the same (nothing
# moves) and keeps the second as FILE.
still_shot() {
    local attempt
    for attempt in $(seq 1 20); do
        shot "$E2E_WORK/still.png"
        nap 0.25
        shot "$1"
        pictures_equal "$E2E_WORK/still.png" "$1" && return 0
    done
    return 1
}

# picture_moving: two shots a tenth of a second apart differ.
picture_moving() {
    shot "$E2E_WORK/moving1.png"
    nap 0.1
    shot "$E2E_WORK/moving2.png"
    ! pictures_equal "$E2E_WORK/moving1.png" "$E2E_WORK/moving2.png"
}

# reveal_painting REVEAL SWEEP: the temperature reveal runs over the altitude map (map size 1;
# REVEAL and SWEEP are the two full maps): every box shows one of the two maps' colours, and
# between two shots half a second apart more boxes take the reveal's (or all of them have).
# On a busy machine a reveal can take many seconds, so this does not wait for it to end.
reveal_painting() {
    local counts first second total
    shot "$E2E_WORK/painting1.png"
    counts=$(picture mixed "$E2E_WORK/painting1.png" "$1" "$2") || return 1
    read -r _ first _ total <<<"$counts"
    [ "$first" -gt 0 ] || return 1
    nap 0.5
    shot "$E2E_WORK/painting2.png"
    counts=$(picture mixed "$E2E_WORK/painting2.png" "$1" "$2") || return 1
    read -r _ second _ total <<<"$counts"
    [ "$second" -gt "$first" ] || [ "$second" -eq "$total" ]
}
