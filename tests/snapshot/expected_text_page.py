#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes the page a text screen should leave, 640x480 bytes of colour indices, for snapshot
tests to compare against. The glyphs come straight from the console font file, not from the
program's own table, so the comparison is independent of it.

Usage: expected_text_page.py OUT ROW=TEXT...   (rows 1..30, white on black, from column 1)
"""
import gzip
import sys

FONT = "/usr/share/consolefonts/default8x16.psf.gz"

data = gzip.open(FONT).read()
glyphs = data[4 : 4 + 256 * 16]
page = bytearray(640 * 480)
for placed in sys.argv[2:]:
    row, text = placed.split("=", 1)
    row = int(row)
    for column, char in enumerate(text.encode("latin-1")):
        for line in range(16):
            bits = glyphs[char * 16 + line]
            y = (row - 1) * 16 + line
            for bit in range(8):
                if bits & (0x80 >> bit):
                    page[y * 640 + column * 8 + bit] = 15
open(sys.argv[1], "wb").write(page)
