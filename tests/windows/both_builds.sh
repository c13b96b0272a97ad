#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by the tests that compare climate-snapshot.exe with the Linux build's, given as
# WINDOWS_SNAPSHOT LINUX_SNAPSHOT: sets windows and linux (read as ${!side}, side one of the
# two names); skips without the Linux build.
set -euo pipefail
# shellcheck disable=SC2034 # read as ${!side}
windows=${1:?usage: $(basename "$0") WINDOWS_SNAPSHOT LINUX_SNAPSHOT}
# shellcheck disable=SC2034
linux=${2:-}
if [ -z "$linux" ]; then
    echo "SKIP: no Linux climate-snapshot to compare with (configure with -DCLIMATE_LINUX_SNAPSHOT)"
    exit 77
fi
