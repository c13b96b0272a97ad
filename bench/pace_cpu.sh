#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The processor time of the real window at a slow pace (pace_cpu.py says what it measures):
#   bash bench/pace_cpu.sh [build folder]
exec /usr/bin/python3 "$(dirname "$0")/pace_cpu.py" "$@"
