#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The harness itself. A process the test starts is held for it until it lets it go (ended, it
# stays a zombie of its keeper, so its id is no one else's), and no signal reaches it after
# that; how each one ended is told exactly (a program's exit status 143 is not a SIGTERM); the
# program starts with the signals at their default action unless asked; what a process leaves
# running in its session ends with it, and so does everything of a test whose shell is killed;
# a program that ends on its own says how; the window manager counts as ready only once it has
# framed and mapped a probe window, which a display without one never does.
source "$(dirname "$0")/e2e_lib.sh"
W=$E2E_WORK

own_ended() { ! own_running "$1"; }
# ended NAME: waits up to 10 s for NAME to end.
ended() { within 10 own_ended "$1" || fail "$1 did not end"; }

while IFS='|' read -r command expected; do
    own_start case -- sh -c "$command"
    ended case
    [ "$(own_end_text case)" = "$expected" ] ||
        fail "'$command' was told as '$(own_end_text case)', not '$expected'"
    own_end case
done <<'EOF'
exit 0|exit status 0
exit 3|exit status 3
exit 143|exit status 143
kill -TERM $$|ended by signal 15 (TERM)
kill -INT $$|ended by signal 2 (INT)
kill -KILL $$|ended by signal 9 (KILL)
EOF
echo "ends: exit statuses and signals told apart"

own_start held -- true
ended held
pid=${OWN_PID[held]}
read -r stat <"/proc/$pid/stat" || fail "the ended process's id is gone while held"
stat=${stat##*) }
[ "${stat:0:1}" = Z ] && [ "$(cut -d' ' -f2 <<<"$stat")" = "${OWN_KEEPER[held]}" ] ||
    fail "held after its end, process $pid is '$stat', not a zombie of its keeper"
own_signal held TERM || fail "a held process that has ended cannot be sent a signal"
own_end held
! own_signal held TERM || fail "a process let go was still sent a signal"
echo "held: after its end the id stays a zombie of the keeper; let go, no signal is sent"

# The signals the program starts with ignored, as a bit mask; the keeper's own shell started
# it with INT and QUIT ignored.
printf '#!/bin/sh\nsed -n "s/^SigIgn:\\t//p" /proc/self/status\n' >"$W/ignored.sh"
chmod +x "$W/ignored.sh"
for ignore in "" "INT" "INT HUP"; do
    launch_program --program "$W/ignored.sh" --ignore "$ignore"
    wait_exit 10 || fail "the signal check ended with $PROGRAM_END"
    mask=0
    for name in $ignore; do mask=$((mask | 1 << ($(kill -l "$name") - 1))); done
    [ "$((16#$(cat "$W/stdout")))" -eq "$mask" ] ||
        fail "started ignoring '$ignore', the program ignores the signal mask $(cat "$W/stdout")"
done
echo "signals: the program starts with none ignored, or those asked for"

# family NAME [COMMAND]: a shell that runs COMMAND, then two sleeps, whose ids it writes in $W/NAME.
family() {
    own_start "$1" -- sh -c "$2"' sleep 300 & echo $! >>"$0"; sleep 300 & echo $! >>"$0"; wait' \
        "$W/$1"
    two_lines() { [ "$(wc -l <"$W/$1" 2>/dev/null)" = 2 ]; }
    within 5 two_lines "$1" || fail "$1 did not start its sleeps"
}
# gone PID...: none of them is a sleep of this test any longer.
gone() {
    local pid
    for pid in "$@"; do
        ! grep -qs "^sleep" "/proc/$pid/cmdline" || [ "$(awk '{print $3}' "/proc/$pid/stat")" = Z ] ||
            return 1
    done
}
family plain ""
family stubborn "trap '' TERM;" # the sleeps inherit the ignored TERM: KILL ends them
own_end plain
own_end stubborn
mapfile -t sleeps < <(cat "$W/plain" "$W/stubborn")
within 5 gone "${sleeps[@]}" || fail "processes left behind outlived their keeper: ${sleeps[*]}"
echo "left behind: ended with their keeper, TERM ignored or not"

# inner_test SCRIPT: a test of its own that runs SCRIPT after sourcing this library, in
# $W/inner; its output (both streams) in $W/inner.out.
printf '%s\n' 'source "$E2E_LIB"' 'eval "$INNER_SCRIPT"' >"$W/inner.sh"
inner_test() {
    mkdir -p "$W/inner"
    : >"$W/inner.out"
    own_start inner --stdout "$W/inner.out" --stderr "$W/inner.out" -- env -u CLIMATE_FAILED TMPDIR="$W/inner" \
        E2E_LIB="$E2E_HERE/e2e_lib.sh" INNER_SCRIPT="$1" bash "$W/inner.sh"
}
expect_said() { grep -qF -- "$1" "$W/inner.out" || fail "$2 did not say '$1': $(cat "$W/inner.out")"; }

# A test whose shell is killed takes its processes with it.
inner_test 'own_start sleeper -- sleep 300; echo "sleeper ${OWN_PID[sleeper]}"; sleep 300'
within 10 grep -q '^sleeper ' "$W/inner.out" || fail "the inner test did not start its sleep"
sleeper=$(awk '/^sleeper / {print $2}' "$W/inner.out")
own_signal inner KILL
ended inner
within 5 gone "$sleeper" || fail "a process of a killed test outlived it"
own_end inner
echo "a test killed: its processes end with it"

printf '#!/bin/sh\nexit 0\n' >"$W/ends.sh"
printf '#!/bin/sh\nkill -TERM $$\n' >"$W/killed.sh"
chmod +x "$W/ends.sh" "$W/killed.sh"
for case in "ends.sh|exit status 0" "killed.sh|ended by signal 15 (TERM)"; do
    IFS='|' read -r script said <<<"$case"
    inner_test "launch_program --program $W/$script; within 5 program_gone; expect_running 'in its first second'"
    ended inner
    expect_said "FAIL: the program ended in its first second: $said" "a program ending on its own"
    own_end inner
    inner_test "launch_program --program $W/$script; within 5 program_gone; exit 0"
    ended inner
    expect_said "--- the program had ended on its own: $said" "a test ending after its program"
    own_end inner
done
echo "a program ending on its own: the test says how"

# A display without a window manager maps the probe itself, without a frame.
own_start bare --keep 3 --stderr "$W/bare.log" -- Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>"$W/bare"
within 20 test -s "$W/bare" || fail "no bare X server"
own_start probe --stdout "$W/bare-probe.log" -- env DISPLAY=":$(head -n1 "$W/bare")" \
    xev -name climate-probe -geometry 40x40 -event structure
within 10 grep -q MapNotify "$W/bare-probe.log" || fail "the bare server did not map the probe"
! probe_mapped "$W/bare-probe.log" || fail "a display without a window manager passed the probe"
own_end probe
own_end bare
start_x
framed=false
for log in "$W"/probe-*.log; do
    ! probe_mapped "$log" || framed=true
done
"$framed" || fail "start_x came back without a probe mapped by the window manager"
echo "window manager: ready once it frames and maps a probe; a bare display does not"
echo "PASS"
