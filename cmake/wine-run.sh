#!/usr/bin/env bash
# wine-run.sh WINEPREFIX PROGRAM [ARGUMENTS...]: runs a Windows program under Wine in a Wine
# prefix of its own, made on first use, so that nothing lands in ~/.wine. Quiet (no debug
# channels) and without the .NET and HTML runtimes, which a fresh prefix would offer to fetch.
# The program's exit status is this script's.
set -euo pipefail
export WINEPREFIX=$1
shift
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# The mark is set once wineboot has finished: the registry files may still be only in the
# Wine server's memory then, but every later program talks to that server or to its successor.
ready=$WINEPREFIX/.prefix-ready
if [ ! -f "$ready" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    # Tests start in parallel: one of them makes the prefix, the others wait for it.
    (
        flock 9
        if [ ! -f "$ready" ]; then
            wineboot --init >/dev/null 2>&1
            touch "$ready"
        fi
    ) 9>"$WINEPREFIX.lock"
fi
exec wine "$@"
