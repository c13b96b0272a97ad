#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# bash bench/soak.sh [MINUTES]: the real window's soak, MINUTES long (default 10; 30 for a
# release); soak.py says what it samples and the targets it holds the program to.
exec /usr/bin/python3 "$(dirname "$0")/soak.py" "$@"
