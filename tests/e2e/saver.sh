#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# climate-map-saver as the screen saver daemon runs its hacks: in the window it is handed
# ($XSCREENSAVER_WINDOW) it shows, at that window's largest whole scale and centred on black,
# the map climate-snapshot draws for the same clock and answers; SIGTERM ends it within 0.5 s
# with status 0 and no word; a short hold at a fast pace brings new land from the clock;
# --root draws on the root window; a preview smaller than the page shows the map shrunk; with
# --land the code's land, pixel for pixel whatever the clock, and after the hold that land again.
set -euo pipefail
: "${CLIMATE_SAVER:?path of climate-map-saver}"
: "${SAVER_PARENT:?path of saver_parent}"
source "$(dirname "$0")/e2e_lib.sh"

START=12:00:02 # the pinned start: the clock aligns to 12:00:03
ANSWERS=(--month 7 --map temperature --freezing-line on --high-ground on --size 1)
TYPED='7\r0\r1\r1\r1\r'
SECONDS_TRIED=30 # seconds of clock readings tried for a land

# start_parent WIDTH HEIGHT: the daemon's window, in PARENT.
start_parent() {
    ! own_running parent || own_end parent
    own_start parent --stdout "$E2E_WORK/parent" -- "$SAVER_PARENT" "$1" "$2"
    within 10 test -s "$E2E_WORK/parent" || fail "the test's parent window did not open"
    PARENT=$(head -n1 "$E2E_WORK/parent")
}

# start_saver [VAR=value...] -- OPTION...: the saver with the pinned clock and the options.
start_saver() {
    local env=() lines
    lines=$(clock_env "$START") || exit 1
    mapfile -t env <<<"$lines"
    while [ "$1" != -- ]; do
        env+=("$1")
        shift
    done
    shift
    mkdir -p "$E2E_WORK/run"
    : >"$E2E_WORK/stdout"
    : >"$E2E_WORK/stderr"
    own_start app --stdout "$E2E_WORK/stdout" --stderr "$E2E_WORK/stderr" --cwd "$E2E_WORK/run" \
        --core -- env "${env[@]}" "$CLIMATE_SAVER" "$@"
    # shellcheck disable=SC2034 # the harness reads it
    APP_PID=${OWN_PID[app]}
}

# shows_land SHOT SCALE LEFT TOP: the picture in SHOT at that scale and place, brought back to
# 640x480, shows every box centre of one of LANDS; LAND is then that snapshot.
shows_land() {
    local place
    convert "$1" -crop "$((640 * $2))x$((480 * $2))+$3+$4" +repage -sample "640x480!" \
        "$E2E_WORK/unscaled.png" || return 1
    # The whole reveal's status line, read first: comparing with every land takes longer.
    [ "$(status_text "$E2E_WORK/unscaled.png" 5)" = " 9999" ] || return 1
    place=$(picture centres "$E2E_WORK/unscaled.png" 1 "${LANDS[@]}" 2>/dev/null) || return 1
    LAND=${LANDS[place - 1]}
}

# placed SNAPSHOT WIDTH HEIGHT SCALE LEFT TOP FILE: SNAPSHOT at that whole scale, its top-left
# corner at LEFT,TOP, on black of WIDTHxHEIGHT.
placed() {
    convert -size "$2x$3" xc:black \( "$1" -sample "$((100 * $4))%" \) -geometry "+$5+$6" \
        -composite "$7"
}

parent_shot() { import -window "$PARENT" "png:$1" 2>/dev/null; }
parent_shows_land() { parent_shot "$E2E_WORK/parent.png" && shows_land "$E2E_WORK/parent.png" "$@"; }

# end_by_term: SIGTERM ends the saver within 0.5 s, with status 0, no core and nothing printed.
end_by_term() {
    local sent status=0 took
    expect_running "before SIGTERM"
    sent=$EPOCHREALTIME
    signal_program TERM
    wait_exit 5 || status=$?
    took=$(((${PROGRAM_ENDED_AT/[.,]/} - ${sent/[.,]/}) / 1000))
    check_clean_end "SIGTERM" "$status"
    [ "$took" -lt 500 ] || fail "SIGTERM took $took ms to end the saver"
    echo "SIGTERM ended the saver with status 0 in $took ms"
}

start_x
first=$(($(clock_ms "$START") / 1000))
land_snapshots "$first" "$SECONDS_TRIED" "$TYPED" 10000

echo "--- in the daemon's window: 1280x1000, the map at scale 2 from 0,20"
start_parent 1280 1000
start_saver XSCREENSAVER_WINDOW="$PARENT" -- "${ANSWERS[@]}" --pace full --hold 600
within 30 parent_shows_land 2 0 20 || fail "the daemon's window never showed a whole map of the pinned start"
echo "the map of $(basename "$LAND")"
# Held, the whole picture stands: the page as climate-snapshot's, scaled, on black.
placed "$LAND" 1280 1000 2 0 20 "$E2E_WORK/expected.png"
parent_shot "$E2E_WORK/held.png" || fail "no picture of the daemon's window"
picture same "$E2E_WORK/held.png" "$E2E_WORK/expected.png" ||
    fail "the held map is not climate-snapshot's at scale 2, centred on black"
