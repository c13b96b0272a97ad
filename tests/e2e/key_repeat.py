# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""A key held down repeats after 500 ms and then every 30 ms: holding "1" for about a second
types about 17 of them. A key tapped quickly does not repeat at all, even when its press and
release reach the window together."""
import re
import time

import realwindow
from realwindow import fail, within

import picture


def row_text(app, row):
    """What text row ROW of the window reads, or "" without a picture."""
    shot = app.shot()
    return picture.read_text(shot, row, 1, 80) if shot else ""


def test(t):
    t.start_x()
    app = t.start_dialogue()

    # How long the program held the key lies between the moment it showed the first "1" and
    # the moment the release was sent, and the moment just before the press was sent and the
    # one when it showed the next question (the Enter came after the release): bounds that
    # the machine's load widens but never breaks.
    pressed = time.monotonic()
    realwindow.xdotool(t, "keydown", "1")
    if not within(10, lambda: row_text(app, 1).startswith(" Month -? 1"), 0.01):
        fail(f"the held key typed nothing: '{row_text(app, 1).rstrip()}'")
    shown = time.monotonic()
    time.sleep(max(0.0, shown + 1 - time.monotonic()))  # the hold itself
    realwindow.xdotool(t, "keyup", "1")
    released = time.monotonic()
    app.keys("Return")
    # The second question asked: the first answer is all there.
    if not within(10, lambda: row_text(app, 2).startswith(" Map =?"), 0.01):
        fail(f"the second question did not follow: row 2 reads '{row_text(app, 2).rstrip()}'")
    asked = time.monotonic()
    first = row_text(app, 1).rstrip()
    typed = re.fullmatch(r" Month -\? (1+)", first)
    if not typed:
        fail(f"the first answer is not a row of ones: '{first}'")
    count = len(typed[1])
    ones = "1" * count
    expected = t.snapshot("ones", "--questions-only", "--type", ones + r"\r1\r0\r0\r1\r")
    problem = picture.same(app.shot(), expected, 0, 16)[0]
    if problem:
        fail(f"the first row is not climate-snapshot's for {count} ones: {problem}")
    least, most = round((released - shown) * 1000), round((asked - pressed) * 1000)
    t.say(f"held for {least} to {most} ms: {count} ones")
    # One press, then repeats from 500 ms every 30 ms; after a stall the window gives at most
    # four at once, so fewer may come on a busy machine, never more.
    fewest, at_most = 1 + (least - 500) // 30, 1 + (most - 500) // 30
    if not 5 <= count <= at_most:
        fail(f"{count} ones after a hold of {least} to {most} ms: about {fewest}, at least 5 "
             f"and at most {at_most} expected")

    # Second question: 123456, one quick Backspace, and then longer than the repeat delay for
    # a repeat to show, were there one, before Enter.
    app.type("123456")
    app.keys("BackSpace")
    if not within(10, lambda: re.match(r" Map =\? 12345(?!\d)", row_text(app, 2))):
        fail(f"the Backspace did not reach the entry: '{row_text(app, 2).rstrip()}'")
    time.sleep(1.5)
    app.keys("Return")
    expected = t.snapshot("tapped", "--questions-only", "--type",
                          ones + r"\r123456\b\r0\r0\r1\r")
    problem = app.until_same(expected, 0, 32)
    if problem:
        fail(f"a tapped Backspace did not remove exactly one character: {problem}")


realwindow.main(test)
