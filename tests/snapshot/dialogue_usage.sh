#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Bad command lines and running out of keys: a message that names the fault, exit status 2 and
# no output file.
set -euo pipefail
snapshot=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

refuses() { # expected-text args...
    local expected=$1
    shift
    local status=0
    "$snapshot" --questions-only --clock-ms 0 --page "$work/p.bin" --png "$work/p.png" \
        --grids "$work/g.txt" --legend "$work/k.png" "$@" >"$work/out" 2>"$work/err" || status=$?
    if [ "$status" -ne 2 ]; then
        echo "FAIL: $* gave exit status $status, not 2"
        exit 1
    fi
    if ! grep -qF -- "$expected" "$work/err"; then
        echo "FAIL: $* did not name '$expected':"
        cat "$work/err"
        exit 1
    fi
    if [ -n "$(find "$work" -mindepth 1 ! -name out ! -name err)" ]; then
        echo "FAIL: $* left a file: $(ls -A "$work")"
        exit 1
    fi
    [ ! -s "$work/out" ] || { echo "FAIL: $* wrote to standard output"; exit 1; }
}

refuses "'--bogus'" --bogus
refuses "'-x'" -x
refuses "--clock-ms" --clock-ms abc
refuses "'abc'" --clock-ms abc
refuses "'86400000'" --clock-ms 86400000
refuses "'-1'" --clock-ms -1
refuses "'12x'" --clock-ms 12x
refuses "--passes" --passes ''
refuses "'-5'" --passes -5
refuses "--clock-ms needs a value" --clock-ms
refuses "--type needs a value" --type
refuses "'\\q'" --type '1\q\r'
refuses "lone backslash" --type '1\r\'
refuses "--key" --key '5'
refuses "'0'" --key '0:t'
refuses "--page needs a file name" --page ''
refuses "--gif needs a file name" --gif ''
refuses "--legend needs a file name" --legend ''
refuses "'0'" --frame-cells 0 --gif "$work/a.gif"
refuses "--frame-cells: 'x'" --frame-cells x --gif "$work/a.gif"
refuses "--frame-ms: '5'" --frame-ms 5 --gif "$work/a.gif"
refuses "--frame-ms: '105' is not a multiple of 10" --frame-ms 105 --gif "$work/a.gif"
refuses "'700000'" --frame-ms 700000 --gif "$work/a.gif"
refuses "--frame-cells '50' needs --gif" --frame-cells 50
refuses "--frame-ms '50' needs --gif" --frame-ms 50
refuses "--questions-only" --gif "$work/a.gif"

