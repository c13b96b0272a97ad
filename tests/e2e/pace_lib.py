# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""The pace checks of the window (tests/e2e/pace.py) and of the Windows build under Wine
(tests/windows/pace.py): the pace keys, counting the boxes a slow map has painted, the whole
and the slow reveal that both run.

    pace_lib.slow_reveal_run(t, t.start_dialogue)   # start(clock="HH:MM:SS") -> the App,
                                                     # its window taking keys

The App is the realwindow one or one with the same methods: keys, answer_questions, shot,
still_shot, close_window, wait_exit, check_clean_end, close_program, words.
"""
import re
import time

import realwindow
from realwindow import fail

import engine
import picture
from land_picture_lib import painted, paused_shot, resume


def set_pace(app, slower):
    """From full speed, Ctrl+F11 SLOWER times."""
    app.keys(*["ctrl+F11"] * slower)


def full_speed(app):
    app.keys(*["ctrl+F12"] * 7)


def first_box_shot(app, name="first"):
    """Waits (10 s at most) for a picture that shows a box of the map: (the moment it was
    taken, time.monotonic(), the picture)."""
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        taken = time.monotonic()
        shot = app.shot(name)
        if shot and painted(shot) > 0:
            return taken, shot
        time.sleep(0.02)
    fail(f"no box of the map appeared within 10 s: {app.words()}")


def shot_at(app, moment, name):
    """The picture taken at MOMENT (time.monotonic()) or as soon after it as the machine
    allows: (when it was taken, the picture)."""
    time.sleep(max(0.0, moment - time.monotonic()))
    taken = time.monotonic()
    shot = app.shot(name)
    if not shot:
        fail(f"no picture of the window: {app.words()}")
    return taken, shot


def about_rate(boxes, seconds, rate):
    """BOXES painted in SECONDS fit a pace of RATE a second, within generous bounds (half to one
    and a half times, and 5 more) for a busy machine."""
    return rate * seconds / 2 <= boxes <= 3 * rate * seconds / 2 + 5


def close_within(app, seconds, what):
    """Closes the window; the program must end cleanly within SECONDS."""
    started = time.monotonic()
    app.close_window()
    app.wait_exit(10)
    latency = round((time.monotonic() - started) * 1000)
    app.check_clean_end(what)
    app.test.say(f"{what}: status 0 after {latency} ms")
    if latency > seconds * 1000:
        fail(f"{what} took {latency} ms")


def status_count(shot):
    """The visited count the status line (text row 28) begins with, and the line."""
    shown = picture.read_text(shot, 28, 2, 7)
    counted = re.match(r" (\d+) ", shown)
    return (int(counted[1]) if counted else None), shown


def slow_reveal_run(t, start=None, driver=None):
    """The temperature map (July, size 1) started by START (start(clock=...) gives the App, its
    window at the first question and taking keys; t.start_dialogue by default) with the clock
    pinned, at the slowest pace and then at full speed again, closed at full speed. DRIVER: the
    engine's driver of the front end, for the whole map (realwindow.LinuxDriver by default)."""
    clock, typed = "10:20:02", r"7\r0\r0\r0\r1\r"
    app = (start or t.start_dialogue)(clock=clock)
    driver = driver or realwindow.LinuxDriver(t)
    driver.app = app
    set_pace(app, 7)
    app.answer_questions("7", "0", "0", "0", "1")
    first, _ = first_box_shot(app)
    taken, shot = shot_at(app, first + 2, "two-seconds")
    boxes = painted(shot)
    counted, status = status_count(shot)
    elapsed = taken - first
    t.say(f"slowest pace: {boxes} boxes {elapsed * 1000:.0f} ms after the first; status line "
          f"'{status}'")
    # 30 a second: about 60 in 2 s, where full speed shows the whole map by then.
    if not about_rate(boxes - 1, elapsed, 30):
        fail(f"slowest pace: {boxes} boxes {elapsed * 1000:.0f} ms after the first")
    if counted is None or not boxes - 3 <= counted <= boxes + 3:
        fail(f"slowest pace: the status line shows '{status}' with {boxes} boxes shown")

    later, shot = shot_at(app, taken + 1, "three-seconds")
    more = painted(shot)
    again, status = status_count(shot)
    t.say(f"{(later - taken) * 1000:.0f} ms later: {more} boxes; status line '{status}'")
    if not about_rate(more - boxes, later - taken, 30):
        fail(f"slowest pace: {more} boxes {(later - taken) * 1000:.0f} ms after {boxes}")
    if again is None or again <= counted:
        fail(f"slowest pace: the status line shows '{status}' after '{counted}'")

    # Pause acts at once at a slow pace too, and the pace keys do not end it: full speed
    # again, the picture still stands (for longer than a box takes at full speed) until the
    # next key.
    paused = paused_shot(t, app)
    full_speed(app)
    time.sleep(0.5)
    standing = app.shot("paused-full-speed")
    problem = picture.same(paused, standing)[0] if standing else "no picture"
    if problem:
        fail(f"the pace keys ended the pause: {problem}")
    resume(app)

    # Within 20 s (longer while fewer box centres are left to reveal) the window shows every
    # box centre of climate-snapshot's full reveal for the same clock and keys, and its panel
    # (or that of a slow start's later reading, which it says).
    engine.run_steps(driver, t.path("reveal"), ["map temperature 20"], clock=clock, typed=typed)
    app.close_program("closing at full speed after the slowest pace")
