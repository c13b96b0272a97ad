# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""Pause, then a key, again and again during temperature reveals and altitude sweeps: the logic
stops (the picture stands), goes on after the key (the picture moves), the key only ends the
pause (an "a" during the reveal or a "t" during the sweep does not switch the map), and the map
carries on where it stopped: with the clock pinned the seed is that of climate-snapshot
--clock-ms, so every box shown has the full map's colour at its centre, the panel shows what
climate-snapshot's shows, and the status line is one that the run prints (a count within the
first reveal that matches the boxes shown and only grows; during a sweep a cell number with
that cell's temperature and altitude).

A reveal of all 10000 cells takes about 10 ms and a sweep about 11 ms, while the window
takes keys every 32 ms: on an idle machine every pause after the first resume finds a
complete map. So the reveal runs a second time on a processor it shares with a busy loop,
where its first round lasts long enough to be paused in again and again.

The three runs are independent and run side by side, each in its own display; their moments
are drawn first. TRIALS_SEED=N repeats the random moments of an earlier run.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True
import realwindow  # noqa: E402
import trials_lib  # noqa: E402

CYCLES = 15
RESUME_KEYS = {"reveal": "x a A 5 a t A a Return a T A space a A".split(),
               "sweep": "x t T 5 t a T t Return t A T space t T".split()}
TYPED = {"reveal": r"7\r0\r0\r0\r1\r", "sweep": r"7\r1\r0\r0\r1\r"}
MAP_ANSWER = {"reveal": "0", "sweep": "1"}


def seed_pictures(work):
    # By 10500 passes the panel holds its final extremes.
    def make(ms, folder):
        return {"reveal": trials_lib.snapshot(folder, "reveal", "--clock-ms", ms, "--type",
                                              TYPED["reveal"], "--passes", 10500),
                "sweep": trials_lib.snapshot(folder, "sweep", "--clock-ms", ms, "--type",
                                             TYPED["sweep"], "--passes", 2, grids=True)}
    return trials_lib.seeds(work, make)


def field(text, start, length):
    """The leading item of a status field: sign (blank or "-") and digits; None when none."""
    item = re.match(r"([ -][0-9]+)( |$)", text[start:start + length])
    return int(item[1].replace(" ", "")) if item else None


def check_map(mode, shot, pictures):
    """The checks of one suspension: (the status line's number, the boxes shown); a Failure
    when the map is not the run's at all (boxes of another land) or its status is wrong."""
    expected = pictures[mode]
    line = trials_lib.read_text(shot, 28, 1, 40)
    painted, prefix = trials_lib.boxes(shot, expected)
    if mode == "reveal":
        count = field(line, 1, 7)
        if count is None:
            realwindow.fail(f"status line '{line}' holds no count")
    else:
        count = field(line, 1, 13)
        if count is None:
            realwindow.fail(f"status line '{line}' holds no cell number")
        temperature, altitude = field(line, 14, 14), field(line, 28, 12)
        if temperature is None or altitude is None:
            realwindow.fail(f"status line '{line}' is not cell, temperature, altitude")
        cell = trials_lib.grid_cell(pictures["sweep"], count)
        if cell != (temperature, altitude):
            realwindow.fail(f"status line '{line}': cell {count} has temperature and altitude "
                            f"{cell}")
    if painted == 10000:
        # Box edges are shared and the later box wins them, so only the centres are fixed.
        problem = (trials_lib.region_problem(shot, expected, 456, 0, 640, 432)
                   or trials_lib.rows_problem(shot, expected, 448, 480))
        if problem:
            realwindow.fail(f"the panel or the rows below the status line differ: {problem}")
    elif mode == "reveal":
        # Within the first reveal: the count is of the boxes before this pass's one.
        if painted not in (count, count + 1):
            realwindow.fail(f"{painted} boxes shown with the count at {count}")
    else:
        if prefix != painted:
            realwindow.fail(f"the first sweep shows a gap: painted {painted} prefix {prefix}")
        if painted not in (count, count - 1):
            realwindow.fail(f"{painted} boxes shown at cell {count}")
    return count, painted


