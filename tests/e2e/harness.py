# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""The harness itself (realwindow.py). How each process a test starts ended is told exactly (an
exit status of 143 is not a SIGTERM); ended, it stays a zombie of the test until let go, and no
signal reaches its id after that; the program starts with every signal at its default action
and none blocked, whatever the test's own process ignores, unless asked to ignore some; what a
process leaves running in its session ends with it, and so does everything of a test that is
killed outright; a program that ends on its own is said to have, and how; runs side by side
keep apart and say their lines in order; a test says PASS, FAIL (status 1, its folder kept in
CLIMATE_FAILED with its pictures, and where said) or SKIP (77); the window manager counts as
ready only once it has framed and mapped a probe window, which a display without one never
does.
"""
import os
import signal
import sys
import textwrap
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import realwindow  # noqa: E402
from realwindow import fail, within  # noqa: E402

ENDS = [("exit 0", "exit 0", "exit status 0"),
        ("exit 3", "exit 3", "exit status 3"),
        ("exit 143", "exit 143", "exit status 143"),
        ("kill -TERM $$", "signal 15 SIGTERM", "ended by signal 15 (TERM)"),
        ("kill -INT $$", "signal 2 SIGINT", "ended by signal 2 (INT)"),
        ("kill -KILL $$", "signal 9 SIGKILL", "ended by signal 9 (KILL)"),
        ("ulimit -c 0; kill -SEGV $$", "signal 11 SIGSEGV", "ended by signal 11 (SEGV)")]


def proc_stat(pid):
    """The fields of /proc/PID/stat after the name (state, parent, group, session...), or
    None when there is no such process."""
    try:
        with open(f"/proc/{pid}/stat") as file:
            return file.read().rsplit(")", 1)[1].split()
    except (OSError, IndexError):
        return None


def gone(pids):
    """None of PIDS is a live process any longer (a zombie is not)."""
    return all((proc_stat(pid) or ["X"])[0] in "ZX" for pid in pids)


def ends(t):
    for command, end, words in ENDS:
        case = t.own("case", ["sh", "-c", command])
        if case.wait(10) != end or case.words() != words:
            fail(f"'{command}' was told as '{case.ended()}' ({case.words()}), not '{end}'")
        case.release()
    t.say("ends: exit statuses and signals told apart")


def held(t):
    case = t.own("held", ["true"])
    if case.wait(10) is None:
        fail("true did not end")
    stat = proc_stat(case.pid)
    if not stat or stat[0] != "Z" or int(stat[1]) != os.getpid():
        fail(f"held after its end, process {case.pid} is {stat}, not a zombie of the test")
    if not case.signal("TERM"):
        fail("a held process that has ended cannot be sent a signal")
    case.release()
    if proc_stat(case.pid) and proc_stat(case.pid)[1] == str(os.getpid()):
        fail(f"let go, process {case.pid} is still the test's")
    if case.signal("TERM"):
        fail("a process let go was still sent a signal")
    t.say("held: after its end the id stays a zombie of the test; let go, no signal is sent")


def dispositions(t):
    """The program starts with every signal at its default action and none blocked, though
    the test's own process ignores and blocks some, or with those asked for ignored."""
    script = t.path("signals.sh")
    with open(script, "w") as file:
        file.write('#!/bin/sh\nsed -n "s/^\\(SigIgn\\|SigBlk\\):\\t//p" /proc/self/status\n')
    os.chmod(script, 0o755)
    before = {number: signal.signal(number, signal.SIG_IGN)
              for number in (signal.SIGINT, signal.SIGQUIT, signal.SIGUSR1, signal.SIGPIPE)}
    blocked = signal.pthread_sigmask(signal.SIG_BLOCK, [signal.SIGUSR2])
    try:
        for ignore in ((), ("INT",), ("INT", "HUP")):
            app = t.launch(program=script, ignore=ignore)
            end = app.wait_exit(10)
            if end != "exit 0":
                fail(f"the signal check ended with {end}")
            mask = sum(1 << (signal.Signals["SIG" + name] - 1) for name in ignore)
            got = app.stdout().split()
            if got != [f"{0:016x}", f"{mask:016x}"]:  # blocked, then ignored
                fail(f"started ignoring {ignore or 'none'}, the program ignores and blocks the "
                     f"signal masks {got}")
    finally:
        signal.pthread_sigmask(signal.SIG_SETMASK, blocked)
        for number, handler in before.items():
            signal.signal(number, handler)
    t.say("signals: the program starts with none ignored or blocked, or those asked for ignored,"
          " whatever the test ignores")


