#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by the tests of the Windows programs under Wine, after ../e2e/e2e_lib.sh: CLIMATE_MAP
# and CLIMATE_SNAPSHOT are then commands that run the .exe files under Wine (wine-run.sh).
#
# WINE_DISPLAYS=FIRST-LAST keeps the X server to that range of display numbers, on a machine
# where other X servers hold numbers of their own; without it the server picks one.

# start_x_once, keeping to WINE_DISPLAYS when it is set.
if [ -n "${WINE_DISPLAYS:-}" ]; then
    start_x_once() {
        local number first=${WINE_DISPLAYS%-*} last=${WINE_DISPLAYS#*-}
        for ((number = first; number <= last; number++)); do
            [ ! -e "/tmp/.X$number-lock" ] && [ ! -e "/tmp/.X11-unix/X$number" ] || continue
            own_start xvfb --stderr "$E2E_WORK/xvfb.log" -- \
                Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp -noreset
            E2E_SERVICES+=(xvfb)
            DISPLAY=":$number"
            export DISPLAY
            unset WAYLAND_DISPLAY SDL_VIDEODRIVER
            # Another server may have taken the number meanwhile (its lock file names it, and
            # this one gives up): start_x tries again.
            within 20 xdpyinfo_ok && [ "$(tr -d ' ' <"/tmp/.X$number-lock")" = "${OWN_PID[xvfb]}" ] &&
                start_window_manager
            return
        done
        echo "no free display in $WINE_DISPLAYS" >"$E2E_WORK/xvfb.log"
        return 1
    }
    xdpyinfo_ok() { xdpyinfo >/dev/null 2>&1; }
fi

# start_program starts again after a start that Wine itself failed.
# shellcheck disable=SC2034 # read by e2e_lib.sh
E2E_UNDER_WINE=1
# A Wine prefix of this test's own, a copy of the build's (made on the first program run in
# it), and its Wine server ended with the test.
: "${CLIMATE_WINE_TEMPLATE:?Wine prefix of the build}"
"$CLIMATE_SNAPSHOT" --help >/dev/null 2>&1 || true
cp -a "$CLIMATE_WINE_TEMPLATE" "$E2E_WORK/wine" || fail "cannot copy the Wine prefix"
export CLIMATE_WINEPREFIX=$E2E_WORK/wine
wine_cleanup() {
    local status=$?
    set +e # e2e_cleanup takes the test's status from $?, which a failing (exit) must not end
    end_program_at_exit
    WINEPREFIX=$CLIMATE_WINEPREFIX wineserver -k 2>/dev/null
    (exit "$status")
    e2e_cleanup
}
trap wine_cleanup EXIT

# A PC keyboard's Pause key gives Break with Ctrl held, which Windows delivers as its own key
# (scan code 46 hexadecimal, that of Scroll Lock). Wine's X keyboard driver instead makes Ctrl
# with the X server's Pause key into Ctrl+Num Lock, the other Pause combination. The X server
# gets a key of its own for Break, as Wine reads the keyboard when a program starts: press
# ctrl+Break for Ctrl+Break.
add_break_key() {
    xmodmap -e "keycode 93 = Break" || fail "cannot give the X server a Break key"
}

# Once the display is there: the Break key, and a first program in the test's prefix on the
# real clock (Wine's desktop of the prefix takes the display of the first program; the first
# program run under libfaketime would take the prefix for an old one and update it, in a
# window of its own).
x_started() {
    add_break_key
    "$CLIMATE_SNAPSHOT" --help >/dev/null 2>&1 || true
}

# window_named NAME: the id of a visible window with that title, waiting up to 10 s for one.
window_named() {
    timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -n1
}

# start_wine_dialogue [start_program arguments]: start_dialogue, then the focus again once Wine
# has taken it up (window_settled).
start_wine_dialogue() {
    start_dialogue "$@"
    window_settled
}

# --- The scenarios: what differs under Wine from the Linux window's driver (e2e_lib.sh) --------
# shellcheck disable=SC2034 # read by e2e_lib.sh's driver
FRONT_END=wine
# Full screen is a borderless window over the screen, the picture at the largest whole scale
# (the screen's mode stays). No box to click: the error box is the system's own.
# shellcheck disable=SC2034 # read by e2e_lib.sh's driver
DRIVER_CAPABILITIES="close cpu position full-screen=whole"
ERROR_BOX_TITLE="Unhandled Error #9"

# Keys typed while Wine is still activating its window are lost: the focus again once it has.
window_settled() {
    nap 1
    focus_window
}

# Ctrl+Break is a key of its own here (add_break_key).
x_key() { echo "$1"; }

# The system's box, a window of its own titled with the error.
error_box_window() { xdotool search --onlyvisible --name "^$ERROR_BOX_TITLE\$" 2>/dev/null | head -n1; }
driver_box() { if [ -n "$(error_box_window)" ]; then answer shown; else answer none; fi; }

# The key goes to the box, which has the focus once it is up.
driver_answer() {
    local box
    box=$(error_box_window)
    [ -z "$box" ] || timeout 5 xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
    driver_keys "$1"
}

# A clean end leaves no box behind either.
driver_clean() {
    local problem
    problem=$(clean_end_problem)
    [ -n "$problem" ] || [ -z "$(error_box_window)" ] || problem="the box outlived the program"
    [ -z "$problem" ] || refuse "$problem"
}
