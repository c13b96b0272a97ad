#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# A scenario of tests/scenarios/scenarios.txt in the real window, under Xvfb and openbox:
#   bash scenario.sh NAME [CASE...]
source "$(dirname "$0")/e2e_lib.sh"
start_x
run_scenario "$@"
echo "PASS"
