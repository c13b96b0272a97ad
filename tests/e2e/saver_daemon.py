# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""climate-map-saver under the X screen saver daemon itself, as a user has it: listed in the
user's settings, it is the hack the daemon runs when it blanks the screen; the map then
covers the whole screen at scale 2, the land of the clock at some second after the blanking;
told to unblank, the daemon ends it, and it is gone within 5 s. The daemon runs no hack as
root: it runs as the user nobody here."""
import os
import shutil
import subprocess
import time

import realwindow
from realwindow import fail, within

import lands

SECONDS_TRIED = 40
TYPED = r"7\r0\r1\r1\r1\r"  # --month 7, the rest as they come
NOBODY = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]


def process_stat(pid):
    """The fields of /proc/PID/stat after the name (state, parent...), or None once gone."""
    try:
        with open(f"/proc/{pid}/stat") as file:
            return file.read().rsplit(")", 1)[1].split()
    except (OSError, IndexError):
        return None


def descendants(pid):
    """The processes below PID, by id."""
    children = {}
    for entry in os.listdir("/proc"):
        fields = process_stat(entry) if entry.isdigit() else None
        if fields:
            children.setdefault(int(fields[1]), []).append(int(entry))
    found, queue = [], [pid]
    while queue:
        for child in children.get(queue.pop(), []):
            found.append(child)
            queue.append(child)
    return found


def test(t):
    t.start_x()
    # The user's home, which nobody may write; the way to it, which nobody may pass.
    os.chmod(t.work, 0o711)
    home = t.path("home")
    os.mkdir(home)
    os.chmod(home, 0o777)
    settings = os.path.join(home, ".xscreensaver")
    # A copy the daemon's user can run wherever the build is (a checkout in a folder only its
    # owner may enter, say).
    saver = t.path("climate-map-saver")
    shutil.copy(os.environ["CLIMATE_SAVER"], saver)
    os.chmod(saver, 0o755)
    with open(settings, "w") as file:
        file.write("mode: one\nselected: 0\ntimeout: 0:30:00\nlock: False\nsplash: False\n"
                   f"programs: {saver} --root --month 7 --pace full --hold 600 \\n\n")
    os.chmod(settings, 0o666)
    user = ["env", "-i", f"HOME={home}", f"DISPLAY={t.display}", "TZ=UTC", "PATH=/usr/bin:/bin"]

    def as_user(*command):
        return subprocess.run(NOBODY + user + list(command), capture_output=True, text=True,
                              stdin=subprocess.DEVNULL).returncode == 0

    log = t.path("daemon.log")
    daemon = t.own("daemon", NOBODY + user + ["xscreensaver", "-no-splash"],
                   stdout=t.path("daemon.out"), stderr=log)
    if not within(20, lambda: as_user("xscreensaver-command", "-time")):
        fail(f"the daemon does not answer: {realwindow.tail(log)}")

    # The lands of the seconds from the blanking on, read on the second and a tick late.
    first = int(time.time()) % 86400
    maps = lands.Lands(t.path("lands"), lands.second_readings(first, SECONDS_TRIED), TYPED)
    if not as_user("xscreensaver-command", "-activate"):
        fail("the daemon does not blank")
    found = [None]

    def screen_shows_land():
        found[0] = lands.shown_land(t.screen(), maps, 2, 0, 32)
        return found[0] is not None
    if not within(30, screen_shows_land):
        fail(f"the blanked screen never showed a whole map: {realwindow.tail(log, 500)}")
    t.say(f"the blanked screen shows the map of {maps.name(found[0])}")

    # The hack, found among the daemon's descendants.
    hack = next((pid for pid in descendants(daemon.pid)
                 if os.path.realpath(f"/proc/{pid}/exe") == os.path.realpath(saver)), None)
    if hack is None:
        fail("no climate-map-saver among the daemon's processes")
    if not as_user("xscreensaver-command", "-deactivate"):
        fail("the daemon does not unblank")

    def hack_gone():
        fields = process_stat(hack)
        return fields is None or fields[0] == "Z"
    if not within(5, hack_gone, 0.02):
        fail("the hack still runs 5 s after the daemon unblanked")
    if "climate-map-saver" in realwindow.read_text(log).lower():
        fail(f"the daemon had something to say about the hack: {realwindow.tail(log)}")


realwindow.main(test, realwindow.TOOLS + ("xscreensaver", "xscreensaver-command", "setpriv"))
