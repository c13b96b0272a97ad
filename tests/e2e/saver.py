# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""climate-map-saver as the screen saver daemon runs its hacks: in the window it is handed
($XSCREENSAVER_WINDOW) it shows, at that window's largest whole scale and centred on black,
the map climate-snapshot draws for the same clock and answers; SIGTERM ends it within 0.5 s
with status 0 and no word; a short hold at a fast pace brings new land from the clock;
--root draws on the root window; a preview smaller than the page shows the map shrunk; with
--land the code's land, pixel for pixel whatever the clock, and after the hold that land again."""
import os
import subprocess
import time

import realwindow
from realwindow import fail, within

import engine
import lands

START = "12:00:02"  # the pinned start: the clock aligns to 12:00:03
ANSWERS = ["--month", "7", "--map", "temperature", "--freezing-line", "on", "--high-ground", "on",
           "--size", "1"]
TYPED = r"7\r0\r1\r1\r1\r"
SECONDS_TRIED = 30  # seconds of clock readings tried for a land
# A month typed and rubbed out nine times over: some four seconds of typing at every start.
CODE = "v1-093015500-1r2r3r4r5r6r7r8r9r13rr7_0_1_0_1_"


class Saver:
    """The saver runs of one test, each in the window of a parent of its own."""

    def __init__(self, t):
        self.t = t
        self.parent = None  # the daemon's window: its process, its id
        first = engine.clock_ms(START) // 1000
        self.maps = lands.Lands(t.path("lands"), lands.second_readings(first, SECONDS_TRIED),
                                TYPED)

    def start_parent(self, width, height):
        if self.parent:
            self.parent[0].release()
        out = self.t.path(f"parent-{width}x{height}")
        process = self.t.own("parent", [os.environ["SAVER_PARENT"], str(width), str(height)],
                             stdout=out)
        if not within(10, lambda: realwindow.read_text(out).endswith("\n"), 0.02):
            fail(f"the test's parent window did not open: {process.words()}")
        self.parent = process, int(realwindow.read_text(out).split()[0])

    def start(self, *args, env=None):
        """The saver with the pinned clock, ARGS and ENV, in the parent's window when there is
        one."""
        env = dict(env or {})
        if self.parent:
            env["XSCREENSAVER_WINDOW"] = str(self.parent[1])
        return self.t.launch(program=os.environ["CLIMATE_SAVER"], clock=START, args=args,
                             env=env)

    def parent_shot(self, name="parent"):
        image = self.t.x.image(self.parent[1])
        self.t.keep(name, image)
        return image

    def await_land(self, seconds, scale, left, top, shot=None, unless=None):
        """Waits up to SECONDS for the window (SHOT() gives its pictures) to show a land, other
        than UNLESS, at that scale and place: its index, or None."""
        shot = shot or self.parent_shot
        found = [None]

        def shows():
            image = shot()
            found[0] = image and lands.shown_land(image, self.maps, scale, left, top)
            return found[0] is not None and found[0] != unless
        return found[0] if within(seconds, shows) else None

    def end_by_term(self, app):
        """SIGTERM ends the saver within 0.5 s, with status 0, no core and nothing printed."""
        app.expect_running("before SIGTERM")
        sent = time.time()
        app.signal("TERM")
        app.wait_exit(5)
        took = round((app.ended_at - sent) * 1000)
        app.check_clean_end("SIGTERM")
        if took >= 500:
            fail(f"SIGTERM took {took} ms to end the saver")
        self.t.say(f"SIGTERM ended the saver with status 0 in {took} ms")


def refused_with(t, said, *args):
    done = subprocess.run([os.environ["CLIMATE_SAVER"], *args], capture_output=True, text=True,
                          env=t.environment, stdin=subprocess.DEVNULL)
    if done.returncode != 2:
        fail(f"{' '.join(args)}: status {done.returncode}, not 2")
    if done.stderr != f"climate-map-saver: {said}\n":
        fail(f"{' '.join(args)}: {done.stderr}")
    if done.stdout:
        fail(f"{' '.join(args)}: printed {done.stdout}")


