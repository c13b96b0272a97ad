#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# climate-snapshot.exe in a console (Wine's console on a terminal of the test's own): its text
# is UTF-8 there, so a Greek file name in a message reads as typed; started with no arguments
# in a console of its own, as Explorer starts it, it shows its help and waits for a key before
# the window would close; started from a command prompt it is the usual usage error at once.
#   bash tests/windows/console_text.sh WINE_RUN WINEPREFIX climate-snapshot.exe
set -euo pipefail
wine_run=${1:?usage: console_text.sh WINE_RUN WINEPREFIX climate-snapshot.exe}
prefix=${2:?usage: console_text.sh WINE_RUN WINEPREFIX climate-snapshot.exe}
exe=${3:?usage: console_text.sh WINE_RUN WINEPREFIX climate-snapshot.exe}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# The terminal reads UTF-8, and Wine takes the arguments and writes to it as its locale says.
export LC_ALL=C.UTF-8

# console KEY COMMAND...: COMMAND on a terminal; KEY is typed once the text asks for a key.
# Prints the text, without the console's cursor and colour sequences, then "status N".
console() {
    python3 - "$@" <<'PYTHON'
import fcntl, os, pty, re, select, struct, sys, termios
key, command = sys.argv[1].encode(), sys.argv[2:]
pid, fd = pty.fork()
if pid == 0:
    # A UTF-8 terminal, wide enough that no message wraps.
    fcntl.ioctl(sys.stdin.fileno(), termios.TIOCSWINSZ, struct.pack("HHHH", 50, 250, 0, 0))
    os.environ["LC_ALL"] = "C.UTF-8"
    os.execvp(command[0], command)
raw, typed = b"", False
# The console moves the cursor over blanks (ESC [ n C) and hides and shows it (ESC [ ? 25 l/h).
forward = lambda m: b" " * int(m.group(1) or b"1")
plain = lambda: re.sub(rb"\x1b\[[0-9;?]*[A-BD-Za-z]|\r", b"",
                       re.sub(rb"\x1b\[([0-9]*)C", forward, raw))
while True:
    ready, _, _ = select.select([fd], [], [], 1.0)
    if not ready:
        continue
    try:
        data = os.read(fd, 4096)
    except OSError:
        break
    if not data:
        break
    raw += data
    if not typed and key and b"Press a key" in plain():
        os.write(fd, key)
        typed = True
_, status = os.waitpid(pid, 0)
sys.stdout.buffer.write(plain() + b"\nstatus %d\n" % os.waitstatus_to_exitcode(status))
PYTHON
}

# A Greek name in a message: the console shows its letters, not the bytes in another code page.
console "" "$wine_run" "$prefix" "$exe" --questions-only --png "missing/χάρτης.png" >"$work/greek"
grep -qF "climate-snapshot: cannot write 'missing/χάρτης.png'" "$work/greek" ||
    { cat "$work/greek"; fail "the console does not show the Greek name as UTF-8"; }
grep -qx "status 1" "$work/greek" || { cat "$work/greek"; fail "the unwritable file's run did not end with 1"; }
echo "a Greek file name in the console: $(grep -F 'cannot write' "$work/greek")"

# No arguments, a console of its own: the help, then the wait for a key, then status 0.
console "x" "$wine_run" "$prefix" "$exe" >"$work/explorer"
grep -q "^Usage: climate-snapshot" "$work/explorer" && grep -qF -- "--legend FILE" "$work/explorer" ||
    { cat "$work/explorer"; fail "started alone in its console it does not show its help"; }
grep -qF "Command" "$work/explorer" && grep -qF "Press a key to close this window." "$work/explorer" ||
    { cat "$work/explorer"; fail "the help does not say where to start it and ask for a key"; }
grep -qx "status 0" "$work/explorer" || { cat "$work/explorer"; fail "after the key: $(tail -n1 "$work/explorer")"; }
echo "started alone in its console: the help, a key, status 0"

# No arguments from a command prompt, which shares its console: the usage error, no waiting.
console "" "$wine_run" "$prefix" cmd /c "Z:${exe//\//\\}" >"$work/prompt"
grep -qF "nothing to write" "$work/prompt" && ! grep -qF "Press a key" "$work/prompt" ||
    { cat "$work/prompt"; fail "started from a command prompt it is not the usage error"; }
grep -qx "status 2" "$work/prompt" || { cat "$work/prompt"; fail "from a command prompt: $(tail -n1 "$work/prompt")"; }
echo "started from a command prompt: the usage error, status 2"
