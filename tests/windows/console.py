#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""climate-map.exe is a program of the desktop: started from a console (a command prompt's
"start /wait climate-map.exe", in Wine's console window), it has no console of its own, so the
console's Ctrl+C, which ends the command prompt, does not reach it: it takes its answers as
before, and closing its window ends it and lets the waiting "start" return."""
import os
import re
import subprocess

import wine
from wine import fail, realwindow, within

PROMPT = r"(cmd|[^ ]*\\cmd\.exe) /c"
PROGRAM = r"[^ ]*\\climate-map\.exe"
WAITING_START = r"([^ ]*\\)?start\.exe /wait"


def wine_processes(t, pattern):
    """How many processes of this test's own Wine prefix have a command line that PATTERN
    matches from its start."""
    count = 0
    mark = f"WINEPREFIX={t.prefix}".encode()
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/environ", "rb") as environ:
                if mark not in environ.read().split(b"\0"):
                    continue
            with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                line = cmdline.read().replace(b"\0", b" ").decode(errors="replace")
        except OSError:
            continue
        count += re.match(pattern, line, re.I) is not None
    return count


def first_row(image):
    """The picture's first row of text (16 pixels high), or None."""
    if image is None:
        return None
    width, _, pixels = image
    return width, 16, pixels[:width * 16 * 3]


def test(t):
    for variable in ("CLIMATE_MAP_EXE", "CLIMATE_WINE_RUN"):
        if not os.environ.get(variable):
            fail(f"{variable} is not set")
    t.start_x()

    # The console starts apart and its launcher returns at once; the test's Wine server ends
    # all.
    launcher = t.own("console", [os.environ["CLIMATE_WINE_RUN"], t.prefix, "wineconsole", "cmd",
                                 "/c", "start", "/wait", "/unix", os.environ["CLIMATE_MAP_EXE"]],
                     stdout=t.path("stdout"), stderr=t.path("stderr"))
    app = realwindow.App(t, launcher)
    app.wid = t.find_window("Untitled")
    if not app.wid:
        fail("no window titled Untitled")
    console = wine.window_matching(t, r".*cmd\.exe.*")
    if not console:
        fail("no console window")
    if wine_processes(t, PROMPT) < 1:
        fail("no command prompt runs")

    # Ctrl+C in the console: the command prompt ends, the program does not notice. Wine hands
    # a key to its foreground window, whichever X window has the focus, and a program busy
    # starting may take the foreground late, when its thread comes to the window manager's
    # offer of the focus made as its window was mapped: after the console had settled, with
    # the Ctrl+C going to the program. So first the program takes its first answer's key,
    # handled after every offer made before; then the console settles and takes the Ctrl+C.
    wine.settle(app)
    app.type("7")
    expected = t.snapshot("expected", "--questions-only", "--type", r"7\r0\r0\r0\r1\r")
    if not within(10, lambda: wine.holds("cursor", first_row(app.shot()), first_row(expected))):
        t.screen()
        fail("the program does not show its first answer's key")
    wine.settle_window(t, console)
    app.keys("ctrl+c")
    if not within(30, lambda: wine_processes(t, PROMPT) == 0):
        t.screen()
        fail("Ctrl+C did not reach the console's command prompt within 30 s")
    if wine_processes(t, PROGRAM) != 1:
        fail("Ctrl+C in the console ended the program")
    t.say("Ctrl+C in the console: the command prompt ended, the program runs on")

    # The program's window again, and the answers: it took them, so it ran on past the Ctrl+C.
    wine.settle(app)
    app.keys("Return")
    app.answer_questions("0", "0", "0")
    app.type("1")
    if not within(10, lambda: wine.shows_typed(app, expected)):
        fail("after Ctrl+C in the console the program does not take its answers")
    if wine_processes(t, PROGRAM) != 1:
        fail("the program is not running after it took its answers")
    t.say("after it: the answers as climate-snapshot draws them")

    subprocess.run(["wmctrl", "-i", "-c", hex(app.wid)], env=t.environment, check=True)
    if not within(30, lambda: wine_processes(t, PROGRAM) == 0):
        fail("closing the window did not end the program")
    if not within(30, lambda: wine_processes(t, WAITING_START) == 0):
        fail("the console's start did not return after the close")
    err = realwindow.read_text(t.path("stderr"))
    if err:
        fail(f"stderr {err[:300]}")
    t.say("closing the window: the program ended and the console's start returned")


if __name__ == "__main__":
    wine.main(test)
