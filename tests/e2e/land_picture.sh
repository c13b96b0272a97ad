#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Ctrl+F10 in the real window saves the screen as it stands as climate-map-CODE.png in the
# pictures folder (xdg-user-dir's, here a temporary one) and prints the path: at the questions
# with the code of the keys typed so far, and on the running map while paused. The picture is
# the window pixel for pixel, the window is the same after it, the PNG carries its code, and
# the code given to climate-snapshot reproduces the land; a held Ctrl+F10 saves once. With no
# folder to save in, the save says so on standard error and the program runs on.
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/land_picture_lib.sh"
start_x

pictures=$E2E_WORK/pictures
mkdir -p "$pictures" "$E2E_WORK/config"
printf 'XDG_PICTURES_DIR="%s"\n' "$pictures" >"$E2E_WORK/config/user-dirs.dirs"

# Held for a second, past the key repeat's delay: one picture.
hold_ctrl_f10() {
    xdotool keydown ctrl keydown F10
    nap 1
    xdotool keyup F10 keyup ctrl
}

start_dialogue XDG_CONFIG_HOME="$E2E_WORK/config"
save_at_questions
save_on_map hold_ctrl_f10
expect_running "after two saves"
close_saying stdout "$FIRST"$'\n'"$SECOND"

# No pictures folder and no home folder: the save fails, says so, and the program runs on.
start_dialogue XDG_CONFIG_HOME="$E2E_WORK/no-config" HOME="$E2E_WORK/no-home"
failed_save
[[ "$SAID" =~ ^"climate-map: the picture was not saved: cannot write '$E2E_WORK/no-home/climate-map-v1-"[0-9]{9}"-7.png': No such file or directory"$ ]] ||
    fail "the failed save said: $SAID"
runs_on_after_failed_save
echo "PASS"
