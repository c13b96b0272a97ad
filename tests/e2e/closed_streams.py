# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""Started without standard error, output or input (as from a desktop menu), the program opens its
window and runs as usual: the typed answers, a refused key and a Backspace among them, and then
the map are what climate-snapshot draws for the same keys and clock, and a close ends it with
status 0.

The runs are independent and run side by side, each in a display of its own.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True
import realwindow  # noqa: E402
import trials_lib  # noqa: E402

CLOSED = [(2,), (1,), (0,), (1, 2), (0, 1, 2)]


def run_without(lane, closed, questions, make):
    said = " ".join(str(fd) for fd in closed)
    program = lane.start_dialogue(clock=trials_lib.TRIAL_START, closed=closed)
    program.type("7x")
    program.keys("BackSpace")
    program.type("7")
    program.keys("Return")
    program.answer_questions("1", "0", "0")
    program.type("1")

    def problem():
        return trials_lib.cursor_problem(program.picture(), questions)
    program.wait_for(10, lambda: problem() is None,
                     lambda: f"without {said}: the answers are not shown as climate-snapshot "
                             f"shows them: {problem()}")
    program.keys("Return")
    trials_lib.await_map(program, trials_lib.seeds(lane.work, make),
                         lambda shot, p: trials_lib.full_map(shot, p["sweep"]), lane.say)
    program.close_program(f"closing the run without {said}")
    lane.say("the answers, the map and a clean end")


def test(t):
    questions = trials_lib.snapshot(t.work, "questions", "--questions-only", "--type",
                                    r"7x\b7\r1\r0\r0\r1\r")

    def make(ms, folder):
        return {"sweep": trials_lib.snapshot(folder, "sweep", "--clock-ms", ms, "--type",
                                             r"7\r1\r0\r0\r1\r", "--passes", 2)}
    trials_lib.side_by_side(t, [
        (f"without standard stream(s) {' '.join(str(fd) for fd in closed)}",
         lambda lane, closed=closed: run_without(lane, closed, questions, make))
        for closed in CLOSED])


if __name__ == "__main__":
    realwindow.main(test)
