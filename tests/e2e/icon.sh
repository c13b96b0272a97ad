#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The window carries the program's icon from the start: the icon property the window manager
# reads holds, pixel for pixel, the 32x32 icon that climate-snapshot renders for the installed
# icons (July at noon, the whole temperature map). The title stays "Untitled".
source "$(dirname "$0")/e2e_lib.sh"
command -v xprop >/dev/null || { echo "SKIP: xprop is not installed"; exit 77; }
start_x
start_dialogue
[ "$(xdotool getwindowname "$WID")" = "Untitled" ] || fail "title is '$(xdotool getwindowname "$WID")'"

"$CLIMATE_SNAPSHOT" --clock-ms 43200000 --type '7\r0\r0\r0\r1\r' --passes 10000 \
    --icon "32:$E2E_WORK/icon.png"
# Each pixel of the property is one opaque ARGB number.
expected=$(convert "$E2E_WORK/icon.png" -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk 'BEGIN {printf "32, 32"} {printf ", %.0f", 4278190080 + $1 * 65536 + $2 * 256 + $3}')
shown=$(xprop -id "$WID" -notype -f _NET_WM_ICON 32c ' $0+\n' _NET_WM_ICON |
    sed -n 's/^_NET_WM_ICON //p')
[ -n "$shown" ] || fail "the window has no icon: $(xprop -id "$WID" _NET_WM_ICON)"
[ "$shown" = "$expected" ] || fail "the window's icon is not the built one: ${shown:0:120}..."
echo "icon: 32x32, the built one"

answer_questions 7 0 1 1 1
[ "$(xdotool getwindowname "$WID")" = "Untitled" ] || fail "title is '$(xdotool getwindowname "$WID")' after the questions"
close_program
echo "PASS"