def family(t, name, before=""):
    """A shell that runs BEFORE, then two sleeps, whose ids it writes in work/NAME."""
    path = t.path(name)
    process = t.own(name, ["sh", "-c", before + ' sleep 300 & echo $! >>"$0"; sleep 300 & '
                           'echo $! >>"$0"; wait', path])
    if not within(5, lambda: len(realwindow.read_text(path).split()) == 2):
        fail(f"{name} did not start its sleeps")
    return process, [int(pid) for pid in realwindow.read_text(path).split()]


def left_behind(t):
    plain, sleeps = family(t, "plain")
    stubborn, more = family(t, "stubborn", "trap '' TERM;")  # TERM ignored: KILL ends them
    plain.release()
    stubborn.release()
    if not gone(sleeps + more):
        fail(f"processes left behind outlived their holder: {sleeps + more}")
    t.say("left behind: ended with the process that left them, TERM ignored or not")


def inner_test(t, body, tools="()", env=None):
    """A test of its own (its output in work/inner.out), whose BODY is the test function's,
    written with realwindow as a test is; its Owned."""
    script = t.path("inner.py")
    head = textwrap.dedent(f"""\
        import sys, time
        sys.path.insert(0, {os.path.dirname(os.path.abspath(__file__))!r})
        import realwindow
        from realwindow import fail

        def test(t):
        """)
    with open(script, "w") as file:
        file.write(head + textwrap.indent(textwrap.dedent(body), "    ")
                   + f"\nrealwindow.main(test, tools={tools})\n")
    out = t.path("inner.out")
    open(out, "w").close()
    environment = dict(t.environment, TMPDIR=t.path("inner-tmp"))
    environment.pop("CLIMATE_FAILED", None)
    environment.update(env or {})
    os.makedirs(environment["TMPDIR"], exist_ok=True)
    return t.own("inner", [sys.executable, script], stdout=out, stderr=out, env=environment)


def said(t):
    return realwindow.read_text(t.path("inner.out"))


def expect_said(t, text, what):
    if text not in said(t):
        fail(f"{what} did not say '{text}': {said(t)}")


def killed_test(t):
    sleep = t.path("sleep")
    inner = inner_test(t, f"""\
        sleeper = t.own("sleeper", ["sh", "-c", 'sleep 300 & echo $! >"$0"; wait', {sleep!r}])
        print(f"sleeper {{sleeper.pid}}", flush=True)
        time.sleep(300)
        """)

    def pids():
        """The sleeper's id (the inner test says it) and its sleep's (the sleeper writes it)."""
        sleeper = [line.split()[1] for line in said(t).splitlines()
                   if line.startswith("sleeper ")]
        sleeps = realwindow.read_text(sleep).split()
        return sleeper and sleeps and [int(sleeper[0]), int(sleeps[0])]
    found = within(10, pids)
    if not found:
        fail(f"the inner test did not start its sleeper and its sleep: {said(t)!r}")
    inner.signal("KILL")
    if inner.wait(10) != "signal 9 SIGKILL":
        fail(f"the inner test ended with {inner.ended()}")
    inner.release()
    if not within(5, lambda: gone(found)):
        fail(f"processes of a killed test outlived it: {found}")
    t.say("a test killed outright: its processes and what they started end with it")


def ending_on_its_own(t):
    for name, script, words in (("ends.sh", "exit 0", "exit status 0"),
                                ("killed.sh", "kill -TERM $$", "ended by signal 15 (TERM)")):
        path = t.path(name)
        with open(path, "w") as file:
            file.write(f"#!/bin/sh\n{script}\n")
        os.chmod(path, 0o755)
        for body, expected in (
                (f"app = t.launch(program={path!r})\n"
                 "realwindow.within(5, lambda: not app.running())\n"
                 "app.expect_running('in its first second')\n",
                 f"FAIL: the program ended in its first second: {words}"),
                (f"app = t.launch(program={path!r})\n"
                 "realwindow.within(5, lambda: not app.running())\n",
                 f"--- the program had ended on its own: {words}")):
            inner = inner_test(t, body)
            inner.wait(30)
            inner.release()
            expect_said(t, expected, "a program ending on its own")
    t.say("a program ending on its own: the test says how")


