#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# A run ended by a stop signal while it writes its GIF leaves nothing: not the GIF it was
# writing, nor the other outputs staged beside their places, nor the file it was to replace is
# touched; its status is 128 + the signal's number.
set -euo pipefail
snapshot=$1
if [ "${CLIMATE_SYSTEM:-}" = Windows ]; then
    echo "skipped: POSIX signals"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Job control: a background job keeps the default SIGINT, as one typed Ctrl+C at would.
set -m

for signal in INT TERM HUP; do
    echo kept >"$work/old.png"
    # Three thousand sweeps: minutes of work, ended as soon as the GIF has begun to grow.
    "$snapshot" --clock-ms 43200000 --type '7\r1\r0\r0\r1\r' --passes 3000 --frame-cells 2000 \
        --gif "$work/sweeps.gif" --png "$work/old.png" --grids "$work/g.txt" \
        --icon "16:$work/icon.png" &
    run=$!
    until [ -n "$(find "$work" -name '.~*' -size +10k)" ]; do
        kill -0 "$run" 2>/dev/null || { echo "FAIL: the run ended before its GIF grew"; exit 1; }
        sleep 0.05
    done
    kill "-$signal" "$run"
    status=0
    wait "$run" || status=$?
    number=$(kill -l "$signal")
    [ "$status" -eq $((128 + number)) ] ||
        { echo "FAIL: SIG$signal ended the run with status $status, not $((128 + number))"; exit 1; }
    [ "$(ls -A "$work")" = old.png ] && [ "$(cat "$work/old.png")" = kept ] ||
        { echo "FAIL: SIG$signal left $(ls -A "$work")"; exit 1; }
done
echo "interrupted: ok (INT, TERM and HUP leave nothing)"
