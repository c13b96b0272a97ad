#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# A start whose window is never shown (the window manager has stopped, so SDL waits for the map
# for ever) fails after 20 s as a failed start does: "Unable to init SDL: " and the reason, alone
# on stderr, and status 100. The deadline is off once the window is up: a program shown before
# the window manager stopped lives on past it and closes with status 0 once the manager is back.
source "$(dirname "$0")/e2e_lib.sh"
start_x

window_manager=$(pgrep -P "$$" -x openbox) || fail "no window manager of this test's own"
continue_window_manager() { kill -CONT "$window_manager" 2>/dev/null || true; }
# e2e_cleanup takes the test's status from $?, which the window manager's resumption keeps.
trap 'status=$?; set +e; continue_window_manager; (exit "$status"); e2e_cleanup' EXIT

# The program shown first, waiting at its first question.
start_dialogue
shown_pid=$APP_PID
shown_window=$WID
APP_PID="" # waited for below; the start that is never shown takes its place meanwhile

kill -STOP "$window_manager"
started=$(now_ms)
env -u WAYLAND_DISPLAY "$CLIMATE_MAP" >"$E2E_WORK/never-shown.out" 2>"$E2E_WORK/never-shown.err" &
APP_PID=$!
status=0
wait_exit 40 || status=$?
elapsed=$(($(now_ms) - started))
expected="Unable to init SDL: the window system did not show the window within 20 s"
[ "$status" -eq 100 ] || fail "a start never shown: exit status $status, not 100"
never_shown_err=$(cat "$E2E_WORK/never-shown.err")
[ "$never_shown_err" = "$expected" ] || fail "a start never shown: stderr '$never_shown_err'"
[ ! -s "$E2E_WORK/never-shown.out" ] ||
    fail "a start never shown: printed $(head -c 300 "$E2E_WORK/never-shown.out")"
[ "$elapsed" -ge 20000 ] && [ "$elapsed" -le 25000 ] || fail "a start never shown ended after $elapsed ms"
echo "a start never shown: status 100 after $elapsed ms: $expected"

kill -0 "$shown_pid" 2>/dev/null || fail "the program shown before ended while the window manager was stopped"
continue_window_manager
APP_PID=$shown_pid
WID=$shown_window
close_program "closing the program shown before, after 20 s and more"
echo "the program shown before: still running after $(((elapsed + 999) / 1000)) s, closes with status 0"
echo "PASS"
