#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""The icon of climate-map.exe, as Windows shows it: the window's icon (the property Wine hands
the window manager; Windows' taskbar shows the same) holds, pixel for pixel, the 32x32 icon
climate-snapshot renders for the installed icons (July at noon, the whole temperature map), as
on Linux; and the exe's own icon, which Explorer shows, holds the 16, 32, 48 and 256 pixel
icons climate-snapshot renders, as climate-snapshot.exe's does."""
import glob
import os
import re
import subprocess

import wine
from wine import fail


def rgba(path):
    """The picture's pixels as RGBA bytes, and its size."""
    done = subprocess.run(["convert", path, "-depth", "8", "-format", "%w %h\n", "-write",
                           "info:-", "rgba:-"], capture_output=True, check=True)
    size, pixels = done.stdout.split(b"\n", 1)
    width, height = (int(n) for n in size.split())
    return width, height, pixels


def opaque_rgb(pixels):
    """RGBA bytes as RGB."""
    rgb = bytearray(len(pixels) // 4 * 3)
    for channel in range(3):
        rgb[channel::3] = pixels[channel::4]
    return bytes(rgb)


def rendered(t, size):
    """climate-snapshot's icon of that size as RGB bytes."""
    path = t.path(f"icon-{size}.png")
    done = subprocess.run([os.environ["CLIMATE_SNAPSHOT"], "--clock-ms", "43200000", "--type",
                           r"7\r0\r0\r0\r1\r", "--passes", "10000", "--icon", f"{size}:{path}"],
                          env=t.environment, stdin=subprocess.DEVNULL, capture_output=True)
    if done.returncode != 0:
        fail(f"climate-snapshot --icon {size} failed: {done.stderr[:300]}")
    return opaque_rgb(rgba(path)[2])


def exe_icons(t, exe):
    """Each exe's icon group: every size, opaque, with the rendered pixels."""
    name = os.path.basename(exe)
    ico = t.path("exe.ico")
    with open(ico, "wb") as out:
        subprocess.run(["wrestool", "--extract", "--type=14", exe], stdout=out,
                       stderr=subprocess.DEVNULL)
    if os.path.getsize(ico) == 0:
        fail(f"{name} has no icon")
    listed = subprocess.run(["icotool", "--list", ico], capture_output=True, text=True).stdout
    sizes = sorted(int(n) for n in re.findall(r"--width=(\d+)", listed))
    if sizes != [16, 32, 48, 256]:
        fail(f"{name}'s icon has the sizes {sizes}, not 16 32 48 256")
    folder = t.path(f"exe-icons-{name}")
    os.makedirs(folder)
    subprocess.run(["icotool", "--extract", f"--output={folder}", ico], check=True)
    for size in sizes:
        found = glob.glob(os.path.join(folder, f"*_{size}x{size}x*.png"))
        if len(found) != 1:
            fail(f"no {size}x{size} picture extracted from {name}'s icon")
        _, _, pixels = rgba(found[0])
        if pixels[3::4].strip(b"\xff"):
            fail(f"{name}'s {size}x{size} icon is not opaque")
        if opaque_rgb(pixels) != rendered(t, size):
            fail(f"{name}'s {size}x{size} icon is not the rendered one")
    t.say(f"{name}'s icon: {' '.join(map(str, sizes))} pixels, the rendered ones")


def window_icons(t, wid):
    """The pictures of the window's _NET_WM_ICON (each its width, height and ARGB pixels):
    their sizes, and the 32x32 one as opaque RGB bytes (None if it has none)."""
    text = subprocess.run(["xprop", "-id", str(wid), "-notype", "-f", "_NET_WM_ICON", "32c",
                           " $0+\n", "_NET_WM_ICON"], capture_output=True, text=True,
                          env=t.environment).stdout
    values = text.split("_NET_WM_ICON ", 1)[1] if "_NET_WM_ICON " in text else ""
    numbers = [int(n) for n in values.replace(",", " ").split()]
    sizes, rgb = [], None
    while len(numbers) >= 2:
        width, height = numbers[0], numbers[1]
        pixels, numbers = numbers[2:2 + width * height], numbers[2 + width * height:]
        sizes.append(f"{width}x{height}")
        if (width, height) == (32, 32) and all(p >> 24 == 255 for p in pixels):
            rgb = b"".join(bytes(((p >> 16) & 255, (p >> 8) & 255, p & 255)) for p in pixels)
    return sizes, rgb


def test(t):
    for variable in ("CLIMATE_MAP_EXE", "CLIMATE_SNAPSHOT_EXE"):
        if not os.environ.get(variable):
            fail(f"{variable} is not set")
    for exe in (os.environ["CLIMATE_MAP_EXE"], os.environ["CLIMATE_SNAPSHOT_EXE"]):
        exe_icons(t, exe)

    # Wine's programs of one prefix share the X server of the first: the server comes first.
    t.start_x()
    app = t.start_dialogue()
    expected = rendered(t, 32)
    sizes, shown = window_icons(t, app.wid)
    if not sizes:
        fail("the window has no icon")
    if shown is None:
        fail(f"the window's icon has no opaque 32x32 picture (it has: {' '.join(sizes)})")
    if shown != expected:
        fail(f"the window's 32x32 icon is not the rendered one: {shown[:48].hex()}...")
    t.say(f"the window's icon: {' '.join(sizes)}, its 32x32 the rendered one")
    app.close_program()


if __name__ == "__main__":
    wine.main(test, wine.TOOLS + ("xprop", "wrestool", "icotool"))
