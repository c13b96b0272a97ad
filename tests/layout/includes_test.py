#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""The include rules catch what they are for: each case lays out a small tree in a temporary
folder and names the failure the check must report, or none.

    python3 tests/layout/includes_test.py
"""
import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import includes  # noqa: E402

CASES = [
    ("a clean tree", {"console/a.h": "#pragma once\n", "console/a.cpp": '#include "a.h"\n',
                      "window/w.cpp": "#include <SDL.h>\n"}, None),
    ("SDL outside the window", {"frontend/k.cpp": "#include <SDL.h>\n"},
     "frontend/k.cpp includes SDL.h"),
    ("an SDL header by folder", {"snapshot/s.cpp": "#include <SDL/SDL_video.h>\n"},
     "snapshot/s.cpp includes SDL/SDL_video.h"),
    ("a Windows test in a shared file", {"window/video.cpp": "#ifdef _WIN32\n#endif\n"},
     "window/video.cpp tests _WIN32"),
    ("a browser test spelled with defined", {"frontend/k.cpp": "#if defined(__EMSCRIPTEN__)\n"},
     "frontend/k.cpp tests __EMSCRIPTEN__"),
    ("a test on an #elif line", {"snapshot/s.cpp": "#if X\n#elif defined(__APPLE__)\n#endif\n"},
     "snapshot/s.cpp tests __APPLE__"),
    ("a test in a test", {"tests/unit/a_test.cpp": "#ifndef __linux__\n#endif\n"},
     "tests/unit/a_test.cpp tests __linux__"),
    ("a platform file may", {"window/host_windows.cpp": "#ifdef _WIN32\n#endif\n",
                             "frontend/operating_system_posix.cpp": "#ifdef __linux__\n#endif\n",
                             "window/browser_page.cpp": "#ifdef __EMSCRIPTEN__\n#endif\n"}, None),
    ("a name in a comment is no test", {"console/a.cpp": "// _WIN32 differs\n"}, None),
    ("a cycle through two folders", {"console/a.h": '#include "generator/b.h"\n',
                                     "generator/b.h": '#include "console/a.h"\n'},
     "include cycle: console/a -> generator/b -> console/a"),
]


def run(cases, check):
    """Lays out each case's tree and runs `check` on it; the exit status."""
    failed = 0
    for name, files, expected in cases:
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            for path, text in files.items():
                (root / path).parent.mkdir(parents=True, exist_ok=True)
                (root / path).write_text(text)
            found = check(root)
        ok = (not found) if expected is None else any(expected in f for f in found)
        if not ok:
            failed += 1
            print(f"FAIL: {name}: expected {expected or 'no failure'}, got {found}")
    print(f"{len(cases) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(run(CASES, includes.check))
