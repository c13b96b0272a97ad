# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""SIGTERM, SIGINT and SIGHUP end the program at every moment of a run: during the start (the
window manager stopped, so the window is never shown), while the clock aligns, while a
question waits, while the map runs, while suspended and with the error box up. Each ends it
with status 128 + the signal's number, within 1.5 s of the signal, with nothing printed and
no core dump. A signal the program was started with ignored (as nohup and a shell's background
job start it) stays ignored, and the others still end it.

Each signal's runs are one lane, side by side with the others' in displays of their own.
"""
import os
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True
import realwindow  # noqa: E402
import trials_lib  # noqa: E402

BOUND_MS = 1500  # a bound that a loaded machine keeps; the times are shown
SIGNALS = ["TERM", "INT", "HUP"]
# For each signal, one ignored at the start and the other that then ends the program.
IGNORED = {"TERM": ("TERM", "HUP"), "INT": ("INT", "TERM"), "HUP": ("HUP", "INT")}
GREY = (170, 170, 170)


def number(name):
    return int(getattr(signal, "SIG" + name))


def ignored_signals(app):
    """The stop signals the program ignores, by name."""
    with open(f"/proc/{app.pid}/status") as status:
        mask = next(int(line.split()[1], 16) for line in status if line.startswith("SigIgn:"))
    return [name for name in ("HUP", "INT", "TERM") if mask >> (number(name) - 1) & 1]


def signal_and_expect(lane, app, name, what, box=False):
    """Sends the signal, waits for the end and checks it: status 128 + its number, within the
    bound, nothing printed (the error demo prints where its box's buttons are)."""
    sent = trials_lib.now()
    app.signal(name)
    end = app.wait_end(10)
    latency = round((end.at - sent) * 1000)
    want = 128 + number(name)
    if end.status != want:
        realwindow.fail(f"SIG{name} {what}: {end.words}, not status {want}")
    problem = app.end_problem(output=not box)
    if problem:
        realwindow.fail(f"SIG{name} {what}: {problem}")
    lane.say(f"{'SIG' + name:<8} {what:<28} status {end.status} after {latency:3d} ms")
    if latency > BOUND_MS:
        realwindow.fail(f"SIG{name} {what} took {latency} ms, over {BOUND_MS} ms")


def signal_moment(lane, app, name, what, box=False):
    """As signal_and_expect, for a program that ignores no stop signal."""
    if ignored_signals(app):
        realwindow.fail(f"{what}: the program ignores {' '.join(ignored_signals(app))}")
    signal_and_expect(lane, app, name, what, box)


def lane_of(name, work):
    def run(lane):
        # During the start: with the window manager stopped, SDL waits for the window to be
        # shown; once it has made the window, it can get no further.
        with lane.window_manager_stopped():
            app = lane.launch_program()
            app.wait_for(10, app.unmapped_window,
                         "no unmapped window while the window manager is stopped")
            signal_moment(lane, app, name, "during the start")

        # Once the window is shown, at each moment of the run.
        app = lane.start(clock="still", size="640x400")
        signal_moment(lane, app, name, "while the clock aligns")

        app = lane.start_dialogue()
        app.type("12")  # half an answer: the number entry waits
        app.wait_for(10, lambda: trials_lib.read_text(app.picture(), 1, 11, 3) == "12?",
                     "the half answer is not shown")
        signal_moment(lane, app, name, "while a question waits")

        app = lane.start_dialogue()
        app.answer_questions("7", "0", "1", "1", "4")
        app.wait_for(10, app.moving, "the map does not run")
        signal_moment(lane, app, name, "while the map runs")

        app = lane.start_dialogue()
        app.answer_questions("7", "1", "0", "0", "1")
        app.wait_for(10, app.map_begun, "the map did not begin after the answers")
        app.keys("Pause")
        app.still_picture("the picture does not stand still after Pause")
        signal_moment(lane, app, name, "while suspended")

        app = lane.start_dialogue(demo=True)
        app.type("e")
        app.wait_for(10, lambda: trials_lib.count_colour(app.picture(), GREY) > 5000,
                     "no error box after the error")
        signal_moment(lane, app, name, "with the error box up", box=True)

        # Ignored at start: the signal does nothing, and another one still ends the program.
        ignored, other = IGNORED[name]
        # nohup is how a user starts a program with SIGHUP ignored.
        if ignored == "HUP":
            app = lane.start_dialogue(nohup=True)
        else:
            app = lane.start_dialogue(ignore=[ignored])
        if ignored_signals(app) != [ignored]:
            realwindow.fail(f"started ignoring {ignored_signals(app)}, not {ignored}")
        app.signal(ignored)
        app.answer_questions("7", "0", "0", "0")
        app.type("1")
        expected = trials_lib.snapshot(work, "expected", "--questions-only", "--type",
                                       r"7\r0\r0\r0\r1\r")
        app.wait_for(10, lambda: trials_lib.cursor_problem(app.picture(), expected) is None,
                     f"after SIG{ignored} the program does not take the answers")
        app.expect_running(f"after SIG{ignored}, ignored at start")
        lane.say(f"SIG{ignored} ignored at start: still running, takes the answers")
        signal_and_expect(lane, app, other, f"after an ignored SIG{ignored}")
    return run


def test(t):
    trials_lib.side_by_side(t, [(f"SIG{name}", lane_of(name, t.work)) for name in SIGNALS])


if __name__ == "__main__":
    realwindow.main(test)
