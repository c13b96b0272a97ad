#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""Ctrl+F10 in climate-map.exe saves the screen as it stands as climate-map-CODE.png in the
Pictures known folder (here a temporary folder, named in the prefix's registry) and prints the
path: at the questions with the code of the keys typed so far, and on the paused map. The
picture is the window pixel for pixel, the window is the same after it, and the code given to
climate-snapshot reproduces the land. A Pictures folder that is not there: the save says so on
standard error and the program runs on."""
import os

import wine
from wine import fail

from land_picture_lib import LandPictures

FOLDERS_KEY = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders"
NO_FOLDER = "climate-map: the picture was not saved: the system names no folder for pictures"


def windows_path(path):
    """A path here as the program names it: on the drive that is the Unix root."""
    return "Z:" + path.replace("/", "\\")


class WinePictures(LandPictures):
    def printed_path(self, line):
        """The program prints Windows paths, of the drive that is the Unix root."""
        if not line.startswith("Z:\\"):
            fail(f"the printed path '{line}' is not in the Pictures folder")
        return line[2:].replace("\\", "/")


def pictures_folder(t, folder):
    """The prefix's Pictures known folder becomes FOLDER."""
    _, status = t.wine("wine", "reg", "add", FOLDERS_KEY, "/v", "My Pictures", "/t",
                       "REG_EXPAND_SZ", "/d", windows_path(folder), "/f")
    if status != 0:
        fail("cannot name the Pictures folder in the registry")


def test(t):
    t.start_x()
    pictures = t.path("pictures")
    os.makedirs(pictures)
    pictures_folder(t, pictures)
    saves = WinePictures(t, pictures)
    saves.app = t.start_dialogue()
    saves.save_at_questions()
    saves.save_on_map(lambda: saves.app.keys("ctrl+F10"))
    saves.close_saying("stdout", "".join(windows_path(path) + "\n"
                                         for path in (saves.first, saves.second)))

    # A Pictures folder that is not there: Windows names none then.
    pictures_folder(t, t.path("missing"))
    saves.app = t.start_dialogue()
    said = saves.failed_save()
    if said != NO_FOLDER + "\n":
        fail(f"the failed save said: {said}")
    saves.runs_on_after_failed_save()


if __name__ == "__main__":
    wine.main(test)
