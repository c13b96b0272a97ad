#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""climate-snapshot.exe in a console (Wine's console on a terminal of the test's own): its text
is UTF-8 there, so a Greek file name in a message reads as typed; started with no arguments in
a console of its own, as Explorer starts it, it shows its help and waits for a key before the
window would close; started from a command prompt it is the usual usage error at once.

    python3 tests/windows/console_text.py WINE_RUN WINEPREFIX climate-snapshot.exe
"""
import fcntl
import os
import pty
import re
import select
import struct
import sys
import termios


def fail(why, text=""):
    if text:
        print(text)
    print("FAIL: " + why)
    sys.exit(1)


def plain(raw):
    """The text without the console's cursor moves over blanks (ESC [ n C), its other cursor
    and colour sequences and carriage returns."""
    raw = re.sub(rb"\x1b\[([0-9]*)C", lambda m: b" " * int(m.group(1) or b"1"), raw)
    return re.sub(rb"\x1b\[[0-9;?]*[A-BD-Za-z]|\r", b"", raw).decode("utf-8", "replace")


def console(key, *command):
    """COMMAND on a terminal; KEY is typed once the text asks for a key. The text and the
    exit status."""
    pid, fd = pty.fork()
    if pid == 0:
        # A UTF-8 terminal, wide enough that no message wraps.
        fcntl.ioctl(sys.stdin.fileno(), termios.TIOCSWINSZ, struct.pack("HHHH", 50, 250, 0, 0))
        os.environ["LC_ALL"] = "C.UTF-8"
        os.execvp(command[0], list(command))
    raw, typed = b"", False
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
        if not typed and key and "Press a key" in plain(raw):
            os.write(fd, key.encode())
            typed = True
    _, status = os.waitpid(pid, 0)
    os.close(fd)
    return plain(raw), os.waitstatus_to_exitcode(status)


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: console_text.py WINE_RUN WINEPREFIX climate-snapshot.exe")
    wine_run, prefix, exe = sys.argv[1:]
    # The terminal reads UTF-8, and Wine takes the arguments and writes to it as its locale says.
    os.environ["LC_ALL"] = "C.UTF-8"

    # A Greek name in a message: the console shows its letters, not the bytes in another code
    # page.
    text, status = console("", wine_run, prefix, exe, "--questions-only", "--png",
                           "missing/χάρτης.png")
    said = "climate-snapshot: cannot write 'missing/χάρτης.png'"
    if said not in text:
        fail("the console does not show the Greek name as UTF-8", text)
    if status != 1:
        fail("the unwritable file's run ended with %d, not 1" % status, text)
    print("a Greek file name in the console: " +
          next(line for line in text.splitlines() if "cannot write" in line))

    # No arguments, a console of its own: the help, then the wait for a key, then status 0.
    text, status = console("x", wine_run, prefix, exe)
    if not re.search(r"^Usage: climate-snapshot", text, re.M) or "--legend FILE" not in text:
        fail("started alone in its console it does not show its help", text)
    if "Command" not in text or "Press a key to close this window." not in text:
        fail("the help does not say where to start it and ask for a key", text)
    if status != 0:
        fail("after the key: status %d" % status, text)
    print("started alone in its console: the help, a key, status 0")

    # No arguments from a command prompt, which shares its console: the usage error, no waiting.
    text, status = console("", wine_run, prefix, "cmd", "/c", "Z:" + exe.replace("/", "\\"))
    if "nothing to write" not in text or "Press a key" in text:
        fail("started from a command prompt it is not the usage error", text)
    if status != 2:
        fail("from a command prompt: status %d" % status, text)
    print("started from a command prompt: the usage error, status 2")
    print("PASS")


if __name__ == "__main__":
    main()
