# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""Compares screenshots of the window with each other and with climate-snapshot's pictures.

  picture.py same A B [Y0 Y1]       A and B are of one size and hold the same pixels; with
                                     Y0 Y1, of one width and the same in rows Y0..Y1-1
  picture.py drawn A                A is not all of one colour
  picture.py differ A B             A and B are of one size and differ in some pixel
  picture.py cursor WINDOW SNAPSHOT  they differ in exactly one 8x16 character cell, which the
                                     window shows inverted (the waiting input cursor)
  picture.py scaled WINDOW SCREEN    SCREEN shows WINDOW scaled by whole pixels, centred, on black
  picture.py colours FILE            the number of distinct colours
  picture.py count R,G,B FILE        the number of pixels of that colour
  picture.py sweep WINDOW SCALE SNAPSHOT...
                                     WINDOW shows the altitude map of the first SNAPSHOT that
                                     fits, apart from text row 28 and the front of a sweep in
                                     progress; prints that snapshot's place in the list, from 1
  picture.py centres WINDOW SCALE SNAPSHOT...
                                     the centre pixel of every temperature-map box on screen
                                     (outside the panel and text row 28) is as in the first
                                     SNAPSHOT that fits; prints its place in the list, from 1,
                                     or else "differ N", N the centres that differ from the
                                     first SNAPSHOT's
  picture.py between WINDOW SCALE FROM TO
                                     each of those box centres is as in FROM or as in TO;
                                     prints how many of the boxes whose centres differ there
                                     show TO's, and how many differ
  picture.py region A B X0 Y0 X1 Y1  A and B hold the same pixels in columns X0..X1-1 of rows
                                     Y0..Y1-1
  picture.py text FILE ROW COLUMN N  prints the N characters from that text cell on (rows and
                                     columns from 1), read as white on black; "?" for a cell
                                     that shows no character
  picture.py boxes WINDOW SNAPSHOT   the map's 100x100 boxes (map size 1): every box that
                                     WINDOW shows (its centre is not black) has SNAPSHOT's
                                     colour there; prints "painted P prefix K": P boxes shown,
                                     the first K of them in row order without a gap
  picture.py mixed WINDOW NEW OLD    every box of WINDOW (map size 1) shows NEW's or OLD's
                                     colour at its centre; prints "new M of D": of the D boxes
                                     whose colours differ, M show NEW's
  picture.py cells WINDOW SNAPSHOT [PITCH [partial]]
                                     the inner pixels of the map's boxes (PITCH 4 x the map
                                     size, default 4), which only their own cell paints, are
                                     the same in both, in the map area left of the panel and
                                     above the status line; with "partial", boxes that WINDOW
                                     does not show yet (all black inside) are passed over
In process (`import picture`) each statement is a function of the same name that takes
pictures, (width, height, RGB bytes) as realwindow.py reads them, or file names, and returns
(its problem or None, what it prints, what it notes on standard error); none of them keeps
any state but the cache of pictures read from files.
Several statements may be given at once, separated by "+" (each picture is read once); they are
checked in order up to the first that does not hold.
Exit status 0 when the statements hold, 1 when not (with the reason on stderr).
"""
import functools
import gzip
import os
import re
import struct
import subprocess
import sys
import zlib

# The console font of the system, not the program's own table, to read text back.
CONSOLE_FONT = "/usr/share/consolefonts/default8x16.psf.gz"

STATUS_LINE = range(27 * 16, 28 * 16)  # text row 28, where each map writes its status
PANEL_ROWS = [row for rows in (range(2, 6), range(13, 17)) for row in rows]
PANEL_LEFT = (58 - 1) * 8


def statement(check):
    """CHECK as a statement: it returns (its problem or None, what it finds, a note), CHECK
    itself either that or only the problem."""
    @functools.wraps(check)
    def run(*args):
        result = check(*args)
        return result if isinstance(result, tuple) else (result, "", "")
    return run


def named(picture):
    """The picture's file name, for a message."""
    return os.path.basename(picture) if isinstance(picture, str) else "the picture"


LOADED = {}  # pictures read from files, by path, with the file's time and size then


