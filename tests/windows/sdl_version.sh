#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# SDL.dll's version details name the SDL it is built from: the upstream version of the locked
# source package (1.2.15 of libsdl1.2 1.2.15+dfsg2-8), as numbers and as text.
#   bash tests/windows/sdl_version.sh WINDRES SDL.dll LOCK
set -euo pipefail
windres=${1:?usage: sdl_version.sh WINDRES SDL.dll LOCK}
dll=${2:?usage: sdl_version.sh WINDRES SDL.dll LOCK}
lock=${3:?usage: sdl_version.sh WINDRES SDL.dll LOCK}
fail() { echo "FAIL: $*" >&2; exit 1; }
source_version=$(awk '$1 == "libsdl1.2" { print $2 }' "$lock")
upstream=${source_version#*:}
upstream=${upstream%%[+-]*}
[[ $upstream =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "no upstream version in '$source_version'"
IFS=. read -r major minor micro <<<"$upstream"
rc=$("$windres" --input "$dll" --output-format rc 2>/dev/null) || fail "windres cannot read SDL.dll"
grep -q "^ FILEVERSION $major, $minor, $micro, 0\$" <<<"$rc" ||
    fail "SDL.dll is not FILEVERSION $upstream: $(grep FILEVERSION <<<"$rc")"
grep -q "VALUE \"FileVersion\", \"$major, $minor, $micro, 0" <<<"$rc" ||
    fail "SDL.dll's FileVersion text is not $upstream: $(grep '"FileVersion"' <<<"$rc")"
echo "PASS: SDL.dll is $upstream, as $source_version"
