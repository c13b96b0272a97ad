# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""The window carries the program's icon from the start: the icon property the window manager
reads holds, pixel for pixel, the 32x32 icon that climate-snapshot renders for the installed
icons (July at noon, the whole temperature map). The title stays "Untitled"."""
import os
import subprocess

import realwindow
from realwindow import fail

import lands


def icon_property(t, window):
    """The window's _NET_WM_ICON as its numbers (width, height, then one ARGB number a pixel),
    or None when it has none."""
    said = subprocess.run(["xprop", "-id", str(window), "-notype", "-f", "_NET_WM_ICON", "32c",
                           " $0+\n", "_NET_WM_ICON"], capture_output=True, text=True,
                          env=t.environment).stdout
    if not said.startswith("_NET_WM_ICON "):
        return None, said
    return [int(n) for n in said.split(" ", 1)[1].split(",")], said


def test(t):
    t.start_x()
    app = t.start_dialogue()
    if app.title() != "Untitled":
        fail(f"title is '{app.title()}'")

    path = t.path("icon.png")
    subprocess.run([os.environ["CLIMATE_SNAPSHOT"], "--clock-ms", "43200000", "--type",
                    r"7\r0\r0\r0\r1\r", "--passes", "10000", "--icon", f"32:{path}"], check=True)
    (width, height, rgb), _ = lands.read_png(path)
    # Each pixel of the property is one opaque ARGB number.
    expected = [width, height] + [0xFF000000 | rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]
                                  for i in range(0, len(rgb), 3)]
    shown, said = icon_property(t, app.wid)
    if shown is None:
        fail(f"the window has no icon: {said.strip()}")
    if shown != expected:
        fail(f"the window's icon is not the built one: {said[:120]}...")
    t.say(f"icon: {width}x{height}, the built one")

    app.answer_questions("7", "0", "1", "1", "1")
    if app.title() != "Untitled":
        fail(f"title is '{app.title()}' after the questions")
    app.close_program()


realwindow.main(test, realwindow.TOOLS + ("xprop",))