def in_windows(t):
    """In the daemon's window, in a preview of it and on the root window, and a window that is
    not there."""
    saver = Saver(t)
    maps = saver.maps
    t.say("--- in the daemon's window: 1280x1000, the map at scale 2 from 0,20")
    saver.start_parent(1280, 1000)
    app = saver.start(*ANSWERS, "--pace", "full", "--hold", "600")
    land = saver.await_land(30, 2, 0, 20)
    if land is None:
        fail("the daemon's window never showed a whole map of the pinned start")
    t.say(f"the map of {maps.name(land)}")
    # Held, the whole picture stands: the page as climate-snapshot's, scaled, on black.
    problem = lands.first_difference(saver.parent_shot("held"),
                                     lands.placed(maps[land], 1280, 1000, 2, 0, 20))
    if problem:
        fail(f"the held map is not climate-snapshot's at scale 2, centred on black: {problem}")
    size = t.x.attributes(saver.parent[1])
    if (size.width, size.height) != (1280, 1000):
        fail("the saver changed the size of the window it was handed")
    saver.end_by_term(app)

    t.say("--- a preview of 320x240: the map shrunk to half, each pixel the average of four")
    saver.start_parent(320, 240)
    app = saver.start(*ANSWERS, "--pace", "full", "--hold", "600")
    shrunk = {}

    def shrunk_land():
        shot = saver.parent_shot("preview")
        if shot is None:
            return None
        for index in range(len(maps)):
            if index not in shrunk:
                shrunk[index] = lands.halved(maps[index])
            # Rounded its own way: one step of 255 apart at most.
            if lands.first_difference(shot, shrunk[index], 1) is None:
                return maps.name(index)
        return None
    shown = within(30, shrunk_land)
    if not shown:
        fail("the preview never showed a whole map shrunk")
    t.say(f"the map of {shown}, shrunk")
    saver.end_by_term(app)
    saver.parent[0].release()
    saver.parent = None

    t.say("--- --root: on the root window, 1280x1024, at scale 2 from 0,32")
    app = saver.start(*ANSWERS, "--pace", "full", "--hold", "600", "--root")
    land = saver.await_land(30, 2, 0, 32, shot=t.screen)
    if land is None:
        fail("the root window never showed a whole map")
    t.say(f"the map of {maps.name(land)}")
    saver.end_by_term(app)

    t.say("--- refused: a window that is not there")
    app = saver.start("--window-id", "0x7fffff0")
    end = app.wait_exit(10)
    if end != "exit 2":
        fail(f"a missing window: {realwindow.end_words(end)}, not status 2")
    if not app.stderr().startswith("climate-map-saver: no window with the id "):
        fail(f"a missing window: {app.stderr()}")


def new_land(t):
    """--hold 1 at a fast pace: new land from the clock."""
    saver = Saver(t)
    maps = saver.maps
    t.say("--- --hold 1 at a fast pace: new land from the clock, in an 800x600 window at "
          "scale 1")
    saver.start_parent(800, 600)
    app = saver.start(*ANSWERS, "--pace", "10000", "--hold", "1")
    earlier = saver.await_land(30, 1, 80, 60)
    if earlier is None:
        fail("no whole map of the pinned start")
    t.say(f"first the map of {maps.name(earlier)}")
    later = saver.await_land(60, 1, 80, 60, unless=earlier)
    if later is None:
        fail("no new land followed the first map's hold")
    if later < earlier:
        fail(f"the new land, {maps.name(later)}, is not of a later clock than "
             f"{maps.name(earlier)}")
    t.say(f"then the map of {maps.name(later)}")
    saver.end_by_term(app)


def code_land(t):
    """--land: the code's own land, and after the hold the same again."""
    saver = Saver(t)
    t.say("--- --land: the code's own land, not the pinned clock's, and after the hold the same "
          "again")
    code = t.snapshot("code", "--land", CODE, "--passes", 10000)
    expected = lands.placed(code, 800, 600, 1, 80, 60)
    saver.start_parent(800, 600)
    app = saver.start("--land", CODE, "--pace", "10000", "--hold", "3")

    def shows_code():
        shot = saver.parent_shot("code-shot")
        return shot is not None and shot == expected
    if not within(30, shows_code):
        fail(f"the daemon's window never showed the whole map of {CODE}")
    t.say(f"the whole map of {CODE}, pixel for pixel")
    if not within(30, lambda: not shows_code()):
        fail(f"the map of {CODE} stayed after its hold of 3 s")
    if not within(30, shows_code):
        fail(f"after the hold the map of {CODE} did not come again")
    t.say("after the hold, the same map again")
    saver.end_by_term(app)


def test(t):
    # Each run in a display of its own, side by side: the saver mostly waits (its own typing,
    # its holds), so they share the processors with room to spare.
    realwindow.side_by_side(t, [("windows", in_windows), ("new-land", new_land),
                                ("code", code_land)])

    t.say("--- refused: an option it does not take, a bad land code")
    refused_with(t, "--pace takes one of the paces of Ctrl+F11 (full, 10000, 3000, 1000, 300, "
                 "100, 30 steps a second), not '42'", "--pace", "42")
    refused_with(t, "--land: land code version '2' is not known: this program reads version 1",
                 "--land", "v2-120000000-7_0_0_0_1_")
    refused_with(t, "--land: 'i' at key 7 of the land code stands for no key the questions take",
                 "--land", "v1-120000000-7_0_0_i_1_")
    refused_with(t, "--land gives the answers itself: --month cannot go with it",
                 "--land", CODE, "--month", "7")


if __name__ == "__main__":
    realwindow.main(test)
