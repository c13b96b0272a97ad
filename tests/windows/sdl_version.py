#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""SDL.dll's version details name the SDL it is built from: the upstream version of the locked
source package (1.2.15 of libsdl1.2 1.2.15+dfsg2-8), as numbers and as text.

    python3 tests/windows/sdl_version.py WINDRES SDL.dll LOCK
"""
import re
import subprocess
import sys


def fail(why):
    print("FAIL: " + why)
    sys.exit(1)


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: sdl_version.py WINDRES SDL.dll LOCK")
    windres, dll, lock = sys.argv[1:]
    source_version = ""
    with open(lock, encoding="utf-8") as lines:
        for line in lines:
            words = line.split()
            if len(words) == 3 and words[0] == "libsdl1.2":
                source_version = words[1]
    upstream = re.split(r"[+-]", source_version.split(":", 1)[-1])[0]
    if not re.fullmatch(r"[0-9]+\.[0-9]+\.[0-9]+", upstream):
        fail("no upstream version in '%s'" % source_version)
    numbers = ", ".join(upstream.split(".")) + ", 0"
    done = subprocess.run([windres, "--input", dll, "--output-format", "rc"],
                          capture_output=True, text=True)
    if done.returncode != 0:
        fail("windres cannot read SDL.dll")
    rc = done.stdout
    if not re.search(r"^ FILEVERSION %s$" % numbers, rc, re.M):
        fail("SDL.dll is not FILEVERSION %s: %s" % (upstream, re.findall(r".*FILEVERSION.*", rc)))
    if 'VALUE "FileVersion", "%s' % numbers not in rc:
        fail("SDL.dll's FileVersion text is not %s: %s"
             % (upstream, re.findall(r'.*"FileVersion".*', rc)))
    print("PASS: SDL.dll is %s, as %s" % (upstream, source_version))


if __name__ == "__main__":
    main()
