#!/usr/bin/env bash
# Runs PROGRAM in CORE_DIR with core dumps allowed, so that a crash leaves a core file there.
cd "$CORE_DIR" || exit 125
ulimit -c unlimited 2>/dev/null || ulimit -c "$(ulimit -H -c)"
program=$PROGRAM
unset CORE_DIR PROGRAM
exec "$program"
