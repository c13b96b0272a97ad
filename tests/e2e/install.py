# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""`cmake --install` into a fresh prefix gives the two programs, a desktop entry that
desktop-file-validate accepts and the icon at the usual sizes; the installed program opens
its window and asks its first question, and the installed snapshot tool renders.
  python3 install.py BUILD_DIR"""
import os
import shutil
import subprocess
import sys

import realwindow
from realwindow import Skip, fail, within

import lands
import picture

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def test(t):
    build = sys.argv[1]
    prefix = t.path("prefix")
    installed = subprocess.run(["cmake", "--install", build, "--prefix", prefix],
                               capture_output=True, text=True)
    if installed.returncode:
        fail(f"cmake --install failed: {installed.stderr[-300:]}")
    program, snapshot = (os.path.join(prefix, "bin", name)
                         for name in ("climate-map", "climate-snapshot"))
    entry = os.path.join(prefix, "share/applications/climate-map.desktop")
    for path in (program, snapshot, entry):
        if not os.path.exists(path):
            fail(f"{os.path.relpath(path, prefix)} not installed")
    if not (os.access(program, os.X_OK) and os.access(snapshot, os.X_OK)):
        fail("the programs are not executable")
    if not shutil.which("desktop-file-validate"):
        raise Skip("desktop-file-validate missing")
    validated = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
    if validated.returncode:
        fail(f"desktop-file-validate refuses the entry: {validated.stdout}{validated.stderr}")
    with open(entry) as file:
        if "Icon=climate-map" not in file.read().splitlines():
            fail("the entry names another icon")
    for size in SIZES:
        icon = os.path.join(prefix, f"share/icons/hicolor/{size}x{size}/apps/climate-map.png")
        if not os.path.isfile(icon):
            fail(f"no {size}x{size} icon")
        width, height = lands.png_size(icon)
        if (width, height) != (size, size):
            fail(f"the {size}x{size} icon is {width}x{height}")

    t.start_x()
    app = t.start_dialogue(program=program)
    app.answer_questions("7", "0", "1", "1")
    app.type("1")
    typed = t.path("expected.png")
    drawn = subprocess.run([snapshot, "--questions-only", "--type", r"7\r0\r1\r1\r1\r", "--png",
                            typed], capture_output=True, text=True)
    if drawn.returncode:
        fail(f"the installed climate-snapshot failed: {drawn.stderr}")
    expected = lands.read_png(typed)[0]
    last = [None]

    def shows_typed():
        shot = app.shot()
        last[0] = picture.cursor(shot, expected)[0] if shot else "no picture"
        return last[0] is None
    if not within(10, shows_typed):
        fail("the installed program does not show what the installed snapshot tool draws: "
             f"{last[0]}")
    app.close_program()


realwindow.main(test)
