#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The window appears titled "Untitled", becomes 640x480 for the first question, and what is typed
# into it (a refused character and a Backspace included) shows exactly what climate-snapshot
# draws for the same keys.
source "$(dirname "$0")/e2e_lib.sh"
start_x
start_program

[ "$(xdotool getwindowname "$WID")" = "Untitled" ] || fail "title is '$(xdotool getwindowname "$WID")'"
retry 10 window_has_size 640x480 || fail "window is $(window_size), not 640x480"
focus_window

# Month: 1, the bell (no sound device here: skipped), a refused x, Backspace, 7; then four
# more answers, the last one not yet entered.
type_text "1"
press ctrl+g
type_text "x"
press BackSpace
type_text "7"
press Return
answer_questions 1 0 1
type_text "4"
snapshot "$E2E_WORK/expected.png" --questions-only --type '1\ax\b7\r1\r0\r1\r4\r'

matches() { shot "$E2E_WORK/window.png" && picture cursor "$E2E_WORK/window.png" "$E2E_WORK/expected.png"; }
retry 10 matches || fail "the window does not show the typed answers as climate-snapshot does"

# Enter ends the dialogue; the program runs on until it is closed.
press Return
sleep 0.5
expect_running "after the fifth answer"
close_program
echo "PASS"
