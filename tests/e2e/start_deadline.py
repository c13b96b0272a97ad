# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""A start whose window is never shown (the window manager has stopped, so SDL waits for the map
for ever) fails after 20 s as a failed start does: "Unable to init SDL: " and the reason, alone
on stderr, and status 100. The deadline is off once the window is up: a program shown before
the window manager stopped lives on past it and closes with status 0 once the manager is back.
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True
import realwindow  # noqa: E402

EXPECTED = "Unable to init SDL: the window system did not show the window within 20 s"


def test(t):
    t.start_x()
    # The program shown first, waiting at its first question.
    app = t.start_dialogue()
    openbox = t.services[1]
    openbox.signal("STOP")
    try:
        started = time.monotonic()
        out, err = t.path("never-shown.out"), t.path("never-shown.err")
        environment = dict(t.environment)
        environment.pop("WAYLAND_DISPLAY", None)
        never_shown = t.own("never_shown", [os.environ["CLIMATE_MAP"]], stdout=out, stderr=err,
                            env=environment)
        end = never_shown.wait(40)
        elapsed = round((time.monotonic() - started) * 1000)
        if end is None:
            realwindow.fail(f"a start never shown had not ended after {elapsed} ms")
        never_shown.release()
        if end != "exit 100":
            realwindow.fail(f"a start never shown: {realwindow.end_words(end)}, not exit "
                            f"status 100")
        said = realwindow.read_text(err)
        if said.rstrip("\n") != EXPECTED:
            realwindow.fail(f"a start never shown: stderr '{said}'")
        if realwindow.read_text(out):
            realwindow.fail(f"a start never shown: printed {realwindow.tail(out)}")
        if not 20000 <= elapsed <= 25000:
            realwindow.fail(f"a start never shown ended after {elapsed} ms")
        t.say(f"a start never shown: status 100 after {elapsed} ms: {EXPECTED}")
        app.expect_running("while the window manager was stopped, shown before")
    finally:
        openbox.signal("CONT")
    app.close_program("closing the program shown before, after 20 s and more")
    t.say(f"the program shown before: still running after {(elapsed + 999) // 1000} s, "
          f"closes with status 0")


if __name__ == "__main__":
    realwindow.main(test)
