#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The icon of climate-map.exe, as Windows shows it: the window's icon (the property Wine hands
# the window manager; Windows' taskbar shows the same) holds, pixel for pixel, the 32x32 icon
# climate-snapshot renders for the installed icons (July at noon, the whole temperature map), as
# on Linux; and the exe's own icon, which Explorer shows, holds the 16, 32, 48 and 256 pixel
# icons climate-snapshot renders, as climate-snapshot.exe's does.
source "$(dirname "$0")/../e2e/e2e_lib.sh"
source "$(dirname "$0")/wine_lib.sh"
: "${CLIMATE_MAP_EXE:?climate-map.exe itself}"
: "${CLIMATE_SNAPSHOT_EXE:?climate-snapshot.exe itself}"
for tool in xprop wrestool icotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# Wine's programs of one prefix share the X server of the first: the server comes first.
start_x

# rendered SIZE: climate-snapshot's icon of that size as RGB bytes, in hexadecimal.
rendered() {
    "$CLIMATE_SNAPSHOT" --clock-ms 43200000 --type '7\r0\r0\r0\r1\r' --passes 10000 \
        --icon "$1:$E2E_WORK/icon-$1.png" || fail "climate-snapshot --icon $1 failed"
    convert "$E2E_WORK/icon-$1.png" -depth 8 rgb:- | od -An -v -tx1 | tr -d ' \n'
}

# Each exe's icon group (climate-snapshot.exe has the same): every size, opaque, with the
# rendered pixels.
for exe in "$CLIMATE_MAP_EXE" "$CLIMATE_SNAPSHOT_EXE"; do
    name=$(basename "$exe")
    rm -rf "$E2E_WORK/exe-icons" "$E2E_WORK/exe.ico"
    wrestool --extract --type=14 "$exe" >"$E2E_WORK/exe.ico" 2>/dev/null &&
        [ -s "$E2E_WORK/exe.ico" ] || fail "$name has no icon"
    sizes=$(icotool --list "$E2E_WORK/exe.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | xargs)
    [ "$sizes" = "16 32 48 256" ] || fail "$name's icon has the sizes '$sizes', not 16 32 48 256"
    mkdir "$E2E_WORK/exe-icons"
    icotool --extract --output="$E2E_WORK/exe-icons" "$E2E_WORK/exe.ico"
    for size in $sizes; do
        file=$(echo "$E2E_WORK"/exe-icons/*_"${size}x${size}x"*.png)
        [ -f "$file" ] || fail "no ${size}x$size picture extracted from $name's icon"
        [ "$(convert "$file" -alpha extract -format '%[fx:minima]' info:)" = 1 ] ||
            fail "$name's ${size}x$size icon is not opaque"
        [ "$(convert "$file" -alpha off -depth 8 rgb:- | od -An -v -tx1 | tr -d ' \n')" = "$(rendered "$size")" ] ||
            fail "$name's ${size}x$size icon is not the rendered one"
    done
    echo "$name's icon: $sizes pixels, the rendered ones"
done

# The window's: _NET_WM_ICON holds one or more pictures, each its width, height and ARGB pixels.
start_wine_dialogue
expected=$(rendered 32)
xprop -id "$WID" -notype -f _NET_WM_ICON 32c ' $0+\n' _NET_WM_ICON |
    sed -n 's/^_NET_WM_ICON //p' >"$E2E_WORK/property"
[ -s "$E2E_WORK/property" ] || fail "the window has no icon: $(xprop -id "$WID" _NET_WM_ICON)"
# The property's pictures: their sizes on the first line, then the 32x32 one as opaque RGB in
# hexadecimal (an empty line if it has none).
"$E2E_PYTHON" - "$E2E_WORK/property" >"$E2E_WORK/pictures" <<'PYTHON'
import sys
numbers = [int(n) for n in open(sys.argv[1]).read().replace(",", " ").split()]
sizes, rgb = [], ""
while len(numbers) >= 2:
    width, height = numbers[0], numbers[1]
    pixels, numbers = numbers[2:2 + width * height], numbers[2 + width * height:]
    sizes.append("%dx%d" % (width, height))
    if (width, height) == (32, 32) and all(p >> 24 == 255 for p in pixels):
        rgb = "".join("%06x" % (p & 0xFFFFFF) for p in pixels)
print(" ".join(sizes))
print(rgb)
PYTHON
sizes=$(sed -n 1p "$E2E_WORK/pictures")
shown32=$(sed -n 2p "$E2E_WORK/pictures")
[ -n "$shown32" ] || fail "the window's icon has no opaque 32x32 picture (it has: $sizes)"
[ "$shown32" = "$expected" ] || fail "the window's 32x32 icon is not the rendered one: ${shown32:0:96}..."
echo "the window's icon: $sizes, its 32x32 the rendered one"
close_program
echo "PASS"
