#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Where the outputs go: regular files appear whole or not at all, other places (a pipe,
# /dev/stdout) are written to as they are and never replaced.
set -euo pipefail
snapshot=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() { "$snapshot" --questions-only --clock-ms 0 "$@"; }

# Standard output and a pipe get the page's 307200 bytes; /dev/stdout stays what it was.
if [ "${CLIMATE_SYSTEM:-}" = Windows ]; then
    echo "skipped: /dev/stdout and named pipes in the file system are not Windows places"
else
    before=$(stat -c %F /dev/stdout)
    [ "$(run --page /dev/stdout | wc -c)" -eq 307200 ] || { echo "FAIL: page to /dev/stdout"; exit 1; }
    [ "$(stat -c %F /dev/stdout)" = "$before" ] || { echo "FAIL: /dev/stdout was replaced"; exit 1; }
    mkfifo "$work/pipe"
    cat "$work/pipe" >"$work/from-pipe" &
    run --page "$work/pipe"
    wait
    [ "$(wc -c <"$work/from-pipe")" -eq 307200 ] || { echo "FAIL: page through a pipe"; exit 1; }
    [ -p "$work/pipe" ] || { echo "FAIL: the pipe was replaced"; exit 1; }
fi

# One output that cannot be written: exit status 1, a message naming it, and none of the
# others appear, nor any temporary file.
status=0
run --png "$work/p.png" --page "$work/missing/p.bin" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || { echo "FAIL: unwritable output gave status $status"; exit 1; }
grep -qF "$work/missing/p.bin" "$work/err" || { echo "FAIL: message does not name the file"; exit 1; }
if ls "$work"/p.png* >/dev/null 2>&1; then
    echo "FAIL: a file was left behind"
    exit 1
fi

# An existing file is replaced whole, with the usual permissions.
echo old >"$work/g.txt"
run --grids "$work/g.txt"
[ "$(wc -l <"$work/g.txt")" -eq 10001 ] || { echo "FAIL: grids not replaced"; exit 1; }
[ "$(stat -c %a "$work/g.txt")" = "$(printf '%o' $((0666 & ~$(umask))))" ] ||
    { echo "FAIL: permissions $(stat -c %a "$work/g.txt")"; exit 1; }
echo "outputs: ok"
