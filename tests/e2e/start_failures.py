# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""A start that cannot open the window prints "Unable to init SDL: ..." and ends with status 100,
with nothing else on stderr or stdout (libraries that SDL probes stay quiet), whether there is
no display or the video driver asked for cannot be used; one whose logic thread cannot start
prints "Unable to create thread: ..." and ends with a non-zero status (reporting that failure
as success would hide it).

The starts without a display are independent and run side by side.
"""
import os
import re
import subprocess
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True
import realwindow  # noqa: E402

INIT = r"^Unable to init SDL: .+$"
# The environment of each start: VAR=value sets, -VAR unsets.
WITHOUT_WINDOW = [
    ["SDL_VIDEODRIVER=none", "DISPLAY=:0"],
    ["-SDL_VIDEODRIVER", "DISPLAY=:999999"],
    ["-SDL_VIDEODRIVER", "-DISPLAY"],
    # Without XDG_RUNTIME_DIR the Wayland client library has its own complaint.
    ["-SDL_VIDEODRIVER", "-DISPLAY", "-XDG_RUNTIME_DIR"],
    ["-DISPLAY", "-XDG_RUNTIME_DIR", "SDL_VIDEODRIVER=x11"],
    ["-DISPLAY", "-XDG_RUNTIME_DIR", "SDL_VIDEODRIVER=wayland"],
    ["SDL_VIDEODRIVER=no-such-driver", "DISPLAY=:999999"],
]


def run_failing(base, want, pattern, changes):
    """The program must end at once, as stated; what it said, or a Fail."""
    environment = dict(base)
    environment.pop("WAYLAND_DISPLAY", None)
    for change in changes:
        if change.startswith("-"):
            environment.pop(change[1:], None)
        else:
            name, value = change.split("=", 1)
            environment[name] = value
    said = " ".join(changes)
    try:
        done = subprocess.run([os.environ["CLIMATE_MAP"]], env=environment, capture_output=True,
                              text=True, timeout=20, stdin=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        realwindow.fail(f"[{said}] the program did not end")
    status = done.returncode if done.returncode >= 0 else 128 - done.returncode
    if status != want:
        realwindow.fail(f"[{said}] exit status {status}, not {want}")
    lines = done.stderr.splitlines()
    if not any(re.match(pattern, line) for line in lines):
        realwindow.fail(f"[{said}] stderr lacks '{pattern}': {done.stderr}")
    if len(lines) != 1 or not done.stderr.endswith("\n"):
        realwindow.fail(f"[{said}] more than that on stderr: {done.stderr}")
    if done.stdout:
        realwindow.fail(f"[{said}] printed on stdout: {done.stdout}")
    return f"[{said}] status {status}: {lines[0]}"


def test(t):
    results = [None] * len(WITHOUT_WINDOW)

    def run(index, changes):
        try:
            results[index] = run_failing(os.environ, 100, INIT, changes)
        except realwindow.Fail as why:
            results[index] = why
    threads = [threading.Thread(target=run, args=(index, changes))
               for index, changes in enumerate(WITHOUT_WINDOW)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for result in results:
        if isinstance(result, realwindow.Fail):
            raise result
        t.say(result)
    t.start_x()
    t.say(run_failing(t.environment, 1, r"^Unable to create thread: .+$",
                      [f"LD_PRELOAD={os.environ['FAILING_THREAD_START']}"]))


if __name__ == "__main__":
    realwindow.main(test)
