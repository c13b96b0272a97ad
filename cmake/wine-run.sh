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
# A Linux signal that ends Wine itself (SIGSEGV, seen in its loader at start, once in some
# thousands of starts) is Wine's crash, not the program's, whose faults are Windows
# exceptions. With CLIMATE_WINE_AGAIN set, for programs whose runs can be repeated (the
# snapshot tool, the unit tests), such a run is made once more, and the crash noted beside the
# prefix.
if [ -n "${CLIMATE_WINE_AGAIN:-}" ]; then
    status=0
    # The program keeps its standard error; the shell's note of the crash goes nowhere.
    { wine "$@" 2>&3 3>&-; } 3>&2 2>/dev/null || status=$?
    [ "$status" -eq $((128 + 11)) ] || exit "$status"
    echo "$(date -u +%FT%TZ) Wine ended by SIGSEGV running $*; ran again" >>"$WINEPREFIX.crashes"
fi
exec wine "$@"
