#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the browser build for the browser tests and the benchmark, as the README says to build
# it, into the given folder, with the pages of the error demo and the pass counter in
# error-demo/ and pass-rate/ below it.
#   bash tests/web/build.sh SOURCE BUILD
set -euo pipefail
source=$1 build=$2
emcmake cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCLIMATE_BROWSER_TEST_PAGES=ON >/dev/null
cmake --build "$build"
