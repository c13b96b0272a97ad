#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""The listing rules catch what they are for, on small trees in a temporary folder.

    python3 tests/layout/listed_test.py
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import listed  # noqa: E402
from includes_test import run  # noqa: E402

CASES = [
    ("every source listed", {"console/CMakeLists.txt": "add_library(c STATIC\n  a.cpp)\n",
                             "console/a.cpp": ""}, None),
    ("a source no list names", {"console/CMakeLists.txt": "add_library(c STATIC a.cpp)\n",
                                "console/a.cpp": "", "console/b.cpp": ""},
     "console/b.cpp is in no CMakeLists.txt"),
    ("a longer name is not the name", {"console/CMakeLists.txt": "add_library(c data.cpp)\n",
                                       "console/data.cpp": "", "console/a.cpp": ""},
     "console/a.cpp is in no CMakeLists.txt"),
    ("listed from a folder above",
     {"tests/CMakeLists.txt": "add_executable(t\n  unit/a_test.cpp)\n",
      "tests/unit/a_test.cpp": ""},
     None),
    ("listed in cmake/", {"cmake/Web.cmake": "add_executable(m ${PROJECT_SOURCE_DIR}/main.cpp)\n",
                          "main.cpp": ""}, None),
    ("a C source too", {"tests/e2e/CMakeLists.txt": "", "tests/e2e/preload.c": ""},
     "tests/e2e/preload.c is in no CMakeLists.txt"),
    ("build folders do not count", {"build-asan/gen.cpp": "", "build/x/y.cpp": ""}, None),
    ("a snapshot script that is no test",
     {"tests/CMakeLists.txt": "set(SNAPSHOT_TESTS animation)\n",
      "tests/snapshot/animation.sh": "", "tests/snapshot/outputs.sh": ""},
     "tests/snapshot/outputs.sh is no snapshot test"),
]


if __name__ == "__main__":
    sys.exit(run(CASES, listed.check))
