#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# climate-map.exe is a program of the desktop: started from a console (a command prompt's
# "start /wait climate-map.exe", in Wine's console window), it has no console of its own, so
# the console's Ctrl+C, which ends the command prompt, does not reach it: it takes its answers
# as before, and closing its window ends it and lets the waiting "start" return.
source "$(dirname "$0")/../e2e/e2e_lib.sh"
source "$(dirname "$0")/wine_lib.sh"
: "${CLIMATE_MAP_EXE:?climate-map.exe itself}"
: "${CLIMATE_WINE_RUN:?cmake/wine-run.sh}"
start_x

# wine_processes PATTERN: how many processes of this test's own Wine prefix have a command line
# that PATTERN (an extended regular expression) matches from its start.
wine_processes() {
    local process count=0
    for process in /proc/[0-9]*; do
        grep -qz "^WINEPREFIX=$CLIMATE_WINEPREFIX\$" "$process/environ" 2>/dev/null &&
            tr '\0' ' ' <"$process/cmdline" 2>/dev/null | grep -qiE "^$1" && count=$((count + 1))
    done
    echo "$count"
}
prompt='(cmd|[^ ]*\\cmd\.exe) /c'
program='[^ ]*\\climate-map\.exe'
waiting_start='([^ ]*\\)?start\.exe /wait'

# The console starts apart and its launcher returns at once; the test's Wine server ends all.
own_start console --stdout "$E2E_WORK/stdout" --stderr "$E2E_WORK/stderr" -- \
    "$CLIMATE_WINE_RUN" "$CLIMATE_WINEPREFIX" wineconsole cmd /c start /wait /unix "$CLIMATE_MAP_EXE"
# shellcheck disable=SC2034 # the window of e2e_lib.sh's helpers
WID=$(window_named Untitled) || fail "no window titled Untitled"
console=$(timeout 10 xdotool search --sync --onlyvisible --name 'cmd\.exe' | head -n1) ||
    fail "no console window"
[ "$(wine_processes "$prompt")" -ge 1 ] || fail "no command prompt runs"

# Ctrl+C in the console: the command prompt ends, the program does not notice.
no_prompt() { [ "$(wine_processes "$prompt")" -eq 0 ]; }
# A key sent before the X server gives Wine's console the keyboard goes elsewhere (seen on a
# busy machine, where the window manager's activation lags): Ctrl+C once the console holds the
# input focus.
console_focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$console" ]; }
timeout 5 xdotool windowactivate --sync "$console" >/dev/null 2>&1 || fail "cannot focus the console"
within 10 console_focused || fail "the console never took the input focus"
xdotool key ctrl+c
within 10 no_prompt || fail "Ctrl+C did not reach the console's command prompt"
nap 1
[ "$(wine_processes "$program")" -eq 1 ] || fail "Ctrl+C in the console ended the program"
echo "Ctrl+C in the console: the command prompt ended, the program runs on"

nap 1
focus_window
answer_questions 7 0 0 0
type_text "1"
snapshot "$E2E_WORK/expected.png" --questions-only --type '7\r0\r0\r0\r1\r'
within 10 shows_typed "$E2E_WORK/expected.png" || fail "after Ctrl+C in the console the program does not take its answers"
echo "after it: the answers as climate-snapshot draws them"

close_window
program_ended() { [ "$(wine_processes "$program")" -eq 0 ]; }
within 10 program_ended || fail "closing the window did not end the program"
no_start() { [ "$(wine_processes "$waiting_start")" -eq 0 ]; }
within 10 no_start || fail "the console's start did not return after the close"
[ ! -s "$E2E_WORK/stderr" ] || fail "stderr $(head -c 300 "$E2E_WORK/stderr")"
echo "closing the window: the program ended and the console's start returned"
echo "PASS"
