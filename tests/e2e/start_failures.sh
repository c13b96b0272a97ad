#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# A start that cannot open the window prints "Unable to init SDL: ..." and ends with status 100,
# with nothing else on stderr or stdout (libraries that SDL probes stay quiet), whether there is
# no display or the video driver asked for cannot be used; one whose logic thread cannot start
# prints "Unable to create thread: ..." and ends with a non-zero status (reporting that failure
# as success would hide it).
source "$(dirname "$0")/e2e_lib.sh"
: "${FAILING_THREAD_START:?path of the preloadable failing_thread_start library}"

# run_failing EXPECTED_STATUS PATTERN VAR=value...: the program must end at once, as stated.
run_failing() {
    local want=$1 pattern=$2
    shift 2
    local status=0
    env -u WAYLAND_DISPLAY "$@" timeout 20 "$CLIMATE_MAP" >"$E2E_WORK/stdout" 2>"$E2E_WORK/stderr" ||
        status=$?
    [ "$status" -ne 124 ] || fail "[$*] the program did not end"
    [ "$status" -eq "$want" ] || fail "[$*] exit status $status, not $want"
    grep -qE "$pattern" "$E2E_WORK/stderr" || fail "[$*] stderr lacks '$pattern': $(cat "$E2E_WORK/stderr")"
    [ "$(wc -l <"$E2E_WORK/stderr")" -eq 1 ] || fail "[$*] more than that on stderr: $(cat "$E2E_WORK/stderr")"
    [ ! -s "$E2E_WORK/stdout" ] || fail "[$*] printed on stdout: $(cat "$E2E_WORK/stdout")"
    echo "[$*] status $status: $(grep -E "$pattern" "$E2E_WORK/stderr")"
}

run_failing 100 '^Unable to init SDL: .+$' SDL_VIDEODRIVER=none DISPLAY=:0
run_failing 100 '^Unable to init SDL: .+$' -u SDL_VIDEODRIVER DISPLAY=:999999
run_failing 100 '^Unable to init SDL: .+$' -u SDL_VIDEODRIVER -u DISPLAY
# Without XDG_RUNTIME_DIR the Wayland client library has its own complaint.
run_failing 100 '^Unable to init SDL: .+$' -u SDL_VIDEODRIVER -u DISPLAY -u XDG_RUNTIME_DIR
run_failing 100 '^Unable to init SDL: .+$' -u DISPLAY -u XDG_RUNTIME_DIR SDL_VIDEODRIVER=x11
run_failing 100 '^Unable to init SDL: .+$' -u DISPLAY -u XDG_RUNTIME_DIR SDL_VIDEODRIVER=wayland
run_failing 100 '^Unable to init SDL: .+$' SDL_VIDEODRIVER=no-such-driver DISPLAY=:999999

start_x
run_failing 1 '^Unable to create thread: .+$' LD_PRELOAD="$FAILING_THREAD_START"
echo "PASS"
