#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""A scenario of tests/scenarios/scenarios.txt for climate-map.exe under Wine, in a virtual X
server with openbox, against climate-snapshot.exe for the same input:

    python3 tests/windows/scenario.py NAME [CASE...]
"""
import sys

import wine
from wine import engine


def test(t):
    if len(sys.argv) < 2:
        wine.fail(f"usage: {sys.argv[0]} NAME [CASE...]")
    t.start_x()
    engine.run_scenario(wine.WineDriver(t), t.path("scenario"), sys.argv[1], sys.argv[2:])


if __name__ == "__main__":
    wine.main(test, name=f"windows.{sys.argv[1] if len(sys.argv) > 1 else 'scenario'}")
