#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# `cmake --install` into a fresh prefix gives the two programs, a desktop entry that
# desktop-file-validate accepts and the icon at the usual sizes; the installed program opens
# its window and asks its first question, and the installed snapshot tool renders.
#   bash install.sh BUILD_DIR
set -euo pipefail
build=${1:?build directory}
export CLIMATE_MAP=/nonexistent CLIMATE_SNAPSHOT=/nonexistent # set once installed
source "$(dirname "$0")/e2e_lib.sh"
prefix=$E2E_WORK/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
CLIMATE_MAP="$prefix/bin/climate-map"
CLIMATE_SNAPSHOT="$prefix/bin/climate-snapshot"

for file in bin/climate-map bin/climate-snapshot share/applications/climate-map.desktop; do
    [ -e "$prefix/$file" ] || fail "$file not installed"
done
[ -x "$CLIMATE_MAP" ] && [ -x "$CLIMATE_SNAPSHOT" ] || fail "the programs are not executable"
command -v desktop-file-validate >/dev/null || { echo "SKIP: desktop-file-validate missing"; exit 77; }
desktop-file-validate "$prefix/share/applications/climate-map.desktop" ||
    fail "desktop-file-validate refuses the entry"
grep -qx 'Icon=climate-map' "$prefix/share/applications/climate-map.desktop" ||
    fail "the entry names another icon"
for size in 16 22 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/climate-map.png"
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] ||
        fail "the ${size}x${size} icon is $(identify -format '%wx%h' "$icon")"
done

start_x
start_dialogue
answer_questions 7 0 1 1
type_text "1"
snapshot "$E2E_WORK/expected.png" --questions-only --type '7\r0\r1\r1\r1\r'
within 10 shows_typed "$E2E_WORK/expected.png" || fail "the installed program does not show what the installed snapshot tool draws"
close_program
echo "PASS"
