#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""A failed start of the Windows build writes its line to standard error and ends with status
100; with no standard error (a start from the desktop) the line shows in a box too. (The error
report's box is the scenarios' error_box and error_box_no.)"""
import os
import subprocess

import wine
from wine import fail


def test(t):
    desktop = os.environ.get("CLIMATE_MAP_FROM_DESKTOP")
    if not desktop:
        fail("CLIMATE_MAP_FROM_DESKTOP (climate-map.exe started as the desktop does) is not set")
    t.start_x()

    # A start that fails: the line on standard error, status 100, no box.
    done = subprocess.run([os.environ["CLIMATE_MAP"]], env=dict(t.environment,
                          SDL_VIDEODRIVER="none"), stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, timeout=120)
    if done.returncode != 100:
        fail(f"failed start: exit status {done.returncode}, not 100")
    line = done.stderr
    if not (line.startswith("Unable to init SDL: ") and len(line.rstrip("\r\n")) > 20):
        fail(f"failed start wrote '{line}'")
    if len(line.splitlines()) != 1:
        fail(f"failed start wrote more than its line: {line}")
    t.say(f"failed start: '{line.rstrip()}', status 100")

    # Started as the desktop starts it (no standard error), the line shows in a box as well
    # (titled as the window would be); the program ends when the box is closed.
    app = t.start_program(program=desktop, env={"SDL_VIDEODRIVER": "none"})
    wine.settle(app)
    app.keys("Return")
    end = app.wait_exit(10)
    if end != "exit 100":
        fail(f"failed start from the desktop: {wine.end_words(end)}, not exit status 100")
    t.say("failed start from the desktop: a box, then status 100")


if __name__ == "__main__":
    wine.main(test)
