#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Scripted keys: escapes, refused characters and editing leave exactly the page that typing the
# plain answers leaves.
set -euo pipefail
snapshot=$1
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

page() { # name keys
    "$snapshot" --questions-only --clock-ms 0 --type "$2" --page "$work/$1.bin"
}
same() { # name-a name-b what
    cmp -s "$work/$1.bin" "$work/$2.bin" || { echo "FAIL: $3"; exit 1; }
}

page plain '13\r0\r1\r1\r4\r'
size=" Map Size (1-Large 2-Medium 4-Small 5-Tiny 10-V.Tiny) ="
python3 "$here/expected_text_page.py" "$work/expected.bin" \
    "1= Month -? 13" "2= Map =? 0" "3= 32 Line =? 1" "4= Mt Dots =? 1" "5=$size? 4"
same plain expected "the plain answers"

page refused '1x3\r0\r1\r1\r4\r'
same plain refused "a refused letter leaves a trace"
page refusedPlus '13+\r0\r1\r1\r4\r'
same plain refusedPlus "a refused plus sign leaves a trace"
page backslash '1\\3\r0\r1\r1\r4\r'
same plain backslash "\\\\ is not one refused backslash"
page backslashR '1\\r3\r0\r1\r1\r4\r'
same plain backslashR "\\\\r is not a backslash and an r"
page tab '13\t\r0\r1\r1\r4\r'
same plain tab "\\t is not a refused Tab"
page bell '\a13\r0\r1\r1\r4\r'
same plain bell "\\a changes the page"
page backspace '12\b3\r0\r1\r1\r4\r'
same plain backspace "\\b does not remove the last character"
page backspaceEmpty '\b\b13\r0\r\b1\r1\r4\r'
same plain backspaceEmpty "Backspace on an empty entry does something"

# A letter that is refused is not a no-op key either: the run without it must differ from one
# that types a different valid digit.
page other '14\r0\r1\r1\r4\r'
if cmp -s "$work/plain.bin" "$work/other.bin"; then
    echo "FAIL: different answers give the same page"
    exit 1
fi
echo ok