[ "$(xdotool getwindowgeometry "$PARENT" | sed -n 's/.*Geometry: //p')" = 1280x1000 ] ||
    fail "the saver changed the size of the window it was handed"
end_by_term

echo "--- --hold 1 at a fast pace: new land from the clock, in an 800x600 window at scale 1"
start_parent 800 600
start_saver XSCREENSAVER_WINDOW="$PARENT" -- "${ANSWERS[@]}" --pace 10000 --hold 1
within 30 parent_shows_land 1 80 60 || fail "no whole map of the pinned start"
earlier=$LAND
echo "first the map of $(basename "$earlier")"
later_land() { parent_shows_land 1 80 60 && [ "$LAND" != "$earlier" ]; }
within 60 later_land || fail "no new land followed the first map's hold"
[[ "$(basename "$LAND")" > "$(basename "$earlier")" ]] ||
    fail "the new land, $(basename "$LAND"), is not of a later clock than $(basename "$earlier")"
echo "then the map of $(basename "$LAND")"
end_by_term

echo "--- --land: the code's own land, not the pinned clock's, and after the hold the same again"
# A month typed and rubbed out nine times over: some four seconds of typing at every start.
CODE=v1-093015500-1r2r3r4r5r6r7r8r9r13rr7_0_1_0_1_
snapshot "$E2E_WORK/code.png" --land "$CODE" --passes 10000
placed "$E2E_WORK/code.png" 800 600 1 80 60 "$E2E_WORK/code-expected.png"
start_parent 800 600
start_saver XSCREENSAVER_WINDOW="$PARENT" -- --land "$CODE" --pace 10000 --hold 3
shows_code() {
    parent_shot "$E2E_WORK/code-shot.png" &&
        picture same "$E2E_WORK/code-shot.png" "$E2E_WORK/code-expected.png" 2>/dev/null
}
leaves_code() { parent_shot "$E2E_WORK/code-shot.png" && ! shows_code; }
within 30 shows_code || fail "the daemon's window never showed the whole map of $CODE"
echo "the whole map of $CODE, pixel for pixel"
within 30 leaves_code || fail "the map of $CODE stayed after its hold of 3 s"
within 30 shows_code || fail "after the hold the map of $CODE did not come again"
echo "after the hold, the same map again"
end_by_term

echo "--- a preview of 320x240: the map shrunk to half, each pixel the average of four"
start_parent 320 240
start_saver XSCREENSAVER_WINDOW="$PARENT" -- "${ANSWERS[@]}" --pace full --hold 600
shrunk_land() { parent_shot "$E2E_WORK/preview.png" && halved_land "$E2E_WORK/preview.png" "${LANDS[@]}"; }
within 30 shrunk_land || fail "the preview never showed a whole map shrunk"
echo "the map of $(basename "$LAND"), shrunk"
end_by_term
own_end parent

echo "--- --root: on the root window, 1280x1024, at scale 2 from 0,32"
start_saver -- "${ANSWERS[@]}" --pace full --hold 600 --root
root_shows_land() { root_shot "$E2E_WORK/root.png" && shows_land "$E2E_WORK/root.png" 2 0 32; }
within 30 root_shows_land || fail "the root window never showed a whole map"
echo "the map of $(basename "$LAND")"
end_by_term

echo "--- refused: a window that is not there, an option it does not take, a bad land code"
start_saver -- --window-id 0x7fffff0
wait_exit 10 || true
[ "$PROGRAM_END" = "exit 2" ] || fail "a missing window: $(end_text "$PROGRAM_END"), not status 2"
grep -q '^climate-map-saver: no window with the id ' "$E2E_WORK/stderr" ||
    fail "a missing window: $(cat "$E2E_WORK/stderr")"
status=0
"$CLIMATE_SAVER" --pace 42 >"$E2E_WORK/stdout" 2>"$E2E_WORK/stderr" || status=$?
[ "$status" -eq 2 ] || fail "--pace 42: status $status, not 2"
grep -q "^climate-map-saver: --pace takes one of the paces of Ctrl+F11 (full, 10000, 3000, 1000, 300, 100, 30 steps a second), not '42'\$" \
    "$E2E_WORK/stderr" || fail "--pace 42: $(cat "$E2E_WORK/stderr")"
refused_with() {
    local status=0 said=$1
    shift
    "$CLIMATE_SAVER" "$@" >"$E2E_WORK/stdout" 2>"$E2E_WORK/stderr" || status=$?
    [ "$status" -eq 2 ] || fail "$*: status $status, not 2"
    [ "$(cat "$E2E_WORK/stderr")" = "climate-map-saver: $said" ] ||
        fail "$*: $(cat "$E2E_WORK/stderr")"
    [ ! -s "$E2E_WORK/stdout" ] || fail "$*: printed $(cat "$E2E_WORK/stdout")"
}
refused_with "--land: land code version '2' is not known: this program reads version 1" \
    --land v2-120000000-7_0_0_0_1_
refused_with "--land: 'i' at key 7 of the land code stands for no key the questions take" \
    --land v1-120000000-7_0_0_i_1_
refused_with "--land gives the answers itself: --month cannot go with it" \
    --land "$CODE" --month 7
echo "PASS"
