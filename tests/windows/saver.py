#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""climate-map.scr under Wine, as Windows runs a screen saver: /c opens its settings dialog,
whose choices (set with the keyboard) the user's registry keeps; /s then fills the screen with
the map of those settings, as climate-snapshot.exe draws it for the same clock, and a key press
or a moved mouse ends it with status 0; /p draws into the preview window it is given, the map
shrunk to fit, and ends with status 0 when that window goes away; a land code typed into the
dialog makes /s show that land, pixel for pixel, whatever the clock."""
import concurrent.futures
import os
import signal
import time

import wine
from wine import engine, fail, picture, realwindow, within

START = "12:00:02"
SETTINGS_KEY = "HKCU\\Software\\climate-map\\Screen saver"
# The picture at scale 2 on the 1280x1024 screen: 1280x960 from row 32.
TOP = 32


def run_saver(t, *args, clock=None):
    """The saver, held as the program under test."""
    return t.launch(program=os.environ["CLIMATE_SAVER"], clock=clock, args=args)


def ended_cleanly(app, what, seconds):
    end = app.wait_exit(seconds)
    if end != "exit 0":
        fail(f"{what}: {wine.end_words(end)}")


def settings(t):
    out, _ = t.wine("wine", "reg", "query", SETTINGS_KEY, "/v", "Options")
    for line in out.splitlines():
        if "REG_SZ" in line:
            return line.split("REG_SZ", 1)[1].strip()
    return ""


def open_settings(t):
    """/c, its settings dialog up and taking keys."""
    app = run_saver(t, "/c")
    app.wid = t.find_window("Climate Map screen saver")
    if not app.wid:
        fail("/c opened no settings dialog")
    wine.settle(app)
    return app


def saver_window(t, app):
    """The saver's full-screen window, settled: it takes keys."""
    app.wid = t.find_window("Untitled")
    if not app.wid:
        fail("no saver window")
    wine.settle(app)


def unscaled(screen):
    """The screen's picture at scale 2 brought back to 640x480, a pixel of each 2x2."""
    width, _, data = screen
    rows = [data[(TOP + 2 * y) * width * 3:(TOP + 2 * y + 1) * width * 3] for y in range(480)]
    out = bytearray()
    for row in rows:
        pixels = bytearray(640 * 3)
        for channel in range(3):
            pixels[channel::3] = row[channel::6]
        out += pixels
    return 640, 480, bytes(out)


def doubled_on_black(land):
    """LAND (640x480) at scale 2 on a black 1280x1024 screen, from row 32."""
    width, height, data = land
    black = bytes(1280 * 3)
    out = bytearray()
    for y in range(1024):
        source = (y - TOP) // 2
        if y < TOP or source >= height:
            out += black
            continue
        row = data[source * width * 3:(source + 1) * width * 3]
        doubled = bytearray(width * 6)
        for channel in range(3):
            doubled[channel::6] = row[channel::3]
            doubled[3 + channel::6] = row[channel::3]
        out += doubled
    return 1280, 1024, bytes(out)


def differing_pixels(a, b):
    """How many pixels of two pictures of one size differ."""
    count = 0
    row = a[0] * 3
    for start in range(0, len(a[2]), row):
        ours, theirs = a[2][start:start + row], b[2][start:start + row]
        if ours != theirs:
            count += sum(ours[i:i + 3] != theirs[i:i + 3] for i in range(0, row, 3))
    return count


