#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# A start whose window is never shown (the window manager has stopped, so SDL waits for the map
# for ever) fails after 20 s as a failed start does: "Unable to init SDL: " and the reason, alone
# on stderr, and status 100. The deadline is off once the window is up: a program shown before
# the window manager stopped lives on past it and closes with status 0 once the manager is back.
source "$(dirname "$0")/e2e_lib.sh"
start_x

continue_window_manager() { own_signal openbox CONT || true; }
# e2e_cleanup takes the test's status from $?, which the window manager's resumption keeps.
trap 'status=$?; set +e; continue_window_manager; (exit "$status"); e2e_cleanup' EXIT

# The program shown first, waiting at its first question.
start_dialogue

own_signal openbox STOP || fail "no window manager of this test's own"
started=$(now_ms)
own_start never_shown --stdout "$E2E_WORK/never-shown.out" --stderr "$E2E_WORK/never-shown.err" \
    -- env -u WAYLAND_DISPLAY "$CLIMATE_MAP"
status=0
own_wait never_shown 40 || status=$?
elapsed=$(($(now_ms) - started))
expected="Unable to init SDL: the window system did not show the window within 20 s"
[ "$OWN_ENDED" = "exit 100" ] || fail "a start never shown: $(end_text "$OWN_ENDED"), not exit status 100"
never_shown_err=$(cat "$E2E_WORK/never-shown.err")
[ "$never_shown_err" = "$expected" ] || fail "a start never shown: stderr '$never_shown_err'"
[ ! -s "$E2E_WORK/never-shown.out" ] ||
    fail "a start never shown: printed $(head -c 300 "$E2E_WORK/never-shown.out")"
[ "$elapsed" -ge 20000 ] && [ "$elapsed" -le 25000 ] || fail "a start never shown ended after $elapsed ms"
echo "a start never shown: status 100 after $elapsed ms: $expected"

expect_running "while the window manager was stopped, shown before"
continue_window_manager
close_program "closing the program shown before, after 20 s and more"
echo "the program shown before: still running after $(((elapsed + 999) / 1000)) s, closes with status 0"
echo "PASS"