def outcomes(t):
    """PASS, FAIL with the folder kept and said, SKIP with 77, each with its status."""
    for number, (body, tools, status, text) in enumerate((
            ("pass\n", "()", "exit 0", "PASS"),
            ("raise realwindow.Skip('no such thing here')\n", "()", "exit 77",
             "SKIP: no such thing here"),
            ("pass\n", "('no-such-tool-here',)", "exit 77",
             "SKIP: no-such-tool-here is not installed"),
            ("t.keep('picture', (2, 1, bytes(6)))\nfail('as asked')\n", "()", "exit 1",
             "FAIL: as asked\n--- program stderr:\n--- pictures and logs kept in "),
            ("raise ValueError('a fault of the test')\n", "()", "exit 1",
             "FAIL: the test itself failed"))):
        failed = t.path(f"failed-{number}")
        inner = inner_test(t, body, tools, env={"CLIMATE_FAILED": failed})
        end = inner.wait(30)
        inner.release()
        if end != status or text not in said(t):
            fail(f"an inner test whose body is {body.strip()!r} ended with {end}, not {status},"
                 f" saying {said(t)!r}, not {text!r}")
        kept = os.path.join(failed, "picture.png")
        if "as asked" in body and (f"kept in {failed}\n" not in said(t) or not os.path.exists(
                kept) or realwindow.picture.load_file(kept) != (2, 1, bytes(6))):
            fail(f"the failed test's picture is not kept in {failed}, or not said: {said(t)}")
    t.say("outcomes: PASS 0, FAIL 1 with its folder and pictures kept, SKIP 77")


def lanes(t):
    """Runs side by side: each its own display; their lines said in the lanes' order once all
    have ended; the first failure raised, a failed lane's pictures kept in its folder."""
    parent = realwindow.Lane("parent", t.path("parent"))
    displays = {}

    def one(lane):
        displays["one"] = lane.display
        lane.say("a")
        time.sleep(0.5)  # the other lane says its line meanwhile
        lane.say("b")

    def two(lane):
        displays["two"] = lane.display
        lane.say("c")
        lane.keep("picture", (1, 1, bytes(3)))
        fail("as asked")
    try:
        realwindow.side_by_side(parent, [("one", one), ("two", two)])
        fail("a failed lane did not fail the runs side by side")
    except realwindow.Fail as failure:
        if str(failure) != "two: as asked":
            raise
    kept = os.path.join(parent.work, "two", "picture.png")
    if parent.lines != ["one: a", "one: b", "two: c"] or displays["one"] == displays["two"] \
            or not os.path.exists(kept):
        fail(f"side by side, the lanes said {parent.lines} on {displays}, kept "
             f"{os.listdir(os.path.join(parent.work, 'two'))}")
    parent.finish(failed=False)
    t.say("side by side: a display each, lines in order, the first failure, its pictures kept")


def window_manager(t):
    # A display without a window manager maps the probe itself, without a frame.
    bare, display = t.start_server("bare", screen="640x480")
    probe, log = t.probe("bare", display=display)
    if not within(10, lambda: "MapNotify" in realwindow.read_text(log)):
        fail("the bare server did not map the probe")
    if realwindow.probe_mapped(log):
        fail("a display without a window manager passed the probe")
    probe.release()
    bare.release()
    t.start_x()
    logs = [os.path.join(t.work, name) for name in os.listdir(t.work)
            if name.startswith("probe-") and name != "probe-bare.log"]
    if not any(realwindow.probe_mapped(log) for log in logs):
        fail("start_x came back without a probe mapped by the window manager")
    t.say("window manager: ready once it frames and maps a probe; a bare display does not")


def test(t):
    started = time.monotonic()
    for check in (ends, held, dispositions, left_behind, killed_test, ending_on_its_own,
                  outcomes, lanes, window_manager):
        check(t)
    t.say(f"in {time.monotonic() - started:.1f} s")


if __name__ == "__main__":
    realwindow.main(test)
