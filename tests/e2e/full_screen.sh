#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Alt+Enter fills the screen with the picture as far as its 4:3 shape allows, centred, with
# sharp pixels; a second Alt+Enter brings the window back where and as it was.
source "$(dirname "$0")/e2e_lib.sh"
start_x
start_dialogue
type_text "12"
sleep 0.5
shot "$E2E_WORK/window.png"
position=$(window_position)

press alt+Return
retry 10 window_has_size 1280x1024 || fail "full screen: the window is $(window_size)"
shows_scaled() {
    root_shot "$E2E_WORK/screen.png" && picture scaled "$E2E_WORK/window.png" "$E2E_WORK/screen.png"
}
retry 10 shows_scaled || fail "the full screen does not show the picture scaled by whole pixels"
echo "colours on the full screen: $(picture colours "$E2E_WORK/screen.png")"

# Typing goes on in full screen.
type_text "3"
snapshot "$E2E_WORK/expected.png" --questions-only --type '123\r0\r0\r0\r1\r'
press alt+Return
retry 10 window_has_size 640x480 || fail "back from full screen: the window is $(window_size)"
back_in_place() { [ "$(window_position)" = "$position" ]; }
retry 5 back_in_place || fail "the window came back at $(window_position), not $position"
focus_window
# Row 1 holds " Month -? 123" and the input cursor after it; compare up to the cursor.
matches_typed() {
    shot "$E2E_WORK/back.png" || return 1
    convert "$E2E_WORK/back.png" -crop 104x16+0+0 +repage "$E2E_WORK/back-row.png"
    convert "$E2E_WORK/expected.png" -crop 104x16+0+0 +repage "$E2E_WORK/expected-row.png"
    picture same "$E2E_WORK/back-row.png" "$E2E_WORK/expected-row.png"
}
retry 10 matches_typed || fail "the answer typed in full screen is not shown"
close_program
echo "PASS"
