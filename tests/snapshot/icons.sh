#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The icons by nearest pixel: at 400 the map area itself, as the averaged icon is there; at 800
# each of its pixels doubled; at 192 only the palette's colours, where averaging mixes them.
set -euo pipefail
snapshot=$1
here=$(dirname "$0")
picture=$here/../scenarios/picture.py
command -v convert >/dev/null || { echo "ImageMagick's convert is needed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$snapshot" --clock-ms 43200000 --type '7\r0\r0\r0\r1\r' --passes 10000 \
    --icon "400:$work/icon-400.png" --pixel-icon "400:$work/pixel-400.png" \
    --pixel-icon "800:$work/pixel-800.png" --pixel-icon "192:$work/pixel-192.png" \
    --icon "192:$work/icon-192.png"
python3 "$picture" same "$work/pixel-400.png" "$work/icon-400.png"
convert "$work/icon-400.png" -scale 800x800 "$work/doubled-800.png"
python3 "$picture" same "$work/pixel-800.png" "$work/doubled-800.png"
sharp=$(python3 "$picture" colours "$work/pixel-192.png")
mixed=$(python3 "$picture" colours "$work/icon-192.png")
if [ "$sharp" -gt 16 ] || [ "$mixed" -le 16 ]; then
    echo "colours at 192: $sharp by nearest pixel (at most 16 wanted), $mixed averaged"
    exit 1
fi
echo "ok: at 192, $sharp colours by nearest pixel, $mixed averaged"
