# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""The machine's pace in the real window, clock pinned. Ctrl+F11 pressed at the first question
down to the slowest pace (30 steps a second; a press beyond it changes nothing): two
seconds into the map only a part of it has appeared, about 60 boxes, it keeps appearing and
the status line counts up with it; Pause still stands it still at once, and Ctrl+F12 does not
end the pause. Back at full speed the map completes and is climate-snapshot's for the same
clock and answers. The altitude map at a slow pace is painted row by row: the boxes shown are
the first ones in row order, with none after a gap. Closed at a slow pace, the program ends
with status 0 within 1.5 s, a bound that a loaded machine keeps."""
import realwindow
from realwindow import fail

import engine

import lands
import picture
from pace_lib import about_rate, close_within, first_box_shot, set_pace, shot_at, slow_reveal_run


def altitude_run(t):
    clock, typed = "10:40:07", r"7\r1\r0\r0\r1\r"
    app = t.start_dialogue(clock=clock)
    # climate-snapshot's first sweep for each reading a slow start may take its seed from; the
    # first rows may be alike in several lands, so each picture narrows down those that fit.
    sweeps = lands.Lands(t.path("sweeps"), engine.seed_readings(clock), typed, passes=1)
    fitting = list(range(len(sweeps)))
    sweeps.make_all()  # before the map runs, so that its pictures keep to their moments
    set_pace(app, 4)  # 300 steps a second: a row in a third of a second
    app.answer_questions("7", "1", "0", "0", "1")
    before, _ = first_box_shot(app)
    last = 0
    for number in (1, 2, 3):
        taken, shot = shot_at(app, before + 1, f"sweep-{number}")
        found = [(index, picture.boxes(shot, sweeps[index])) for index in fitting]
        kept = [(index, counts) for index, (problem, counts, _) in found if problem is None]
        if not kept:
            fail(f"the sweep shows the boxes of no reading's land: {found[0][1][0]}")
        fitting = [index for index, _ in kept]
        counts = kept[0][1]
        _, boxes, _, prefix = counts.split()
        boxes, prefix = int(boxes), int(prefix)
        t.say(f"sweep at 300 steps a second, shot {number}: {boxes} boxes, the first {prefix} "
              "of them without a gap")
        if prefix != boxes:
            fail(f"the sweep is not painted row by row: {counts}")
        if not about_rate(boxes - last, taken - before, 300):
            fail(f"the sweep at 300 steps a second shows {boxes} boxes "
                 f"{(taken - before) * 1000:.0f} ms after {last}")
        last, before = boxes, taken
    close_within(app, 1.5, "closing at 300 steps a second")

    # At the slowest pace, during the questions and while the map runs.
    app = t.start_dialogue()
    set_pace(app, 6)
    close_within(app, 1.5, "closing at the slowest pace at the first question")
    app = t.start_dialogue()
    set_pace(app, 6)
    app.answer_questions("7", "1", "0", "0", "1")
    first_box_shot(app, "first-slowest")
    close_within(app, 1.5, "closing at the slowest pace while the map runs")


def test(t):
    # Side by side, each in a display of its own: a slow pace leaves the processors idle.
    realwindow.side_by_side(t, [("slow-reveal", slow_reveal_run), ("altitude", altitude_run)])


realwindow.main(test)
