#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The Windows programs need nothing but Windows and, for the window, SDL.dll beside them: every
# other DLL they import comes with the system (no C++ runtime or threads library beside them),
# climate-snapshot imports no SDL, and SDL.dll itself only system DLLs. climate-map is a program
# of the desktop (no console window opens with it), climate-snapshot one of the console.
#   bash tests/windows/imports.sh OBJDUMP CLIMATE_MAP_EXE CLIMATE_SNAPSHOT_EXE SDL_DLL
set -euo pipefail
usage="usage: imports.sh OBJDUMP CLIMATE_MAP_EXE CLIMATE_SNAPSHOT_EXE SDL_DLL"
objdump=${1:?$usage}
[ $# -eq 4 ] || { echo "$usage" >&2; exit 2; }
system_dlls="ADVAPI32.dll GDI32.dll KERNEL32.dll msvcrt.dll USER32.dll WINMM.dll SHELL32.dll ole32.dll"

check() { # file allowed-DLLs [subsystem]
    local headers dlls dll
    headers=$("$objdump" -p "$1")
    dlls=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers")
    [ -n "$dlls" ] || { echo "FAIL: $1 imports nothing: not a program objdump can read"; exit 1; }
    for dll in $dlls; do
        [[ " $2 " == *" $dll "* ]] ||
            { echo "FAIL: $(basename "$1") imports $dll, which is neither Windows' nor beside it"; exit 1; }
    done
    if [ -n "${3:-}" ]; then
        grep -q "^Subsystem.*($3)" <<<"$headers" ||
            { echo "FAIL: $(basename "$1") is not a $3 program"; exit 1; }
    fi
    echo "$(basename "$1")${3:+ ($3)}: imports" $dlls
}
check "$2" "$system_dlls SDL.dll" "Windows GUI"
grep -q 'DLL Name: SDL.dll' < <("$objdump" -p "$2") ||
    { echo "FAIL: $(basename "$2") does not load SDL from SDL.dll"; exit 1; }
check "$3" "$system_dlls" "Windows CUI"
check "$4" "$system_dlls"