def run_mode(lane, mode, shared, moments, seeds, questions):
    """One program: a pause as the dialogue ends and CYCLES pauses in the map. The first map
    shown finds the reading of the land, which a slow start makes a later one."""
    cpu, naps = moments
    app = lane.start_dialogue(clock=trials_lib.TRIAL_START)
    companion = None
    if shared:
        # The program and a busy loop on one processor. The reveal gives up the processor at
        # every pass, so its first round takes many seconds instead of 10 ms and the pauses
        # land inside it, where the boxes shown must match the count and the count only grows.
        companion = lane.busy_loop(cpu)
        app.set_processor(cpu)
        lane.say(f"processor {cpu} shared with a busy loop")
    answer = MAP_ANSWER[mode]
    app.keys("7", "Return", answer, "Return", "0", "Return", "0", "Return", "1", delay=15)
    app.keys("Return", "Pause", delay=0)
    paused = app.still_picture("the picture did not stand still after Pause")

    def fits(pictures):
        return trials_lib.boxes_fit(paused, pictures[mode])
    pictures = None  # those of the land's reading, once a map has shown it
    report = []
    if trials_lib.same_problem(paused, questions[mode]) is None:
        report.append("dialogue")
    else:
        pictures = trials_lib.adopted(seeds, fits, lane.say)
        try:
            count, painted = check_map(mode, paused, pictures)
        except trials_lib.BoxesWrong as wrong:
            realwindow.fail(f"the first pause: {wrong}")
        report.append(f"{count}/{painted}")
    previous = -1
    for i in range(CYCLES):
        key = RESUME_KEYS[mode][i]
        suspend = "ctrl+Num_Lock" if i % 5 == 4 else "Pause"
        app.keys(key)
        app.wait_for(5, app.moving, f"the logic did not go on after the key {key}")
        trials_lib.nap_ms(naps[i])
        app.keys(suspend)
        paused = app.still_picture(f"the picture did not stand still after {suspend}")
        # The very first map finds the reading of the land; after that a map of another is a
        # fault.
        if pictures is None:
            pictures = trials_lib.adopted(seeds, fits, lane.say)
        try:
            count, painted = check_map(mode, paused, pictures)
        except trials_lib.BoxesWrong as wrong:
            app.keep(paused, "wrong")
            realwindow.fail(f"after resuming with {key}: {wrong}")
        if painted < 10000 and previous >= 0 and count < previous:
            realwindow.fail(f"the status went back from {previous} to {count}")
        previous = count if painted < 10000 else -1
        report.append(f"{key}:{count}")
    lane.say(f"{CYCLES} pauses (resuming key:status): {' '.join(report)}")
    if not app.focused():
        realwindow.fail("the window lost the focus")

    # The same key typed while the map runs does switch it: the check above can see a switch.
    app.keys("x")
    app.wait_for(5, app.moving, "the logic did not go on")
    if mode == "reveal":
        app.keys("a")
        app.wait_for(5, lambda: trials_lib.full_map(app.picture(), pictures["sweep"]),
                     "a typed a did not switch to the altitude map")
    else:
        app.keys("t")
        app.wait_for(5, lambda: trials_lib.reveal_painting(app, pictures["reveal"],
                                                           pictures["sweep"]),
                     "a typed t did not switch to the temperature map")
    lane.say("a key typed while it runs switches the map")
    app.close_program("closing after the pauses")
    if companion:
        companion.release()


def test(t):
    work = t.work
    rng = trials_lib.moments()
    runs = [("reveal", False), ("reveal", True), ("sweep", False)]
    moments = []
    for _, shared in runs:
        cpu = rng.choice(sorted(os.sched_getaffinity(0))) if shared else None
        moments.append((cpu, [rng.randrange(151) for _ in range(CYCLES)]))
    questions = {mode: trials_lib.snapshot(work, f"questions_{mode}", "--questions-only",
                                           "--type", TYPED[mode]) for mode in TYPED}
    lanes = []
    for (mode, shared), drawn in zip(runs, moments):

        def run(lane, mode=mode, shared=shared, drawn=drawn):
            run_mode(lane, mode, shared, drawn, seed_pictures(work), questions)
        lanes.append((f"{mode}{' on a shared processor' if shared else ''}", run))
    trials_lib.side_by_side(t, lanes)


if __name__ == "__main__":
    realwindow.main(test)
