#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# climate-map.exe under Wine, in a virtual X server with openbox, against climate-snapshot.exe
# for the same input: the window opens titled "Untitled" and becomes 640x480; the typed answers
# show what the snapshot shows; with the clock pinned by libfaketime the full temperature
# reveal is the snapshot's map; Pause holds the picture until the next key; Alt+Enter shows it
# at the largest whole scale, centred, without changing the screen's mode, and a second one
# brings the window back where it was; closing the window, Ctrl+Break and Ctrl+Scroll Lock end
# it with status 0 and nothing on standard error.
source "$(dirname "$0")/../e2e/e2e_lib.sh"
source "$(dirname "$0")/wine_lib.sh"
start_x
add_break_key

# The answers, a refused character and a Backspace among them.
start_wine_dialogue
[ "$(xdotool getwindowname "$WID")" = Untitled ] || fail "title is '$(xdotool getwindowname "$WID")'"
# The bell has no sound device here; it must not hold anything up.
type_text "1"
press ctrl+g
type_text "x"
press BackSpace
type_text "2"
press Return
answer_questions 0 1 1
type_text "2"
snapshot "$E2E_WORK/expected.png" --questions-only --type '1\ax\b2\r0\r1\r1\r2\r'
matches() { shot "$E2E_WORK/window.png" && picture cursor "$E2E_WORK/window.png" "$E2E_WORK/expected.png"; }
retry 10 matches || fail "the window does not show the typed answers as climate-snapshot does"
show_shot "$E2E_WORK/window.png" answers
close_program "closing while a question waits"
echo "answers as climate-snapshot draws them; closed with status 0"

# The map, with the clock pinned: every box centre of the full reveal is the snapshot's, and
# the panel too; then paused, full screen and back, and the stop the case asks for.
# map_case START MONTH SCALE LINE DOTS STOP
map_case() {
    local start=$1 keys="$2\\r0\\r$4\\r$5\\r$3\\r" scale=$3 how=$6 name="month-$2-scale-$3"
    start_wine_dialogue --clock "$start"
    answer_questions "$2" 0 "$4" "$5" "$3"
    expect_revealed_map "$name" "$start" "$keys" "$scale" 30 || return

    # Paused, the picture holds still; full screen shows it at the largest whole scale,
    # centred on black, on a borderless window over the screen, whose size stays as it is (no
    # mode switch); a second Alt+Enter brings the 640x480 window back where it was. The next
    # key lets the reveal go on.
    local position screen
    position=$(window_position)
    screen=$(xdpyinfo | awk '/dimensions:/ {print $2}')
    paused_shot "$E2E_WORK/paused.png"
    press alt+Return
    retry 10 window_has_size 1280x1024 || fail "$name: full screen: the window is $(window_size)"
    full_screen() {
        root_shot "$E2E_WORK/screen.png" &&
            picture scaled "$E2E_WORK/paused.png" "$E2E_WORK/screen.png" >"$E2E_WORK/fit" 2>&1
    }
    retry 10 full_screen ||
        fail "$name: the full screen is not the picture scaled by whole pixels: $(cat "$E2E_WORK/fit")"
    [ "$(cat "$E2E_WORK/fit")" = "picture 1280x960 at 0,32" ] ||
        fail "$name: full screen shows the $(cat "$E2E_WORK/fit"), not 1280x960 at 0,32"
    [ "$(window_position)" = "0 0 " ] || fail "$name: the full screen window is at $(window_position)"
    [ "$(xdpyinfo | awk '/dimensions:/ {print $2}')" = "$screen" ] ||
        fail "$name: the screen changed from $screen in full screen"
    show_shot "$E2E_WORK/screen.png" "$name-full-screen"
    press alt+Return
    retry 10 window_has_size 640x480 || fail "$name: back from full screen: $(window_size)"
    back_in_place() { [ "$(window_position)" = "$position" ]; }
    retry 5 back_in_place || fail "$name: the window came back at $(window_position), not $position"
    focus_window
    back() { shot "$E2E_WORK/back.png" && picture same "$E2E_WORK/back.png" "$E2E_WORK/paused.png"; }
    retry 10 back || fail "$name: the window does not show the paused picture again after full screen"
    echo "$name: full screen at twice the size on the screen's own mode, and back in place"
    resume
    retry 5 picture_moving || fail "$name: the reveal does not go on after the pause"
    echo "$name: paused and resumed"

    local started
    started=$(now_ms)
    case "$how" in
    close) close_window ;;
    ctrl-break) press ctrl+Break ;;
    ctrl-scroll-lock) press ctrl+Scroll_Lock ;;
    esac
    status=0
    wait_exit 10 || status=$?
    check_clean_end "$how while the map runs" "$status"
    echo "$name: $how: status 0 after $(($(now_ms) - started)) ms"
}
pinned_attempts map_case 12:00:02 7 1 1 1 close
pinned_attempts map_case 06:40:07 1 2 0 0 ctrl-break
pinned_attempts map_case 21:10:12 10 10 1 0 ctrl-scroll-lock
echo "PASS"
