#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The Yes/No box of a run-time error: drawn by the window over the picture, titled with the error,
# answered by Y/N, Enter/Esc or the mouse, not by the pace keys. Yes goes on (and leaves full
# screen), No ends the program with a non-zero status, closing the window ends it with 0.
source "$(dirname "$0")/e2e_lib.sh"
: "${CLIMATE_ERROR_DEMO:?path of climate-error-demo}"
start_x

grey_pixels() { shot "$E2E_WORK/$1.png" && picture count 170,170,170 "$E2E_WORK/$1.png"; }
box_shown() { [ "$(grey_pixels box)" -gt 5000 ]; }
box_gone() { [ "$(grey_pixels gone)" -eq 0 ]; }
begin() {
    start_dialogue --program "$CLIMATE_ERROR_DEMO"
    sleep 0.3
    shot "$E2E_WORK/before.png"
    [ "$(picture count 170,170,170 "$E2E_WORK/before.png")" -eq 0 ] || fail "grey before any error"
}
raise_error() {
    type_text e
    retry 10 box_shown || fail "no error box after the error"
}
click() { # click yes|no
    local x y
    read -r x y < <(awk -v b="$1" '$1 == b {print $2, $3}' "$E2E_WORK/stdout")
    xdotool mousemove --window "$WID" "$x" "$y" click 1
}
still_running() { sleep 0.3; expect_running "after $1"; }

# Yes by key, Enter and mouse: the box goes, the picture under it is as it was, the logic goes on.
begin
raise_error
cp "$E2E_WORK/box.png" "$E2E_WORK/first-box.png"
# The pace keys act with the box up, and answer nothing.
press ctrl+F11 ctrl+F12
sleep 0.3
box_shown || fail "a pace key answered the box"
type_text y
retry 10 box_gone || fail "the box stayed after Y"
still_running "Y"
picture same "$E2E_WORK/gone.png" "$E2E_WORK/before.png" 0 32 || fail "the page under the box changed"
continued_row() { convert "$E2E_WORK/gone.png" -crop 640x16+0+32 +repage "$E2E_WORK/row3.png"; picture colours "$E2E_WORK/row3.png"; }
[ "$(continued_row)" -gt 1 ] || fail "the logic did not go on after Yes"
for answer in Return mouse; do
    raise_error
    if [ "$answer" = mouse ]; then click yes; else press "$answer"; fi
    retry 10 box_gone || fail "the box stayed after $answer"
    still_running "$answer"
done

# In full screen the box is shown there, and Yes brings the window back.
press alt+Return
retry 10 window_has_size 1280x1024 || fail "full screen: $(window_size)"
type_text e
full_screen_box() { root_shot "$E2E_WORK/fs.png" && [ "$(picture count 170,170,170 "$E2E_WORK/fs.png")" -gt 20000 ]; }
retry 10 full_screen_box || fail "no error box in full screen"
type_text Y
retry 10 window_has_size 640x480 || fail "Yes left the window at $(window_size)"
still_running "Yes in full screen"

# Closing the window while the box waits ends the program with status 0.
raise_error
close_window
status=0
wait_exit 10 || status=$?
[ "$status" -eq 0 ] || fail "closing with the box open: exit status $status"

# No, by key, Esc or the mouse, ends the program at once with status 1.
for answer in n Escape mouse; do
    begin
    raise_error
    case "$answer" in
    n) type_text n ;;
    mouse) click no ;;
    *) press "$answer" ;;
    esac
    status=0
    wait_exit 10 || status=$?
    [ "$status" -eq 1 ] || fail "No by $answer: exit status $status, not 1"
done
echo "PASS"
