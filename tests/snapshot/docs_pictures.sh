#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The README's pictures and animations are what the program draws today: rendered afresh,
# every pixel of each picture, and every frame and delay of each animation, matches the
# committed file; each animation stays under 1 MB. After a change that alters them on purpose,
# run bash docs/make-pictures.sh and commit the new files.
set -euo pipefail
snapshot=$1
docs=$(cd "$(dirname "$0")/../../docs" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for tool in compare convert identify; do
    command -v "$tool" >/dev/null || { echo "SKIP: ImageMagick's $tool is not installed"; exit 77; }
done
fail() { echo "FAIL: $*"; exit 1; }
same_picture() { # a b
    local differing
    differing=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
    [ "$differing" = 0 ]
}
bash "$docs/make-pictures.sh" "$snapshot" "$work"
for picture in "$work"/*.png; do
    name=$(basename "$picture")
    [ -f "$docs/$name" ] || fail "docs/$name is not committed"
    same_picture "$picture" "$docs/$name" || fail "docs/$name differs: run docs/make-pictures.sh"
done
for animation in "$work"/*.gif; do
    name=$(basename "$animation")
    [ -f "$docs/$name" ] || fail "docs/$name is not committed"
    size=$(stat -c %s "$docs/$name")
    [ "$size" -lt 1000000 ] || fail "docs/$name is $size bytes, not under 1 MB"
    # Another giflib may compress differently: then every decoded frame and delay must match.
    cmp -s "$animation" "$docs/$name" && continue
    [ "$(identify -format '%T %wx%h%X%Y\n' "$animation")" = \
        "$(identify -format '%T %wx%h%X%Y\n' "$docs/$name")" ] ||
        fail "docs/$name has other frames or delays: run docs/make-pictures.sh"
    mkdir -p "$work/new" "$work/old"
    convert "$animation" -coalesce "$work/new/%d.png"
    convert "$docs/$name" -coalesce "$work/old/%d.png"
    for frame in "$work"/new/*.png; do
        same_picture "$frame" "$work/old/$(basename "$frame")" ||
            fail "docs/$name differs in frame $(basename "$frame" .png): run docs/make-pictures.sh"
    done
    rm -rf "$work/new" "$work/old"
done
echo "docs pictures: ok"
