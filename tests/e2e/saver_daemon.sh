#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# climate-map-saver under the X screen saver daemon itself, as a user has it: listed in the
# user's settings, it is the hack the daemon runs when it blanks the screen; the map then
# covers the whole screen at scale 2, the land of the clock at some second after the blanking;
# told to unblank, the daemon ends it, and it is gone within 5 s. The daemon runs no hack as
# root: it runs as the user nobody here.
set -euo pipefail
: "${CLIMATE_SAVER:?path of climate-map-saver}"
source "$(dirname "$0")/e2e_lib.sh"
for tool in xscreensaver xscreensaver-command setpriv; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
SECONDS_TRIED=40
TYPED='7\r0\r1\r1\r1\r'

start_x
# The user's home, which nobody may write; the way to it, which nobody may pass.
chmod 711 "$E2E_WORK"
home=$E2E_WORK/home
mkdir -m 777 "$home"
printf '%s\n' "mode: one" "selected: 0" "timeout: 0:30:00" "lock: False" "splash: False" \
    "programs: $CLIMATE_SAVER --root --month 7 --pace full --hold 600 \\n" >"$home/.xscreensaver"
chmod 666 "$home/.xscreensaver"
as_user() {
    setpriv --reuid=65534 --regid=65534 --clear-groups \
        env -i HOME="$home" DISPLAY="$DISPLAY" TZ=UTC PATH=/usr/bin:/bin "$@"
}

own_start daemon --stdout "$E2E_WORK/daemon.out" --stderr "$E2E_WORK/daemon.log" -- \
    setpriv --reuid=65534 --regid=65534 --clear-groups \
    env -i HOME="$home" DISPLAY="$DISPLAY" TZ=UTC PATH=/usr/bin:/bin xscreensaver -no-splash
daemon_answers() { as_user xscreensaver-command -time >/dev/null 2>&1; }
within 20 daemon_answers || fail "the daemon does not answer: $(tail -c 300 "$E2E_WORK/daemon.log")"

# The lands of the seconds from the blanking on, read on the second and a tick late.
first=$(($(date -u +%s) % 86400))
LANDS=()
for ((second = first; second < first + SECONDS_TRIED; second++)); do
    for late in 0 55; do
        ms=$(((second % 86400) * 1000 + late))
        snapshot "$E2E_WORK/land-$ms.png" --clock-ms "$ms" --type "$TYPED" --passes 10000
        LANDS+=("$E2E_WORK/land-$ms.png")
    done
done

as_user xscreensaver-command -activate >/dev/null || fail "the daemon does not blank"
screen_shows_land() {
    local place
    root_shot "$E2E_WORK/screen.png" || return 1
    convert "$E2E_WORK/screen.png" -crop 1280x960+0+32 +repage -sample '640x480!' \
        "$E2E_WORK/unscaled.png" || return 1
    [ "$(status_text "$E2E_WORK/unscaled.png" 5)" = " 9999" ] || return 1
    place=$(picture centres "$E2E_WORK/unscaled.png" 1 "${LANDS[@]}" 2>/dev/null) || return 1
    LAND=${LANDS[place - 1]}
}
within 30 screen_shows_land ||
    fail "the blanked screen never showed a whole map: $(tail -c 500 "$E2E_WORK/daemon.log")"
echo "the blanked screen shows the map of $(basename "$LAND")"

# The hack, found among the daemon's descendants.
descendants() {
    local child
    for child in $(ps -o pid= --ppid "$1"); do
        echo "$child"
        descendants "$child"
    done
}
hack=""
for pid in $(descendants "${OWN_PID[daemon]}"); do
    [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" != "$(readlink -f "$CLIMATE_SAVER")" ] || hack=$pid
done
[ -n "$hack" ] || fail "no climate-map-saver among the daemon's processes"
as_user xscreensaver-command -deactivate >/dev/null || fail "the daemon does not unblank"
hack_gone() { [ ! -e "/proc/$hack" ] || [ "$(awk '{print $3}' "/proc/$hack/stat")" = Z ]; }
within 5 hack_gone || fail "the hack still runs 5 s after the daemon unblanked"
! grep -i 'climate-map-saver' "$E2E_WORK/daemon.log" ||
    fail "the daemon had something to say about the hack"
echo "PASS"
