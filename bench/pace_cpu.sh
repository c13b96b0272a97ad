#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The processor time the real window takes while the machine is paced: both maps (July, marks
# and outlines on, size 1) at full speed and at 1,000, 100 and 30 steps a second, set with
# Ctrl+F11 at the first question, each measured over 10 s in a virtual X server with openbox,
# for the whole program and for its logic's thread alone (the rest is mostly the window
# showing a picture that changes).
#   bash bench/pace_cpu.sh [build folder]
# The build folder (default build/) must hold climate-map and climate-snapshot; the tools of
# the end-to-end tests must be installed (bash tools/dev.sh test installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
export CLIMATE_MAP=$build/climate-map CLIMATE_SNAPSHOT=$build/climate-snapshot
source tests/e2e/e2e_lib.sh
source tests/e2e/pace_lib.sh
start_x

# thread_ticks: the processor time (user + system, in clock ticks) of each of the program's
# threads, "TID TICKS" a line; the thread whose id is the process's is the window's.
thread_ticks() {
    local task
    for task in "/proc/$APP_PID/task/"*; do
        echo "${task##*/} $(awk '{print $14 + $15}' "$task/stat")"
    done
}

# usage_over SECONDS: the share of a core the whole program and its logic thread took in that
# time, as "PROGRAM LOGIC" in percent. The logic thread is the busiest thread that is neither
# the window's nor SDL's timer.
usage_over() {
    local before after started elapsed
    before=$(thread_ticks)
    started=$(now_ms)
    sleep "$1"
    after=$(thread_ticks)
    elapsed=$(($(now_ms) - started))
    awk -v hz="$(getconf CLK_TCK)" -v ms="$elapsed" -v pid="$APP_PID" -v dir="/proc/$APP_PID/task" '
        NR == FNR { start[$1] = $2; next }
        {
            used = $2 - start[$1]; total += used
            getline name < (dir "/" $1 "/comm"); close(dir "/" $1 "/comm")
            if ($1 != pid && name != "SDLTimer" && used > logic) logic = used
        }
        END { seconds = ms / 1000; printf "%.1f %.1f", 100 * total / hz / seconds, 100 * logic / hz / seconds }
    ' <(echo "$before") <(echo "$after")
}

pace=("full speed" "10,000" "3,000" "1,000" 300 100 30)
name=(temperature altitude)
echo "| Map | Pace | Processor time, % of a core over 10 s | of it the logic's thread |"
echo "|---|---|---|---|"
for map in 0 1; do
    for slower in 0 3 5 6; do
        start_dialogue
        set_pace "$slower"
        answer_questions 7 "$map" 1 1 1
        first_box_shot "$E2E_WORK/first.png" >/dev/null
        sleep 1
        read -r program logic <<<"$(usage_over 10)"
        close_program "closing after the measurement"
        echo "| ${name[map]} | ${pace[slower]} | $program | $logic |"
    done
done
