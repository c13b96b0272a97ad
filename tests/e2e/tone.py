# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""Ctrl+G in a number entry sounds 783.99 Hz for 0.2 s through SDL's audio, opened by the window.
SDL's disk driver stands in for a sound card and writes the samples to a file; whatever its
rate and channels, the tone is about 157 cycles long."""
import array
import os
import sys

import realwindow
from realwindow import fail, within

LOUD = 100  # a sample further from 0 than this is of the tone


def tone(path):
    """(the tone's samples from its first loud one to its last, the samples after it), or None
    while the file holds no loud sample. Samples are signed 16-bit, little-endian."""
    samples = array.array("h")
    with open(path, "rb") as file:
        data = file.read()
    samples.frombytes(data[:len(data) // 2 * 2])
    if sys.byteorder == "big":
        samples.byteswap()
    loud = [i for i, value in enumerate(samples) if abs(value) > LOUD]
    if not loud:
        return None
    return samples[loud[0]:loud[-1] + 1], len(samples) - loud[-1] - 1


def cycles(samples):
    return sum(1 for a, b in zip(samples, samples[1:]) if a < 0 <= b)


def test(t):
    t.start_x()
    sound = t.path("sound.raw")
    app = t.start_dialogue(env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": sound})
    app.type("1")
    app.keys("ctrl+g")

    def played():
        # The tone, and after it silence as long as it: the driver, which writes what the
        # program gives it as it plays, has gone past its end.
        found = tone(sound) if os.path.exists(sound) else None
        return found and found[1] >= len(found[0])
    if not within(10, played):
        found = tone(sound) if os.path.exists(sound) else None
        fail("no tone of 783.99 Hz for 0.2 s: " + ("silence only" if not found else
                                                   f"{cycles(found[0])} cycles, then "
                                                   f"{found[1]} samples"))
    app.type("2")
    app.keys("Return")
    expected = t.snapshot("expected", "--questions-only", "--type", r"1\a2\r0\r0\r0\r1\r")
    problem = app.until_same(expected, 0, 16)
    if problem:
        fail(f"the bell changed the entry: {problem}")
    app.close_program()
    samples, _ = tone(sound)
    counted = cycles(samples)
    t.say(f"tone: {counted} cycles, peak {max(samples)}")
    if not 150 <= counted <= 165:
        fail(f"no tone of 783.99 Hz for 0.2 s: {counted} cycles, 157 expected")


realwindow.main(test)
