#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The five questions and their answers, one below the other, and nothing else on the page.
set -euo pipefail
snapshot=$1
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

size=" Map Size (1-Large 2-Medium 4-Small 5-Tiny 10-V.Tiny) ="
[ ${#size} -eq 55 ] || { echo "the size question should be 55 characters"; exit 1; }

"$snapshot" --questions-only --clock-ms 0 --type '7\r0\r1\r1\r1\r' --page "$work/p.bin"
[ "$(stat -c %s "$work/p.bin")" -eq 307200 ] || { echo "page is not 640x480 bytes"; exit 1; }

python3 "$here/expected_text_page.py" "$work/expected.bin" \
    "1= Month -? 7" "2= Map =? 0" "3= 32 Line =? 1" "4= Mt Dots =? 1" "5=$size? 1"
if ! cmp "$work/p.bin" "$work/expected.bin"; then
    echo "the page differs from the five question rows"
    exit 1
fi

# The same rows as text, as the console holds them, and 25 empty rows under them.
"$snapshot" --questions-only --clock-ms 0 --type '7\r0\r1\r1\r1\r' --text "$work/rows.txt"
{
    printf '%s\n' " Month -? 7" " Map =? 0" " 32 Line =? 1" " Mt Dots =? 1" "$size? 1"
    for _ in $(seq 25); do echo; done
} >"$work/rows-expected.txt"
diff "$work/rows-expected.txt" "$work/rows.txt" || { echo "--text differs"; exit 1; }

# Rows 6 to 30 (pixel rows 80..479) are all black, the first row is not.
black_rows=$(tail -c $((400 * 640)) "$work/p.bin" | tr -d '\0' | wc -c)
[ "$black_rows" -eq 0 ] || { echo "something below row 5"; exit 1; }
row1=$(head -c $((16 * 640)) "$work/p.bin" | tr -d '\0' | wc -c)
[ "$row1" -gt 0 ] || { echo "row 1 is empty"; exit 1; }

# The default answers are five Enters: the questions stand with nothing after "? ".
"$snapshot" --questions-only --clock-ms 0 --page "$work/enters.bin"
python3 "$here/expected_text_page.py" "$work/expected-enters.bin" \
    "1= Month -? " "2= Map =? " "3= 32 Line =? " "4= Mt Dots =? " "5=$size? "
cmp "$work/enters.bin" "$work/expected-enters.bin"
echo ok
