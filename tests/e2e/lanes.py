# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""Runs of one test side by side, each in a display and a thread of its own: for a test whose
runs mostly wait (on the program's own pace, typing or holds), so that they share the
processors with room to spare."""
import sys
import threading
import traceback

import realwindow
from realwindow import fail


class Lane(realwindow.Test):
    """A display of the test's own, in a thread of its own; what it says is kept and said in
    the lanes' order once all have ended."""

    def __init__(self, name, work):
        super().__init__(name, work)
        self.lines = []

    def say(self, text):
        self.lines.append(text)


def side_by_side(t, lanes):
    """Runs each of LANES, (name, function(lane)), at once, each in a thread and a display of
    its own (a Lane working in T's folder NAME, kept with it); says what each said, in order,
    once all have ended, and fails with the first lane's failure."""
    results, said = {}, {}

    def run(name, function):
        lane, problem = None, None
        try:
            lane = Lane(f"{t.name}-{name}", t.path(name))
            lane.start_x()
            function(lane)
        except realwindow.Fail as why:
            problem = str(why)
        except Exception:
            problem = f"the lane itself failed: {traceback.format_exc()}"
        finally:
            if lane:
                try:
                    lane.finish(failed=problem is not None)
                except Exception:
                    problem = (problem or "") + traceback.format_exc()
                said[name] = lane.lines
            results[name] = problem
    threads = [threading.Thread(target=run, args=lane, name=lane[0]) for lane in lanes]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for name, _ in lanes:
        for line in said.get(name, []):
            t.say(f"{name}: {line}")
    failed = [f"{name}: {results[name]}" for name, _ in lanes if results[name]]
    for other in failed[1:]:
        print(f"FAIL (another lane): {other}", file=sys.stderr, flush=True)
    if failed:
        fail(failed[0])
