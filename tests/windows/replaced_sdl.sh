#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# SDL.dll is the user's to replace, as its licence asks: climate-map.exe in a folder of its own
# with another build of SDL 1.2 from the same source (other compiler options, so other bytes)
# as its SDL.dll loads that one, shows the window and the typed answers as climate-snapshot draws
# it, and closes with status 0.
source "$(dirname "$0")/../e2e/e2e_lib.sh"
source "$(dirname "$0")/wine_lib.sh"
: "${CLIMATE_MAP_EXE:?climate-map.exe itself}"
: "${CLIMATE_SDL_DLL:?the SDL.dll the build ships}"
: "${CLIMATE_SDL_REPLACEMENT:?another build of SDL.dll}"
: "${CLIMATE_WINE_RUN:?cmake/wine-run.sh}"
start_x

folder="$E2E_WORK/unpacked"
mkdir "$folder"
cp "$CLIMATE_MAP_EXE" "$folder/climate-map.exe"
cp "$CLIMATE_SDL_REPLACEMENT" "$folder/SDL.dll"
cmp -s "$folder/SDL.dll" "$CLIMATE_SDL_DLL" && fail "the replacement is the shipped SDL.dll itself"
printf '#!/bin/sh\nexec "%s" "%s" "%s"\n' "$CLIMATE_WINE_RUN" "$CLIMATE_WINEPREFIX" \
    "$folder/climate-map.exe" >"$E2E_WORK/run-replaced.sh"
chmod +x "$E2E_WORK/run-replaced.sh"

start_wine_dialogue --program "$E2E_WORK/run-replaced.sh"
# The process maps the DLL it loaded; Wine's process keeps the wrapper's id.
loaded=$(grep -o '/[^ ]*SDL\.dll$' "/proc/$APP_PID/maps" | sort -u)
[ "$loaded" = "$folder/SDL.dll" ] || fail "the program loaded '$loaded', not $folder/SDL.dll"
# Four answers and the fifth typed: the page of all five answered, but for the input cursor.
answer_questions 7 0 1 1
type_text 1
snapshot "$E2E_WORK/expected.png" --questions-only --type '7\r0\r1\r1\r1\r'
within 10 shows_typed "$E2E_WORK/expected.png" || fail "with the replaced SDL.dll the window does not show the typed answers"
close_program "closing with the replaced SDL.dll"
echo "PASS: another build of SDL.dll, loaded from the program's folder; status 0"
