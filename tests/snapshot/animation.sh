#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# --gif: decoded, every frame is the page the same run shows at that frame's point (checked
# against --png of runs stopped there), the last is the page --png writes, each frame holds
# only the rectangle that changed, the palette is the program's 16 colours and the delays are
# the ones asked for.
set -euo pipefail
snapshot=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for tool in convert identify compare; do
    command -v "$tool" >/dev/null || { echo "SKIP: ImageMagick's $tool is not installed"; exit 77; }
done
fail() { echo "FAIL: $*"; exit 1; }

# frames GIF: the coalesced frames as $work/frame-N.png, N from 0.
frames() {
    rm -f "$work"/frame-*.png
    convert "$1" -coalesce "$work/frame-%d.png"
}
same_picture() { # a b
    local differing
    differing=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
    [ "$differing" = 0 ]
}
page_at() { # answers passes png
    "$snapshot" --clock-ms 43200000 --type "$1" --passes "$2" --png "$3"
}

# The temperature reveal without marks or outlines: a box is the last thing a pass draws, so
# the frame after every 250th box is the page after pass 250, 500, ...; the frame after box
# 1000 is also the end of the run and is the one held.
reveal='7\r0\r0\r0\r1\r'
"$snapshot" --clock-ms 43200000 --type "$reveal" --passes 1000 --frame-cells 250 \
    --gif "$work/reveal.gif" --png "$work/reveal.png"
frames "$work/reveal.gif"
[ "$(identify -format '%T ' "$work/reveal.gif")" = "10 10 10 10 300 " ] ||
    fail "reveal delays $(identify -format '%T ' "$work/reveal.gif")"
for frame in 0 1 2 3 4; do
    page_at "$reveal" $((frame * 250)) "$work/expected.png"
    same_picture "$work/frame-$frame.png" "$work/expected.png" ||
        fail "reveal frame $frame is not the page after pass $((frame * 250))"
done
same_picture "$work/frame-4.png" "$work/reveal.png" || fail "reveal: the last frame is not --png"

# Only the changed rectangle: each frame's place and size are those of the pixels that differ
# from the frame before; the first covers the screen.
geometry=$(identify -format '%wx%h+%X+%Y\n' "$work/reveal.gif" | sed 's/++/+/g')
[ "$(sed -n 1p <<<"$geometry")" = "640x480+0+0" ] || fail "first frame $(sed -n 1p <<<"$geometry")"
for frame in 1 2 4; do
    changed=$(convert "$work/frame-$((frame - 1)).png" "$work/frame-$frame.png" \
        -compose difference -composite -format '%@' info:)
    [ "$(sed -n "$((frame + 1))p" <<<"$geometry")" = "$changed" ] ||
        fail "frame $frame covers $(sed -n "$((frame + 1))p" <<<"$geometry"), the change $changed"
done

# The global colour table is the program's 16-colour palette, 4 bits a pixel.
palette="0 0 0 0 0 170 0 170 0 0 170 170 170 0 0 170 0 170 170 85 0 170 170 170 85 85 85 85 85 255 85 255 85 85 255 255 255 85 85 255 85 255 255 255 85 255 255 255"
[ "$(head -c 6 "$work/reveal.gif")" = GIF89a ] || fail "not a GIF89a file"
[ "$(od -An -v -tu1 -j10 -N1 "$work/reveal.gif" | tr -s ' ' | sed 's/^ //')" = $((0x80 | 0x70 | 3)) ] ||
    fail "the colour table is not a global one of 16 entries"
[ "$(od -An -v -tu1 -j13 -N48 "$work/reveal.gif" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')" = "$palette" ] ||
    fail "the palette is not the program's"

# Marks and outlines on, the run ending between frames, 50 ms a frame: the frames after boxes
# 300, 600 and 900, then the end of the run, which is --png and is held.
marks='7\r0\r1\r1\r1\r'
"$snapshot" --clock-ms 43200000 --type "$marks" --passes 1000 --frame-cells 300 --frame-ms 50 \
    --gif "$work/marks.gif" --png "$work/marks.png"
frames "$work/marks.gif"
[ "$(identify -format '%T ' "$work/marks.gif")" = "5 5 5 5 300 " ] ||
    fail "marks delays $(identify -format '%T ' "$work/marks.gif")"
same_picture "$work/frame-4.png" "$work/marks.png" || fail "marks: the last frame is not --png"

# The altitude sweep at size 10, 100 boxes a sweep, a frame every 50 boxes: the frame after box
# 100 is the page after the first sweep; the last, after box 300, that after the third.
sweep='7\r1\r0\r0\r10\r'
"$snapshot" --clock-ms 43200000 --type "$sweep" --passes 3 --frame-cells 50 \
    --gif "$work/sweep.gif" --png "$work/sweep.png"
frames "$work/sweep.gif"
last=$(($(identify -format '%T\n' "$work/sweep.gif" | wc -l) - 1))
page_at "$sweep" 1 "$work/expected.png"
same_picture "$work/frame-2.png" "$work/expected.png" || fail "sweep frame 2 is not the first sweep"
same_picture "$work/frame-$last.png" "$work/sweep.png" || fail "sweep: the last frame is not --png"
[ "$(identify -format '%T\n' "$work/sweep.gif" | tail -n1)" = 300 ] || fail "sweep: last frame not held"

# An output that cannot be written takes the GIF with it, and a GIF that cannot be written
# takes the others.
status=0
"$snapshot" --clock-ms 0 --passes 10 --gif "$work/a.gif" --png "$work/missing/a.png" \
    2>/dev/null || status=$?
[ "$status" -eq 1 ] || fail "unwritable --png gave status $status"
status=0
"$snapshot" --clock-ms 0 --passes 10 --gif "$work/missing/b.gif" --png "$work/b.png" \
    2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "unwritable --gif gave status $status"
grep -qF "$work/missing/b.gif" "$work/err" || fail "the message does not name the GIF"
if ls "$work"/a.gif* "$work"/b.png* >/dev/null 2>&1; then
    fail "a file was left behind"
fi
echo "animation: ok"
