#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# tools/version.sh over a history made for the cases: a commit that dates the project's version
# in CHANGELOG.md is that version; any other commit a development version naming it, ordered by
# dpkg below the version still to come and above the one released; a tag of the version makes
# its commit the release; a tarball's VERSION file stands in for the history.
#   bash version_naming.sh SOURCE_DIR
set -euo pipefail
source=${1:?source folder}
command -v git >/dev/null || { echo "skipped: no git"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
repo="$work/a checkout"
mkdir -p "$repo/tools"
cp "$source/tools/version.sh" "$repo/tools/"
cd "$repo"
git init -q
export GIT_AUTHOR_NAME=t GIT_AUTHOR_EMAIL=t@t GIT_COMMITTER_NAME=t GIT_COMMITTER_EMAIL=t@t
# commit DAY MESSAGE: everything, on that day (UTC); the next commit's version is checked after.
commit() {
    git add -A
    GIT_AUTHOR_DATE="$1T23:30:00+00:00" GIT_COMMITTER_DATE="$1T23:30:00+00:00" \
        git commit -q --allow-empty -m "$2"
}
project() { echo "project(climate_map VERSION $1 LANGUAGES C CXX)" >CMakeLists.txt; }
changelog() { printf '# Changelog\n\n%s\n' "$@" >CHANGELOG.md; }
version() { bash tools/version.sh; }
expect() { # what-it-is expected
    local got
    got=$(version)
    [ "$got" = "$2" ] || fail "$1: '$got', not '$2'"
    echo "$1: $got"
}
short() { git rev-parse --short=7 HEAD; }

project 1.0
changelog '## [Unreleased]' '- Begun.'
commit 2026-12-20 "start"
expect "before any release" "1.0~dev.20261220.$(short)"
first_dev=$(version)

changelog '## [1.0] - 2026-12-24' '- Begun.'
commit 2026-12-24 "Release 1.0"
expect "the commit dating 1.0" "1.0"

echo more >file
commit 2026-12-28 "after 1.0"
expect "a commit after 1.0" "1.0+dev.20261228.$(short)"
after_release=$(version)

changelog '## [Unreleased]' '- More.' '## [1.0] - 2026-12-24' '- Begun.'
commit 2027-01-02 "an entry for what comes next"
expect "an entry under [Unreleased]" "1.0+dev.20270102.$(short)"

project 1.1
commit 2027-01-02 "the next version set"
expect "1.1 set, not dated" "1.1~dev.20270102.$(short)"
next_dev=$(version)

# A branch merged: the merge is no release, whatever it brings.
git checkout -q -b side
changelog '## [1.1] - 2027-01-03' '- More.' '## [1.0] - 2026-12-24' '- Begun.'
commit 2027-01-03 "Release 1.1"
expect "the commit dating 1.1" "1.1"
git checkout -q -
echo other >other
commit 2027-01-03 "meanwhile"
GIT_COMMITTER_DATE="2027-01-03T23:40:00+00:00" git merge -q --no-edit side
expect "a merge bringing the release" "1.1+dev.20270103.$(short)"
git tag v1.1
expect "the merge tagged v1.1" "1.1"

# The working tree's own changes do not make it another version.
echo local >>file
expect "uncommitted changes" "1.1"

# Without history: the tarball's VERSION file, or the tree alone.
tree=$repo/build-release/tarball # inside the checkout, as tools/release.sh unpacks it
mkdir -p "$tree"
git archive HEAD | tar -x -m -C "$tree"
echo "1.1~dev.20270102.abcdef1" >"$tree/VERSION"
[ "$(bash "$tree/tools/version.sh" "$tree")" = "1.1~dev.20270102.abcdef1" ] || fail "the VERSION file is not read"
rm "$tree/VERSION"
[ "$(bash "$tree/tools/version.sh" "$tree")" = "1.1" ] || fail "a dated tree without history is not its version"

# dpkg's order: each development version below the version it leads to, above the one before.
if command -v dpkg >/dev/null; then
    for pair in "$first_dev 1.0" "1.0 $after_release" "$after_release $next_dev" "$next_dev 1.1"; do
        read -r low high <<<"$pair"
        dpkg --compare-versions "$low-1" lt "$high-1" || fail "dpkg orders $low after $high"
    done
    echo "dpkg orders $first_dev < 1.0 < $after_release < $next_dev < 1.1"
fi
echo "version_naming: ok"
