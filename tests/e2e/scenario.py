# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""A scenario of tests/scenarios/scenarios.txt in the real window, under Xvfb and openbox:

    python3 tests/e2e/scenario.py NAME [CASE...]
"""
import os
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import realwindow  # noqa: E402
import engine  # noqa: E402  (realwindow puts the scenarios' folder on the path)


def test(t):
    if len(sys.argv) < 2:
        realwindow.fail(f"usage: {sys.argv[0]} NAME [CASE...]")
    t.start_x()
    engine.run_scenario(realwindow.LinuxDriver(t), t.path("scenario"), sys.argv[1],
                        sys.argv[2:])


if __name__ == "__main__":
    realwindow.main(test, name=f"e2e.{sys.argv[1] if len(sys.argv) > 1 else 'scenario'}")
