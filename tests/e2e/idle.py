# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""While a question waits, the program sleeps: the window refreshes only a changed page and the
entry polls the keys every 10 ms. Shows the processor time over 10 s and the peak memory, then
the peak memory once both maps have run, in the window and full screen; fails only on a busy
wait (the figures themselves are benchmarks, not tests).

The waiting program and the one that runs both maps are two, side by side in displays of their
own: a program's processor time is its own.
"""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True
import realwindow  # noqa: E402
import trials_lib  # noqa: E402

MEASURED_S = 10
BUSY_PERCENT = 20


def peak_rss(program):
    with open(f"/proc/{program.pid}/status") as status:
        return next(" ".join(line.split()[1:]) for line in status if line.startswith("VmHWM"))


def waiting(lane):
    program = lane.start_dialogue()
    # Measured once the first page stands drawn.
    shot = program.still_picture("the first question's page does not stand still")
    if trials_lib.drawn_problem(shot):
        realwindow.fail("the first question's page shows nothing")
    hertz = os.sysconf("SC_CLK_TCK")
    before, started = program.app.cpu_ticks(), time.monotonic()
    time.sleep(MEASURED_S)
    used, elapsed = program.app.cpu_ticks() - before, time.monotonic() - started
    percent = 100 * used / hertz / elapsed
    lane.say(f"idle while the first question waits: {percent:.2f}% of a core over "
             f"{elapsed * 1000:.0f} ms; peak RSS {peak_rss(program)}")
    if percent >= BUSY_PERCENT:
        realwindow.fail(f"busy while waiting: {percent:.2f}% of a core")
    program.close_program("closing after the wait")


def sweep_status(shot):
    """Text row 28 shows the altitude sweep's status: three items, cell, temperature and
    altitude (the reveal's count stands alone there). A running sweep is read in passing: a
    cell it is writing, or whose longer number it wrote over, may read as no character."""
    return shot is not None and re.match(r" *\S+ +\S+ +\S+ *$",
                                         trials_lib.read_text(shot, 28, 1, 40)) is not None


def both_maps(lane):
    program = lane.start_dialogue()
    program.answer_questions("7", "0", "1", "1", "1")
    program.wait_for(10, program.map_begun, "no map after the answers")
    program.wait_for(10, program.app.moving, "the temperature reveal does not run")
    program.keys("a")
    program.wait_for(10, lambda: sweep_status(program.picture()),
                     "after a the status line is not the altitude sweep's")
    program.keys("alt+Return")
    program.wait_for(10, lambda: program.app.size() == "1280x1024",
                     lambda: f"full screen: the window is {program.app.size()}")
    program.keys("alt+Return")
    program.wait_for(10, lambda: program.app.size() == "640x480",
                     lambda: f"back from full screen: the window is {program.app.size()}")
    program.expect_running("while the maps ran")
    lane.say(f"peak RSS after both maps, in the window and full screen: {peak_rss(program)}")
    program.close_program("closing after the maps")


def test(t):
    trials_lib.side_by_side(t, [("waiting", waiting), ("maps", both_maps)])


if __name__ == "__main__":
    realwindow.main(test)
