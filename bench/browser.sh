#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The browser build's figures: the display loop's passes per second in the page against the
# real window on this machine (bench/pass_rate, the same loop in both front ends), the share of
# a core the running map takes in a tab in front and in a hidden one, the size of the browser
# folder's files raw and gzipped, and the time from load to the first question.
#   bash bench/browser.sh [native build folder [browser build folder]]
# The native build must hold climate-pass-rate (tools/dev.sh test builds it); the browser build
# is made (or brought up to date) here, and node_modules must hold playwright-core (npm ci).
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build}
web=${2:-build/web}
[ -x "$native/climate-pass-rate" ] || { echo "no $native/climate-pass-rate: build first" >&2; exit 2; }
bash tests/web/build.sh . "$web" >/dev/null

# The real window needs a display: a virtual one, on a number the server picks.
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
server=$!
read -r display <&3
trap 'kill "$server" 2>/dev/null || true' EXIT
DISPLAY=":$display" node bench/browser.mjs "$native/climate-pass-rate" "$web"
