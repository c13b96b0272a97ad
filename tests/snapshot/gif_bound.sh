#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# --gif cannot run away: a run whose GIF could have more than 20000 frames is refused before it
# starts, with one line naming that many frames and the --frame-cells that would do, status 2
# and no file; an altitude key anywhere in the keys makes every pass count as a sweep. A GIF
# that may be made is written as the run goes, under a staged name beside its place, and
# appears there whole only at the end.
set -euo pipefail
snapshot=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# One refused request a line: the answers | passes | more options | the frames it would take |
# the least --frame-cells.
table() {
    cat <<'EOF_TABLE'
7\rx1\r7.9\r0\r1\r|7561||756102|3781
7\r0\r0\r0\r10\r|19999|--frame-cells 1|20001|2
7\r1\r0\r0\r10\r|200|--frame-cells 1|20002|2
7\r0\r0\r0\r1\r|3|--frame-cells 1 --key 2:a|30002|2
7\r0\r0\r0\r1\ra|3|--frame-cells 1|30002|2
7\r0\r0\r0\r1\r|30000|--key 2:A|3000002|15001
EOF_TABLE
}
while IFS='|' read -r answers passes more frames least; do
    read -ra extra <<<"$more"
    what="--type '$answers' --passes $passes $more"
    status=0
    "$snapshot" --clock-ms 41051794 --type "$answers" --passes "$passes" "${extra[@]}" \
        --gif "$work/a.gif" --png "$work/a.png" >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -eq 2 ] || fail "$what: status $status, not 2"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$what: not one line: $(cat "$work/err")"
    grep -qF "up to $frames frames, more than the 20000" "$work/err" ||
        fail "$what: the line does not say $frames frames: $(cat "$work/err")"
    grep -qF -- "--frame-cells $least or more" "$work/err" ||
        fail "$what: the line does not ask for --frame-cells $least: $(cat "$work/err")"
    [ ! -s "$work/out" ] || fail "$what: printed $(cat "$work/out")"
    [ -z "$(find "$work" -mindepth 1 ! -name out ! -name err)" ] || fail "$what: left $(ls -A "$work")"
done < <(table)
echo "refused before the run: $(table | wc -l) requests, each with its frames and --frame-cells"

# Without the altitude key the same three passes are three boxes: the GIF is made.
"$snapshot" --clock-ms 41051794 --type '7\r0\r0\r0\r1\r' --passes 3 --frame-cells 1 \
    --gif "$work/small.gif" || fail "a GIF of five frames was refused"
[ -s "$work/small.gif" ] || fail "no GIF of five frames"

# Thirty sweeps: while the run goes the GIF grows under a staged name (short and hidden, in the
# same folder), its place empty.
"$snapshot" --clock-ms 43200000 --type '7\r1\r0\r0\r1\r' --passes 30 \
    --gif "$work/sweeps.gif" --png "$work/sweeps.png" &
run=$!
seen=0
while kill -0 "$run" 2>/dev/null; do
    temporary=$(find "$work" -name '.~??????' -size +100k | head -n1)
    if [ -n "$temporary" ] && kill -0 "$run" 2>/dev/null; then
        [ ! -e "$work/sweeps.gif" ] || fail "the GIF's place holds a file while it is written"
        seen=$(stat -c %s "$temporary")
        break
    fi
    sleep 0.05
done
wait "$run" || fail "the thirty sweeps failed"
[ "$seen" -gt 0 ] || fail "no temporary GIF beside its place was seen growing during the run"
[ -s "$work/sweeps.gif" ] && [ "$(stat -c %s "$work/sweeps.gif")" -gt "$seen" ] ||
    fail "the GIF is not in its place whole after the run"
[ -z "$(find "$work" -name '.~*')" ] || fail "a staged file was left: $(ls -A "$work")"
echo "written as made: $seen bytes under a temporary name during the run," \
    "$(stat -c %s "$work/sweeps.gif") in place after it"
echo "gif_bound: ok"
