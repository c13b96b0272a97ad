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
start_x

# pictures_folder DIR: the prefix's Pictures known folder becomes DIR.
pictures_folder() {
    local key='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' value
    value="Z:${1//\//\\}"
    WINEPREFIX=$CLIMATE_WINEPREFIX wine reg add "$key" /v "My Pictures" /t REG_EXPAND_SZ \
        /d "$value" /f >/dev/null 2>&1 || fail "cannot name the Pictures folder in the registry"
}

printed_lines() { [ "$(wc -l <"$E2E_WORK/stdout")" -ge "$1" ]; }

# saved_picture N: the Unix path of the file the Nth save printed, checked: in the Pictures
# folder, named by a land code, which its PNG text repeats.
saved_picture() {
    within 10 printed_lines "$1" || fail "save $1 printed no path: $(cat "$E2E_WORK/stdout")"
    local printed path code
    printed=$(sed -n "$1p" "$E2E_WORK/stdout" | tr -d '\r')
    [[ "$printed" = "Z:\\"* ]] || fail "the printed path '$printed' is not in the Pictures folder"
    path=${printed#Z:}
    path=${path//\\//}
    [ "$(dirname "$path")" = "$pictures" ] || fail "saved in $(dirname "$path"), not $pictures"
    [ -f "$path" ] || fail "no file at the printed path $printed"
    code=$(basename "$path" .png)
    code=${code#climate-map-}
    [[ "$code" =~ ^v1-[0-9]{9}-[0-9a-zA-Z._-]*$ ]] || fail "'$(basename "$path")' is not named by a land code"
    [ "$(identify -format '%[land-code]' "$path")" = "$code" ] || fail "the PNG's land-code text is not $code"
    echo "$path"
}

same_as_window() { # picture before-shot
    shot "$E2E_WORK/after.png"
    picture same "$2" "$E2E_WORK/after.png" || fail "the window changed when the picture was saved"
    picture same "$1" "$2" || fail "the saved picture is not the window's"
}

close_saying() { # STREAM TEXT: closes the program, which wrote only TEXT on STREAM
    local status=0
    close_window
    wait_exit 10 || status=$?
    [ "$(tr -d '\r' <"$E2E_WORK/$1")" = "$2" ] || fail "the program's $1 holds: $(cat "$E2E_WORK/$1")"
    mv "$E2E_WORK/$1" "$E2E_WORK/$1-kept"
    : >"$E2E_WORK/$1"
    check_clean_end closing "$status"
}

pictures=$E2E_WORK/pictures
mkdir -p "$pictures"
pictures_folder "$pictures"
start_wine_dialogue
type_text 7
press Return
type_text 12
press BackSpace BackSpace
type_text 0
press Return
still_shot "$E2E_WORK/questions.png" || fail "the questions do not stand still"
press ctrl+F10
first=$(saved_picture 1)
[[ "$first" = *-7_12rr0_.png ]] || fail "at the third question the picture is $first"
same_as_window "$first" "$E2E_WORK/questions.png"
echo "at the questions: $(basename "$first")"

answer_questions 0 0 1
nap 1
paused_shot "$E2E_WORK/map.png"
press ctrl+F10
second=$(saved_picture 2)
code=$(basename "$second" .png)
code=${code#climate-map-}
[[ "$code" = *-7_12rr0_0_0_1_ ]] || fail "after the fifth answer the code is $code"
same_as_window "$second" "$E2E_WORK/map.png"
resume
echo "on the map: $(basename "$second")"

"$CLIMATE_SNAPSHOT" --land "$code" --passes 10000 --png "$E2E_WORK/land.png" ||
    fail "climate-snapshot --land $code failed"
counts=$(picture boxes "$second" "$E2E_WORK/land.png") ||
    fail "the saved map is not the land of its code: $counts"
read -r _ painted _ <<<"$counts"
[ "$painted" -gt 0 ] || fail "the saved map shows no box"
echo "the land of $code: $painted boxes as climate-snapshot reveals them"
close_saying stdout "Z:${first//\//\\}"$'\n'"Z:${second//\//\\}"

# A Pictures folder that is not there: Windows names none then.
pictures_folder "$E2E_WORK/missing"
start_wine_dialogue
type_text 7
press ctrl+F10
within 10 grep -q "picture was not saved" "$E2E_WORK/stderr" ||
    fail "a failed save said nothing: $(cat "$E2E_WORK/stderr")"
said=$(tr -d '\r' <"$E2E_WORK/stderr")
[ "$said" = "climate-map: the picture was not saved: the system names no folder for pictures" ] ||
    fail "the failed save said: $said"
[ ! -s "$E2E_WORK/stdout" ] || fail "a failed save printed a path: $(cat "$E2E_WORK/stdout")"
expect_running "after a failed save"
press Return
answer_questions 0 0 0 1
within 10 picture_moving || fail "the map does not run after a failed save"
close_saying stderr "$said"
echo "PASS"
