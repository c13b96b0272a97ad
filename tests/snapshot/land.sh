#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Land codes: --land runs the same as the --clock-ms and --type it stands for, byte for byte;
# --show-land prints the code a run stands for, and --show-land --land gives the code back.
set -euo pipefail
snapshot=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

show_land() { # args...: the code the run stands for
    "$snapshot" --show-land "$@" 2>"$work/show-err"
}

same_run() { # code passes clock-ms type
    local code=$1 passes=$2
    shift 2
    "$snapshot" --land "$code" --passes "$passes" --png "$work/land.png" --page "$work/land.bin" \
        --grids "$work/land.txt" >"$work/out"
    [ ! -s "$work/out" ] || fail "--land $code wrote to standard output"
    "$snapshot" --clock-ms "$1" --type "$2" --passes "$passes" --png "$work/run.png" \
        --page "$work/run.bin" --grids "$work/run.txt"
    for kind in png bin txt; do
        cmp -s "$work/land.$kind" "$work/run.$kind" ||
            fail "--land $code --passes $passes: the $kind differs from --clock-ms $1 --type '$2'"
    done
}

# The README's pictures (docs/make-pictures.sh), their codes as the format spells them.
while read -r clock type passes expected; do
    code=$(show_land --clock-ms "$clock" --type "$type")
    [ "$code" = "$expected" ] || fail "--clock-ms $clock --type '$type' gave '$code', not $expected"
    [ ! -s "$work/show-err" ] || fail "--show-land said: $(cat "$work/show-err")"
    same_run "$code" "$passes" "$clock" "$type"
done <<'RUNS'
43200000 7\r0\r1\r1\r1\r 10000 v1-120000000-7_0_1_1_1_
43200000 7\r1\r0\r0\r1\r 1 v1-120000000-7_1_0_0_1_
43200000 1\r0\r1\r0\r2\r 10000 v1-120000000-1_0_1_0_2_
RUNS

# Every millisecond of one tick is the same run and the same code; the code names the tick's
# reading. The first and the last tick of the day, and keys of every kind.
while read -r first last type expected; do
    for clock in "$first" "$last"; do
        code=$(show_land --clock-ms "$clock" --type "$type")
        [ "$code" = "$expected" ] || fail "--clock-ms $clock --type '$type' gave '$code', not $expected"
    done
    same_run "$expected" 300 "$last" "$type"
done <<'RUNS'
0 27 \r\r\r\r\r v1-000000000-_____
86399973 86399999 7\r0\r1\r1\r1\r v1-240000000-7_0_1_1_1_
43200962 43201016 12\b\b8\r&HA\b0\r1\t\r\a1\r"2.5"\r v1-120000989-12rr8_xHAr0_1t_g1_q2.5q_
43200962 43201016 7x\r0,\r1;\r1~\r1\r v1-120000989-7_0_1_1_1_
RUNS

# --show-land of a --land run gives its code back, the clock written as the clock reads it.
while read -r code expected; do
    got=$(show_land --land "$code")
    [ "$got" = "$expected" ] || fail "--show-land --land $code gave '$got', not $expected"
done <<'CODES'
v1-120000000-7_0_1_1_1_ v1-120000000-7_0_1_1_1_
v1-235959945-1e5_-.5_xO17_1E-3_10r1_ v1-235959945-1e5_-.5_xO17_1E-3_10r1_
v1-235959999-_____ v1-240000000-_____
v1-120001000-7_0_1_1_1_ v1-120000989-7_0_1_1_1_
CODES

# Keys after the fifth answer are the running map's: the code leaves them out and says so.
code=$(show_land --clock-ms 43200000 --type '7\r0\r1\r1\r1\rat')
[ "$code" = v1-120000000-7_0_1_1_1_ ] || fail "keys after the fifth answer went into '$code'"
grep -qF "the 2 keys after the fifth answer" "$work/show-err" ||
    fail "keys after the fifth answer were left out without a word: $(cat "$work/show-err")"

# --show-land with an output file runs the land as well.
"$snapshot" --show-land --land v1-120000000-7_1_0_0_1_ --passes 1 --png "$work/shown.png" \
    >"$work/out"
[ "$(cat "$work/out")" = v1-120000000-7_1_0_0_1_ ] || fail "--show-land --png printed $(cat "$work/out")"
"$snapshot" --clock-ms 43200000 --type '7\r1\r0\r0\r1\r' --passes 1 --png "$work/run.png"
cmp -s "$work/shown.png" "$work/run.png" || fail "--show-land changed the run"

# Refused: --land beside --clock-ms or --type, and codes that are not well formed. Status 2,
# the fault named, nothing written.
refuses() { # expected-text args...
    local expected=$1 status=0
    shift
    rm -f "$work/p.png"
    "$snapshot" "$@" --png "$work/p.png" >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -eq 2 ] || fail "$* gave exit status $status, not 2"
    grep -qF -- "$expected" "$work/err" || fail "$* did not say '$expected': $(cat "$work/err")"
    [ ! -e "$work/p.png" ] || fail "$* wrote its PNG"
    [ ! -s "$work/out" ] || fail "$* wrote to standard output"
}
refuses "--clock-ms cannot go with it" --land v1-120000000-7_0_1_1_1_ --clock-ms 5
refuses "--clock-ms cannot go with it" --clock-ms 5 --land v1-120000000-7_0_1_1_1_
refuses "--type cannot go with it" --type '\r\r\r\r\r' --land v1-120000000-7_0_1_1_1_
refuses "--type cannot go with it" --show-land --land v1-120000000-7_0_1_1_1_ --type 1
refuses "version '2' is not known" --land v2-120000000-7_0_1_1_1_
refuses "cut short" --land v1-120000000
refuses "nine digits" --land v1-1200-7_0_1_1_1_
refuses "time of day" --land v1-246000000-7_0_1_1_1_
refuses "'i' at key 2" --land v1-120000000-7i_0_1_1_1_
refuses "after the fifth answer" --land v1-120000000-7_0_1_1_1_a
refuses "answers 2 of the five questions" --land v1-120000000-7_0_
status=0
"$snapshot" --png "$work/p.png" --land 2>"$work/err" || status=$?
if [ "$status" -ne 2 ] || ! grep -qF -- "--land needs a value" "$work/err"; then
    fail "--land without a code: status $status, $(cat "$work/err")"
fi
echo "land codes: ok"
