# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""Starts one process for a test and holds it, so that the test can only ever signal its own.

  keeper.py DIR [--stdout FILE] [--stderr FILE] [--close FD]... [--keep FD]...
            [--ignore SIGNAL]... [--cwd DIR] [--core] -- COMMAND [ARGUMENT...]

COMMAND runs as this process's child, in a session of its own, with every signal at its default
action (a shell starts background commands with SIGINT and SIGQUIT ignored; a user's desktop does
not) bar those named with --ignore, which it starts with ignored. Its standard input is
the keeper's, its output and error the keeper's or the files named (appended to), without
those named with --close; of the other descriptors it keeps those named with --keep, so that
no process the test starts holds another's pipes. With --core it may dump core, in the
directory --cwd names (where it starts). DIR/release must be a FIFO made before the start.

  DIR/pid      the child's process id, written once it runs
  DIR/status   written the moment it ends: "exit N", or "signal N NAME", with " core" when it
               left a core dump
  DIR/release  a byte written to it releases the child

Until released, an ended child stays unreaped: the kernel gives its id to no other process, and
no new process group can take that id either. So a signal the test sends to DIR/pid's id, or to
the process group of that id, can only reach this child or what it started in its session. On
release, whatever is left of the group is killed (and named on standard error), the child is
reaped and the keeper ends. It does the same when the test's shell ends or when it is asked to
end itself (SIGTERM, SIGHUP, SIGINT), so that nothing the test started outlives it.
"""
import argparse
import ctypes
import os
import resource
import select
import signal
import subprocess
import sys

PR_SET_PDEATHSIG = 1


def parse():
    parser = argparse.ArgumentParser(prog="keeper.py")
    parser.add_argument("dir")
    parser.add_argument("--stdout")
    parser.add_argument("--stderr")
    parser.add_argument("--cwd")
    parser.add_argument("--core", action="store_true")
    parser.add_argument("--close", type=int, action="append", default=[])
    parser.add_argument("--keep", type=int, action="append", default=[])
    parser.add_argument("--ignore", action="append", default=[])
    arguments = sys.argv[1:]
    if "--" not in arguments or arguments.index("--") == len(arguments) - 1:
        parser.error("no command after --")
    split = arguments.index("--")
    options = parser.parse_args(arguments[:split])
    options.command = arguments[split + 1:]
    return options


def signal_number(name):
    name = name.upper()
    return signal.Signals[name if name.startswith("SIG") else "SIG" + name]


def write_file(path, text):
    # Written whole and then renamed, so that a reader sees all of it or nothing.
    with open(path + ".new", "w") as file:
        file.write(text + "\n")
    os.rename(path + ".new", path)


def describe(result):
    if result.si_code == os.CLD_EXITED:
        return f"exit {result.si_status}"
    name = signal.Signals(result.si_status).name
    core = " core" if result.si_code == os.CLD_DUMPED else ""
    return f"signal {result.si_status} {name}{core}"


def group_members(group):
    """The processes of the process group, the child itself (even as a zombie) included."""
    members = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as file:
                fields = file.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        # After the name: state, parent, process group.
        if int(fields[2]) == group and fields[0] != "Z":
            members.append(int(entry))
    return members


class Ended(Exception):
    """The keeper was asked to end, or its test's shell has gone."""


def ask_to_end(number, frame):
    raise Ended()


def end_group(group, status, why, command):
    """Ends what is left of the child's process group: politely, then for good after 2 s."""
    left = [pid for pid in group_members(group) if pid != group or status is None]
    if not left:
        return
    if status is not None:
        print(f"keeper: {command} left processes {left} running when {why}; ending them",
              file=sys.stderr)
    for number in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(group, number)
        except ProcessLookupError:
            return
        for _ in range(200):
            if not [pid for pid in group_members(group) if pid != group or status is None]:
                return
            select.select([], [], [], 0.01)


def main():
    options = parse()
    here = os.path.abspath(options.dir)
    parent = os.getppid()
    # The test's shell ending ends the keeper, and with it the child.
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
    for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(number, ask_to_end)

    # Opened before the child starts: a release sent at once still finds a reader.
    release = os.open(os.path.join(here, "release"), os.O_RDONLY | os.O_NONBLOCK)
    ignored = {signal_number(name) for name in options.ignore}
    if options.core:
        _, hard = resource.getrlimit(resource.RLIMIT_CORE)
        resource.setrlimit(resource.RLIMIT_CORE, (hard, hard))

    def prepare_child():
        for number in signal.valid_signals():
            if number not in (signal.SIGKILL, signal.SIGSTOP):
                signal.signal(number, signal.SIG_IGN if number in ignored else signal.SIG_DFL)
        for fd in options.close:
            os.close(fd)

    outputs = [open(path, "ab") if path else None for path in (options.stdout, options.stderr)]
    try:
        # Kept for as long as the keeper runs: a Popen let go polls its child, which would
        # reap one that has ended.
        process = subprocess.Popen(options.command, stdout=outputs[0], stderr=outputs[1],
                                   cwd=options.cwd, pass_fds=options.keep, close_fds=True,
                                   start_new_session=True, preexec_fn=prepare_child)
    except OSError as error:
        print(f"keeper: cannot start {options.command[0]}: {error}", file=sys.stderr)
        write_file(os.path.join(here, "status"), "exit 127")
        return 1
    child = process.pid
    for fd in options.keep:
        os.close(fd)
    for output in outputs:
        if output:
            output.close()
    write_file(os.path.join(here, "pid"), str(child))

    ended = os.pidfd_open(child)
    status = None
    why = "it was released"
    try:
        if os.getppid() != parent:
            raise Ended()
        while True:
            ready, _, _ = select.select([ended, release] if status is None else [release],
                                        [], [], 1.0)
            if os.getppid() != parent:
                raise Ended()
            if ended in ready and status is None:
                status = describe(os.waitid(os.P_PID, child, os.WEXITED | os.WNOWAIT))
                write_file(os.path.join(here, "status"), status)
            if release in ready:
                break
    except Ended:
        why = "its test ended"
    for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(number, signal.SIG_IGN)
    # The group's id is the child's, which stays reserved until it is reaped below.
    end_group(child, status, why, options.command[0])
    reaped = os.waitid(os.P_PID, child, os.WEXITED)
    process.returncode = reaped.si_status  # reaped here, not by the Popen
    if status is None:
        write_file(os.path.join(here, "status"), describe(reaped))
    return 0


if __name__ == "__main__":
    sys.exit(main())