# A bad option gets one line naming it and its value, then the way to the usage; not the usage.
for bad in "--bogus" "-x" "--passes -5" "--frame-ms 15 --gif $work/a.gif" "--clock-ms"; do
    # shellcheck disable=SC2086 # the options are split on purpose
    "$snapshot" $bad >"$work/out" 2>"$work/err" && { echo "FAIL: $bad was accepted"; exit 1; }
    option=${bad%% *}
    value=${bad#* }
    value=${value%% *}
    [ "$(wc -l <"$work/err")" -eq 2 ] || { echo "FAIL: $bad gave $(wc -l <"$work/err") lines:"; cat "$work/err"; exit 1; }
    head -n1 "$work/err" | grep -qF -- "$option" || { echo "FAIL: $bad: the option is not named"; exit 1; }
    head -n1 "$work/err" | grep -qF -- "$value" || { echo "FAIL: $bad: the value is not named"; exit 1; }
    [ "$(tail -n1 "$work/err")" = "Try 'climate-snapshot --help'." ] ||
        { echo "FAIL: $bad: no pointer to --help: $(tail -n1 "$work/err")"; exit 1; }
done

# -h is --help: the usage on standard output, status 0, nothing on standard error.
for help in -h --help; do
    "$snapshot" "$help" >"$work/out" 2>"$work/err" || { echo "FAIL: $help failed"; exit 1; }
    head -n1 "$work/out" | grep -q '^Usage: climate-snapshot' || { echo "FAIL: $help shows no usage"; exit 1; }
    grep -q -- '--gif FILE' "$work/out" || { echo "FAIL: $help does not list --gif"; exit 1; }
    [ ! -s "$work/err" ] || { echo "FAIL: $help wrote to standard error"; exit 1; }
done
cmp -s <("$snapshot" -h) <("$snapshot" --help) || { echo "FAIL: -h and --help differ"; exit 1; }

# Command lines that ask for nothing, or for what no run can do: status 2, one line naming the
# fault, the way to --help, no file. (expected text | options)
while IFS='|' read -r expected options; do
    read -ra words <<<"$options"
    status=0
    "$snapshot" --clock-ms 0 "${words[@]}" >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -eq 2 ] || { echo "FAIL: $options gave status $status, not 2"; cat "$work/err"; exit 1; }
    head -n1 "$work/err" | grep -qF -- "$expected" ||
        { echo "FAIL: $options did not say '$expected':"; cat "$work/err"; exit 1; }
    [ "$(wc -l <"$work/err")" -eq 2 ] && [ "$(tail -n1 "$work/err")" = "Try 'climate-snapshot --help'." ] ||
        { echo "FAIL: $options: not one line and the way to --help:"; cat "$work/err"; exit 1; }
    [ ! -s "$work/out" ] || { echo "FAIL: $options wrote to standard output"; exit 1; }
    [ -z "$(find "$work" -mindepth 1 ! -name out ! -name err)" ] ||
        { echo "FAIL: $options left a file: $(ls -A "$work")"; exit 1; }
done <<EOF_TABLE
nothing to write: give --png, --page, --grids, --icon, --pixel-icon, --text, --gif or --legend|--passes 3
nothing to write|--questions-only --type 7\r0\r0\r0\r1\r
--key '11:...' is past the last pass, 10 (--passes)|--passes 10 --key 2:a --key 11:a --png $work/p.png
--key '10001:...' is past the last pass, 10000|--key 10001:a --png $work/p.png
--key '1:...' needs the display loop, which --questions-only leaves out|--questions-only --key 1:a --png $work/p.png
--png needs a value, and '--questions-only' is an option (a file of that name is './--questions-only')|--png --questions-only
--grids needs a value, and '-h' is an option|--grids -h --png $work/p.png
--type needs a value, and '--png' is an option|--type --png $work/p.png
--passes needs a value, and '--questions-only' is an option|--passes --questions-only --png $work/p.png
--icon needs a value, and '--legend' is an option|--icon --legend $work/k.png
--gif needs a value, and '--version' is an option|--passes 3 --gif --version
EOF_TABLE
# A file whose name looks like an option is named as a path.
(cd "$work" && "$snapshot" --clock-ms 0 --questions-only --png ./--questions-only)
[ -s "$work/--questions-only" ] || { echo "FAIL: ./--questions-only was not written"; exit 1; }
rm -f -- "$work/--questions-only"

# Running out of keys: the question that waited is named.
refuses "ran out of keys while question 3" --type '7\r0\r'
refuses "ran out of keys while question 1" --type '7'
refuses "ran out of keys while question 5" --type '1\r0\r0\r0\r'

# And the same command line with enough keys writes all four files.
"$snapshot" --questions-only --clock-ms 0 --type '7\r0\r1\r1\r1\r' --page "$work/p.bin" \
    --png "$work/p.png" --grids "$work/g.txt" --legend "$work/k.png"
[ -s "$work/p.bin" ] && [ -s "$work/p.png" ] && [ -s "$work/g.txt" ] && [ -s "$work/k.png" ]
[ -z "$(find "$work" -name '.*' -type f)" ] || { echo "FAIL: a staged file was left: $(ls -A "$work")"; exit 1; }
echo ok
