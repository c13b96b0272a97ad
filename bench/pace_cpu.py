# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""The processor time the real window takes while the machine is paced: both maps (July, marks
and outlines on, size 1) at full speed and at 1,000, 100 and 30 steps a second, set with
Ctrl+F11 at the first question, each measured over 10 s in a virtual X server with openbox,
for the whole program and for its logic's thread alone (the rest is mostly the window
showing a picture that changes).
  python3 bench/pace_cpu.py [build folder]
The build folder (default build/) must hold climate-map and climate-snapshot; the tools of
the end-to-end tests must be installed (bash tools/dev.sh test installs them)."""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tests", "e2e"))
import realwindow  # noqa: E402  (from tests/e2e)

import pace_lib  # noqa: E402

PACES = ["full speed", "10,000", "3,000", "1,000", "300", "100", "30"]
MAPS = ["temperature", "altitude"]


def thread_ticks(pid):
    """The processor time (user + system, in clock ticks) and the name of each of the program's
    threads, by thread id; the thread whose id is the process's is the window's."""
    ticks = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/stat") as file:
            fields = file.read().rsplit(")", 1)[1].split()
        with open(f"/proc/{pid}/task/{task}/comm") as file:
            name = file.read().strip()
        ticks[int(task)] = int(fields[11]) + int(fields[12]), name
    return ticks


def usage_over(pid, seconds):
    """The share of a core the whole program and its logic thread took in SECONDS, in percent.
    The logic thread is the busiest thread that is neither the window's nor SDL's timer."""
    hz = os.sysconf("SC_CLK_TCK")
    before, started = thread_ticks(pid), time.monotonic()
    time.sleep(seconds)
    after, elapsed = thread_ticks(pid), time.monotonic() - started
    used = {task: ticks - before.get(task, (0, name))[0]
            for task, (ticks, name) in after.items()}
    logic = max((ticks for task, ticks in used.items()
                 if task != pid and after[task][1] != "SDLTimer"), default=0)
    return 100 * sum(used.values()) / hz / elapsed, 100 * logic / hz / elapsed


def bench(t):
    t.start_x()
    print("| Map | Pace | Processor time, % of a core over 10 s | of it the logic's thread |")
    print("|---|---|---|---|", flush=True)
    for kind in (0, 1):
        for slower in (0, 3, 5, 6):
            app = t.start_dialogue()
            pace_lib.set_pace(app, slower)
            app.answer_questions("7", str(kind), "1", "1", "1")
            pace_lib.first_box_shot(app)
            time.sleep(1)
            program, logic = usage_over(app.pid, 10)
            app.close_program("closing after the measurement")
            print(f"| {MAPS[kind]} | {PACES[slower]} | {program:.1f} | {logic:.1f} |",
                  flush=True)


if __name__ == "__main__":
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    os.environ["CLIMATE_MAP"] = os.path.abspath(os.path.join(build, "climate-map"))
    os.environ["CLIMATE_SNAPSHOT"] = os.path.abspath(os.path.join(build, "climate-snapshot"))
    realwindow.main(bench, name="pace_cpu")
