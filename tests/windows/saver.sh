#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# climate-map.scr under Wine, as Windows runs a screen saver: /c opens its settings dialog,
# whose choices (set with the keyboard) the user's registry keeps; /s then fills the screen
# with the map of those settings, as climate-snapshot.exe draws it for the same clock, and a
# key press or a moved mouse ends it with status 0; /p draws into the preview window it is given, the map shrunk
# to fit, and ends with status 0 when that window goes away; a land code typed into the dialog
# makes /s show that land, pixel for pixel, whatever the clock.
source "$(dirname "$0")/../e2e/e2e_lib.sh"
source "$(dirname "$0")/wine_lib.sh"
: "${CLIMATE_SAVER:?command running climate-map.scr}"
: "${PREVIEW_PARENT:?command running preview_parent.exe}"

START=12:00:02
SECONDS_TRIED=30

# run_saver [--clock HH:MM:SS] ARGUMENT...: the saver, held as the program under test.
run_saver() {
    local env=() lines
    if [ "$1" = --clock ]; then
        lines=$(clock_env "$2") || exit 1
        mapfile -t env <<<"$lines"
        shift 2
    fi
    mkdir -p "$E2E_WORK/run"
    : >"$E2E_WORK/stdout"
    : >"$E2E_WORK/stderr"
    own_start app --stdout "$E2E_WORK/stdout" --stderr "$E2E_WORK/stderr" --cwd "$E2E_WORK/run" \
        -- env "${env[@]}" "$CLIMATE_SAVER" "$@"
    # shellcheck disable=SC2034 # the harness reads it
    APP_PID=${OWN_PID[app]}
}

# ended_cleanly WHAT SECONDS: the saver ends within SECONDS with status 0.
ended_cleanly() {
    local status=0
    wait_exit "$2" || status=$?
    [ "$status" -eq 0 ] || fail "$1: $(end_text "$PROGRAM_END")"
}

settings() {
    WINEPREFIX=$CLIMATE_WINEPREFIX wine reg query 'HKCU\Software\climate-map\Screen saver' \
        /v Options 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p'
}

# open_settings: /c, its settings dialog up and taking keys.
open_settings() {
    local dialog
    run_saver /c
    dialog=$(window_named "Climate Map screen saver") || fail "/c opened no settings dialog"
    [ -n "$dialog" ] || fail "/c opened no settings dialog"
    nap 1
    xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus "$dialog"
    nap 0.5
}

start_x

echo "--- /c: the settings dialog, set with the keyboard: February, the altitude map, full speed"
[ -z "$(settings)" ] || fail "the fresh prefix has settings already: $(settings)"
open_settings
# The month list has the focus; Tab goes on to the map, the two marks, the size and the pace.
press Down Down Tab Down Tab Tab Tab Tab Home Return
ended_cleanly "the settings dialog's OK" 10
kept=$(settings)
echo "kept: $kept"
[ "$kept" = "--month 2 --map altitude --freezing-line on --high-ground on --size 1 --pace full --hold 10" ] ||
    fail "the dialog kept '$kept'"

echo "--- /s: full screen, the map of the kept settings, ended by a key"
land_snapshots "$(($(clock_ms "$START") / 1000))" "$SECONDS_TRIED" '2\r1\r1\r1\r1\r' 1
run_saver --clock "$START" /s
screen_shows_land() {
    local place
    root_shot "$E2E_WORK/screen.png" || return 1
    convert "$E2E_WORK/screen.png" -crop 1280x960+0+32 +repage -sample '640x480!' \
        "$E2E_WORK/unscaled.png" || return 1
    place=$(picture sweep "$E2E_WORK/unscaled.png" 1 "${LANDS[@]}" 2>/dev/null) || return 1
    LAND=${LANDS[place - 1]}
}
within 60 screen_shows_land || fail "/s never filled the screen with the map of the kept settings"
echo "the map of $(basename "$LAND") at scale 2 on the whole screen"
# Only the picture: a key ends it.
convert -size 1280x1024 xc:black \( "$LAND" -sample 200% \) -geometry +0+32 -composite \
    "$E2E_WORK/expected.png"
