#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Key floods: many keys at once and keys held down for seconds, while a question waits and while
# the map runs. The program neither crashes nor stalls; the first 15 keys are always kept, and
# the keys kept arrive in the order typed.
source "$(dirname "$0")/e2e_lib.sh"
start_x
W=$E2E_WORK

map_snapshots() {
    snapshot "$W/sweep.png" --clock-ms "$1" --type '7\r1\r0\r0\r1\r' --passes 2
    snapshot "$W/reveal.png" --clock-ms "$1" --type '7\r0\r0\r0\r1\r' --passes 10500
}
prepare_seeds "$TRIAL_START" map_snapshots

# entry_text: what the first question's entry shows (from column 11, after " Month -? "),
# without the input cursor (read as "?") and the blanks after it.
entry_text() {
    still_shot "$W/entry.png" || fail "the entry does not stand still"
    local text
    text=$(picture text "$W/entry.png" 1 11 60)
    text=${text%"${text##*[! ]}"}
    echo "${text%\?}"
}

expect_empty_entry() {
    local shown
    shown=$(entry_text)
    [ -z "$shown" ] || fail "a held Backspace left '$shown'"
}

# in_order_subsequence KEPT TYPED: KEPT is TYPED with some characters left out.
in_order_subsequence() {
    local kept=$1 typed=$2 i=0 j=0
    while [ "$i" -lt "${#kept}" ]; do
        while [ "$j" -lt "${#typed}" ] && [ "${typed:j:1}" != "${kept:i:1}" ]; do j=$((j + 1)); done
        [ "$j" -lt "${#typed}" ] || return 1
        i=$((i + 1))
        j=$((j + 1))
    done
}

# flood CHUNK...: the keys of each chunk (one character a key) as fast as xdotool sends them,
# the chunks 3 ms apart, all within a few milliseconds. A key comes at most once in a chunk:
# SDL's X11 layer takes a release and a press of one key less than 2 ms apart for an
# autorepeat (dropped by the 1.2 layer, as the window repeats keys itself), and it also loses
# some presses of a key that come within one millisecond of each other.
flood() {
    local command=() chunk i
    for chunk in "$@"; do
        [ ${#command[@]} -eq 0 ] || command+=(sleep 0.003)
        command+=(key --delay 0)
        for ((i = 0; i < ${#chunk}; i++)); do command+=("${chunk:i:1}"); done
    done
    xdotool "${command[@]}"
}

# hold KEY SECONDS: the key held down, repeating.
hold() {
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}

# question_floods: the floods and held keys while the first question waits, then the answers.
question_floods() {
    local chunks digits shown
    start_dialogue --clock "$TRIAL_START"

    # Thirty digits at once while the first question waits: the entry takes one key every
    # 10 ms, so the first 15 are always kept; how many of the rest are dropped depends on how
    # many of the window's passes (one every 32 ms) the keys reach, and the unit tests hold the
    # queue's rule. No 0: any subsequence of these digits is a valid entry.
    chunks=(123456789 987654321 135792468 524)
    digits=$(printf '%s' "${chunks[@]}")
    flood "${chunks[@]}"
    shown=$(entry_text)
    [ "${shown:0:15}" = "${digits:0:15}" ] ||
        fail "the flood's first 15 keys do not begin the entry: '$shown' from '$digits'"
    in_order_subsequence "$shown" "$digits" || fail "'$shown' is not '$digits' in order"
    echo "question: ${#digits} keys at once, ${#shown} kept: $shown"
    # A held Backspace repeats until the entry is empty.
    hold BackSpace 2
    expect_empty_entry

    # A held 1 repeats past the 39 digits an entry without a point may hold; the rest are
    # refused.
    hold 1 3
    shown=$(entry_text)
    [ "$shown" = "$(printf '1%.0s' {1..39})" ] || fail "a held 1 gave '$shown', not 39 ones"
    echo "question: a 1 held for 3 s gives the 39 ones that fit"
    hold BackSpace 2
    expect_empty_entry
    xdotool key --delay 15 7 Return 1 Return 0 Return 0 Return 1 Return

    within 5 shows_full_map "$W/sweep.png" || adopt_seed shows_full_map "$W/sweep.png"
}

question_floods
echo "map: the altitude map runs"

# 40 keys at once during a sweep: 14 keys that do nothing, a t, 24 more and an a. How many
# wait and how many are dropped depends on how many of the window's event passes they reach
# (the unit tests hold the queue's rule: a full queue drops the key); here the map neither
# crashes nor stalls, and runs on as the t or as the a kept last left it.
flood bcdefghijklmnotpqrsuvwxyz0123 4567890bcda
after_flood() {
    reveal_painting "$W/reveal.png" "$W/sweep.png" || shows_full_map "$W/sweep.png"
}
within 10 after_flood || fail "after a flood of 40 keys neither map runs"
if shows_full_map "$W/sweep.png"; then
    flood t
    within 5 reveal_painting "$W/reveal.png" "$W/sweep.png" || fail "t did not switch to the reveal"
fi
echo "map: 40 keys at once during a sweep, and the map runs on"

# Fifteen keys during a reveal and during a sweep: all kept, and taken in order.
flood tbcdefghijklmna
within 5 shows_full_map "$W/sweep.png" || fail "of t, 13 keys and a, the a was not taken last"
flood abcdefghijklmnt
within 5 reveal_painting "$W/reveal.png" "$W/sweep.png" ||
    fail "15 keys during a sweep: the last one, a t, was lost"
echo "map: 15 keys at once, all taken in order"

# Held keys repeat for seconds while the map runs.
hold a 2.5
within 5 shows_full_map "$W/sweep.png" || fail "a held a did not leave the temperature map"
hold t 2.5
within 5 reveal_painting "$W/reveal.png" "$W/sweep.png" ||
    fail "a held t did not leave the altitude map"
within 5 picture_moving || fail "the reveal does not go on after the held keys"
echo "map: an a and a t held for 2.5 s each switch the map, and it goes on"

close_program "closing after the floods"
echo "PASS"
