#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Ctrl+F10 in climate-map.exe saves the screen as it stands as climate-map-CODE.png in the
# Pictures known folder (here a temporary folder, named in the prefix's registry) and prints
# the path: at the questions with the code of the keys typed so far, and on the paused map. The
# picture is the window pixel for pixel, the window is the same after it, and the code given to
# climate-snapshot reproduces the land. A Pictures folder that is not there: the save says so on
# standard error and the program runs on.
source "$(dirname "$0")/../e2e/e2e_lib.sh"
source "$(dirname "$0")/wine_lib.sh"
source "$(dirname "$0")/../e2e/land_picture_lib.sh"
start_x

# pictures_folder DIR: the prefix's Pictures known folder becomes DIR.
pictures_folder() {
    local key='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' value
    value="Z:${1//\//\\}"
    WINEPREFIX=$CLIMATE_WINEPREFIX wine reg add "$key" /v "My Pictures" /t REG_EXPAND_SZ \
        /d "$value" /f >/dev/null 2>&1 || fail "cannot name the Pictures folder in the registry"
}

# The program prints Windows paths, of the drive that is the Unix root.
printed_picture_path() {
    [[ "$1" = "Z:\\"* ]] || fail "the printed path '$1' is not in the Pictures folder"
    local path=${1#Z:}
    echo "${path//\\//}"
}

pictures=$E2E_WORK/pictures
mkdir -p "$pictures"
pictures_folder "$pictures"
start_wine_dialogue
save_at_questions
save_on_map press ctrl+F10
close_saying stdout "Z:${FIRST//\//\\}"$'\n'"Z:${SECOND//\//\\}"

# A Pictures folder that is not there: Windows names none then.
pictures_folder "$E2E_WORK/missing"
start_wine_dialogue
failed_save
[ "$SAID" = "climate-map: the picture was not saved: the system names no folder for pictures" ] ||
    fail "the failed save said: $SAID"
runs_on_after_failed_save
echo "PASS"
