#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""A lock naming a source version the archive does not offer: the dependency build stops before
it fetches or builds anything, naming the package, its version and the step that updates the
lock; nothing is written outside its folder.

    python3 tests/windows/stale_lock.py SOURCE_DIR
"""
import os
import pathlib
import subprocess
import sys
import tempfile


def fail(why, err=""):
    if err:
        print(err)
    print("FAIL: " + why)
    sys.exit(1)


def changed_since(top, moment):
    """The files under TOP (on its file system) changed after MOMENT."""
    found = []
    device = os.stat(top).st_dev
    for folder, folders, files in os.walk(top):
        folders[:] = [f for f in folders
                      if os.lstat(os.path.join(folder, f)).st_dev == device]
        for name in folders + files:
            path = os.path.join(folder, name)
            try:
                if os.lstat(path).st_mtime > moment:
                    found.append(path)
            except OSError:
                pass
    return found


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: stale_lock.py SOURCE_DIR")
    source = sys.argv[1]
    lock = os.path.join(source, "tests/windows/stale_lock.lock")
    with tempfile.TemporaryDirectory() as work:
        folder = pathlib.Path(work, "a folder", "with spaces")
        start = pathlib.Path(work, "start")
        start.touch()
        moment = start.stat().st_mtime
        done = subprocess.run(["bash", os.path.join(source, "tools/windows_deps.sh"),
                               str(folder / "prefix")],
                              env={**os.environ, "CLIMATE_WINDOWS_LOCK": lock},
                              stdin=subprocess.DEVNULL, capture_output=True, text=True)
        err = done.stderr
        if done.returncode != 1:
            fail("status %d, not 1" % done.returncode, err)
        if ("the archive no longer offers libsdl1.2 1.2.15+dfsg2-0.1, which %s names" % lock
                not in err):
            fail("the message does not name the package, its version and the lock", err)
        if "  bash tools/windows_deps.sh --update-lock" not in err.splitlines():
            fail("the message does not name the update step", err)
        made = [str(p) for p in folder.rglob("*") if p.name.endswith(".dsc") or p.name == "SDL.dll"]
        if made:
            fail("it fetched or built: %s" % made)
        changed = changed_since("/etc", moment)
        if changed:
            fail("files of /etc changed meanwhile: %s" % changed)
        print("PASS: " + err.splitlines()[0])


if __name__ == "__main__":
    main()
