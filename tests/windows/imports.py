#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""The Windows programs need nothing but Windows and, for the window, SDL.dll beside them: every
other DLL they import comes with the system (no C++ runtime or threads library beside them),
climate-snapshot imports no SDL, and SDL.dll itself only system DLLs. climate-map is a program
of the desktop (no console window opens with it), climate-snapshot one of the console.

    python3 tests/windows/imports.py OBJDUMP CLIMATE_MAP_EXE CLIMATE_SNAPSHOT_EXE SDL_DLL
"""
import os
import re
import subprocess
import sys

SYSTEM_DLLS = {"ADVAPI32.dll", "GDI32.dll", "KERNEL32.dll", "msvcrt.dll", "USER32.dll",
               "WINMM.dll", "SHELL32.dll", "ole32.dll"}


def fail(why):
    print("FAIL: " + why)
    sys.exit(1)


def check(objdump, path, allowed, subsystem=None):
    """The DLLs the file imports, all of them allowed; of that subsystem when one is named."""
    name = os.path.basename(path)
    headers = subprocess.run([objdump, "-p", path], capture_output=True, text=True).stdout
    dlls = re.findall(r"^\s*DLL Name: (\S+)", headers, re.M)
    if not dlls:
        fail("%s imports nothing: not a program objdump can read" % path)
    for dll in dlls:
        if dll not in allowed:
            fail("%s imports %s, which is neither Windows' nor beside it" % (name, dll))
    if subsystem and not re.search(r"^Subsystem.*\(%s\)" % subsystem, headers, re.M):
        fail("%s is not a %s program" % (name, subsystem))
    print("%s%s: imports %s" % (name, " (%s)" % subsystem if subsystem else "", " ".join(dlls)))
    return dlls


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: imports.py OBJDUMP CLIMATE_MAP_EXE CLIMATE_SNAPSHOT_EXE SDL_DLL")
    objdump, program, snapshot, sdl = sys.argv[1:]
    if "SDL.dll" not in check(objdump, program, SYSTEM_DLLS | {"SDL.dll"}, "Windows GUI"):
        fail("%s does not load SDL from SDL.dll" % os.path.basename(program))
    check(objdump, snapshot, SYSTEM_DLLS, "Windows CUI")
    check(objdump, sdl, SYSTEM_DLLS)
    print("PASS")


if __name__ == "__main__":
    main()
