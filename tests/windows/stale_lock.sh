#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# A lock naming a source version the archive does not offer: the dependency build stops before
# it fetches or builds anything, naming the package, its version and the step that updates the
# lock; nothing is written outside its folder.
#   bash tests/windows/stale_lock.sh SOURCE_DIR
set -euo pipefail
source=${1:?source folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
folder="$work/a folder/with spaces"
touch "$work/start"
status=0
CLIMATE_WINDOWS_LOCK="$source/tests/windows/stale_lock.lock" \
    bash "$source/tools/windows_deps.sh" "$folder/prefix" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || { cat "$work/err"; fail "status $status, not 1"; }
grep -qF "the archive no longer offers libsdl1.2 1.2.15+dfsg2-0.1, which $source/tests/windows/stale_lock.lock names" "$work/err" ||
    { cat "$work/err"; fail "the message does not name the package, its version and the lock"; }
grep -qxF "  bash tools/windows_deps.sh --update-lock" "$work/err" ||
    { cat "$work/err"; fail "the message does not name the update step"; }
[ -z "$(find "$folder" -name '*.dsc' -o -name 'SDL.dll')" ] || fail "it fetched or built: $(find "$folder")"
changed=$(find /etc -xdev -newer "$work/start" 2>/dev/null)
[ -z "$changed" ] || fail "files of /etc changed meanwhile: $changed"
echo "PASS: $(head -n1 "$work/err")"
