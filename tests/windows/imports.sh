#!/usr/bin/env bash
# The Windows programs need nothing but Windows: every DLL they import comes with the system
# (no C++ runtime, threads library or SDL beside them). climate-map is a program of the
# desktop (no console window opens with it), climate-snapshot one of the console.
#   bash tests/windows/imports.sh OBJDUMP CLIMATE_MAP_EXE CLIMATE_SNAPSHOT_EXE
set -euo pipefail
objdump=${1:?usage: imports.sh OBJDUMP CLIMATE_MAP_EXE CLIMATE_SNAPSHOT_EXE}
shift
system_dlls=" ADVAPI32.dll GDI32.dll KERNEL32.dll msvcrt.dll USER32.dll WINMM.dll SHELL32.dll ole32.dll "

check() { # program subsystem
    local headers dlls dll
    headers=$("$objdump" -p "$1")
    dlls=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers")
    [ -n "$dlls" ] || { echo "FAIL: $1 imports nothing: not a program objdump can read"; exit 1; }
    for dll in $dlls; do
        [[ "$system_dlls" == *" $dll "* ]] ||
            { echo "FAIL: $(basename "$1") imports $dll, which Windows does not bring"; exit 1; }
    done
    grep -q "^Subsystem.*($2)" <<<"$headers" ||
        { echo "FAIL: $(basename "$1") is not a $2 program"; exit 1; }
    echo "$(basename "$1") ($2): imports" $dlls
}
check "$1" "Windows GUI"
check "$2" "Windows CUI"
