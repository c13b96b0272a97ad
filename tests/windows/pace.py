#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""The pace keys slow climate-map.exe under Wine as they slow the window on Linux. Closed at the
slowest pace while the map runs, the program ends cleanly. Ctrl+F11 at the first question down
to the slowest pace: about 60 boxes two seconds into the map, the status line counting them;
Ctrl+F12 back to full speed, and the map completes as climate-snapshot.exe's for the pinned
clock."""
import wine

import pace_lib


def test(t):
    t.start_x()
    # First a run without a pinned clock: the first start in a fresh Wine prefix updates it,
    # which would make a pinned start late.
    app = t.start_dialogue()
    pace_lib.set_pace(app, 6)
    app.answer_questions("7", "0", "0", "0", "1")
    pace_lib.first_box_shot(app, "first-slowest")
    app.close_program("closing at the slowest pace while the map runs")

    pace_lib.slow_reveal_run(t, t.start_dialogue, wine.WineDriver(t))


if __name__ == "__main__":
    wine.main(test)