[ "$(compare -metric AE -fuzz 0 "$E2E_WORK/screen.png" "$E2E_WORK/expected.png" null: 2>&1 |
    cut -d' ' -f1)" -lt 16000 ] || fail "/s shows more than the map on black"
saver_window=$(xdotool search --onlyvisible --name '^Untitled$' | head -n1)
[ -n "$saver_window" ] || fail "no saver window"
xdotool windowfocus "$saver_window" 2>/dev/null || true
nap 0.5
press space
ended_cleanly "a key during /s" 10

echo "--- /s again: a start stalled as its window appears is no move; a moved mouse ends it"
xdotool mousemove 600 500
run_saver /s
# Seen as soon as it is there: the stall below comes while it is still going full screen.
saver_seen() {
    saver_window=$(xdotool search --onlyvisible --name '^Untitled$' 2>/dev/null | head -n1)
    [ -n "$saver_window" ]
}
within 20 saver_seen || fail "no saver window"
# Its window opens and goes full screen under the resting mouse. The program stopped meanwhile,
# as a starved machine stops it, reads what that did to the pointer's place in its window
# only long after; it is no move of the mouse all the same.
saver_pid=$(xdotool getwindowpid "$saver_window") || fail "the saver's window names no process"
kill -STOP "$saver_pid"
nap 3
kill -CONT "$saver_pid"
nap 3
expect_running "after its start stalled for 3 s, the mouse untouched"
# A hand on the mouse: it moves until the saver has gone (one move is enough).
step=40
wiggled() {
    ! own_running app || { step=$((-step)) && xdotool mousemove_relative -- "$step" "$step" && false; }
}
within 10 wiggled || true
ended_cleanly "a moved mouse during /s" 10

echo "--- /p: into a 320x240 preview window, the map shrunk to half"
own_start preview --stdout "$E2E_WORK/preview" -- "$PREVIEW_PARENT" 320 240
within 20 test -s "$E2E_WORK/preview" || fail "the test's preview window did not open"
handle=$(head -n1 "$E2E_WORK/preview" | tr -d '\r')
preview=$(window_named Preview) || fail "no preview window on the display"
run_saver --clock "$START" /p "$handle"
preview_shows_land() {
    import -window "$preview" "png:$E2E_WORK/preview.png" 2>/dev/null &&
        halved_land "$E2E_WORK/preview.png" "${LANDS[@]}"
}
within 60 preview_shows_land || fail "the preview never showed the map shrunk"
echo "the map of $(basename "$LAND"), shrunk into the preview"
# The settings close their preview: the saver goes with it.
own_end preview
ended_cleanly "the preview window gone" 10

echo "--- /c with a land code, then /s: that land at scale 2, pixel for pixel"
# A code as the program writes it: its clock reading at the start of its tick.
CODE=v1-093015495-3r7_0_1_0_1_
open_settings
# From the month list on past the map, the marks, the size, the pace and the hold.
press Tab Tab Tab Tab Tab Tab Tab
type_text "$CODE"
press Return
ended_cleanly "the settings dialog's OK" 10
kept=$(settings)
echo "kept: $kept"
[ "$kept" = "--land $CODE --pace full --hold 10" ] || fail "the dialog kept '$kept'"
snapshot "$E2E_WORK/code.png" --land "$CODE" --passes 10000
convert -size 1280x1024 xc:black \( "$E2E_WORK/code.png" -sample 200% \) -geometry +0+32 \
    -composite "$E2E_WORK/code-expected.png"
run_saver --clock "$START" /s
screen_shows_code() {
    root_shot "$E2E_WORK/screen.png" &&
        picture same "$E2E_WORK/screen.png" "$E2E_WORK/code-expected.png" 2>/dev/null
}
within 60 screen_shows_code || fail "/s never showed the whole map of $CODE"
echo "the map of $CODE on the whole screen"
saver_window=$(window_named Untitled) || fail "no saver window"
xdotool windowfocus "$saver_window" 2>/dev/null || true
nap 0.5
press space
ended_cleanly "a key during /s" 10
echo "PASS"
