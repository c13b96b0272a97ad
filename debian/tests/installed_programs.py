# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""The installed programs: /usr/bin/climate-snapshot renders the README's example byte for byte
as docs/temperature-map.png; both name the package's version; /usr/bin/climate-map opens its
window, takes the five answers, reveals the same map for the same pinned clock and ends with
status 0 when its window is closed. Run from the source tree (autopkgtest does so), with the
package installed."""
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
os.environ.update(CLIMATE_MAP="/usr/bin/climate-map", CLIMATE_SNAPSHOT="/usr/bin/climate-snapshot")
sys.path.insert(0, os.path.join(os.getcwd(), "tests", "e2e"))
import realwindow  # noqa: E402
import engine  # noqa: E402  (realwindow puts the scenarios' folder on the path)
from realwindow import fail  # noqa: E402

ANSWERS = ("7", "0", "1", "1", "1")
TYPED = "".join(answer + r"\r" for answer in ANSWERS)


def test(t):
    readme = t.path("readme.png")
    done = subprocess.run(["/usr/bin/climate-snapshot", "--clock-ms", "43200000", "--type", TYPED,
                           "--passes", "10000", "--png", readme], capture_output=True, text=True)
    if done.returncode != 0:
        fail(f"climate-snapshot failed on the README's example: {done.stderr}")
    with open(readme, "rb") as drawn, open("docs/temperature-map.png", "rb") as shown:
        if drawn.read() != shown.read():
            fail("the installed climate-snapshot does not draw docs/temperature-map.png")
    # Both programs name the package's upstream version, a development build's with its commit;
    # climate-map without opening a window.
    installed = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "climate-map"],
                               capture_output=True, text=True, check=True).stdout
    without_display = {name: value for name, value in os.environ.items() if name != "DISPLAY"}
    for program in ("climate-snapshot", "climate-map"):
        done = subprocess.run([f"/usr/bin/{program}", "--version"], capture_output=True,
                              text=True, env=without_display)
        if done.returncode != 0:
            fail(f"{program} --version failed: {done.stderr}")
        upstream = installed.rsplit("-", 1)[0]
        if done.stdout.rstrip("\n") != f"{program} {upstream}":
            fail(f"{program} --version: '{done.stdout.strip()}', the package is {installed}")

    t.start_x()
    app = t.start_dialogue(clock="12:00:02")
    app.answer_questions(*ANSWERS)
    engine.run_steps(realwindow.LinuxDriver(t, app), t.path("scenario"), ["map temperature 20"],
                     clock="12:00:02", typed=TYPED)
    app.close_program()


realwindow.main(test, name="installed-programs")
