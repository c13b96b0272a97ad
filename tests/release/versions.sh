#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# One version: the build's (tools/version.sh) is what climate-snapshot --version and
# climate-map --version print, the latter without a window; it is the project's version for a
# release and a development version naming the checkout's commit otherwise. CHANGELOG.md's
# latest release, the AppStream release and the Debian package's upstream version agree with
# project(), the first two with the same date.
#   bash versions.sh BUILD_VERSION PROJECT_VERSION SOURCE_DIR SNAPSHOT_COMMAND [CLIMATE_MAP]
set -euo pipefail
built=${1:?version of the build}
version=${2:?project version}
source=${3:?source folder}
snapshot=${4:?climate-snapshot command}
map=${5:-}
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printed=$("$snapshot" --version)
[ "$printed" = "climate-snapshot $built" ] || fail "--version prints '$printed', not $built"
"$snapshot" --help | grep -q -- '--version' || fail "--help does not list --version"
if [ -n "$map" ]; then
    # No display to open a window on: an answer proves that none was opened.
    for option in --version --help; do
        status=0
        env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$map" "$option" >"$work/out" 2>"$work/err" ||
            status=$?
        [ "$status" -eq 0 ] && [ ! -s "$work/err" ] ||
            fail "climate-map $option: status $status, $(cat "$work/err")"
        case $option in
        --version) [ "$(cat "$work/out")" = "climate-map $built" ] ||
            fail "climate-map --version prints '$(cat "$work/out")'" ;;
        --help) grep -q '^Usage: climate-map' "$work/out" && grep -q -- '--version' "$work/out" ||
            fail "climate-map --help prints '$(cat "$work/out")'" ;;
        esac
    done
    # Any other argument is today's start: the window, here its failure for want of a display.
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$map" --versions >"$work/out" 2>"$work/err" ||
        status=$?
    [ "$status" -eq 100 ] && [ ! -s "$work/out" ] ||
        fail "climate-map --versions: status $status, '$(cat "$work/out")', not the window's start"
fi

if [ "$built" != "$version" ]; then
    pattern="^${version//./\\.}[~+]dev\\.[0-9]{8}\\.([0-9a-f]{7})\$"
    [[ $built =~ $pattern ]] ||
        fail "'$built' is neither $version nor a development version of it naming a commit"
    if [ "$(git -C "$source" rev-parse --show-toplevel 2>/dev/null)" = "$(cd "$source" && pwd -P)" ]; then
        head=$(git -C "$source" rev-parse --short=7 HEAD)
        [ "${BASH_REMATCH[1]}" = "$head" ] || fail "'$built' names ${BASH_REMATCH[1]}, the checkout is $head"
    fi
fi

# The first "## [X] - DATE" heading, past [Unreleased].
read -r changelog_version changelog_date < <(sed -nE \
    's/^## \[([0-9][^]]*)\] - ([0-9]{4}-[0-9]{2}-[0-9]{2})$/\1 \2/p' "$source/CHANGELOG.md" | head -n1)

release=$(grep -oE '<release version="[^"]*" date="[^"]*"' "$source/data/climate-map.metainfo.xml" |
    head -n1)
[ "$release" = "<release version=\"$changelog_version\" date=\"$changelog_date\"" ] ||
    fail "the metainfo's latest release is '$release', not $changelog_version of $changelog_date"
[ "$changelog_version" = "$version" ] ||
    [ "$(printf '%s\n' "$changelog_version" "$version" | sort -V | tail -n1)" = "$version" ] ||
    fail "CHANGELOG.md's latest release is '$changelog_version', after the project's $version"

debian=$(sed -nE '1s/^climate-map \(([^)]*)\).*/\1/p' "$source/debian/changelog")
[ "${debian%-*}" = "$version" ] ||
    fail "debian/changelog's version is '$debian', the project is $version"
echo "PASS: $built; $version, the latest release $changelog_version of $changelog_date"
