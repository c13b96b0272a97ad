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
# others appear, nor any staged file. It is found before the run: a run that would take hours
# (a billion passes) fails at once, and a run whose keys run out fails for the file, not them.
for options in "--passes 1000000000" "--type 7"; do
    read -ra words <<<"$options"
    status=0
    "$snapshot" --clock-ms 0 "${words[@]}" --png "$work/p.png" --page "$work/missing/p.bin" \
        2>"$work/err" || status=$?
    [ "$status" -eq 1 ] || { echo "FAIL: $options: unwritable output gave status $status"; cat "$work/err"; exit 1; }
    [ "$(cat "$work/err")" = "climate-snapshot: cannot write '$work/missing/p.bin': No such file or directory" ] ||
        { echo "FAIL: $options: the message is not the file's:"; cat "$work/err"; exit 1; }
    [ -z "$(find "$work" -mindepth 1 ! -name err ! -name pipe ! -name from-pipe)" ] ||
        { echo "FAIL: $options: a file was left behind: $(ls -A "$work")"; exit 1; }
done

# An existing file is replaced whole and keeps its permission bits; a new one gets the umask's.
# (Windows has no such bits, and its paths a length of their own.)
if [ "${CLIMATE_SYSTEM:-}" = Windows ]; then
    echo "outputs: ok (permission bits and the longest name are for POSIX systems)"
    exit 0
fi
for mode in 600 640 604 755; do
    echo old >"$work/g.txt"
    chmod "$mode" "$work/g.txt"
    run --grids "$work/g.txt"
    [ "$(wc -l <"$work/g.txt")" -eq 10001 ] || { echo "FAIL: grids not replaced"; exit 1; }
    [ "$(stat -c %a "$work/g.txt")" = "$mode" ] ||
        { echo "FAIL: a $mode file became $(stat -c %a "$work/g.txt")"; exit 1; }
done
rm "$work/g.txt"
run --grids "$work/g.txt"
[ "$(stat -c %a "$work/g.txt")" = "$(printf '%o' $((0666 & ~$(umask))))" ] ||
    { echo "FAIL: a new file got $(stat -c %a "$work/g.txt")"; exit 1; }

# A name of the longest a folder takes (255 bytes) is written, staged beside it; one byte
# more is refused with the system's reason, and nothing is left.
long=$(printf 'n%.0s' {1..251}).png
run --png "$work/$long"
[ -s "$work/$long" ] || { echo "FAIL: a 255-byte name was not written"; exit 1; }
status=0
run --png "$work/x$long" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] && grep -qF "cannot write" "$work/err" ||
    { echo "FAIL: a 256-byte name gave status $status:"; cat "$work/err"; exit 1; }
[ -z "$(find "$work" -name '.*')" ] || { echo "FAIL: a staged file was left: $(ls -A "$work")"; exit 1; }
echo "outputs: ok"