def load(picture):
    """A picture as (width, height, RGB bytes): PICTURE itself, or the file it names (read
    again only once the file has changed)."""
    if isinstance(picture, tuple):
        return picture
    stat = os.stat(picture)
    stamp = (stat.st_mtime_ns, stat.st_size)
    if picture not in LOADED or LOADED[picture][0] != stamp:
        LOADED[picture] = (stamp, load_file(picture))
    return LOADED[picture][1]


def load_file(path):
    with open(path, "rb") as file:
        data = file.read()
    return plain_png(data) or converted(path)


def plain_png(data):
    """The pixels of an 8-bit RGB PNG whose rows are all unfiltered (as save_png writes
    them), or None for any other file."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    at, idat, size = 8, [], None
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, colour, interlace) != (8, 2, 0):
                return None
            size = width, height
        elif kind == b"IDAT":
            idat.append(body)
        at += 12 + length
    if not size:
        return None
    width, height = size
    rows = zlib.decompress(b"".join(idat))
    stride = width * 3 + 1
    if len(rows) != stride * height or rows[::stride] != bytes(height):
        return None
    return width, height, b"".join(rows[y * stride + 1:(y + 1) * stride] for y in range(height))


def converted(path):
    # One conversion gives the size and the pixels: binary PPM, "P6 WIDTH HEIGHT 255" and RGB.
    ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True,
                         capture_output=True).stdout
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
    assert header, f"{path}: not an 8-bit PPM"
    width, height = int(header[1]), int(header[2])
    data = ppm[header.end():]
    assert len(data) == width * height * 3
    return width, height, data


def pixel(image, x, y):
    width, _, data = image
    at = (y * width + x) * 3
    return data[at:at + 3]


@statement
def same(a, b, y0=None, y1=None):
    ia, ib = load(a), load(b)
    if ia[0] != ib[0]:
        return f"widths differ: {ia[0]} and {ib[0]}"
    if y1 is None and ia[1] != ib[1]:
        return f"heights differ: {ia[1]} and {ib[1]}"
    y0 = 0 if y0 is None else int(y0)
    y1 = min(ia[1], ib[1]) if y1 is None else int(y1)
    if y1 > min(ia[1], ib[1]):
        return f"rows up to {y1} wanted, heights {ia[1]} and {ib[1]}"
    width = ia[0]
    for y in range(y0, y1):
        if ia[2][y * width * 3:(y + 1) * width * 3] != ib[2][y * width * 3:(y + 1) * width * 3]:
            x = next(x for x in range(width) if pixel(ia, x, y) != pixel(ib, x, y))
            return (f"first difference at {x},{y}: {tuple(pixel(ia, x, y))} and "
                    f"{tuple(pixel(ib, x, y))}")
    return None


@statement
def drawn(a):
    data = load(a)[2]
    return f"nothing but {tuple(data[:3])}" if data == data[:3] * (len(data) // 3) else None


@statement
def differ(a, b):
    ia, ib = load(a), load(b)
    if ia[:2] != ib[:2]:
        return f"sizes differ: {ia[:2]} and {ib[:2]}"
    return "the same pixels" if ia[2] == ib[2] else None


@statement
def cursor(window, snap):
    iw, isnap = load(window), load(snap)
    if iw[:2] != isnap[:2]:
        return f"sizes differ: {iw[:2]} and {isnap[:2]}"
    cells = set()
    for y in range(iw[1]):
        row = slice(y * iw[0] * 3, (y + 1) * iw[0] * 3)
        if iw[2][row] != isnap[2][row]:
            for x in range(iw[0]):
                if pixel(iw, x, y) != pixel(isnap, x, y):
                    cells.add((x // 8, y // 16))
    if len(cells) != 1:
        return f"{len(cells)} cells differ (column, row from 0): {sorted(cells)[:10]}"
    cx, cy = cells.pop()
    for y in range(cy * 16, cy * 16 + 16):
        for x in range(cx * 8, cx * 8 + 8):
            shown, plain = pixel(iw, x, y), pixel(isnap, x, y)
            # Inverting XORs the colour index with 15: black becomes white and back.
            if {bytes(shown), bytes(plain)} != {b"\x00\x00\x00", b"\xff\xff\xff"}:
                return (f"cell {cx},{cy} is not the inverted cell: {tuple(shown)} over "
                        f"{tuple(plain)}")
    return None, f"input cursor at text row {cy + 1}, column {cx + 1}", ""


@statement
def scaled(window, screen):
    iw, iscreen = load(window), load(screen)
    # The picture fills the screen as far as its shape allows; every screen pixel inside it
    # must show exactly the window pixel it maps back to (no blending between pixels).
    fit = min(iscreen[0] / iw[0], iscreen[1] / iw[1])
    shown_w, shown_h = round(iw[0] * fit), round(iw[1] * fit)
    left, top = (iscreen[0] - shown_w) // 2, (iscreen[1] - shown_h) // 2
    for sy in range(iscreen[1]):
        for sx in range(0, iscreen[0], 3 if sy % 7 else 1):
            inside = left <= sx < left + shown_w and top <= sy < top + shown_h
            got = pixel(iscreen, sx, sy)
            if not inside:
                if got != b"\x00\x00\x00":
                    return f"screen pixel {sx},{sy} outside the picture is {tuple(got)}, not black"
                continue
            wx = int((sx - left + 0.5) / fit)
            wy = int((sy - top + 0.5) / fit)
            want = pixel(iw, min(wx, iw[0] - 1), min(wy, iw[1] - 1))
            if got != want:
                return (f"screen pixel {sx},{sy} is {tuple(got)}, window pixel {wx},{wy} "
                        f"is {tuple(want)} (picture {shown_w}x{shown_h} at {left},{top})")
    return None, f"picture {shown_w}x{shown_h} at {left},{top}", ""


@statement
def colours(path):
    data = load(path)[2]
    return None, str(len({data[i:i + 3] for i in range(0, len(data), 3)})), ""


@statement
def count(colour, path):
    want = bytes(int(c) for c in colour.split(","))
    data = load(path)[2]
    return None, str(sum(1 for i in range(0, len(data), 3) if data[i:i + 3] == want)), ""


def differences(iw, isnap, limit):
    """Pixels outside the status line where the pictures differ; None when more than limit."""
    width = iw[0]
    found = []
    for y in range(iw[1]):
        if y in STATUS_LINE:
            continue
        row = slice(y * width * 3, (y + 1) * width * 3)
        if iw[2][row] == isnap[2][row]:
            continue
        for x in range(width):
            if pixel(iw, x, y) != pixel(isnap, x, y):
                found.append((x, y))
                if len(found) > limit:
                    return None
    return found


def sweep_front(iw, found, pitch, boxes):
    """The box (column, row) a sweep has just painted, if it explains every difference.

    A sweep repaints the boxes one by one over the finished map of the last sweep; each box is
    one pixel wider than the pitch, so until the next box covers them, the right column and
    the bottom line of the boxes just painted show their colour, and the top line of the
    boxes still to come shows the colour of the row above. Each such pixel keeps the colour
    of its neighbour inside the box that painted it: the one above or the one to the left."""
    def edge(box):
        return pitch * box + pitch + 5
    x0, y0 = found[0]
    rows = {r for r in range(1, boxes + 1) if pitch * r + 5 <= y0 <= edge(r)}
    for row in sorted(rows):
        for column in range(1, boxes + 1):
            right = edge(column)
            if all((y == pitch * row + 5 and x >= right) or (y == edge(row) and x <= right) or
                   (x == right and pitch * row + 5 <= y <= edge(row)) for x, y in found):
                break
        else:
            continue
        if all(pixel(iw, x, y) in (pixel(iw, x, y - 1), pixel(iw, x - 1, y)) for x, y in found):
            return column, row
    return None


@statement
def sweep(window, scale, *snapshots):
    iw = load(window)
    scale = int(scale)
    pitch, boxes = 4 * scale, 100 // scale
    reasons = []
    for place, snap in enumerate(snapshots, 1):
        isnap = load(snap)
        if iw[:2] != isnap[:2]:
            return f"sizes differ: {iw[:2]} and {isnap[:2]}"
        found = differences(iw, isnap, 4 * 100 * pitch + 2 * pitch)
        if found == []:
            return None, str(place), "the same outside text row 28"
        front = found and sweep_front(iw, found, pitch, boxes)
        if front:
            return None, str(place), (f"the same outside text row 28 but for {len(found)} "
                                      f"pixels of the sweep front at column {front[0]}, row "
                                      f"{front[1]}")
        if found is None:
            reasons.append(f"{named(snap)}: too many differences")
        else:
            x, y = found[0]
            reasons.append(f"{named(snap)}: {len(found)} pixels differ, no sweep "
                           f"front explains them, "
                           f"the first at {x},{y}: {tuple(pixel(iw, x, y))} and "
                           f"{tuple(pixel(isnap, x, y))}")
    return "; ".join(reasons)


def box_centres(scale):
    """The centre pixels of the temperature map's 100x100 boxes that lie on screen, outside the
    panel and the status line (text printed there covers boxes, and boxes cover it)."""
    pitch = 4 * scale
    for row in range(1, 101):
        y = pitch * row + 5 + pitch // 2
        text_row = y // 16 + 1
        if y >= 480 or y in STATUS_LINE:
            continue
        for column in range(1, 101):
            x = pitch * column + 5 + pitch // 2
            if x >= 640 or (text_row in PANEL_ROWS and x >= PANEL_LEFT):
                continue
            yield column, row, x, y


@statement
def centres(window, scale, *snapshots):
    iw = load(window)
    reasons = []
    still = None
    for place, snap in enumerate(snapshots, 1):
        isnap = load(snap)
        compared = 0
        wrong = []
        for column, row, x, y in box_centres(int(scale)):
            compared += 1
            if pixel(iw, x, y) != pixel(isnap, x, y):
                wrong.append((column, row, x, y))
        if not wrong:
            return None, str(place), f"{compared} box centres as in {named(snap)}"
        still = len(wrong) if still is None else still
        column, row, x, y = wrong[0]
        reasons.append(f"{named(snap)}: {len(wrong)} of {compared} box centres "
                       f"differ, the first of column {column}, row {row} at {x},{y}: "
                       f"{tuple(pixel(iw, x, y))} and {tuple(pixel(isnap, x, y))}")
    return "; ".join(reasons), f"differ {still}", ""


@statement
def between(window, scale, source, target):
    iw, ifrom, ito = load(window), load(source), load(target)
    changed = differing = 0
    for column, row, x, y in box_centres(int(scale)):
        shown, before, after = pixel(iw, x, y), pixel(ifrom, x, y), pixel(ito, x, y)
        if shown not in (before, after):
            return (f"the box centre of column {column}, row {row} at {x},{y} is "
                    f"{tuple(shown)}, neither {tuple(before)} nor {tuple(after)}")
        if before != after:
            differing += 1
            changed += shown == after
    return None, f"{changed} {differing}", ""


@statement
def region(a, b, x0, y0, x1, y1):
    ia, ib = load(a), load(b)
    x0, y0, x1, y1 = int(x0), int(y0), int(x1), int(y1)
    for image in (ia, ib):
        if x1 > image[0] or y1 > image[1]:
            return f"region up to {x1},{y1} wanted, picture is {image[0]}x{image[1]}"
    for y in range(y0, y1):
        for x in range(x0, x1):
            if pixel(ia, x, y) != pixel(ib, x, y):
                return (f"first difference at {x},{y}: {tuple(pixel(ia, x, y))} and "
                        f"{tuple(pixel(ib, x, y))}")
    return None


def read_text(image, row, column, length):
    data = gzip.open(CONSOLE_FONT).read()
    glyphs = [data[4 + code * 16:4 + code * 16 + 16] for code in range(256)]
    white, black = b"\xff\xff\xff", b"\x00\x00\x00"
    out = ""
    for c in range(column, column + length):
        rows = []
        for line in range(16):
            bits = 0
            for bit in range(8):
                got = pixel(image, (c - 1) * 8 + bit, (row - 1) * 16 + line)
                if got == white:
                    bits |= 0x80 >> bit
                elif got != black:
                    bits = -1
                    break
            if bits < 0:
                break
            rows.append(bits)
        shape = bytes(rows) if len(rows) == 16 else None
        # Printable characters first, so that an empty cell reads as a blank.
        out += next((chr(code) for code in range(32, 127) if glyphs[code] == shape), "?")
    return out


@statement
def text(path, row, column, length):
    return None, read_text(load(path), int(row), int(column), int(length)), ""


@statement
def boxes(window, snap):
    iw, isnap = load(window), load(snap)
    painted, prefix, gap, wrong = 0, 0, False, []
    for row in range(1, 101):
        for column in range(1, 101):
            x, y = 4 * column + 7, 4 * row + 7
            shown = pixel(iw, x, y)
            if shown == b"\x00\x00\x00":
                gap = True
                continue
            painted += 1
            if not gap:
                prefix += 1
            if shown != pixel(isnap, x, y):
                wrong.append(f"column {column} row {row}: {tuple(shown)}, "
                             f"not {tuple(pixel(isnap, x, y))}")
    if wrong:
        return f"{len(wrong)} of {painted} boxes shown in the wrong colour, first {wrong[:3]}"
    return None, f"painted {painted} prefix {prefix}", ""


@statement
def mixed(window, new, old):
    iw, inew, iold = load(window), load(new), load(old)
    differ, shown_new, wrong = 0, 0, []
    for row in range(1, 101):
        for column in range(1, 101):
            x, y = 4 * column + 7, 4 * row + 7
            shown, a, b = pixel(iw, x, y), pixel(inew, x, y), pixel(iold, x, y)
            if shown not in (a, b):
                wrong.append(f"column {column} row {row}: {tuple(shown)}")
            if a != b:
                differ += 1
                shown_new += shown == a
    if wrong:
        return f"{len(wrong)} boxes show neither map's colour, first {wrong[:3]}"
    return None, f"new {shown_new} of {differ}", ""


@statement
def cells(window, snap, pitch="4", partial=None):
    iw, isnap = load(window), load(snap)
    p = int(pitch)
    compared, wrong, unshown = 0, [], 0
    for row in range(1, 101):
        for column in range(1, 101):
            # A box covers p * column + 5 to p * column + p + 5; its first and last rows and
            # columns are shared with the neighbours, and the later box wins them.
            x0, y0 = p * column + 6, p * row + 6
            x1, y1 = x0 + p - 2, y0 + p - 2
            if x1 >= 456 or y1 >= 432:
                continue
            if partial and all(pixel(iw, x, y) == b"\x00\x00\x00"
                               for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)):
                unshown += 1
                continue
            compared += 1
            for y in range(y0, y1 + 1):
                for x in range(x0, x1 + 1):
                    if pixel(iw, x, y) != pixel(isnap, x, y):
                        wrong.append(f"column {column} row {row} at {x},{y}: "
                                     f"{tuple(pixel(iw, x, y))}, not {tuple(pixel(isnap, x, y))}")
                        break
                else:
                    continue
                break
    if wrong:
        return f"{len(wrong)} of {compared} boxes differ, first {wrong[:3]}"
    unshown = f", {unshown} not shown yet" if partial else ""
    return None, f"{compared} boxes the same{unshown}", ""


def main():
    commands = {"same": same, "differ": differ, "drawn": drawn, "cursor": cursor,
                "scaled": scaled, "colours": colours, "count": count, "region": region,
                "text": text, "boxes": boxes, "mixed": mixed, "cells": cells, "sweep": sweep,
                "centres": centres, "between": between}
    statements, statement = [], []
    for word in sys.argv[1:] + ["+"]:
        if word != "+":
            statement.append(word)
        elif statement:
            statements.append(statement)
            statement = []
    for command, *args in statements:
        problem, out, note = commands[command](*args)
        if out:
            print(out)
        if note:
            print(note, file=sys.stderr)
        if problem:
            print(f"{command}: {problem}", file=sys.stderr)
            sys.exit(1)


if __name__ == "__main__":
    main()
