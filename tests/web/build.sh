#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the browser build for the browser tests and the benchmark into the given folder: the
# web-tests preset, which is the web preset with the pages of the error demo and the pass
# counter in error-demo/ and pass-rate/ below it.
#   bash tests/web/build.sh SOURCE BUILD
set -euo pipefail
source=$1 build=$2
cmake -S "$source" --preset web-tests -B "$build" >/dev/null
cmake --build "$build"
