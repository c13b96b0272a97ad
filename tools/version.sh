#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# bash tools/version.sh [SOURCE_DIR]: the version of the tree, as every program, package and
# archive shows it.
# - A release is a commit (not a merge) that gives the version of project() in CMakeLists.txt a
#   dated section at the top of CHANGELOG.md and changes CHANGELOG.md (the section's heading or
#   its lines), or a commit tagged v followed by the version: it is that version, "1.1".
# - Any other commit is a development version that names its commit, the day of its commit
#   and its short hash: "1.1~dev.20270103.ab12cd3" while 1.1 is not dated yet, which dpkg orders
#   below 1.1; "1.1+dev.20270110.cd34ef5" after 1.1, ordered above it and below the next.
# - A source tarball (tools/release.sh) has no history: its VERSION file says what it is.
#   Without either, a tree is its version when it is dated, otherwise "~dev" of it.
set -euo pipefail
source=${1:-$(dirname "$0")/..}
cd "$source"

# A checkout of its own: the top of a git work tree (not a tarball unpacked inside another).
checkout=false
[ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ] && checkout=true
if [ -f VERSION ] && ! $checkout; then
    cat VERSION
    exit 0
fi
version=$(sed -nE 's/^project\(climate_map VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "version.sh: no version in CMakeLists.txt's project()" >&2; exit 1; }
escaped=${version//./\\.}
# The first section heading of the changelog: "[Unreleased]" or "[1.1] - 2027-01-03".
top=$(sed -nE 's/^## (\[[^]]*\].*)$/\1/p' CHANGELOG.md | head -n1)
dated=false
[[ $top =~ ^\[$escaped\]\ -\ [0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] && dated=true
# Has this version been released before: a dated section of it anywhere.
released_before=false
grep -qE "^## \[$escaped\] - [0-9]{4}-[0-9]{2}-[0-9]{2}$" CHANGELOG.md && released_before=true

if ! $checkout; then
    if $dated; then echo "$version"; elif $released_before; then echo "$version+dev"; else echo "$version~dev"; fi
    exit 0
fi
if $dated; then
    parents=$(git rev-list --parents -n1 HEAD | wc -w)
    if git tag --points-at HEAD | grep -qxF "v$version" ||
        { [ "$parents" -eq 2 ] && ! git diff --quiet HEAD^ HEAD -- CHANGELOG.md; }; then
        echo "$version"
        exit 0
    fi
fi
# The commit's own day (UTC) and hash.
day=$(TZ=UTC git log -1 --format=%cd --date=format-local:%Y%m%d HEAD)
hash=$(git rev-parse --short=7 HEAD)
if $released_before; then
    echo "$version+dev.$day.$hash"
else
    echo "$version~dev.$day.$hash"
fi
