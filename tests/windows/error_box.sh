#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# On Windows the run-time error report is the system's own Yes/No box, titled with the error:
# Yes goes on (and leaves full screen), No ends the program with status 1, and closing the
# window while it waits ends the program with status 0. A failed start writes its line to standard error and ends with
# status 100; with no standard error (a start from the desktop) the line shows in a box too.
source "$(dirname "$0")/../e2e/e2e_lib.sh"
source "$(dirname "$0")/wine_lib.sh"
: "${CLIMATE_ERROR_DEMO:?command that runs climate-error-demo.exe}"
: "${CLIMATE_MAP_FROM_DESKTOP:?command that starts climate-map.exe as the desktop does}"
start_x

box_title="Unhandled Error #9"
raise_error() {
    focus_window
    type_text e
    BOX=$(window_named "$box_title") && [ -n "$BOX" ] || fail "no box titled '$box_title'"
}
# answer KEY: the key goes to the box, which has the focus once it is up.
answer() {
    timeout 5 xdotool windowactivate --sync "$BOX" >/dev/null 2>&1 || true
    press "$1"
    gone() { ! xdotool search --onlyvisible --name "^$box_title\$" >/dev/null 2>&1; }
    retry 10 gone || fail "the box stayed after $1"
}
# continued_count: what the demo shows on row 3 after Yes, " N " for the Nth time.
continued_count() { shot "$E2E_WORK/page.png" && picture text "$E2E_WORK/page.png" 3 11 3; }

start_wine_dialogue --program "$CLIMATE_ERROR_DEMO"
for time in 1 2; do
    raise_error
    answer y
    shows() { [ "$(continued_count)" = " $time " ]; }
    retry 10 shows || fail "the logic did not go on after Yes ($(continued_count))"
done
echo "Yes twice: the box went and the logic went on"

# In full screen the box shows over it, and Yes brings the window back.
press alt+Return
retry 10 window_has_size 1280x1024 || fail "full screen: the window is $(window_size)"
raise_error
answer y
retry 10 window_has_size 640x480 || fail "Yes left the window at $(window_size)"
shows() { [ "$(continued_count)" = " 3 " ]; }
retry 10 shows || fail "the logic did not go on after Yes in full screen ($(continued_count))"
echo "Yes in full screen: the window came back"

# Closing the window while the box waits: the window answers it and the program ends with 0.
raise_error
close_window
status=0
wait_exit 10 || status=$?
[ "$status" -eq 0 ] || fail "closing with the box open: exit status $status"
xdotool search --onlyvisible --name "^$box_title\$" >/dev/null 2>&1 && fail "the box outlived the program"
echo "closing while the box waits: status 0"

# No ends the program at once with status 1.
start_wine_dialogue --program "$CLIMATE_ERROR_DEMO"
raise_error
answer n
status=0
wait_exit 10 || status=$?
[ "$status" -eq 1 ] || fail "No: exit status $status, not 1"
echo "No: status 1"

# A start that fails: the line on standard error, status 100, no box.
status=0
SDL_VIDEODRIVER=none "$CLIMATE_MAP" >"$E2E_WORK/out" 2>"$E2E_WORK/err" || status=$?
[ "$status" -eq 100 ] || fail "failed start: exit status $status, not 100"
line=$(cat "$E2E_WORK/err")
[[ "$line" == "Unable to init SDL: "?* ]] || fail "failed start wrote '$line'"
[ "$(wc -l <"$E2E_WORK/err")" -eq 1 ] || fail "failed start wrote more than its line: $line"
echo "failed start: '$line', status 100"

# Started as the desktop starts it (no standard error), the line shows in a box as well; the
# program ends when the box is closed.
launch_program --program "$CLIMATE_MAP_FROM_DESKTOP" SDL_VIDEODRIVER=none
box=$(window_named Untitled) && [ -n "$box" ] || fail "no box for the failed start"
timeout 5 xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
shot_box() { import -window "$box" "png:$E2E_WORK/start-box.png" 2>/dev/null; }
shot_box || fail "cannot take a picture of the box"
show_shot "$E2E_WORK/start-box.png" start-failure-box
press Return
status=0
wait_exit 10 || status=$?
[ "$status" -eq 100 ] || fail "failed start from the desktop: exit status $status, not 100"
echo "failed start from the desktop: a box, then status 100"
echo "PASS"
