#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""The build lists its files by name, so a new file must be named to count: every C and C++
source is named in the CMakeLists.txt of its folder or of a folder above it (or in cmake/),
and every script of tests/snapshot/ is one of the snapshot tests in tests/CMakeLists.txt.

    python3 tests/layout/listed.py [ROOT]
"""
import pathlib
import re
import sys

SKIPPED = {"node_modules", ".git"}


def tracked(root, pattern):
    for path in sorted(root.rglob(pattern)):
        parts = path.relative_to(root).parts
        if not any(part in SKIPPED or part.startswith("build") for part in parts):
            yield path


def names(text, name):
    """Whether the build text names `name` as a whole path or word."""
    return re.search(r"(^|[\s(/])" + re.escape(name) + r"($|[\s)])", text, re.M) is not None


def check(root):
    root = pathlib.Path(root)
    shared = "".join(p.read_text() for p in sorted((root / "cmake").glob("*.cmake")))
    found = []
    for source in list(tracked(root, "*.cpp")) + list(tracked(root, "*.c")):
        folder = source.parent
        listed = False
        while True:
            lists = folder / "CMakeLists.txt"
            if lists.exists() and names(lists.read_text(), source.relative_to(folder).as_posix()):
                listed = True
                break
            if folder == root:
                break
            folder = folder.parent
        if not listed and not names(shared, source.relative_to(root).as_posix()):
            found.append(f"{source.relative_to(root).as_posix()} is in no CMakeLists.txt")
    tests = root / "tests" / "CMakeLists.txt"
    text = tests.read_text() if tests.exists() else ""
    for script in sorted((root / "tests" / "snapshot").glob("*.sh")):
        if not names(text, script.stem):
            found.append(f"tests/snapshot/{script.name} is no snapshot test in "
                         "tests/CMakeLists.txt")
    return found


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parents[2])
    found = check(root)
    for line in found:
        print(f"FAIL: {line}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
