#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs PROGRAM in CORE_DIR with core dumps allowed, so that a crash leaves a core file there,
# without the standard streams listed in CLOSED_STREAMS (such as "0 2").
cd "$CORE_DIR" || exit 125
ulimit -c unlimited 2>/dev/null || ulimit -c "$(ulimit -H -c)"
program=$PROGRAM
closed=${CLOSED_STREAMS:-}
unset CORE_DIR PROGRAM CLOSED_STREAMS
# Started without some of its standard streams, as from a desktop menu.
for stream in $closed; do
    exec {stream}>&-
done
exec "$program"
