# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""For the tests that compare climate-snapshot.exe with the Linux build's, given as
WINDOWS_SNAPSHOT LINUX_SNAPSHOT: both commands, or a skip without the Linux build."""
import subprocess
import sys


def commands(script):
    """The two commands of the arguments, {"windows": ..., "linux": ...}; skips (status 77)
    without the Linux one."""
    if len(sys.argv) < 2:
        sys.exit("usage: %s WINDOWS_SNAPSHOT LINUX_SNAPSHOT" % script)
    if len(sys.argv) < 3 or not sys.argv[2]:
        print("SKIP: no Linux climate-snapshot to compare with"
              " (configure with -DCLIMATE_LINUX_SNAPSHOT)")
        sys.exit(77)
    return {"windows": sys.argv[1], "linux": sys.argv[2]}


def run(command, arguments, cwd=None):
    """The run's status, standard output and error (bytes)."""
    done = subprocess.run([command, *arguments], cwd=cwd, stdin=subprocess.DEVNULL,
                          capture_output=True)
    return {"status": str(done.returncode).encode(), "out": done.stdout, "err": done.stderr}


def fail(why):
    print("FAIL: " + why)
    sys.exit(1)
