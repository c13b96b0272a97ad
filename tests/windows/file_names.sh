#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# climate-snapshot.exe takes file names in any script, as the Linux build does: every output,
# written into folders and files with Greek, Cyrillic and CJK names (and a blank), is read back
# under that name and is byte for byte the Linux tool's; so are its messages, the one naming a
# file it cannot write among them.
#   bash tests/windows/file_names.sh WINDOWS_SNAPSHOT LINUX_SNAPSHOT
source "$(dirname "$0")/both_builds.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# One case a line: the folder | the files' name | whether the folder is made first (the run
# fails without it).
table() {
    cat <<'EOF_TABLE'
χάρτης|θερμοκρασία|yes
карта|высота 7|yes
地図|気温|yes
Ελλάδα/ру 地|μήνας|yes
нет|κανένα|no
EOF_TABLE
}

outputs=(png page grids icon gif legend)
cases=0
while IFS='|' read -r folder name made; do
    cases=$((cases + 1))
    for side in windows linux; do
        place=$work/$side/$folder
        [ "$made" = no ] || mkdir -p "$place"
        status=0
        # The clock and keys of a short reveal with both marks; the GIF a frame every 500 boxes.
        (cd "$work/$side" && "${!side}" --clock-ms 43203000 --type '7\r0\r1\r1\r2\r' --passes 2000 \
            --png "$folder/$name.png" --page "$folder/$name.page" --grids "$folder/$name.grids" \
            --icon "48:$folder/$name.icon" --gif "$folder/$name.gif" --frame-cells 500 \
            --legend "$folder/$name-legend.png") >"$work/$side.out" 2>"$work/$side.err" ||
            status=$?
        echo "$status" >"$work/$side.status"
    done
    what="'$folder/$name'"
    for file in status out err; do
        cmp -s "$work/windows.$file" "$work/linux.$file" ||
            fail "$what: the $file differs: $(head -c 300 "$work/windows.$file") against $(head -c 300 "$work/linux.$file")"
    done
    if [ "$made" = no ]; then
        [ "$(cat "$work/windows.status")" = 1 ] || fail "$what: status $(cat "$work/windows.status") with no folder"
        grep -qF "'$folder/$name." "$work/windows.err" || fail "$what: the message does not name the file: $(cat "$work/windows.err")"
        echo "$what: not written, the same message and status on both ($(head -n1 "$work/windows.err"))"
        continue
    fi
    [ "$(cat "$work/windows.status")" = 0 ] || fail "$what: status $(cat "$work/windows.status"): $(cat "$work/windows.err")"
    for output in "${outputs[@]}"; do
        file=$name.$output
        [ "$output" != legend ] || file=$name-legend.png
        [ -s "$work/windows/$folder/$file" ] || fail "$what: no '$folder/$file' read back under its name"
        cmp -s "$work/windows/$folder/$file" "$work/linux/$folder/$file" ||
            fail "$what: '$file' differs from the Linux tool's"
    done
    # Nothing else: no temporary file left, no name written in another code page.
    [ "$(find "$work/windows/$folder" -maxdepth 1 -type f | wc -l)" = "${#outputs[@]}" ] ||
        fail "$what: other files beside the outputs: $(ls "$work/windows/$folder")"
    echo "$what: ${#outputs[@]} outputs written and read back, byte-identical"
done < <(table)
echo "file names: $cases cases, every output and message as on Linux"
