#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# One version, CMake's project(): climate-snapshot --version prints it, and CHANGELOG.md's
# latest release, the AppStream release and the Debian package's upstream version are the same,
# the first two with the same date.
#   bash versions.sh VERSION SOURCE_DIR SNAPSHOT_COMMAND
set -euo pipefail
version=${1:?project version}
source=${2:?source folder}
snapshot=${3:?climate-snapshot command}
fail() { echo "FAIL: $*"; exit 1; }

printed=$("$snapshot" --version)
[ "$printed" = "climate-snapshot $version" ] || fail "--version prints '$printed'"
"$snapshot" --help | grep -q -- '--version' || fail "--help does not list --version"

# The first "## [X] - DATE" heading, past [Unreleased].
read -r changelog_version changelog_date < <(sed -nE \
    's/^## \[([0-9][^]]*)\] - ([0-9]{4}-[0-9]{2}-[0-9]{2})$/\1 \2/p' "$source/CHANGELOG.md" | head -n1)
[ "$changelog_version" = "$version" ] ||
    fail "CHANGELOG.md's latest release is '$changelog_version', the project is $version"

release=$(grep -oE '<release version="[^"]*" date="[^"]*"' "$source/data/climate-map.metainfo.xml" |
    head -n1)
[ "$release" = "<release version=\"$version\" date=\"$changelog_date\"" ] ||
    fail "the metainfo's latest release is '$release', not $version of $changelog_date"

debian=$(sed -nE '1s/^climate-map \(([^)]*)\).*/\1/p' "$source/debian/changelog")
[ "${debian%-*}" = "$version" ] ||
    fail "debian/changelog's version is '$debian', the project is $version"
echo "PASS: $version of $changelog_date"
