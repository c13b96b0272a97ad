#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""Puts the project's licence header at the top of tracked files that have none, in each file's
own comment syntax: below a first line that must stay first (#!, a manual page's preprocessor
line, <?xml ...?>, <!DOCTYPE ...>). Files whose kind it does not know are listed, not touched:
cover them in .reuse/dep5 or give them a header by hand. `reuse lint` checks the result.

Usage: tools/spdx_headers.py [FILE...]     (default: every file git tracks)
"""
import fnmatch
import os
import re
import subprocess
import sys

# Split so that licence scanners reading this script do not take the tags for its own.
TAG = "SPDX" + "-"
LINES = [
    TAG + "FileCopyrightText: 2026 The climate-map developers",
    TAG + "License-Identifier: GPL-2.0-or-later",
]

SLASHES = (".cpp", ".h", ".c", ".mjs", ".js", ".rc", ".rc.in")
HASHES = (".sh", ".py", ".cmake", ".txt", ".dict", ".desktop", ".yml", ".yaml",
          ".lintian-overrides")
HASH_NAMES = ("CMakeLists.txt", ".gitignore", ".clang-format", ".gitattributes", "run", "rules",
              "control", "installed-programs", "watch")
MARKUP = (".html", ".xml", ".manifest", ".manifest.in", ".svg")
ROFF = re.compile(r"\.[1-9]$")
# Lines that must stay the first of their file.
FIRST = re.compile(rb"^(#!|'\\\" |<\?xml|<!DOCTYPE)", re.IGNORECASE)


def comment(path):
    name = os.path.basename(path)
    if name.endswith(".css"):
        return lambda line: "/* " + line + " */"
    if name.endswith(SLASHES):
        return lambda line: "// " + line
    if name.endswith(MARKUP):
        return lambda line: "<!-- " + line + " -->"
    if ROFF.search(name):
        return lambda line: '.\\" ' + line
    if name.endswith(HASHES) or name in HASH_NAMES:
        return lambda line: "# " + line
    return None


def covered():
    """The patterns of .reuse/dep5 (in its format a * matches a / too), and what REUSE skips."""
    patterns = ["LICENSE", "LICENSES/*", ".reuse/*"]
    if os.path.exists(".reuse/dep5"):
        with open(".reuse/dep5") as dep5:
            for line in dep5:
                if line.startswith("Files:"):
                    patterns += line.split()[1:]
    return patterns


def main():
    paths = sys.argv[1:] or subprocess.run(
        ["git", "ls-files"], capture_output=True, text=True, check=True).stdout.split("\n")
    skipped = covered()
    unknown = []
    for path in filter(None, paths):
        if not os.path.isfile(path) or os.path.islink(path):
            continue
        if any(fnmatch.fnmatchcase(path, pattern) for pattern in skipped):
            continue
        with open(path, "rb") as source:
            data = source.read()
        if b"\0" in data or (TAG + "License-Identifier").encode() in data[:2000]:
            continue
        style = comment(path)
        if style is None:
            unknown.append(path)
            continue
        lines = data.split(b"\n")
        at = 1 if lines and FIRST.match(lines[0]) else 0
        newline = b"\r\n" if b"\r\n" in data else b"\n"
        header = [style(line).encode() + (b"\r" if newline == b"\r\n" else b"") for line in LINES]
        with open(path, "wb") as target:
            target.write(b"\n".join(lines[:at] + header + lines[at:]))
    for path in unknown:
        print("no header (unknown kind of file): " + path)


main()
