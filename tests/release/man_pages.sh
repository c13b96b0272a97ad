#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The manual pages: climate-snapshot(1) describes exactly the options `climate-snapshot --help`
# lists, no more and no fewer, and both pages format without a warning from man (as lintian
# reads them).
#   bash man_pages.sh SNAPSHOT_COMMAND MAN_FOLDER
set -euo pipefail
snapshot=${1:?climate-snapshot command}
pages=${2:?folder of the manual pages}
fail() { echo "FAIL: $*"; exit 1; }

# The option column of the usage: "  -h, --help   show this text" gives -h and --help.
help_options() {
    "$snapshot" --help | sed -nE 's/^  (-[^ ,]+(, -[^ ,]+)*).*/\1/p' | tr ',' '\n' | tr -d ' ' |
        sort -u
}
# The tags of the page's option list: the line after each .TP in OPTIONS, its option words.
page_options() {
    sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$pages/climate-snapshot.1" |
        awk 'tagged { print; tagged = 0 } /^\.TP/ { tagged = 1 }' |
        sed 's/\\-/-/g' | grep -oE '(^|[ "])--?[a-z][a-z-]*' | tr -d ' "' | sort -u
}
help=$(help_options)
page=$(page_options)
[ -n "$help" ] || fail "no options found in --help"
if [ "$help" != "$page" ]; then
    echo "only in --help: $(comm -23 <(echo "$help") <(echo "$page") | tr '\n' ' ')"
    echo "only in the page: $(comm -13 <(echo "$help") <(echo "$page") | tr '\n' ' ')"
    fail "climate-snapshot --help and climate-snapshot(1) list different options"
fi

command -v man >/dev/null || { echo "SKIP: man is not installed"; exit 77; }
for page in "$pages/climate-snapshot.1" "$pages/climate-map.6" "$pages/climate-map-saver.6"; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done
echo "PASS"
