#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by the picture-saving tests of the window (tests/e2e/land_picture.sh) and of the
# Windows build under Wine (tests/windows/land_picture.sh), after e2e_lib.sh: the saves at the
# questions and on the map, each checked against the window and its land code, and a failed save
# that the program runs on after. The test names the pictures folder: $pictures.

# printed_picture_path LINE: the file a save printed, as a path here (the Wine test replaces it).
printed_picture_path() { echo "$1"; }

printed_lines() { [ "$(wc -l <"$E2E_WORK/stdout")" -ge "$1" ]; }

# picture_code PATH: the land code that names a saved picture.
picture_code() {
    local code
    code=$(basename "$1" .png)
    echo "${code#climate-map-}"
}

# saved_picture N: the path the Nth save printed, checked: a file in the pictures folder named
# by a well-formed land code, which its PNG text repeats.
saved_picture() {
    within 10 printed_lines "$1" || fail "save $1 printed no path: $(cat "$E2E_WORK/stdout")"
    local printed path code text
    printed=$(sed -n "$1p" "$E2E_WORK/stdout" | tr -d '\r')
    path=$(printed_picture_path "$printed")
    [ "$(dirname "$path")" = "${pictures:?}" ] || fail "saved in $(dirname "$path"), not $pictures"
    [ -f "$path" ] || fail "no file at the printed path $printed"
    code=$(picture_code "$path")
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
    [ "$(tr -d '\r' <"$E2E_WORK/$1")" = "$2" ] || fail "the program's $1 holds: $(cat "$E2E_WORK/$1")"
    mv "$E2E_WORK/$1" "$E2E_WORK/$1-kept"
    : >"$E2E_WORK/$1"
    check_clean_end closing "$status"
}

# save_at_questions: at the questions, two answers typed, Backspaces among them, and Ctrl+F10:
# the picture, in FIRST, is the window's and has the code of the keys typed so far.
save_at_questions() {
    local code
    type_text 7
    press Return
    type_text 12
    press BackSpace BackSpace
    type_text 0
    press Return
    still_shot "$E2E_WORK/questions.png" || fail "the questions do not stand still"
    press ctrl+F10
    FIRST=$(saved_picture 1)
    code=$(picture_code "$FIRST")
    [[ "$code" = *-7_12rr0_ ]] || fail "at the third question the code is $code, not that of the keys typed"
    same_as_window "$FIRST" "$E2E_WORK/questions.png"
    echo "at the questions: $(basename "$FIRST")"
}

# save_on_map COMMAND...: the questions answered (Ctrl+F10 was no key for them), the map paused,
# and COMMAND saving it: the picture, in SECOND, is the window's and has the code of all the keys
# typed; the running map goes on. That code is the land: every box the window had revealed has
# the colour of climate-snapshot's whole reveal of it, and the count of them is on its status line.
save_on_map() {
    local code counts painted
    answer_questions 0 0 1
    nap 1
    paused_shot "$E2E_WORK/map.png"
    "$@"
    SECOND=$(saved_picture 2)
    code=$(picture_code "$SECOND")
    [[ "$code" = *-7_12rr0_0_0_1_ ]] || fail "after the fifth answer the code is $code"
    same_as_window "$SECOND" "$E2E_WORK/map.png"
    resume
    echo "on the map: $(basename "$SECOND")"
    "$CLIMATE_SNAPSHOT" --land "$code" --passes 10000 --png "$E2E_WORK/land.png" ||
        fail "climate-snapshot --land $code failed"
    counts=$(picture boxes "$SECOND" "$E2E_WORK/land.png") ||
        fail "the saved map is not the land of its code: $counts"
    read -r _ painted _ <<<"$counts"
    [ "$painted" -gt 0 ] || fail "the saved map shows no box"
    echo "the land of $code: $painted boxes as climate-snapshot reveals them"
}

# failed_save: at the first question, Ctrl+F10 with nowhere to save: what the program said of it
# on standard error, in SAID.
failed_save() {
    type_text 7
    press ctrl+F10
    within 10 grep -q "picture was not saved" "$E2E_WORK/stderr" ||
        fail "a failed save said nothing: $(cat "$E2E_WORK/stderr")"
    SAID=$(tr -d '\r' <"$E2E_WORK/stderr")
}

# runs_on_after_failed_save: the failed save printed no path, and the program runs on to the map,
# saying nothing more.
runs_on_after_failed_save() {
    [ ! -s "$E2E_WORK/stdout" ] || fail "a failed save printed a path: $(cat "$E2E_WORK/stdout")"
    expect_running "after a failed save"
    press Return
    answer_questions 0 0 0 1
    within 10 picture_moving || fail "the map does not run after a failed save"
    close_saying stderr "$SAID"
}
