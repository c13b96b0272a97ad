#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The pace keys slow climate-map.exe under Wine as they slow the window on Linux. Closed at the
# slowest pace while the map runs, the program ends cleanly. Ctrl+F11 at the first question
# down to the slowest pace: about 60 boxes two seconds into the map, the status line counting
# them; Ctrl+F12 back to full speed, and the map completes as climate-snapshot.exe's for the
# pinned clock.
source "$(dirname "$0")/../e2e/e2e_lib.sh"
source "$(dirname "$0")/wine_lib.sh"
source "$(dirname "$0")/../e2e/pace_lib.sh"
start_x

# First a run without a pinned clock: the first start in a fresh Wine prefix updates it,
# which would make a pinned start late.
start_wine_dialogue
set_pace 6
answer_questions 7 0 0 0 1
first_box_shot "$E2E_WORK/first-slowest.png" >/dev/null
close_program "closing at the slowest pace while the map runs"

slow_reveal_run start_wine_dialogue
echo "PASS"
