# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""Ctrl+F10 in the real window saves the screen as it stands as climate-map-CODE.png in the
pictures folder (xdg-user-dir's, here a temporary one) and prints the path: at the questions
with the code of the keys typed so far, and on the running map while paused. The picture is
the window pixel for pixel, the window is the same after it, the PNG carries its code, and
the code given to climate-snapshot reproduces the land; a held Ctrl+F10 saves once. With no
folder to save in, the save says so on standard error and the program runs on."""
import os
import re
import time

import realwindow
from realwindow import fail

from land_picture_lib import LandPictures


def test(t):
    t.start_x()
    pictures, config = t.path("pictures"), t.path("config")
    os.makedirs(pictures)
    os.makedirs(config)
    with open(os.path.join(config, "user-dirs.dirs"), "w") as file:
        file.write(f'XDG_PICTURES_DIR="{pictures}"\n')
    saves = LandPictures(t, pictures)

    def hold_ctrl_f10():
        # Held for a second, past the key repeat's delay: one picture.
        realwindow.xdotool(t, "keydown", "ctrl", "keydown", "F10")
        time.sleep(1)
        realwindow.xdotool(t, "keyup", "F10", "keyup", "ctrl")

    saves.app = t.start_dialogue(env={"XDG_CONFIG_HOME": config})
    saves.save_at_questions()
    saves.save_on_map(hold_ctrl_f10)
    saves.app.expect_running("after two saves")
    saves.close_saying("stdout", f"{saves.first}\n{saves.second}\n")

    # No pictures folder and no home folder: the save fails, says so, and the program runs on.
    home = t.path("no-home")
    saves.app = t.start_dialogue(env={"XDG_CONFIG_HOME": t.path("no-config"), "HOME": home})
    said = saves.failed_save()
    if not re.fullmatch(re.escape(f"climate-map: the picture was not saved: cannot write "
                                  f"'{home}/climate-map-v1-") + r"[0-9]{9}-7\.png': No such "
                        r"file or directory\n", said):
        fail(f"the failed save said: {said}")
    saves.runs_on_after_failed_save()


realwindow.main(test)
