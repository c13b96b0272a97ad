# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""Reading climate-snapshot's outputs back for the maps snapshot tests: the page (one colour
index a pixel), the text on it (matched against the font table in the sources) and the grids."""

import os
import re
import struct
import sys

WIDTH, HEIGHT = 640, 480
HERE = os.path.dirname(os.path.abspath(__file__))
FONT_TABLE = os.path.join(HERE, "..", "..", "console", "font_table.cpp")


def load_font():
    glyphs = {}
    with open(FONT_TABLE) as table:
        for line in table:
            found = re.match(r"\s*\{\{([^}]*)\}\},\s*//\s*(\d+)", line)
            if found:
                rows = [int(v, 16) for v in found.group(1).split(",")]
                glyphs[int(found.group(2))] = rows
    assert len(glyphs) == 256, "font table not understood"
    return glyphs


FONT = load_font()


class Page:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.pixels = f.read()
        assert len(self.pixels) == WIDTH * HEIGHT, path

    def pixel(self, x, y):
        return self.pixels[y * WIDTH + x]

    def cell_matches(self, row, column, code, fg, bg):
        for line in range(16):
            bits = FONT[code][line]
            for bit in range(8):
                want = fg if bits & (0x80 >> bit) else bg
                if self.pixel((column - 1) * 8 + bit, (row - 1) * 16 + line) != want:
                    return False
        return True

    def text(self, row, column, length, fg=15, bg=0):
        out = ""
        for c in range(column, column + length):
            # Printable characters first, so an empty cell reads as a blank.
            for n in range(256):
                code = (n + 32) % 256
                if self.cell_matches(row, c, code, fg, bg):
                    out += chr(code)
                    break
            else:
                out += "?"
        return out


def load_grids(path):
    """Lists A, T, V indexed by cell 0..10000."""
    a, t, v = [], [], []
    with open(path) as f:
        for i, line in enumerate(f):
            cell, alt, temp, mark = line.split()
            assert int(cell) == i
            a.append(float(alt))
            t.append(float(temp))
            v.append(float(mark))
    assert len(a) == 10001
    return a, t, v


def single(value):
    """The value as the program stores it: IEEE single precision."""
    return struct.unpack("f", struct.pack("f", value))[0]


def number_text(value):
    """The number format for whole numbers: a sign character (blank or '-') and the digits."""
    return ("-" if value < 0 else " ") + str(abs(int(value)))


def temperature_colour(t):
    bands = [(t > 99, 12), (89 < t < 100, 4), (79 < t < 90, 6), (69 < t < 80, 14),
             (59 < t < 70, 2), (49 < t < 60, 8), (39 < t < 50, 1), (29 < t < 40, 3),
             (19 < t < 30, 11), (9 < t < 20, 13), (-1 < t < 10, 5), (-11 < t < 0, 12),
             (-21 < t < -10, 7), (t < -20, 15)]
    return [colour for holds, colour in bands if holds][-1]


def altitude_colour(a):
    bands = [(a > 8999, 15), (6999 < a < 9000, 7), (4999 < a < 7000, 8), (2999 < a < 5000, 6),
             (999 < a < 3000, 14), (249 < a < 1000, 10), (a < 250, 2)]
    return [colour for holds, colour in bands if holds][-1]


failures = 0


def check(condition, message):
    global failures
    if not condition:
        failures += 1
        print("FAIL:", message, file=sys.stderr)


def finish():
    if failures:
        print(f"{failures} check(s) failed", file=sys.stderr)
        sys.exit(1)
    print("ok")
