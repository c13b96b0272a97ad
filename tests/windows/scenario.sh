#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# A scenario of tests/scenarios/scenarios.txt for climate-map.exe under Wine, in a virtual X
# server with openbox, against climate-snapshot.exe for the same input:
#   bash scenario.sh NAME [CASE...]
source "$(dirname "$0")/../e2e/e2e_lib.sh"
source "$(dirname "$0")/wine_lib.sh"
start_x
run_scenario "$@"
echo "PASS"
