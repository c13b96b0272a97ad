# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""Closing the window and Ctrl+Break at random moments of a run: while the clock aligns, while
each question waits, as the dialogue ends and the terrain is generated, during temperature
reveals, during altitude sweeps and while suspended. Every trial must end with status 0,
without a signal, a core dump or any output, within a step of the logic: 1.5 s at most on a
machine however loaded (measured from just before the request is sent to the end of the
process; the times are summed up at the end, and how fast a stop is on a quiet machine is a
matter for the benchmarks, not for a test).

The trials are independent: they run in a few lanes side by side, each its own display (keys
go to the one focused window, and a window that maps takes the focus, so one display types for
one run at a time); the moments are all drawn first, in the trials' order.

TRIALS_SEED=N repeats the random moments of an earlier run.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True
import realwindow  # noqa: E402
import trials_lib  # noqa: E402

BOUND_MS = 1500
LANES = 6
ANSWERS = ["7", "0", "0", "0", "1"]


def trials(rng):
    """Every trial: what it does before the request, its moment (ms after that) and words."""
    table = []
    for _ in range(4):
        pause = rng.randrange(301)
        table.append(("align", None, pause, f"while the clock aligns (+{pause} ms)"))
    for question in [1, 2, 3, 4, 5, 1, 2, 3, 4, 5]:
        typed = rng.randrange(3)
        pause = rng.randrange(301)
        table.append(("question", (question, typed), pause,
                      f"while question {question} waits (+{pause} ms)"))
    # The terrain and the temperatures take about 3 ms after the fifth answer, while the
    # window takes requests every 32 ms: a request taken with the Enter stops the logic at its
    # last key poll, one taken a pass later finds the map running.
    for map_answer in "010101":
        pause = rng.randrange(41)
        table.append(("last", map_answer, pause,
                      f"just after the last answer, map {map_answer} (+{pause} ms)"))
    for map_answer in "010101010101":
        pause = 100 + rng.randrange(1401)
        what = "during a reveal" if map_answer == "0" else "during a sweep"
        table.append(("map", map_answer, pause, f"{what} (+{pause} ms)"))
    for map_answer in "0101":
        pause = 100 + rng.randrange(301)
        table.append(("suspended", map_answer, pause,
                      f"while suspended, map {map_answer} (+{pause} ms)"))
    return table


def prepare(lane, kind, detail):
    """Starts the program and brings it to the trial's moment; returns it."""
    if kind == "align":
        # The clock stands still here, so the program never gets further.
        app = lane.start(clock="still", size="640x400")
        return app
    app = lane.start_dialogue()
    if kind == "question":
        question, typed = detail
        app.answer_questions(*ANSWERS[:question - 1])
        if typed:
            app.keys(*"12"[:typed], delay=15)
    elif kind == "last":
        app.answer_questions("7", detail, "0", "0")
        app.keys("1", "Return", delay=15)
    elif kind == "map":
        app.answer_questions("7", detail, "1", "1", "1")
    elif kind == "suspended":
        app.answer_questions("7", detail, "0", "0", "1")
        # Suspended once the map has begun.
        app.wait_for(10, app.map_begun, "the map did not begin after the answers")
        app.keys("Pause")
    return app


def stop_now(lane, app, how, what):
    """Sends the request, waits for the end and checks it; the latency in ms."""
    app.expect_running(f"before {how} {what}")
    if how == "ctrl-break":
        # Ctrl is held before the clock starts: the request is the Break (Pause) key itself.
        lane.key_down("Control_L")
        sent = trials_lib.now()
        app.keys("Pause", delay=0)
    else:
        sent = trials_lib.now()
        app.close()
    end = app.wait_end(10)
    if how == "ctrl-break":
        lane.key_up("Control_L")
    latency = round((end.at - sent) * 1000)
    app.check_clean_end(f"{how} {what}", end)
    lane.say(f"{how:<10} {what:<44} status 0 after {latency:3d} ms")
    if latency > BOUND_MS:
        realwindow.fail(f"{how} {what} took {latency} ms, over {BOUND_MS} ms")
    return latency


def test(t):
    rng = trials_lib.moments()
    table = trials(rng)
    hows = ["close", "ctrl-break"]
    latencies = []

    def lane_run(lane, numbered):
        for number, (kind, detail, pause, what) in numbered:
            app = prepare(lane, kind, detail)
            trials_lib.nap_ms(pause)
            latencies.append(stop_now(lane, app, hows[number % 2], what))

    numbered = list(enumerate(table))
    trials_lib.side_by_side(t, [
        (f"lane {n + 1}", lambda lane, part=numbered[n::LANES]: lane_run(lane, part))
        for n in range(LANES)])
    print(f"{len(table)} trials: {trials_lib.latency_summary(latencies)}")


if __name__ == "__main__":
    realwindow.main(test)