def halved(land):
    """LAND shrunk to half, each pixel the average of four."""
    width, height, data = land
    out = bytearray()
    for y in range(0, height, 2):
        top, bottom = y * width * 3, (y + 1) * width * 3
        for x in range(0, width * 3, 6):
            for channel in range(3):
                total = (data[top + x + channel] + data[top + x + 3 + channel]
                         + data[bottom + x + channel] + data[bottom + x + 3 + channel])
                out.append((total + 2) // 4)
    return width // 2, height // 2, bytes(out)


def near(a, b):
    """The pictures are of one size, each channel one step of 255 apart at most (how the
    average rounds)."""
    return a[:2] == b[:2] and all(abs(x - y) <= 1 for x, y in zip(a[2], b[2]))


def test(t):
    for variable in ("CLIMATE_SAVER", "PREVIEW_PARENT"):
        if not os.environ.get(variable):
            fail(f"{variable} is not set")
    t.start_x()

    t.say("--- /c: the settings dialog, set with the keyboard: February, the altitude map, "
          "full speed")
    if settings(t):
        fail(f"the fresh prefix has settings already: {settings(t)}")
    dialog = open_settings(t)
    # The month list has the focus; Tab goes on to the map, the two marks, the size and the
    # pace.
    dialog.keys("Down", "Down", "Tab", "Down", "Tab", "Tab", "Tab", "Tab", "Home", "Return")
    ended_cleanly(dialog, "the settings dialog's OK", 10)
    kept = settings(t)
    t.say(f"kept: {kept}")
    wanted = ("--month 2 --map altitude --freezing-line on --high-ground on --size 1 "
              "--pace full --hold 10")
    if kept != wanted:
        fail(f"the dialog kept '{kept}'")

    t.say("--- /s: full screen, the map of the kept settings, ended by a key")
    # The lands a start pinned to START may show, however long it took (the engine's rule).
    readings = engine.seed_readings(START)
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        lands = list(pool.map(lambda ms: t.snapshot(f"land-{ms}", "--clock-ms", ms, "--type",
                                                    r"2\r1\r1\r1\r1\r", "--passes", 1),
                              readings))
    app = run_saver(t, "/s", clock=START)
    found = {}

    def screen_shows_land():
        screen = t.screen()
        problem, place, _ = picture.sweep(unscaled(screen), 1, *lands)
        if problem is None:
            found.update(screen=screen, land=int(place) - 1)
        return problem is None
    if not within(60, screen_shows_land):
        fail("/s never filled the screen with the map of the kept settings")
    t.say(f"the map of {engine.reading_said(START, readings[found['land']])} at scale 2 on the "
          "whole screen")
    # Only the picture.
    off = differing_pixels(found["screen"], doubled_on_black(lands[found["land"]]))
    if off >= 16000:
        fail(f"/s shows more than the map on black: {off} pixels differ")
    saver_window(t, app)
    app.keys("space")
    ended_cleanly(app, "a key during /s", 10)

    t.say("--- /s again: a start stalled as its window appears is no move; a moved mouse ends it")
    wine.xdotool(t, "mousemove", "600", "500")
    app = run_saver(t, "/s")
    # Seen as soon as it is there: the stall below comes while it is still going full screen.
    if not within(20, lambda: t.find_window("Untitled")):
        fail("no saver window")
    app.wid = t.find_window("Untitled")
    # Its window opens and goes full screen under the resting mouse. The program stopped
    # meanwhile, as a starved machine stops it, reads what that did to the pointer's place in its
    # window only long after; it is no move of the mouse all the same.
    shown = realwindow.run_text(["xdotool", "getwindowpid", str(app.wid)], t.environment)
    if not shown.strip().isdigit():
        fail("the saver's window names no process")
    os.kill(int(shown), signal.SIGSTOP)
    time.sleep(3)
    os.kill(int(shown), signal.SIGCONT)
    if not within(10, lambda: app.size() == realwindow.SCREEN and wine.drawn(app.shot())):
        fail(f"the saver's window is {app.size()}, not the whole screen, or shows nothing")
    if app.process.wait(3) is not None:
        fail(f"the saver ended after its start stalled for 3 s, the mouse untouched: "
             f"{app.words()}")
    # A hand on the mouse: it moves until the saver has gone.
    step = [40]

    def wiggled():
        if not app.running():
            return True
        step[0] = -step[0]
        wine.xdotool(t, "mousemove_relative", "--", str(step[0]), str(step[0]))
        return False
    within(10, wiggled)
    ended_cleanly(app, "a moved mouse during /s", 10)

    t.say("--- /p: into a 320x240 preview window, the map shrunk to half")
    preview = t.own("preview", [os.environ["PREVIEW_PARENT"], "320", "240"],
                    stdout=t.path("preview"))
    if not within(20, lambda: os.path.getsize(t.path("preview")) > 0):
        fail("the test's preview window did not open")
    with open(t.path("preview")) as said:
        handle = said.readline().strip()
    preview_window = t.find_window("Preview")
    if not preview_window:
        fail("no preview window on the display")
    app = run_saver(t, "/p", handle, clock=START)
    halves = {}  # each land halved once it is needed, the pin's own first

    def half(index):
        if index not in halves:
            halves[index] = halved(lands[index])
        return halves[index]

    def preview_shows_land():
        shown = t.x.image(preview_window)
        t.keep("preview", shown)
        place = next((n for n in range(len(lands)) if shown and near(shown, half(n))), None)
        found.update(preview=place)
        return place is not None
    if not within(60, preview_shows_land):
        fail("the preview never showed the map shrunk")
    t.say(f"the map of {engine.reading_said(START, readings[found['preview']])}, shrunk into "
          "the preview")
    # The settings close their preview: the saver goes with it.
    preview.release()
    ended_cleanly(app, "the preview window gone", 10)

    t.say("--- /c with a land code, then /s: that land at scale 2, pixel for pixel")
    # A code as the program writes it: its clock reading at the start of its tick.
    code = "v1-093015495-3r7_0_1_0_1_"
    dialog = open_settings(t)
    # From the month list on past the map, the marks, the size, the pace and the hold.
    dialog.keys(*["Tab"] * 7)
    dialog.type(code)
    dialog.keys("Return")
    ended_cleanly(dialog, "the settings dialog's OK", 10)
    kept = settings(t)
    t.say(f"kept: {kept}")
    if kept != f"--land {code} --pace full --hold 10":
        fail(f"the dialog kept '{kept}'")
    expected = doubled_on_black(t.snapshot("code", "--land", code, "--passes", 10000))
    app = run_saver(t, "/s", clock=START)
    if not within(60, lambda: wine.holds("same", t.screen(), expected)):
        t.keep("code-expected", expected)
        fail(f"/s never showed the whole map of {code}")
    t.say(f"the map of {code} on the whole screen")
    saver_window(t, app)
    app.keys("space")
    ended_cleanly(app, "a key during /s", 10)


if __name__ == "__main__":
    wine.main(test)
