# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""The processor time the real window takes while the machine is paced: both maps (July, marks
and outlines on, size 1) at full speed and at 1,000, 100 and 30 steps a second, set with
Ctrl+F11 at the first question, each measured over 10 s in a virtual X server with openbox,
for the whole program and for its logic's thread alone (the rest is mostly the window showing
a picture that changes).
    bash bench/pace_cpu.sh [build folder]
The build folder (default build/) must hold climate-map and climate-snapshot; the tools of the
end-to-end tests must be installed (bash tools/dev.sh test installs them).
"""
import os
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import realwindow  # noqa: E402
import pace_lib  # noqa: E402

PACES = ("full speed", "10,000", "3,000", "1,000", "300", "100", "30")
MAPS = ("temperature", "altitude")


def thread_ticks(pid):
    """Each thread's processor time in clock ticks, and its name, by thread id."""
    ticks = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            with open(f"/proc/{pid}/task/{task}/comm") as comm:
                name = comm.read().strip()
        except OSError:
            continue
        ticks[int(task)] = (int(fields[11]) + int(fields[12]), name)
    return ticks


def usage_over(pid, seconds):
    """The program's processor time over SECONDS, and its logic thread's (the busiest one but
    the main thread and SDL's timer), in % of a core."""
    before, started = thread_ticks(pid), time.monotonic()
    time.sleep(seconds)
    after, elapsed = thread_ticks(pid), time.monotonic() - started
    hz = os.sysconf("SC_CLK_TCK")
    used = {task: ticks - before.get(task, (0, ""))[0] for task, (ticks, _) in after.items()}
    logic = max((ticks for task, ticks in used.items()
                 if task != pid and after[task][1] != "SDLTimer"), default=0)
    return 100 * sum(used.values()) / hz / elapsed, 100 * logic / hz / elapsed


def measure(t):
    t.start_x()
    print("| Map | Pace | Processor time, % of a core over 10 s | of it the logic's thread |")
    print("|---|---|---|---|")
    for map_kind in (0, 1):
        for slower in (0, 3, 5, 6):
            app = t.start_dialogue()
            pace_lib.set_pace(app, slower)
            app.answer_questions("7", str(map_kind), "1", "1", "1")
            pace_lib.first_box_shot(app, "first")
            time.sleep(1)
            program, logic = usage_over(app.pid, 10)
            app.close_program("closing after the measurement")
            print(f"| {MAPS[map_kind]} | {PACES[slower]} | {program:.1f} | {logic:.1f} |",
                  flush=True)


def main():
    build = os.path.join(ROOT, sys.argv[1] if len(sys.argv) > 1 else "build")  # from the tree
    os.environ["CLIMATE_MAP"] = os.path.join(build, "climate-map")
    os.environ["CLIMATE_SNAPSHOT"] = os.path.join(build, "climate-snapshot")
    realwindow.main(measure, name="pace_cpu")


if __name__ == "__main__":
    main()
