#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# A failed start of the Windows build writes its line to standard error and ends with status
# 100; with no standard error (a start from the desktop) the line shows in a box too. (The
# error report's box is the scenarios' error_box and error_box_no.)
source "$(dirname "$0")/../e2e/e2e_lib.sh"
source "$(dirname "$0")/wine_lib.sh"
: "${CLIMATE_MAP_FROM_DESKTOP:?command that starts climate-map.exe as the desktop does}"
start_x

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
