#!/usr/bin/env bash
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
        --grids "$work/g.txt" "$@" >"$work/out" 2>"$work/err" || status=$?
    if [ "$status" -ne 2 ]; then
        echo "FAIL: $* gave exit status $status, not 2"
        exit 1
    fi
    if ! grep -qF -- "$expected" "$work/err"; then
        echo "FAIL: $* did not name '$expected':"
        cat "$work/err"
        exit 1
    fi
    if ls "$work"/p.bin* "$work"/p.png* "$work"/g.txt* >/dev/null 2>&1; then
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
refuses "Usage: climate-snapshot" --bogus

# Running out of keys: the question that waited is named.
refuses "ran out of keys while question 3" --type '7\r0\r'
refuses "ran out of keys while question 1" --type '7'
refuses "ran out of keys while question 5" --type '1\r0\r0\r0\r'

# And the same command line with enough keys writes all three files.
"$snapshot" --questions-only --clock-ms 0 --type '7\r0\r1\r1\r1\r' --page "$work/p.bin" \
    --png "$work/p.png" --grids "$work/g.txt"
[ -s "$work/p.bin" ] && [ -s "$work/p.png" ] && [ -s "$work/g.txt" ]
ls "$work"/*.partial >/dev/null 2>&1 && { echo "FAIL: a temporary file was left"; exit 1; }
echo ok
