#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""SDL.dll is the user's to replace, as its licence asks: climate-map.exe in a folder of its own
with another build of SDL 1.2 from the same source (other compiler options, so other bytes) as
its SDL.dll loads that one, shows the window and the typed answers as climate-snapshot draws
it, and closes with status 0."""
import filecmp
import os
import re
import shutil

import wine
from wine import fail, within


def test(t):
    names = ("CLIMATE_MAP_EXE", "CLIMATE_SDL_DLL", "CLIMATE_SDL_REPLACEMENT", "CLIMATE_WINE_RUN")
    for variable in names:
        if not os.environ.get(variable):
            fail(f"{variable} is not set")
    exe, shipped, replacement, wine_run = (os.environ[variable] for variable in names)
    t.start_x()

    folder = t.path("unpacked")
    os.makedirs(folder)
    shutil.copy(exe, os.path.join(folder, "climate-map.exe"))
    shutil.copy(replacement, os.path.join(folder, "SDL.dll"))
    if filecmp.cmp(os.path.join(folder, "SDL.dll"), shipped, shallow=False):
        fail("the replacement is the shipped SDL.dll itself")
    app = t.start_dialogue(command=[wine_run, t.prefix, os.path.join(folder, "climate-map.exe")])
    # The process maps the DLL it loaded; Wine's process keeps the wrapper's id.
    with open(f"/proc/{app.pid}/maps") as maps:
        loaded = sorted(set(re.findall(r"(/\S*SDL\.dll)$", maps.read(), re.M)))
    if loaded != [os.path.join(folder, "SDL.dll")]:
        fail(f"the program loaded {loaded}, not {folder}/SDL.dll")
    # Four answers and the fifth typed: the page of all five answered, but for the input cursor.
    app.answer_questions("7", "0", "1", "1")
    app.type("1")
    expected = t.snapshot("expected", "--questions-only", "--type", r"7\r0\r1\r1\r1\r")
    if not within(10, lambda: wine.shows_typed(app, expected)):
        fail("with the replaced SDL.dll the window does not show the typed answers")
    app.close_program("closing with the replaced SDL.dll")
    t.say("another build of SDL.dll, loaded from the program's folder; status 0")


if __name__ == "__main__":
    wine.main(test)
