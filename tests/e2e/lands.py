# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""climate-snapshot's lands and the pictures that show them scaled, read in this process.

A picture is picture.py's record: (width, height, RGB bytes, a row after another). PNG files
(climate-snapshot's, the program's saved pictures) are read here, with their text chunks, so
that no comparison starts a process.
"""
import operator
import os
import struct
import subprocess
import zlib

import realwindow  # noqa: F401  (it puts picture.py's folder on the path)

import picture

BLACK = b"\x00\x00\x00"
PAGE = (640, 480)


class Unreadable(Exception):
    """A file that is not a PNG this reader takes."""


def read_png(path):
    """(picture, texts) of an 8-bit RGB or RGBA PNG, not interlaced; texts maps each tEXt
    keyword to its text."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Unreadable(f"{path}: not a PNG")
    at, chunks, texts, header = 8, [], {}, None
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        elif kind == b"tEXt":
            key, _, value = body.partition(b"\0")
            texts[key.decode("latin-1")] = value.decode("latin-1")
        elif kind == b"IEND":
            break
        at += 12 + length
    if not header:
        raise Unreadable(f"{path}: no header")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise Unreadable(f"{path}: depth {depth}, colour type {colour}, interlace {interlace}")
    channels = 3 if colour == 2 else 4
    rows = unfilter(zlib.decompress(b"".join(chunks)), width * channels, height, channels)
    if channels == 4:
        rgb = bytearray(width * height * 3)
        for c in range(3):
            rgb[c::3] = rows[c::4]
        rows = rgb
    return (width, height, bytes(rows)), texts


