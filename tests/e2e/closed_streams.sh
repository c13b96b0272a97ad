#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Started without standard error, output or input (as from a desktop menu), the program opens its
# window and runs as usual: the typed answers, a refused key and a Backspace among them, and then
# the map are what climate-snapshot draws for the same keys and clock, and a close ends it with
# status 0.
source "$(dirname "$0")/e2e_lib.sh"
start_x
W=$E2E_WORK

snapshot "$W/questions.png" --questions-only --type '7x\b7\r1\r0\r0\r1\r'
sweep_snapshot() { snapshot "$W/sweep.png" --clock-ms "$1" --type '7\r1\r0\r0\r1\r' --passes 2; }
prepare_seeds "$TRIAL_START" sweep_snapshot

# run_without "FD...": one run started without those standard streams.
run_without() {
    start_dialogue --clock "$TRIAL_START" --closed "$1"
    type_text "7x"
    press BackSpace
    type_text "7"
    press Return
    answer_questions 1 0 0
    type_text "1"
    within 10 shows_typed "$W/questions.png" || fail "without $1: the answers are not shown as climate-snapshot shows them"
    press Return
    within 5 shows_full_map "$W/sweep.png" || adopt_seed shows_full_map "$W/sweep.png"
    close_program "closing the run without $1"
    echo "without standard stream(s) $1: the answers, the map and a clean end"
}

for closed in 2 1 0 "1 2" "0 1 2"; do
    run_without "$closed"
done
echo "PASS"
