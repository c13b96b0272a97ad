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
    if ls "$work"/p.bin* "$work"/p.png* "$work"/g.txt* "$work"/k.png* "$work"/a.gif* >/dev/null 2>&1; then
        echo "FAIL: $* wrote an output file"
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

# A run that writes nothing says so, in one line, and still succeeds.
status=0
"$snapshot" --clock-ms 0 --passes 3 >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 0 ] || { echo "FAIL: a bare run failed with status $status:"; cat "$work/err"; exit 1; }
[ "$(wc -l <"$work/err")" -eq 1 ] && grep -q 'nothing written' "$work/err" ||
    { echo "FAIL: a run writing nothing did not say so in one line:"; cat "$work/err"; exit 1; }
"$snapshot" --clock-ms 0 --passes 3 --legend "$work/k.png" 2>"$work/err"
[ ! -s "$work/err" ] || { echo "FAIL: a run writing a file said: $(cat "$work/err")"; exit 1; }
rm -f "$work/k.png"

# Running out of keys: the question that waited is named.
refuses "ran out of keys while question 3" --type '7\r0\r'
refuses "ran out of keys while question 1" --type '7'
refuses "ran out of keys while question 5" --type '1\r0\r0\r0\r'

# And the same command line with enough keys writes all four files.
"$snapshot" --questions-only --clock-ms 0 --type '7\r0\r1\r1\r1\r' --page "$work/p.bin" \
    --png "$work/p.png" --grids "$work/g.txt" --legend "$work/k.png"
[ -s "$work/p.bin" ] && [ -s "$work/p.png" ] && [ -s "$work/g.txt" ] && [ -s "$work/k.png" ]
ls "$work"/*.partial >/dev/null 2>&1 && { echo "FAIL: a temporary file was left"; exit 1; }
echo ok
