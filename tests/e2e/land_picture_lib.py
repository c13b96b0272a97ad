# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""The picture-saving checks of the window (tests/e2e/land_picture.py) and of the Windows build
under Wine (tests/windows/land_picture.py): the saves at the questions and on the map, each
checked against the window and its land code, and a failed save that the program runs on after.

    saves = LandPictures(t, pictures)      # t: the realwindow.Test, pictures: the folder
    saves.app = t.start_dialogue(...)      # whichever start the front end has
    saves.save_at_questions()
    saves.save_on_map(lambda: saves.app.keys("ctrl+F10"))
    saves.close_saying("stdout", ...)

A front end whose program prints its paths otherwise (Windows paths under Wine) gives a
subclass its own printed_path. The App is the realwindow one or one with the same methods:
type, keys, answer_questions, shot, still_shot, moving, stdout, stderr, expect_running,
close_window, wait_exit, check_clean_end.
"""
import os
import re
import subprocess

from realwindow import fail, within

import lands
import picture

CODE = re.compile(r"v1-[0-9]{9}-[0-9a-zA-Z._-]*")


def picture_code(path):
    """The land code that names a saved picture."""
    return os.path.basename(path).removesuffix(".png").removeprefix("climate-map-")


def painted(image):
    """How many of the map's boxes (map size 1) a picture shows."""
    problem, counts, _ = picture.boxes(image, image)
    if problem:
        fail(f"cannot count the boxes: {problem}")
    return int(counts.split()[1])


def paused_shot(t, app, name="paused"):
    """Suspends the logic with Pause and gives the picture it leaves; the next key press
    (resume) ends the suspension."""
    app.keys("Pause")
    shot = app.still_shot(name)
    if not shot:
        fail("the picture does not stand still after Pause")
    blank = picture.drawn(shot)[0]
    if blank:
        fail(f"after Pause the window shows {blank}")
    t.keep(name, shot)
    return shot


def resume(app):
    app.keys("x")  # the key that ends a pause never reaches the program


class LandPictures:
    """The saves of one test: T the realwindow.Test, PICTURES the folder they must go to; app,
    the program under test, is set by the test at each start."""

    def __init__(self, t, pictures):
        self.t, self.pictures, self.app = t, pictures, None
        self.first = self.second = None  # the paths of the two saves
        self.said = None  # what a failed save said on standard error

    def printed_path(self, line):
        """The file a save printed, as a path here."""
        return line

    def printed(self):
        return self.app.stdout().replace("\r", "").splitlines()

    def saved_picture(self, number):
        """The path the NUMBERth save printed and the picture there, checked: a file in the
        pictures folder named by a well-formed land code, which its PNG text repeats."""
        if not within(10, lambda: len(self.printed()) >= number):
            fail(f"save {number} printed no path: {self.app.stdout()}")
        line = self.printed()[number - 1]
        path = self.printed_path(line)
        if os.path.dirname(path) != self.pictures:
            fail(f"saved in {os.path.dirname(path)}, not {self.pictures}")
        if not os.path.isfile(path):
            fail(f"no file at the printed path {line}")
        code = picture_code(path)
        if not CODE.fullmatch(code):
            fail(f"'{os.path.basename(path)}' is not named by a land code")
        image, texts = lands.read_png(path)
        if texts.get("land-code") != code:
            fail(f"the PNG's land-code text is '{texts.get('land-code')}', not {code}")
        return path, image

    def same_as_window(self, saved, before):
        """The pixels of the saved picture are the window's (BEFORE, its picture before the
        save), and the save left the window as it was."""
        after = self.app.shot("after")
        problem = picture.same(before, after)[0] if after else "no picture"
        if problem:
            fail(f"the window changed when the picture was saved: {problem}")
        problem = picture.same(saved, before)[0]
        if problem:
            fail(f"the saved picture is not the window's: {problem}")

    def close_saying(self, stream, text):
        """Closes the program, which must end cleanly having written only TEXT on STREAM
        (stdout or stderr)."""
        self.app.close_window()
        self.app.wait_exit(10)
        shown = getattr(self.app, stream)()
        if shown.replace("\r", "") != text:
            fail(f"the program's {stream} holds: {shown}")
        os.replace(self.t.path(stream), self.t.path(f"{stream}-kept"))
        open(self.t.path(stream), "w").close()
        self.app.check_clean_end("closing")

    def save_at_questions(self):
        """At the questions, two answers typed, Backspaces among them, and Ctrl+F10: the
        picture, in first, is the window's and has the code of the keys typed so far."""
        app = self.app
        app.type("7")
        app.keys("Return")
        app.type("12")
        app.keys("BackSpace", "BackSpace")
        app.type("0")
        app.keys("Return")
        before = app.still_shot("questions")
        if not before:
            fail("the questions do not stand still")
        app.keys("ctrl+F10")
        self.first, saved = self.saved_picture(1)
        code = picture_code(self.first)
        if not code.endswith("-7_12rr0_"):
            fail(f"at the third question the code is {code}, not that of the keys typed")
        self.same_as_window(saved, before)
        self.t.say(f"at the questions: {os.path.basename(self.first)}")

    def save_on_map(self, save):
        """The questions answered (Ctrl+F10 was no key for them), the map paused once it shows
        a box, and SAVE() saving it: the picture, in second, is the window's and has the code of
        all the keys typed; the running map goes on. That code is the land: every box the
        window had revealed has the colour of climate-snapshot's whole reveal of it."""
        app = self.app
        app.answer_questions("0", "0", "1")
        if not within(10, lambda: (lambda shot: shot and painted(shot) > 0)(app.shot())):
            fail("the map shows no box within 10 s")
        before = paused_shot(self.t, app, "map")
        save()
        self.second, saved = self.saved_picture(2)
        code = picture_code(self.second)
        if not code.endswith("-7_12rr0_0_0_1_"):
            fail(f"after the fifth answer the code is {code}")
        self.same_as_window(saved, before)
        resume(app)
        self.t.say(f"on the map: {os.path.basename(self.second)}")
        land = self.t.path("land.png")
        made = subprocess.run([os.environ["CLIMATE_SNAPSHOT"], "--land", code, "--passes",
                               "10000", "--png", land], capture_output=True, text=True)
        if made.returncode:
            fail(f"climate-snapshot --land {code} failed: {made.stderr}")
        problem, counts, _ = picture.boxes(saved, lands.read_png(land)[0])
        if problem:
            fail(f"the saved map is not the land of its code: {problem}")
        shown = int(counts.split()[1])
        if shown == 0:
            fail("the saved map shows no box")
        self.t.say(f"the land of {code}: {shown} boxes as climate-snapshot reveals them")

    def failed_save(self):
        """At the first question, Ctrl+F10 with nowhere to save: what the program said of it on
        standard error, in said."""
        self.app.type("7")
        self.app.keys("ctrl+F10")
        if not within(10, lambda: "picture was not saved" in self.app.stderr()):
            fail(f"a failed save said nothing: {self.app.stderr()}")
        self.said = self.app.stderr().replace("\r", "")
        return self.said

    def runs_on_after_failed_save(self):
        """The failed save printed no path, and the program runs on to the map, saying nothing
        more."""
        app = self.app
        if app.stdout():
            fail(f"a failed save printed a path: {app.stdout()}")
        app.expect_running("after a failed save")
        app.keys("Return")
        app.answer_questions("0", "0", "0", "1")
        if not within(10, app.moving):
            fail("the map does not run after a failed save")
        self.close_saying("stderr", self.said)
