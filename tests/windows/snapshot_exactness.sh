#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The Windows build computes what the Linux build computes: climate-snapshot.exe under Wine and
# the Linux climate-snapshot write byte-identical pages, PNGs, icons, GIFs, colour keys, grids,
# standard output and error, and end with the same status, over a table of runs. Another
# compiler and C library bring their own floor, sine, cosine, number parsing and printing: a
# difference in any of them shows here first.
#   bash tests/windows/snapshot_exactness.sh WINDOWS_SNAPSHOT LINUX_SNAPSHOT
source "$(dirname "$0")/both_builds.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run a line: clock (ms since midnight) | the typed answers (month, map, 32 line, dots,
# size) | display-loop passes | further options (@NAME: an output file of each side's own).
# Passes 10000 end a full reveal at the last cell; 10001 start the next round; an altitude
# pass is a whole sweep.
table() {
    cat <<'EOF'
0|1\r0\r0\r0\r1\r|10000|
43203000|7\r0\r1\r1\r1\r|10000|--icon 48:icon
43203000|7\r0\r1\r1\r1\r|10001|
86399999|12\r0\r1\r1\r1\r|10000|
12345678|8\r0\r1\r1\r1.5\r|10000|
61234567|2\r0\r1\r1\r2\r|10000|
3600055|4\r0\r1\r1\r10\r|10000|
45296789|6\r0\r0\r1\r1\r|2500|
71999000|11\r0\r1\r0\r1\r|7000|--icon 16:icon
25200000|3\r1\r0\r0\r1\r|1|
25200000|3\r1\r1\r1\r1.5\r|3|
54321000|9\r1\r0\r0\r2\r|2|
999|10\r1\r0\r0\r10\r|5|
33333333|5\r1\r1\r1\r4\r|1|
18000000|7\r0\r1\r1\r1\r|12000|--key 3000:a --key 3002:t
18000000|1\r1\r1\r1\r1\r|40|--key 2:t --key 30:A
50000000|13\r0\r1\r1\r2.5\r|10000|
50000000|2.5\r0\r1\r1\r0\r|10000|
66666666|-7\r0\r1\r1\r12\r|400|
40000000|1\ax\b7\r0\r1\r1\r3.75\r|10000|
40000000|1e1\r0\r1.0\r1\r5\r|10000|
77777777|7\r2\r1\r1\r1\r|50|--key 10:T
10000000|8\r0\r1\r1\r1\r|0|
10000000|8\r0\r1\r1\r1.25E0\r|6000|--icon 400:icon --icon 7:icon2
43203000|7\r0\r1\r1\r2\r|3000|--gif @gif --frame-cells 250 --legend @legend
54321000|9\r1\r0\r0\r1\r|3|--gif @gif
EOF
}

outputs=(page png grids)
runs=0
differ=0
while IFS='|' read -r clock keys passes more; do
    runs=$((runs + 1))
    read -ra extra <<<"$more"
    for side in windows linux; do
        program=${!side}
        options=(--clock-ms "$clock" --type "$keys" --passes "$passes"
                 --page "$work/$side.page" --png "$work/$side.png" --grids "$work/$side.grids")
        for option in "${extra[@]}"; do
            # An icon's SIZE:NAME becomes SIZE:FILE, and @NAME FILE, files of each side's own.
            if [[ "$option" =~ ^([0-9]+):(icon[0-9]*)$ ]]; then
                option="${BASH_REMATCH[1]}:$work/$side.${BASH_REMATCH[2]}"
            elif [[ "$option" =~ ^@([a-z]+)$ ]]; then
                option="$work/$side.${BASH_REMATCH[1]}"
            fi
            options+=("$option")
        done
        status=0
        "$program" "${options[@]}" >"$work/$side.out" 2>"$work/$side.err" || status=$?
        echo "$status" >"$work/$side.status"
    done
    what="run $runs (--clock-ms $clock --type '$keys' --passes $passes${more:+ $more})"
    files=(status out err "${outputs[@]}")
    for option in "${extra[@]}"; do
        [[ "$option" =~ ^[0-9]+:(icon[0-9]*)$ || "$option" =~ ^@([a-z]+)$ ]] &&
            files+=("${BASH_REMATCH[1]}")
    done
    [ "$(cat "$work/linux.status")" = 0 ] || {
        echo "FAIL: $what: the Linux build ended with status $(cat "$work/linux.status")"
        cat "$work/linux.err"
        exit 1
    }
    for file in "${files[@]}"; do
        if ! cmp -s "$work/windows.$file" "$work/linux.$file"; then
            differ=$((differ + 1))
            echo "DIFFER: $what: $file: $(cmp "$work/windows.$file" "$work/linux.$file" 2>&1 |
                head -n1)"
        fi
    done
    rm -f "$work"/windows.* "$work"/linux.*
done < <(table)

if [ "$differ" -gt 0 ]; then
    echo "FAIL: $differ outputs differ over $runs runs"
    exit 1
fi
echo "snapshot exactness: $runs runs, every output and status byte-identical"
