#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# wine-run.sh WINEPREFIX PROGRAM [ARGUMENTS...]: runs a Windows program under Wine in a Wine
# prefix of its own, made on first use, so that nothing lands in ~/.wine. Quiet (no debug
# channels) and without the .NET and HTML runtimes, which a fresh prefix would offer to fetch.
# The program's exit status is this script's. CLIMATE_WINEPREFIX, when set, is the prefix
# instead: the Wine programs of one prefix share one desktop, on the X server of the first, so
# a test with an X server of its own takes a prefix of its own.
set -euo pipefail
export WINEPREFIX=${CLIMATE_WINEPREFIX:-$1}
shift
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# Tests have no sound device; Wine's ALSA and PulseAudio drivers would complain about the
# missing card on the program's stderr. Without them Windows' sound layers see no device.
export WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv=d"
# The mark is set once wineboot has finished (the registry may still be only in the Wine
# server's memory then, but the server saves it before it exits).
ready=$WINEPREFIX/.prefix-ready
if [ ! -f "$ready" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    # Tests start in parallel: one of them makes the prefix, the others wait for it.
    (
        flock 9
        if [ ! -f "$ready" ]; then
            env -u LD_PRELOAD wineboot --init >/dev/null 2>&1 9>&-
            touch "$ready"
        fi
    ) 9>"$WINEPREFIX.lock"
fi
# The Wine server starts apart from the program, outside what is preloaded into it: under
# libfaketime Wine's own start-up would pass on the program's faked clock. Once its last
# client has gone it lingers for 10 s, long enough for the next program of a test. One start
# at a time: a program that reached a server losing the race to another start would see its
# connection reset. (The servers that start here keep running: they must not keep the lock.)
(
    flock 9
    env -u LD_PRELOAD wineserver -p10 </dev/null >/dev/null 2>&1 9>&- || true # 2: one runs already
) 9>"$WINEPREFIX.lock"
# Wine itself now and then fails to start a program: a Linux SIGSEGV in its loader, or status
# 1 with not a word written. Neither is the program's (its faults under Wine are Windows
# exceptions; the snapshot tool says why it fails, a unit test run prints its results). With
# CLIMATE_WINE_AGAIN set, for programs whose runs can be repeated (the snapshot tool, the unit
# tests), such a run is made once more, noted beside the prefix. Their output is held until
# the run has ended, then passed on as it was.
if [ -n "${CLIMATE_WINE_AGAIN:-}" ]; then
    held=$(mktemp -d)
    trap 'rm -rf "$held"' EXIT
    for attempt in 1 2; do
        status=0
        # The shell's own note of a crash goes nowhere.
        { wine "$@" >"$held/out" 2>"$held/err"; } 2>/dev/null || status=$?
        if [ "$attempt" -eq 2 ] || ! { [ "$status" -eq $((128 + 11)) ] ||
            { [ "$status" -eq 1 ] && [ ! -s "$held/out" ] && [ ! -s "$held/err" ]; }; }; then
            break
        fi
        echo "$(date -u +%FT%TZ) Wine ended with status $status running $*; ran again" \
            >>"$WINEPREFIX.crashes"
    done
    cat "$held/out"
    cat "$held/err" >&2
    exit "$status"
fi
exec wine "$@"