def unfilter(raw, stride, height, step):
    """The rows of a PNG's image data, each filter undone."""
    out = bytearray(stride * height)
    previous = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(step, stride):
                line[i] = (line[i] + line[i - step]) & 255
        elif kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, previous))
        elif kind == 3:
            for i in range(stride):
                left = line[i - step] if i >= step else 0
                line[i] = (line[i] + (left + previous[i]) // 2) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - step] if i >= step else 0
                b = previous[i]
                c = previous[i - step] if i >= step else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        elif kind:
            raise Unreadable(f"filter {kind}")
        out[y * stride:(y + 1) * stride] = line
        previous = line
    return out


def png_size(path):
    """A PNG's width and height, from its header."""
    with open(path, "rb") as file:
        head = file.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise Unreadable(f"{path}: not a PNG")
    return struct.unpack(">II", head[16:24])


def pixel(image, x, y):
    at = (y * image[0] + x) * 3
    return image[2][at:at + 3]


def unscaled(image, scale, left, top, size=PAGE):
    """The page that IMAGE shows at a whole SCALE from LEFT,TOP, one pixel of each block of
    SCALExSCALE (a sharp scaling gives every pixel of a block its colour)."""
    width, height = size
    stride = image[0] * 3
    rows = []
    for y in range(height):
        start = (top + y * scale) * stride + left * 3
        row = image[2][start:start + width * scale * 3]
        if scale == 1:
            rows.append(row)
        else:
            rows.append(b"".join(row[x:x + 3] for x in range(0, len(row), 3 * scale)))
    return width, height, b"".join(rows)


def placed(page, width, height, scale, left, top):
    """PAGE scaled by the whole SCALE, its top-left corner at LEFT,TOP, on black of WIDTHxHEIGHT."""
    pw, ph, data = page
    rows = []
    for y in range(ph):
        row = data[y * pw * 3:(y + 1) * pw * 3]
        if scale > 1:
            row = b"".join(row[x:x + 3] * scale for x in range(0, len(row), 3))
        rows.append(BLACK * left + row + BLACK * (width - left - pw * scale))
    blank = BLACK * width
    lines = [blank] * top + [row for row in rows for _ in range(scale)]
    lines += [blank] * (height - len(lines))
    return width, height, b"".join(lines)


def halved(page):
    """PAGE shrunk to half, each pixel the rounded average of four."""
    pw, ph, data = page
    stride = pw * 3
    rounded = [(total + 2) // 4 for total in range(4 * 255 + 1)]
    out = bytearray(pw // 2 * (ph // 2) * 3)
    row = pw // 2 * 3
    for y in range(ph // 2):
        upper = data[2 * y * stride:(2 * y + 1) * stride]
        lower = data[(2 * y + 1) * stride:(2 * y + 2) * stride]
        for c in range(3):
            left = map(operator.add, upper[c::6], lower[c::6])
            right = map(operator.add, upper[3 + c::6], lower[3 + c::6])
            out[y * row + c:(y + 1) * row:3] = bytes(
                map(rounded.__getitem__, map(operator.add, left, right)))
    return pw // 2, ph // 2, bytes(out)


def first_difference(shown, expected, step=0):
    """None when the pictures are of one size and every channel of every pixel differs by STEP
    at most; else where and how they differ."""
    if shown[:2] != expected[:2]:
        return f"sizes differ: {shown[0]}x{shown[1]} and {expected[0]}x{expected[1]}"
    a, b = shown[2], expected[2]
    if a == b:
        return None
    stride = shown[0] * 3
    for y in range(shown[1]):
        row = slice(y * stride, (y + 1) * stride)
        if a[row] == b[row]:
            continue
        for i in range(y * stride, (y + 1) * stride):
            if abs(a[i] - b[i]) > step:
                x = (i - y * stride) // 3
                return (f"first difference at {x},{y}: {tuple(pixel(shown, x, y))} and "
                        f"{tuple(pixel(expected, x, y))}")
    return None


def shown_land(image, maps, scale, left, top):
    """The index of the land of MAPS (Lands of a whole temperature reveal, map size 1) whose
    every box centre IMAGE shows at that whole scale and place, or None (also while the reveal
    is not whole)."""
    page = unscaled(image, scale, left, top)
    # The whole reveal's status line, read first: comparing with every land takes longer.
    if picture.read_text(page, 28, 2, 5) != " 9999":
        return None
    return next((index for index in range(len(maps))
                 if picture.centres(page, 1, maps[index])[0] is None), None)


class Lands:
    """climate-snapshot's pages for one set of answers, at each of a list of clock readings,
    each made and read the first time it is asked for: the lands that a program may show when
    the moment it took its seed is not known exactly.

    lands[i] is the picture of the i-th reading; lands.path(i) its PNG; len(lands) their count.
    Each page is read from climate-snapshot's colour indices through the colours that its
    PNGs showed for them, so that a PNG is decoded only for an index not seen before.
    """

    def __init__(self, work, readings, typed, passes=10000, snapshot=None):
        self.work, self.readings, self.typed, self.passes = work, list(readings), typed, passes
        self.snapshot = snapshot or os.environ["CLIMATE_SNAPSHOT"]
        self.pictures = {}
        self.colours = {}  # colour index: RGB, as the PNGs show them
        os.makedirs(work, exist_ok=True)

    def __len__(self):
        return len(self.readings)

    def path(self, index):
        return os.path.join(self.work, f"land-{self.readings[index]}.png")

    def __getitem__(self, index):
        if index not in self.pictures:
            path = self.path(index)
            page = path[:-4] + ".page"
            subprocess.run([self.snapshot, "--clock-ms", str(self.readings[index]), "--type",
                            self.typed, "--passes", str(self.passes), "--png", path, "--page",
                            page], check=True, capture_output=True)
            self.pictures[index] = self.read(path, page)
        return self.pictures[index]

    def read(self, path, page):
        with open(page, "rb") as file:
            indices = file.read()
        indices = indices.translate(bytes(value & 15 for value in range(256)))
        if not set(indices) <= self.colours.keys():
            image = read_png(path)[0]
            for value in set(indices) - self.colours.keys():
                at = indices.index(value)
                self.colours[value] = image[2][at * 3:at * 3 + 3]
            return image
        rgb = bytearray(len(indices) * 3)
        for channel in range(3):
            table = bytes(self.colours.get(value, BLACK)[channel] for value in range(256))
            rgb[channel::3] = indices.translate(table)
        return PAGE[0], PAGE[1], bytes(rgb)

    def name(self, index):
        return os.path.basename(self.path(index))

    def make_all(self):
        for index in range(len(self)):
            self[index]


def second_readings(first_second, seconds):
    """The readings of starts aligned to each of SECONDS seconds of the day from FIRST_SECOND
    on, each on the second and a tick (55 ms) late."""
    return [(second % 86400) * 1000 + late
            for second in range(first_second, first_second + seconds) for late in (0, 55)]
