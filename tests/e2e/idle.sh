#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# While a question waits, the program sleeps: the window refreshes only a changed page and the
# entry polls the keys every 10 ms. Shows the processor time over 10 s and the peak memory, then
# the peak memory once both maps have run, in the window and full screen; fails only on a busy
# wait (the figures themselves are benchmarks, not tests).
source "$(dirname "$0")/e2e_lib.sh"
start_x
start_dialogue
sleep 1
ticks_per_second=$(getconf CLK_TCK)
before=$(cpu_ticks)
started=$(now_ms)
sleep 10
used=$(($(cpu_ticks) - before))
elapsed=$(($(now_ms) - started))
percent=$(awk -v t="$used" -v hz="$ticks_per_second" -v ms="$elapsed" 'BEGIN {printf "%.2f", 100 * t / hz / (ms / 1000)}')
rss=$(awk '/VmHWM/ {print $2, $3}' "/proc/$APP_PID/status")
echo "idle while the first question waits: ${percent}% of a core over ${elapsed} ms; peak RSS $rss"
awk -v p="$percent" 'BEGIN {exit !(p < 20)}' || fail "busy while waiting: ${percent}% of a core"
answer_questions 7 0 1 1 1
sleep 2
press a
sleep 1
press alt+Return
sleep 1
press alt+Return
sleep 1
expect_running "while the maps ran"
echo "peak RSS after both maps, in the window and full screen: $(awk '/VmHWM/ {print $2, $3}' "/proc/$APP_PID/status")"
close_program
echo "PASS"
