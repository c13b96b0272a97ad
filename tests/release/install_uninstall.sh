#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# `cmake --install` into a fresh prefix puts there the programs, the desktop entry, the icons,
# the manual pages and the AppStream metadata (which appstreamcli accepts, offline); the
# uninstall target then removes every file it put there, and leaves a file it did not put there.
#   bash install_uninstall.sh BUILD_DIR WINDOW (ON when the build has climate-map)
set -euo pipefail
build=${1:?build directory}
window=${2:?whether the build has the window}
fail() { echo "FAIL: $*"; exit 1; }
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

mkdir -p "$prefix/share/man/man1"
echo "not ours" >"$prefix/share/man/man1/other.1"
cmake --install "$build" --prefix "$prefix" >/dev/null
expected="bin/climate-snapshot
share/applications/climate-map.desktop
share/man/man1/climate-snapshot.1
share/metainfo/io.github.climate_map.ClimateMap.metainfo.xml"
for size in 16 22 24 32 48 64 128 256; do
    expected+=$'\n'"share/icons/hicolor/${size}x${size}/apps/climate-map.png"
done
expected+=$'\n'"share/man/man1/other.1"
if [ "$window" = ON ]; then
    expected+=$'\n'"bin/climate-map"$'\n'"share/man/man6/climate-map.6"
    # The screen saver hack, where the daemon looks for hacks.
    expected+=$'\n'"libexec/xscreensaver/climate-map-saver"
    expected+=$'\n'"share/xscreensaver/config/climate-map-saver.xml"
    expected+=$'\n'"share/applications/screensavers/climate-map-saver.desktop"
    expected+=$'\n'"share/man/man6/climate-map-saver.6"
fi
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
[ "$installed" = "$(sort <<<"$expected")" ] ||
    fail "installed: $(diff <(sort <<<"$expected") <(echo "$installed") | grep '^[<>]' | tr '\n' ' ')"

if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml ||
        fail "appstreamcli refuses the installed metadata"
else
    echo "appstreamcli is not installed: the metadata is not validated"
fi

cmake --build "$build" --target uninstall >/dev/null
left=$(cd "$prefix" && find . -type f | sed 's|^\./||')
[ "$left" = "share/man/man1/other.1" ] || fail "after uninstall: $(echo "$left" | tr '\n' ' ')"
echo "PASS"
