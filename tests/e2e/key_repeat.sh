#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# A key held down repeats after 500 ms and then every 30 ms: holding "1" for about a second
# types about 17 of them. A key tapped quickly does not repeat at all, even when its press and
# release reach the window together.
source "$(dirname "$0")/e2e_lib.sh"
start_x
start_dialogue

xdotool keydown 1
started=$(now_ms)
sleep 1
xdotool keyup 1
held=$(($(now_ms) - started))
press Return
shot "$E2E_WORK/window.png"

# Which count of ones does the answered first row show?
count=""
for n in $(seq 1 40); do
    ones=$(printf '1%.0s' $(seq 1 "$n"))
    snapshot "$E2E_WORK/ones.png" --questions-only --type "${ones}\\r1\\r0\\r0\\r1\\r"
    if picture same "$E2E_WORK/window.png" "$E2E_WORK/ones.png" 0 16 2>/dev/null; then
        count=$n
        break
    fi
done
[ -n "$count" ] || fail "the first answer is not a row of ones"
echo "held for $held ms: $count ones"
# One press, then repeats from 500 ms every 30 ms; generous bounds for a loaded machine.
expected=$((1 + (held - 500) / 30))
[ "$count" -ge 5 ] && [ "$count" -le $((expected + 3)) ] ||
    fail "$count ones after $held ms, about $expected expected"

# Second question: 123456, one quick Backspace, and a wait longer than the repeat delay.
type_text "123456"
press BackSpace
sleep 1.5
press Return
snapshot "$E2E_WORK/expected.png" --questions-only --type "${ones}\\r123456\\b\\r0\\r0\\r1\\r"
tapped() { shot "$E2E_WORK/tapped.png" && picture same "$E2E_WORK/tapped.png" "$E2E_WORK/expected.png" 0 32; }
within 10 tapped || fail "a tapped Backspace did not remove exactly one character"
echo "PASS"
