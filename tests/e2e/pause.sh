#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Pause (and Ctrl+Num Lock) suspends the logic at its next step end until the next key press,
# which only ends the suspension and never reaches the key queue.
source "$(dirname "$0")/e2e_lib.sh"
start_x
start_dialogue

# A pause asked for while a question waits takes effect after it; the key that ends it is not
# typed into the answer: 2, Pause, 5, 3 gives 23.
answer_questions 7 0 0 0
type_text "2"
press Pause
type_text "5"
type_text "3"
snapshot "$E2E_WORK/expected.png" --questions-only --type '7\r0\r0\r0\r23\r'
matches() { shot "$E2E_WORK/window.png" && picture cursor "$E2E_WORK/window.png" "$E2E_WORK/expected.png"; }
retry 10 matches || fail "the key that ended the pause reached the answer"
press Return
sleep 1

# The map's logic runs flat out; suspended it takes no processor time and the picture stands.
# One tap of Pause suspends for good: a key whose press and release reach the window in one
# event pump must not come back as repeated presses (each would end or start the pause again).
# ticks_over SECONDS: processor ticks the program used in that time.
ticks_over() {
    local before
    before=$(cpu_ticks)
    sleep "$1"
    echo $(($(cpu_ticks) - before))
}
hz=$(getconf CLK_TCK)
idle_now() { [ "$(ticks_over 0.5)" -le $((hz / 20)) ]; }
busy_now() { [ "$(ticks_over 0.5)" -ge $((hz / 5)) ]; }
changed_while_running() {
    shot "$E2E_WORK/run1.png"; sleep 0.5; shot "$E2E_WORK/run2.png"
    picture same "$E2E_WORK/run1.png" "$E2E_WORK/run2.png" 2>/dev/null && echo no || echo yes
}
for suspend_key in Pause ctrl+Num_Lock; do
    retry 10 busy_now || fail "the logic does not seem to run"
    echo "running: $(ticks_over 1) ticks in 1 s; picture changing: $(changed_while_running)"
    press "$suspend_key"
    retry 10 idle_now || fail "$suspend_key did not suspend the logic"
    shot "$E2E_WORK/paused1.png"
    paused=$(ticks_over 2)
    shot "$E2E_WORK/paused2.png"
    echo "after $suspend_key: $paused ticks in 2 s"
    [ "$paused" -le $((hz / 5)) ] || fail "the logic ran while suspended ($paused ticks in 2 s)"
    picture same "$E2E_WORK/paused1.png" "$E2E_WORK/paused2.png" ||
        fail "the picture changed while suspended"
    press x
    retry 10 busy_now || fail "the next key did not resume the logic"
    echo "after the next key: $(ticks_over 1) ticks in 1 s"
done

# A stop request also ends a suspended logic.
press Pause
sleep 0.3
close_program "closing while suspended"
echo "PASS"
