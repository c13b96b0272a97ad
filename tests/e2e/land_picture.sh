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
start_x

pictures=$E2E_WORK/pictures
mkdir -p "$pictures" "$E2E_WORK/config"
printf 'XDG_PICTURES_DIR="%s"\n' "$pictures" >"$E2E_WORK/config/user-dirs.dirs"

printed_lines() { [ "$(wc -l <"$E2E_WORK/stdout")" -ge "$1" ]; }

# saved_picture N: the path the Nth save printed, checked: a file in the pictures folder named
# by a well-formed land code, which its PNG text repeats, 640 pixels wide.
saved_picture() {
    within 10 printed_lines "$1" || fail "save $1 printed no path: $(cat "$E2E_WORK/stdout")"
    local path code text
    path=$(sed -n "$1p" "$E2E_WORK/stdout")
    [ "$(dirname "$path")" = "$pictures" ] || fail "saved in $(dirname "$path"), not $pictures"
    [ -f "$path" ] || fail "no file at the printed path $path"
    code=$(basename "$path" .png)
    code=${code#climate-map-}
    [[ "$code" =~ ^v1-[0-9]{9}-[0-9a-zA-Z._-]*$ ]] || fail "'$(basename "$path")' is not named by a land code"
    text=$(identify -format '%[land-code]' "$path")
    [ "$text" = "$code" ] || fail "the PNG's land-code text is '$text', not $code"
    echo "$path"
}

# The pixels of the saved picture are the window's, and the save left the window as it was.
same_as_window() { # picture before-shot
    shot "$E2E_WORK/after.png"
    picture same "$2" "$E2E_WORK/after.png" || fail "the window changed when the picture was saved"
    picture same "$1" "$2" || fail "the saved picture is not the window's"
}

# close_saying STREAM TEXT: closes the program, which must end cleanly having written only TEXT
# on STREAM (stdout or stderr).
close_saying() {
    local status=0
    close_window
    wait_exit 10 || status=$?
    [ "$(cat "$E2E_WORK/$1")" = "$2" ] || fail "the program's $1 holds: $(cat "$E2E_WORK/$1")"
    mv "$E2E_WORK/$1" "$E2E_WORK/$1-kept"
    : >"$E2E_WORK/$1"
    check_clean_end closing "$status"
}

start_dialogue XDG_CONFIG_HOME="$E2E_WORK/config"

# At the questions: two answers typed, Backspaces among them.
type_text 7
press Return
type_text 12
press BackSpace BackSpace
type_text 0
press Return
still_shot "$E2E_WORK/questions.png" || fail "the questions do not stand still"
press ctrl+F10
first=$(saved_picture 1)
code=$(basename "$first" .png)
code=${code#climate-map-}
[[ "$code" = *-7_12rr0_ ]] || fail "at the third question the code is $code, not that of the keys typed"
same_as_window "$first" "$E2E_WORK/questions.png"
echo "at the questions: $(basename "$first")"

# The map: the keys typed go on from there (Ctrl+F10 was no key for the questions).
answer_questions 0 0 1
nap 1
paused_shot "$E2E_WORK/map.png"
# Held for a second, past the key repeat's delay: one picture.
xdotool keydown ctrl keydown F10
nap 1
xdotool keyup F10 keyup ctrl
second=$(saved_picture 2)
code=$(basename "$second" .png)
code=${code#climate-map-}
[[ "$code" = *-7_12rr0_0_0_1_ ]] || fail "after the fifth answer the code is $code"
same_as_window "$second" "$E2E_WORK/map.png"
resume
echo "on the map: $(basename "$second")"

# The code is the land: every box the window had revealed has the colour of climate-snapshot's
# whole reveal of that code, and the count of them is on its status line.
"$CLIMATE_SNAPSHOT" --land "$code" --passes 10000 --png "$E2E_WORK/land.png" ||
    fail "climate-snapshot --land $code failed"
counts=$(picture boxes "$second" "$E2E_WORK/land.png") ||
    fail "the saved map is not the land of its code: $counts"
read -r _ painted _ <<<"$counts"
[ "$painted" -gt 0 ] || fail "the saved map shows no box"
echo "the land of $code: $painted boxes as climate-snapshot reveals them"
expect_running "after two saves"
close_saying stdout "$first"$'\n'"$second"

# No pictures folder and no home folder: the save fails, says so, and the program runs on.
start_dialogue XDG_CONFIG_HOME="$E2E_WORK/no-config" HOME="$E2E_WORK/no-home"
type_text 7
press ctrl+F10
within 10 grep -q "picture was not saved" "$E2E_WORK/stderr" ||
    fail "a failed save said nothing: $(cat "$E2E_WORK/stderr")"
said=$(cat "$E2E_WORK/stderr")
[[ "$said" =~ ^"climate-map: the picture was not saved: cannot write '$E2E_WORK/no-home/climate-map-v1-"[0-9]{9}"-7.png': No such file or directory"$ ]] ||
    fail "the failed save said: $said"
[ ! -s "$E2E_WORK/stdout" ] || fail "a failed save printed a path: $(cat "$E2E_WORK/stdout")"
expect_running "after a failed save"
press Return
answer_questions 0 0 0 1
within 10 picture_moving || fail "the map does not run after a failed save"
close_saying stderr "$said"
echo "PASS"
