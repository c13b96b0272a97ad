#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""The in-process runner reads the scenario table as the engine does: the same runs of the
same steps, for every scenario the desktop runs in one process (all the Linux window runs, and
what is the desktop's alone).

    same_runs.py CLIMATE-TABLE-TESTS
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scenarios"))
sys.dont_write_bytecode = True  # nothing written into the source tree
import engine  # noqa: E402  (the engine's own reader)


def main():
    listed = subprocess.run([sys.argv[1], "--runs"], check=True, capture_output=True,
                            text=True).stdout.splitlines()
    expected = []
    for name, scenario in engine.parse_table().items():
        if not engine.takes(scenario.fronts, "desktop"):
            continue
        for label, steps in engine.runs_of(scenario, "desktop"):
            for words, line in steps:
                expected.append("\t".join([name, label, str(line), *words]))
    if listed == expected:
        print(f"{len(expected)} steps, as the engine reads them")
        return 0
    for number, (got, want) in enumerate(zip(listed + [""] * len(expected),
                                             expected + [""] * len(listed))):
        if got != want:
            print(f"step {number + 1}: the runner reads {got!r}, the engine {want!r}",
                  file=sys.stderr)
            break
    return 1


if __name__ == "__main__":
    sys.exit(main())
