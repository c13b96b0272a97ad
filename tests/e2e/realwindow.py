# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""The real window's tests, on Linux and under Wine: a private X server with a window manager,
the program under test started and driven as a user would, and its pixels read in memory.

    import realwindow

    def test(t):
        t.start_x()
        app = t.start_dialogue(clock="12:00:02")
        app.type("7")
        ...

    realwindow.main(test)

main() prints PASS, "FAIL: why" (status 1) or "SKIP: why" (status 77, a tool is missing); a
failed test's work folder (pictures, logs, the program's output) is copied to CLIMATE_FAILED
(CTest names one under the build tree for each test) and its place said.

Processes. Every process a test starts (the X server, the window manager, the program, a
helper) is a child of the test's own process, in a session of its own, with every signal at its
default action (bar those asked to start ignored) and an empty signal mask. The test reaps none
until it lets it go (`Owned.release`): ended, it stays a zombie, so its id, and the id of its
process group and session, is given to no other process. So a signal the test sends reaches a
process of this test or none, and how it ended is read exactly from the kernel (waitid without
reaping): "exit N", or "signal N NAME" with " core" when it dumped one (an exit status of 143
is not a SIGTERM). Let go, whatever is left in its session is ended (TERM, then KILL after 2 s)
and it is reaped. A small guard process holds the list of sessions; should the test itself be
killed (even by SIGKILL), the guard ends what is left in them, so that nothing a test started
outlives it. So keeper.py, the process per child that the shell harness needed for this, is
not needed here: a Popen kept unreaped holds the id as its keeper did, waitid's WNOWAIT tells
the end without reaping, a pidfd wakes the test the moment it comes, and the guard does what
the keeper did when its test's shell died (keeper.py goes with the last shell test).

The display. Xvfb on a number from 100 up that no server holds, chosen under a lock shared by
every test of the machine (two servers picking numbers at one moment race for them), told
ready through -displayfd, with -noreset; then openbox, ready only once it has framed and mapped
a probe window. Pictures are read in process through Xlib (ctypes): one GetImage request of
the window or the root, which the server answers between requests, so a picture never shows
half of one drawing request (a read of Xvfb's -fbdir file could). They are kept in memory as
(width, height, RGB bytes), the form picture.py takes, and written as PNG only when asked or
when the test fails (`Test.keep`). Several Tests may run at once in threads, each with its own
display: DISPLAY is only in each Test's `environment`.

The scenarios. `LinuxDriver` is the scenario engine's driver for this window (tests/e2e/
scenario.py runs a scenario with it); a front end that differs (Wine) derives from it. `Seeds`
finds the land a slow start drew, by the engine's rule.
"""
import ctypes
import ctypes.util
import fcntl
import glob
import itertools
import os
import resource
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import traceback
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SCENARIOS = os.path.join(os.path.dirname(HERE), "scenarios")
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, SCENARIOS)
import engine  # noqa: E402  (the rules of the pinned clock)
import picture  # noqa: E402

SCREEN = "1280x1024"
KEY_DELAY_MS = 40
TOOLS = ("Xvfb", "openbox", "xev", "xdotool", "wmctrl", "convert")
DISPLAY_LOCK = "/tmp/climate-e2e-display.lock"  # where X servers keep their sockets too
FIRST_DISPLAY = 100


class Fail(engine.Failure):
    """The test failed: what it found (a failure of a scenario's step too)."""


class Skip(Exception):
    """The test cannot run here: why."""


def fail(why):
    raise Fail(why)


within = engine.within  # asks a condition until it holds or the time is up


def end_words(end):
    """"exit N" / "signal N NAME [core]" in words: "exit status N", "ended by signal N (NAME)"."""
    if not end:
        return "still running"
    words = end.split()
    if words[0] == "exit":
        return f"exit status {words[1]}"
    core = ", core dumped" if words[-1] == "core" else ""
    return f"ended by signal {words[1]} ({words[2].removeprefix('SIG')}){core}"


def status_code(end):
    """The status a shell gives END: N, or 128 + N for a signal."""
    how, number = end.split()[:2]
    return int(number) + (0 if how == "exit" else 128)


# --- Processes the test owns ---------------------------------------------------------------------

GUARD = r"""
import os, signal, sys
for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
    signal.signal(number, signal.SIG_IGN)
held, done = set(), False
for line in sys.stdin:
    word = line.strip()
    if word == "done":
        done = True
    elif word.startswith("-"):
        held.discard(int(word[1:]))
    elif word:
        held.add(int(word))
if not done:
    for entry in os.listdir("/proc"):
        try:
            with open(f"/proc/{entry}/stat") as file:
                fields = file.read().rsplit(")", 1)[1].split()
        except (OSError, IndexError):
            continue
        # A process of one of the test's sessions: its group and its session are the leader's.
        if int(fields[2]) in held and int(fields[3]) == int(fields[2]):
            try:
                os.kill(int(entry), signal.SIGKILL)
            except OSError:
                pass
"""


def _describe(result):
    if result.si_code == os.CLD_EXITED:
        return f"exit {result.si_status}"
    core = " core" if result.si_code == os.CLD_DUMPED else ""
    return f"signal {result.si_status} {signal.Signals(result.si_status).name}{core}"


def session_members(session):
    """The live (not zombie) processes of the session SESSION, by id."""
    members = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as file:
                fields = file.read().rsplit(")", 1)[1].split()
        except (OSError, IndexError):
            continue
        if int(fields[3]) == session and fields[0] not in "ZX":
            members.append(int(entry))
    return members


class Owned:
    """A process of the test's, held unreaped until released."""

    def __init__(self, name, popen, release_hook):
        self.name, self.popen, self.pid = name, popen, popen.pid
        self.end = None  # "exit N", "signal N NAME [core]" once seen
        self.ended_at = None  # time.time() when the test saw the end
        self.released = False
        self._pidfd = os.pidfd_open(self.pid)
        self._release_hook = release_hook

    def ended(self):
        """How it ended ("exit N", "signal N NAME [core]"), or None while it runs."""
        if self.end is None and not self.released:
            try:
                result = os.waitid(os.P_PID, self.pid, os.WEXITED | os.WNOHANG | os.WNOWAIT)
            except ChildProcessError:
                result = None
            if result is not None:
                self.end, self.ended_at = _describe(result), time.time()
        return self.end

    def running(self):
        return not self.released and self.ended() is None

    def wait(self, seconds):
        """Waits up to SECONDS for the end (woken by the kernel the moment it comes): how it
        ended, or None."""
        deadline = time.monotonic() + seconds
        while self.ended() is None and not self.released:
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            select.select([self._pidfd], [], [], left)
        return self.end

    def words(self):
        """How it ended in words, or "still running"."""
        return end_words(self.ended())

    def signal(self, number):
        """Sends NUMBER (a signal.Signals or its name: "TERM") while the test holds it (ended,
        it is a zombie that no signal harms); False once released."""
        if self.released:
            return False
        if isinstance(number, str):
            number = signal.Signals["SIG" + number.upper().removeprefix("SIG")]
        os.kill(self.pid, number)
        return True

    def release(self):
        """Lets it go: what is left of its session ends (TERM, then KILL after 2 s), it is
        reaped, and no signal reaches its id any longer."""
        if self.released:
            return
        self.ended()
        left = [pid for pid in session_members(self.pid) if pid != self.pid or self.end is None]
        if left and self.end is not None:
            print(f"realwindow: {self.name} left processes {left} running; ending them",
                  file=sys.stderr)
        for number in (signal.SIGTERM, signal.SIGKILL):
            if not left:
                break
            for pid in left:
                try:
                    os.kill(pid, number)  # of its session, which its unreaped id keeps its own
                except ProcessLookupError:
                    pass
            deadline = time.monotonic() + 2
            while left and time.monotonic() < deadline:
                time.sleep(0.01)
                left = [pid for pid in session_members(self.pid)
                        if pid != self.pid or self.ended() is None]
        result = os.waitid(os.P_PID, self.pid, os.WEXITED)
        if self.end is None:
            self.end, self.ended_at = _describe(result), time.time()
        self.popen.returncode = status_code(self.end)  # reaped here, not by the Popen
        self.released = True
        os.close(self._pidfd)
        self._release_hook(self)


# --- The X server's pixels, in process ---------------------------------------------------------

class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p), ("create_image", ctypes.c_void_p),
                ("destroy_image", ctypes.c_void_p)]


class _XErrorEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("display", ctypes.c_void_p),
                ("resourceid", ctypes.c_ulong), ("serial", ctypes.c_ulong),
                ("error_code", ctypes.c_ubyte), ("request_code", ctypes.c_ubyte),
                ("minor_code", ctypes.c_ubyte)]


class _XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int),
                ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class _XTextProperty(ctypes.Structure):
    _fields_ = [("value", ctypes.c_void_p), ("encoding", ctypes.c_ulong),
                ("format", ctypes.c_int), ("nitems", ctypes.c_ulong)]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(_XErrorEvent))
_IO_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p)
_DESTROY = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p)
IS_VIEWABLE = 2


def _xlib():
    """libX11, made ready for connections used from several threads, with its error
    handlers: Xlib has one of each for the whole process, so they find the connection an
    error belongs to by its display (XLIB["connections"])."""
    if XLIB:
        return XLIB["library"]
    x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x.XInitThreads()

    def on_error(display, event):
        connection = XLIB["connections"].get(display)
        if connection:
            connection.error = event.contents.error_code
        return 0

    def on_io_error(display):
        connection = XLIB["connections"].get(display)
        if connection:
            connection.lost()  # the server has gone: Xlib ends the process when this returns
        return 0
    handlers = (_ERROR_HANDLER(on_error), _IO_ERROR_HANDLER(on_io_error))
    x.XSetErrorHandler(handlers[0])
    x.XSetIOErrorHandler(handlers[1])
    # Kept referenced: Xlib calls them for as long as the process runs.
    XLIB.update(library=x, handlers=handlers, connections={})
    return x


XLIB = {}  # the one libX11 of the process: its handlers and the open connections by display


class XConnection:
    """The test's own connection to its X server, for pictures and window facts."""

    def __init__(self, name, lost):
        self.x = x = _xlib()
        self.lost = lost
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XGetImage.restype = ctypes.POINTER(_XImage)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                           ctypes.POINTER(_XWindowAttributes)]
        x.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                            ctypes.c_int, ctypes.c_int,
                                            ctypes.POINTER(ctypes.c_int),
                                            ctypes.POINTER(ctypes.c_int),
                                            ctypes.POINTER(ctypes.c_ulong)]
        x.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong),
                                     ctypes.POINTER(ctypes.c_int)]
        x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                 ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_void_p), ctypes.POINTER(ctypes.c_uint)]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XGetTextProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                       ctypes.POINTER(_XTextProperty), ctypes.c_ulong]
        x.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
            ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.error = None
        self.display = x.XOpenDisplay(name.encode())
        if not self.display:
            fail(f"cannot open the display {name}")
        XLIB["connections"][self.display] = self
        self.root = x.XDefaultRootWindow(self.display)
        # The title as xdotool reads it: the window manager's UTF-8 name, else WM_NAME.
        self.names = [x.XInternAtom(self.display, b"_NET_WM_NAME", 0),
                      x.XInternAtom(self.display, b"WM_NAME", 0)]
        self.active_atom = x.XInternAtom(self.display, b"_NET_ACTIVE_WINDOW", 0)

    def close(self):
        if self.display:
            self.x.XCloseDisplay(self.display)
            del XLIB["connections"][self.display]
            self.display = None

    def _call(self, function, *args):
        """FUNCTION's result, or None when the server answered with an error."""
        self.error = None
        result = function(self.display, *args)
        self.x.XSync(self.display, 0)
        return None if self.error is not None else result

    def attributes(self, window):
        attributes = _XWindowAttributes()
        if not self._call(self.x.XGetWindowAttributes, window, ctypes.byref(attributes)):
            return None
        return attributes

    def position(self, window):
        """Where the window's top left corner is on the screen, or None."""
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        if not self._call(self.x.XTranslateCoordinates, window, self.root, 0, 0,
                          ctypes.byref(x), ctypes.byref(y), ctypes.byref(child)):
            return None
        return x.value, y.value

    def focus(self):
        window, revert = ctypes.c_ulong(), ctypes.c_int()
        self._call(self.x.XGetInputFocus, ctypes.byref(window), ctypes.byref(revert))
        return window.value

    def active(self):
        """The window the window manager has made active (_NET_ACTIVE_WINDOW), or None."""
        kind, size, count, after = (ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(),
                                    ctypes.c_ulong())
        value = ctypes.c_void_p()
        window = 33  # XA_WINDOW
        got = self._call(self.x.XGetWindowProperty, self.root, self.active_atom, 0, 1, 0,
                         window, ctypes.byref(kind), ctypes.byref(size), ctypes.byref(count),
                         ctypes.byref(after), ctypes.byref(value))
        if got != 0 or not value.value:  # 0: Success
            return None
        found = ctypes.cast(value, ctypes.POINTER(ctypes.c_ulong))[0] if count.value else None
        self.x.XFree(value)
        return found or None

    def children(self, window):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self._call(self.x.XQueryTree, window, ctypes.byref(root), ctypes.byref(parent),
                          ctypes.cast(ctypes.byref(children), ctypes.POINTER(ctypes.c_void_p)),
                          ctypes.byref(count)):
            return []
        found = [children[i] for i in range(count.value)]
        if count.value:
            self.x.XFree(children)
        return found

    def name(self, window):
        """The window's title, or None when it has none."""
        for atom in self.names:
            text = _XTextProperty()
            if self._call(self.x.XGetTextProperty, window, ctypes.byref(text), atom) and \
                    text.value:
                value = ctypes.string_at(text.value, text.nitems)
                self.x.XFree(text.value)
                return value.decode("utf-8", "replace")
        return None

    def find(self, title):
        """A viewable window titled TITLE (the client window, below the window manager's
        frame), or None."""
        level = [self.root]
        for _ in range(4):
            level = [child for window in level for child in self.children(window)]
            for window in level:
                attributes = self.attributes(window)
                if attributes and attributes.map_state == IS_VIEWABLE and \
                        self.name(window) == title:
                    return window
        return None

    def parent(self, window):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.c_void_p(), ctypes.c_uint()
        if not self._call(self.x.XQueryTree, window, ctypes.byref(root), ctypes.byref(parent),
                          ctypes.byref(children), ctypes.byref(count)):
            return None
        if children.value:
            self.x.XFree(children)
        return parent.value

    def within_window(self, window, inner):
        """Whether INNER is WINDOW or one of its descendants."""
        while inner and inner != self.root:
            if inner == window:
                return True
            inner = self.parent(inner)
        return False

    def image(self, window):
        """The window's pixels as (width, height, RGB bytes), or None when it has none to give
        (not mapped, gone)."""
        attributes = self.attributes(window)
        if attributes is None or attributes.map_state != IS_VIEWABLE:
            return None
        width, height = attributes.width, attributes.height
        image = self._call(self.x.XGetImage, window, 0, 0, width, height, 0xFFFFFFFF, 2)
        if not image:
            return None
        try:
            got = image.contents
            if got.bits_per_pixel != 32 or got.red_mask != 0xFF0000 or got.blue_mask != 0xFF:
                fail(f"an X image of {got.bits_per_pixel} bits a pixel, red mask "
                     f"{got.red_mask:#x}: only 32-bit BGRX is read")
            stride = got.bytes_per_line
            raw = ctypes.string_at(got.data, stride * got.height)
        finally:
            _DESTROY(image.contents.destroy_image)(image)
        if stride != width * 4:
            raw = b"".join(raw[y * stride:y * stride + width * 4] for y in range(height))
        rgb = bytearray(width * height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = raw[2::4], raw[1::4], raw[0::4]
        return width, height, bytes(rgb)


# --- Pictures as PNG --------------------------------------------------------------------------


def png_bytes(image):
    width, height, data = image
    rows = b"".join(b"\0" + data[y * width * 3:(y + 1) * width * 3] for y in range(height))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body)))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))


def save_png(image, path):
    """Writes IMAGE, (width, height, RGB bytes), as an RGB PNG."""
    with open(path + ".new", "wb") as file:
        file.write(png_bytes(image))
    os.replace(path + ".new", path)


# --- The test ---------------------------------------------------------------------------------


class Test:
    """One test: its work folder and every process it owns, ended when it ends."""

    def __init__(self, name, work=None):
        """NAME: the test's, for its failure folder; WORK: a folder of the caller's to work
        in (a lane of a test that runs several, whose failure then keeps it), else one made
        for the test and removed at its end."""
        self.name = name
        self.own_work = work is None
        self.work = tempfile.mkdtemp(prefix="climate-e2e.") if work is None else work
        os.makedirs(self.work, exist_ok=True)
        self.owned = []  # held, in the order started
        self.kept = {}  # pictures to write as NAME.png should the test fail
        self.x = None  # the XConnection, once the display is up
        self.display = None  # ":N"
        self.services = []  # the display's processes (Xvfb, openbox), ended last
        self.app = None  # the program under test, while held
        self.environment = dict(os.environ)
        self.environment.setdefault(
            "TSAN_OPTIONS", f"suppressions={os.path.join(HERE, 'tsan_suppressions.txt')}")
        self._guard = None

    def path(self, name):
        return os.path.join(self.work, name)

    def keep(self, name, image):
        """Keeps IMAGE to be written as NAME.png into the work folder should the test fail."""
        if image is not None:
            self.kept[name] = image

    def say(self, text):
        print(text, flush=True)

    # --- owned processes ---

    def _guarded(self, line):
        if self._guard is None:
            reader, writer = os.pipe()
            self._guard = subprocess.Popen([sys.executable, "-I", "-S", "-c", GUARD],
                                           stdin=reader, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL, start_new_session=True)
            os.close(reader)
            self._guard_pipe = os.fdopen(writer, "w", buffering=1)
        self._guard_pipe.write(line + "\n")

    def own(self, name, command, stdout=None, stderr=None, stdin=subprocess.DEVNULL, cwd=None,
            env=None, core=False, ignore=(), close=(), keep=()):
        """Starts COMMAND (a list) as the test's process NAME; STDOUT, STDERR: file paths
        (appended to) or None for the test's own; ENV: the whole environment (the test's by
        default); CORE: it may dump core (in CWD); IGNORE: signal names it starts with
        ignored; CLOSE: standard descriptors (0, 1, 2) it starts without; KEEP: descriptors of
        the test's that it inherits. Fails the test when it cannot start."""
        ignored = {signal.Signals["SIG" + name.upper().removeprefix("SIG")] for name in ignore}

        def prepare():
            for number in signal.valid_signals():
                if number not in (signal.SIGKILL, signal.SIGSTOP):
                    signal.signal(number, signal.SIG_IGN if number in ignored else signal.SIG_DFL)
            signal.pthread_sigmask(signal.SIG_SETMASK, [])
            if core:
                _, hard = resource.getrlimit(resource.RLIMIT_CORE)
                resource.setrlimit(resource.RLIMIT_CORE, (hard, hard))
            for fd in close:
                os.close(fd)

        outputs = [open(path, "ab") if path else None for path in (stdout, stderr)]
        try:
            popen = subprocess.Popen(command, stdin=stdin, stdout=outputs[0], stderr=outputs[1],
                                     cwd=cwd, env=self.environment if env is None else env,
                                     pass_fds=keep, close_fds=True, start_new_session=True,
                                     preexec_fn=prepare)
        except OSError as error:
            fail(f"cannot start {name} ({command[0]}): {error}")
        finally:
            for output in outputs:
                if output:
                    output.close()
        process = Owned(name, popen, self._released)
        self.owned.append(process)
        self._guarded(str(process.pid))
        return process

    def _released(self, process):
        self.owned.remove(process)
        self._guarded(f"-{process.pid}")

    def _lost(self):
        """The X server has gone under the test: everything it holds ends at once."""
        print("FAIL: the connection to the X server was lost", file=sys.stderr, flush=True)
        for process in self.owned:
            process.signal(signal.SIGKILL)
        os._exit(1)

    # --- the display ---

    def start_x(self, screen=SCREEN, numbers=None):
        """Xvfb of SCREEN pixels and openbox on it; DISPLAY is set for every process started
        from now on (in self.environment; the test's own os.environ is left alone). NUMBERS:
        the display numbers it may take (a range; from 100 up by default). Fails when either
        does not come up."""
        xvfb, self.display = self.start_server(screen=screen, numbers=numbers)
        self.services.append(xvfb)
        for variable in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
            self.environment.pop(variable, None)
        self.environment["DISPLAY"] = self.display
        self.x = XConnection(self.display, self._lost)
        self.start_window_manager()
        self.x_started()

    def start_server(self, name="xvfb", screen=SCREEN, numbers=None):
        """An X server alone (Xvfb, -noreset), ready: (its Owned, its display ":N"). It takes
        the first number of NUMBERS (from 100 up) that no server holds, under a lock that
        every test of the machine takes (two servers that pick their own numbers at one moment
        race for them), and is ready once it says so through -displayfd."""
        log = self.path(f"{name}.log")
        numbers = iter(numbers if numbers is not None else itertools.count(FIRST_DISPLAY))
        with open(DISPLAY_LOCK, "a") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            trouble = []
            while True:
                number = next((n for n in numbers if not display_taken(n)), None)
                if number is None or len(trouble) == 5:
                    fail(f"no X server: {'; '.join(trouble) or 'no free display number'}: "
                         f"{tail(log)}")
                reader, writer = os.pipe()
                xvfb = self.own(name, ["Xvfb", f":{number}", "-displayfd", str(writer),
                                       "-screen", "0", f"{screen}x24", "-nolisten", "tcp",
                                       "-noreset"], stderr=log, keep=(writer,))
                os.close(writer)
                said = read_line(reader, 20)
                os.close(reader)
                if said == str(number):
                    return xvfb, f":{number}"
                # Another server took the number meanwhile (this one gives up): the next.
                trouble.append(f":{number}: {xvfb.words() if xvfb.ended() else 'no answer'}"
                               " within 20 s")
                xvfb.release()

    def x_started(self):
        """What a front end sets up once the display is there (Wine: its Break key)."""

    def start_window_manager(self):
        """openbox; ready only once it has framed and mapped a probe window of the test's.
        It answers wmctrl before it maps windows, and a window asked to be mapped meanwhile
        can stay unmapped for good; while no probe is mapped another joins those sent, after
        1 s, 2 s more, 3 s more..."""
        log = self.path("openbox.log")
        openbox = self.own("openbox", ["openbox", "--sm-disable"], stdout=log, stderr=log)
        self.services.append(openbox)
        deadline = time.monotonic() + 20

        def answers():
            if not openbox.running():
                fail(f"openbox ended, {openbox.words()}: {tail(log)}")
            return subprocess.run(["wmctrl", "-m"], env=self.environment,
                                  capture_output=True).returncode == 0
        if not within(20, answers, 0.05):
            fail(f"openbox did not answer wmctrl within 20 s: {tail(log)}")
        probes, mapped, next_probe = [], None, 0
        while mapped is None and openbox.running() and time.monotonic() < deadline:
            if time.monotonic() >= next_probe:
                probes.append(self.probe(len(probes) + 1))
                next_probe = time.monotonic() + len(probes)
            time.sleep(0.05)
            mapped = next((n for n, (_, log) in enumerate(probes, 1) if probe_mapped(log)), None)
        unmapped = [str(n) for n, (_, log) in enumerate(probes, 1) if not probe_mapped(log)]
        for process, _ in probes:
            process.release()
        if unmapped:
            when = f"probe {mapped} was" if mapped else "the wait ended"
            print(f"window manager: of {len(probes)} probe windows, not mapped when {when}: "
                  f"{' '.join(unmapped)}", file=sys.stderr)
        if mapped is None:
            fail(f"openbox mapped none of {len(probes)} probe windows within 20 s: {tail(log)}")

    def probe(self, number, display=None):
        """A probe window (xev) on DISPLAY (the test's by default): its process and the log
        of its events, for probe_mapped."""
        log = self.path(f"probe-{number}.log")
        env = dict(self.environment, DISPLAY=display or self.display)
        process = self.own(f"probe{number}", ["xev", "-name", "climate-probe", "-geometry",
                                              "40x40", "-event", "structure"], stdout=log,
                           env=env)
        return process, log

    def focus_window(self, window, seconds=10):
        """WINDOW (an id) made the active window by the window manager, and given the input
        focus by the X server itself, which does not depend on how busy the window manager
        is; whether, within SECONDS, the window manager has done so (a window manager that
        activates it later, on a busy machine, would move the focus under the keys sent
        meanwhile) and the focus is in it."""
        deadline = time.monotonic() + seconds

        def xdotool_sync(command):
            try:
                subprocess.run(["xdotool", command, "--sync", str(window)],
                               capture_output=True, env=self.environment,
                               stdin=subprocess.DEVNULL,
                               timeout=max(0.1, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                pass
        xdotool_sync("windowactivate")
        if not within(max(0, deadline - time.monotonic()), lambda: self.x.active() == window,
                      0.02):
            return False
        xdotool_sync("windowfocus")
        return within(max(0, deadline - time.monotonic()),
                      lambda: self.x.active() == window
                      and self.x.within_window(window, self.x.focus()), 0.02)

    def find_window(self, title, seconds=10):
        """The id of a viewable window titled TITLE, waiting up to SECONDS; None."""
        return within(seconds, lambda: self.x.find(title), 0.02)

    def screen(self):
        """The whole screen's pixels, (width, height, RGB bytes); kept as screen.png for a
        failure."""
        image = self.x.image(self.x.root)
        self.keep("screen", image)
        return image

    # --- the program ---

    def clock_env(self, clock):
        """The environment that pins a program's wall clock to start at CLOCK (HH:MM:SS, 2 mod
        5 as the engine's rules have it) and run on, or (still) to stand; the steady clock
        stays real. libfaketime is preloaded into the program itself."""
        found = glob.glob("/usr/lib/*/faketime/libfaketime.so.1")
        if not found:
            fail("libfaketime is not installed (package faketime)")
        if clock == "still":
            pinned = "2024-01-01 12:00:00"
        else:
            try:
                engine.clock_ms(clock)
            except engine.Failure as problem:
                fail(str(problem))
            pinned = f"@2024-01-01 {clock}"
        return {"TZ": "UTC", "LD_PRELOAD": found[0], "FAKETIME": pinned,
                "FAKETIME_DONT_FAKE_MONOTONIC": "1"}

    def launch(self, program=None, clock=None, args=(), env=None, closed=(), ignore=(),
               demo=False, command=None):
        """Starts climate-map (PROGRAM, or the error demo with DEMO, or COMMAND: a list, the
        program and its first arguments) with ARGS, its wall clock
        pinned when CLOCK is given (clock_env), ENV added to its environment, without the
        standard descriptors CLOSED, with the signals IGNORE ignored from its start (as a shell
        without job control would start it); every other signal at its default, as from a
        desktop. It runs in work/run, where a core dump would be written, with core dumps
        allowed; its output and error go to work/stdout and work/stderr. Returns the App."""
        if program is None and command is None:
            program = required("CLIMATE_ERROR_DEMO" if demo else "CLIMATE_MAP")
        if program and "/" in program:
            program = os.path.abspath(program)  # it starts in the core folder
        environment = dict(self.environment)
        if clock:
            environment.update(self.clock_env(clock))
        environment.update(env or {})
        os.makedirs(self.path("run"), exist_ok=True)
        for name in ("stdout", "stderr"):
            open(self.path(name), "w").close()
        process = self.own("app", [*(command or [program]), *args], stdout=self.path("stdout"),
                           stderr=self.path("stderr"), cwd=self.path("run"), env=environment,
                           core=True, ignore=ignore, close=closed)
        self.app = App(self, process, demo)
        return self.app

    def start_program(self, **launch):
        """launch(), then waits for the program's window titled Untitled (a window manager busy
        elsewhere can take many seconds to map it). Returns the App."""
        app = self.launch(**launch)
        if not app.find_window():
            self.keep("no-window-screen", self.x.image(self.x.root))
            if app.running():
                fail(f"no window titled Untitled appeared within 30 s (managed: "
                     f"{run_text(['wmctrl', '-l'], self.environment)[:300]})")
            fail(f"the program ended without showing its window: {app.words()}: "
                 f"{app.stderr()[:300]}")
        return app

    def start_dialogue(self, **launch):
        """start_program(), then waits for the 640x480 screen of the first question and gives
        the window the focus."""
        app = self.start_program(**launch)
        if not within(10, lambda: app.size() == "640x480"):
            fail(f"window is {app.size()}, not 640x480")
        app.focus()
        return app

    def snapshot(self, name, *options):
        """climate-snapshot's page for OPTIONS (--clock-ms, --type, --passes,
        --questions-only...), written as work/NAME.png; its pixels."""
        path = self.path(f"{name}.png")
        done = subprocess.run([required("CLIMATE_SNAPSHOT"), *map(str, options), "--png",
                               path], capture_output=True, text=True, stdin=subprocess.DEVNULL,
                              env=self.environment)
        if done.returncode != 0:
            fail(f"climate-snapshot {' '.join(map(str, options))} failed: {done.stderr}")
        return picture.load_file(path)

    # --- the end ---

    def finish(self, failed):
        """Ends everything the test holds, the program first; on a failure keeps the work
        folder in CLIMATE_FAILED and says where. Removes the work folder."""
        if self.app and not self.app.process.released:
            if not self.app.running():
                print(f"--- the program had ended on its own: {self.app.words()}",
                      file=sys.stderr)
            self.app.end_now()
        for process in reversed([p for p in self.owned if p not in self.services]):
            process.release()
        if self.x:
            self.x.close()  # before its server ends
        for process in reversed(list(self.owned)):
            process.release()
        if self._guard is not None:
            self._guard_pipe.write("done\n")
            self._guard_pipe.close()
            self._guard.wait()
        if failed:
            for name, image in self.kept.items():
                save_png(image, self.path(f"{name}.png"))
        if failed and self.own_work:
            print("--- program stderr:", file=sys.stderr)
            sys.stderr.write(read_text(self.path("stderr")))
            keep = os.environ.get("CLIMATE_FAILED") or os.path.join(
                tempfile.gettempdir(), f"climate-e2e-failed-{self.name}-{os.getpid()}")
            shutil.rmtree(keep, ignore_errors=True)
            os.makedirs(os.path.dirname(keep), exist_ok=True)
            shutil.copytree(self.work, keep, symlinks=True)
            print(f"--- pictures and logs kept in {keep}", file=sys.stderr)
        if self.own_work:
            shutil.rmtree(self.work, ignore_errors=True)


class App:
    """The program under test, held by the test, and its window once found."""

    def __init__(self, test, process, demo=False):
        self.test, self.process, self.demo = test, process, demo
        self.wid = None
        self.end = None  # how it ended, once wait_exit saw it
        self.ended_at = None

    @property
    def pid(self):
        return self.process.pid

    def running(self):
        return self.process.running()

    def words(self):
        return self.process.words()

    def expect_running(self, when):
        """Fails, saying how it ended, when the program has ended (WHEN: since what)."""
        if not self.running():
            fail(f"the program ended {when}: {self.words()}")

    def signal(self, name):
        if not self.process.signal(name):
            fail(f"no program to send SIG{name} to")

    def stdout(self):
        return read_text(self.test.path("stdout"))

    def stderr(self):
        return read_text(self.test.path("stderr"))

    def wait_exit(self, seconds):
        """Waits up to SECONDS for the program's end and lets it go: how it ended ("exit N",
        "signal N NAME [core]"; end_words puts it in words), ended_at when the test saw it.
        Fails when it does not end in time."""
        if self.process.wait(seconds) is None:
            fail(f"the program did not end within {seconds} s")
        self.end, self.ended_at = self.process.end, self.process.ended_at
        self.process.release()
        return self.end

    def clean_problem(self):
        """What the ended program left that it should not have, or None: a core file, output
        (the error demo prints where its box's buttons are, and only that, with the line ends of
        Windows under Wine)."""
        run = self.test.path("run")
        cores = [name for name in os.listdir(run) if name.startswith("core")]
        if cores:
            return f"core dump {' '.join(sorted(os.listdir(run)))}"
        out, err = self.stdout(), self.stderr()
        if self.demo and all(is_button_line(line) for line in out.splitlines()):
            return f"stderr {err[:300]}" if err else None
        if out:
            return f"printed {out[:300]}"
        return f"stderr {err[:300]}" if err else None

    def check_clean_end(self, what):
        """The end wait_exit saw was status 0, and clean_problem finds nothing."""
        if self.end != "exit 0":
            fail(f"{what}: {end_words(self.end)}")
        problem = self.clean_problem()
        if problem:
            fail(f"{what}: {problem}")

    def close_program(self, what="closing"):
        """Closes the window as a user does; the program must end within 10 s, cleanly."""
        self.close_window()
        self.wait_exit(10)
        self.check_clean_end(what)

    def end_now(self):
        """Ends the program: a polite request, then a kill after 5 s (a program stuck before its
        event loop never sees the request), showing where its threads were."""
        self.process.signal("TERM")
        if self.process.wait(5) is None:
            print("--- the program did not end when asked; where its threads were:",
                  file=sys.stderr)
            if shutil.which("gdb"):
                # Held by the test, the id is the program's until it is released.
                trace = subprocess.run(["gdb", "-batch", "-p", str(self.pid), "-ex",
                                        "thread apply all bt"], capture_output=True, text=True,
                                       timeout=30, stdin=subprocess.DEVNULL).stdout
                print("\n".join([line for line in trace.splitlines()
                                 if line.startswith("#")][:60]), file=sys.stderr)
            self.process.signal("KILL")
        self.process.release()

    # --- the window ---

    def find_window(self, seconds=30, title="Untitled"):
        """The id of the visible window titled TITLE, waiting up to SECONDS (and no longer
        once the program has ended); None."""
        self.wid = within(seconds, lambda: self.test.x.find(title) or not self.running(),
                          0.02) or None
        if self.wid is True:
            self.wid = self.test.x.find(title)
        return self.wid

    def size(self):
        """The window's size, "WxH", or "" when it has none."""
        attributes = self.test.x.attributes(self.wid)
        return f"{attributes.width}x{attributes.height}" if attributes else ""

    def position(self):
        """Where its top left corner is on the screen, (x, y), or None."""
        return self.test.x.position(self.wid)

    def title(self):
        return self.test.x.name(self.wid) or ""

    def focused(self):
        return self.test.x.within_window(self.wid, self.test.x.focus())

    def focus(self):
        """The window raised by the window manager, and given the input focus by the X server
        itself, which does not depend on how busy the window manager is."""
        if not self.test.focus_window(self.wid):
            fail("cannot give the window the focus")

    def keys(self, *keys):
        """Presses the keys (xdotool's names: Return, ctrl+Pause, alt+Return) 40 ms apart; they
        go to the focused window as typed keys (events sent to a window directly are ignored)."""
        if keys:
            xdotool(self.test, "key", "--delay", str(KEY_DELAY_MS), *keys)

    def type(self, text):
        """Types TEXT, a key 40 ms."""
        if text:
            xdotool(self.test, "type", "--delay", str(KEY_DELAY_MS), text)

    def answer_questions(self, *answers):
        for answer in answers:
            self.type(answer)
            self.keys("Return")

    def close_window(self):
        """Asks the window manager to close the window, as a user does (the program must not
        have ended before)."""
        self.expect_running("before its window was closed")
        subprocess.run(["wmctrl", "-i", "-c", hex(self.wid)], env=self.test.environment,
                       check=True)

    def shot(self, name="window"):
        """The window's pixels, (width, height, RGB bytes), or None when it has none; kept as
        NAME.png for a failure."""
        image = self.test.x.image(self.wid)
        self.test.keep(name, image)
        return image

    def until_same(self, expected, y0, y1, seconds=10):
        """Pictures of the window until rows Y0 to Y1 show EXPECTED's (picture.same); None
        then, else what the last one showed."""
        last = ["no picture"]

        def same():
            shot = self.shot()
            last[0] = picture.same(shot, expected, y0, y1)[0] if shot else "no picture"
            return last[0] is None
        return None if within(seconds, same) else last[0]

    def still_shot(self, name="still"):
        """A picture that the next one, a quarter of a second later, repeats (nothing moves);
        None when the picture keeps changing for 5 s."""
        return engine.still(lambda: self.shot(name))

    def moving(self):
        """Two pictures a tenth of a second apart differ."""
        first = self.shot("moving1")
        time.sleep(0.1)
        second = self.shot("moving2")
        return bool(first and second) and first != second

    def cpu_ticks(self):
        """The process's processor time in clock ticks (user + system)."""
        with open(f"/proc/{self.pid}/stat") as file:
            fields = file.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])


def required(variable):
    """The value of the environment VARIABLE, which CTest sets (a program's path)."""
    if not os.environ.get(variable):
        fail(f"{variable} is not set: the path of the program it names")
    return os.environ[variable]


def is_button_line(line):
    words = line.rstrip("\r").split()
    return len(words) == 3 and words[0] in ("yes", "no") and all(w.isdigit() for w in words[1:])


def xdotool(test, *arguments):
    subprocess.run(["xdotool", *arguments], env=test.environment, check=True,
                   stdin=subprocess.DEVNULL)


def run_text(command, env):
    return subprocess.run(command, capture_output=True, text=True, env=env,
                          stdin=subprocess.DEVNULL).stdout


def read_text(path):
    try:
        with open(path, errors="replace") as file:
            return file.read()
    except FileNotFoundError:
        return ""


def tail(path, size=300):
    return read_text(path)[-size:]


def read_line(fd, seconds):
    """A line read from FD within SECONDS, without its end; "" at its end or when the time is
    up."""
    deadline, got = time.monotonic() + seconds, b""
    while b"\n" not in got:
        ready, _, _ = select.select([fd], [], [], max(0, deadline - time.monotonic()))
        chunk = os.read(fd, 64) if ready else b""
        if not chunk:
            return ""
        got += chunk
    return got.split(b"\n")[0].decode()


def display_taken(number):
    """A server holds display NUMBER, or its lock or socket is left."""
    if os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(f"/tmp/.X11-unix/X{number}"):
        return True
    with open("/proc/net/unix") as sockets:
        return any(line.rstrip().endswith(f"@/tmp/.X11-unix/X{number}") for line in sockets)


def probe_mapped(log):
    """The probe's events show it taken into a frame and then mapped."""
    text = read_text(log)
    framed = text.find("ReparentNotify")
    return framed >= 0 and text.find("MapNotify", framed) >= 0


def missing_tool(tools):
    return next((tool for tool in tools if not shutil.which(tool)), None)


def main(test, tools=TOOLS, name=None, kind=None):
    """Runs TEST(t), t a fresh KIND (Test, or a class derived from it), and exits: PASS (0),
    "FAIL: why" (1), "SKIP: why" (77, when one of TOOLS is not installed or the test raises
    Skip). NAME names the fallback failure folder (the script's name by default)."""
    name = name or os.path.splitext(os.path.basename(sys.argv[0]))[0]
    missing = missing_tool(tools)
    if missing:
        print(f"SKIP: {missing} is not installed (bash tools/dev.sh test installs it)")
        sys.exit(77)

    def ask_to_end(number, frame):
        raise Fail(f"the test was asked to end ({signal.Signals(number).name})")
    for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(number, ask_to_end)
    t = (kind or Test)(name)
    status = 1
    try:
        test(t)
        status = 0
    except Skip as why:
        print(f"SKIP: {why}", flush=True)
        status = 77
    except engine.Failure as why:
        print(f"FAIL: {why}", file=sys.stderr, flush=True)
    except Exception:
        traceback.print_exc()
        print("FAIL: the test itself failed (above)", file=sys.stderr, flush=True)
    finally:
        for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            signal.signal(number, signal.SIG_IGN)
        try:
            t.finish(failed=status == 1)
        except Exception:
            traceback.print_exc()
            status = 1
    if status == 0:
        print("PASS", flush=True)
    sys.exit(status)


# --- Runs side by side -------------------------------------------------------------------------


class Lane(Test):
    """One run of a test side by side with others: a display of its own in a thread of its
    own, working in a folder of its test's (kept with it when the test fails); what it says
    is kept, to be said in the lanes' order once all have ended."""

    def __init__(self, name, work):
        super().__init__(name, work)
        self.lines = []

    def say(self, text):
        self.lines.append(text)


def side_by_side(t, lanes, kind=Lane):
    """Runs each of LANES, (name, function(lane)), at once, each in a thread and a display of
    its own (a KIND working in T's folder NAME); once all have ended, says what each said, in
    order, and fails with the first lane's failure (naming the others'), or skips when a lane
    skipped. For runs that mostly wait (on the program's pace, typing, holds), so that they
    share the processors with room to spare."""
    results, said = {}, {}

    def run(name, function):
        lane, problem = None, None
        try:
            lane = kind(f"{t.name}-{name}", t.path(name))
            lane.start_x()
            function(lane)
        except Skip as why:
            problem = Skip(str(why))
        except engine.Failure as why:
            problem = str(why)
        except Exception:
            problem = f"the lane itself failed: {traceback.format_exc()}"
        finally:
            if lane:
                try:
                    lane.finish(failed=isinstance(problem, str))
                except Exception:
                    problem = f"{problem or ''}{traceback.format_exc()}"
                said[name] = lane.lines
            results[name] = problem
    threads = [threading.Thread(target=run, args=lane, name=lane[0]) for lane in lanes]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for name, _ in lanes:
        for line in said.get(name, []):
            t.say(f"{name}: {line}")
    failed = [f"{name}: {results[name]}" for name, _ in lanes if isinstance(results[name], str)]
    for other in failed[1:]:
        print(f"FAIL (another lane): {other}", file=sys.stderr, flush=True)
    if failed:
        fail(failed[0])
    skipped = [results[name] for name, _ in lanes if isinstance(results[name], Skip)]
    if skipped:
        raise skipped[0]


# --- A slow start's land ---------------------------------------------------------------------


class Seeds:
    """The land a start pinned to CLOCK may draw, however long it took (engine.seed_readings):
    MAKE(ms) makes a test's pictures that depend on the seed for the reading MS (any value:
    a picture, a dict of them), made once and only when needed. `ms` is the reading in use,
    the pin's own at first; `pictures()` are its pictures."""

    def __init__(self, clock, make):
        self.clock, self.make = clock, make
        self.readings = engine.seed_readings(clock)
        self.ms = self.readings[0]
        self.made = {}

    def pictures(self, ms=None):
        ms = self.ms if ms is None else ms
        if ms not in self.made:
            self.made[ms] = self.make(ms)
        return self.made[ms]

    def adopt(self, check, seconds=10):
        """CHECK(pictures) failed with the reading in use: for SECONDS, each reading's
        pictures in turn until CHECK (one look each) holds, whose reading is kept from then on;
        says which, in words. Fails when none fits."""
        deadline = time.monotonic() + seconds
        while True:
            for ms in self.readings:
                if check(self.pictures(ms)):
                    self.ms = ms
                    return f"the land of {engine.reading_said(self.clock, ms)}"
            if time.monotonic() >= deadline:
                fail(f"the land of none of the readings from the pin's to "
                     f"{self.readings[-1] - self.readings[0]} ms later fits")


# --- The scenarios' driver --------------------------------------------------------------------


class LinuxDriver(engine.DriverBase):
    """The scenario engine's driver for the real window (engine.DriverBase says what each
    method answers). Another front end in an X server (Wine) derives from it and replaces
    what differs there: start (the program's start and when its window takes keys), x_key
    (a key's X name), box and answer (the error box), clean (what an end leaves)."""

    front = "linux"
    # A window to close, processor times, a window position, full screen as far as the
    # picture's shape allows, a box to click.
    capabilities = frozenset({"close", "cpu", "position", "full-screen=fit", "click"})

    def __init__(self, test, app=None):
        """TEST: the Test; APP: the program, when the test has started it itself (for
        engine.run_steps)."""
        self.test = test
        self.app = app
        self.environment = test.environment

    def say(self, text):
        self.test.say(text)

    def keep(self, name, image):
        self.test.keep(name, image)

    def start(self, clock, program, size):
        self.app = self.test.start_program(clock=clock, demo=program == "demo")
        if not within(10, lambda: self.app.size() == size):
            fail(f"window is {self.app.size()}, not {size}")
        self.app.focus()
        self.settled()

    def settled(self):
        """Once the window has the focus it takes keys (under Wine, not quite yet)."""

    def x_key(self, key):
        """The key as xdotool names it: Ctrl+Break is Pause with Ctrl held."""
        return "ctrl+Pause" if key == "ctrl+Break" else key

    def keys(self, *keys):
        """A character is typed, a name pressed; keys of one kind go in one xdotool call."""
        for typed, group in itertools.groupby(keys, lambda key: len(key) == 1):
            group = list(group)
            if typed:
                self.app.type("".join(group))
            else:
                self.app.keys(*[self.x_key(key) for key in group])

    def shot(self):
        return self.app.shot()

    def screen(self):
        return self.test.screen()

    def title(self):
        return self.app.title()

    def size(self):
        return self.app.size()

    def full_screen(self):
        return self.app.size() == SCREEN

    def position(self):
        return self.app.position()

    def focus(self):
        self.app.focus()

    def running(self):
        return self.app.running()

    def end_words(self):
        return self.app.words()

    def cpu(self):
        return self.app.cpu_ticks(), os.sysconf("SC_CLK_TCK")

    def close(self):
        self.app.close_window()

    def ended(self, seconds):
        if self.app.process.wait(seconds) is None:
            raise engine.Refused(f"it still runs after {seconds} s")
        self.app.end, self.app.ended_at = self.app.process.end, self.app.process.ended_at
        self.app.process.release()
        return self.app.end, self.app.ended_at

    def clean(self):
        return self.app.clean_problem()

    def end(self):
        if self.app and not self.app.process.released:
            self.app.close_program("closing at the end of the run")

    def box(self):
        """shown when the error box covers most of a window's worth of pixels in its grey,
        none when no pixel is of that grey."""
        image = self.app.shot("box")
        if not image:
            raise engine.Refused("no picture of the window")
        grey = count_colour(image, (170, 170, 170))
        width, height = image[:2]
        if grey == 0:
            return "none"
        if grey * 640 * 480 > 5000 * width * height:
            return "shown"
        return f"partly ({grey} grey pixels)"

    def answer(self, key):
        """A key, or a click on the box's button (the demo prints where its buttons are)."""
        if not key.startswith("click-"):
            self.keys(key)
            return
        button = key.removeprefix("click-")
        place = next((line.split()[1:] for line in self.app.stdout().splitlines()
                      if line.split()[:1] == [button]), None)
        if not place:
            fail(f"the demo did not say where its '{button}' button is")
        xdotool(self.test, "mousemove", "--window", str(self.app.wid), *place, "click", "1")


def count_colour(image, colour):
    """How many pixels of IMAGE are of COLOUR, (r, g, b)."""
    data = image[2]
    found = -1
    for channel, value in enumerate(colour):
        # Each channel's bytes as 1 where they hold the value, 0 elsewhere, ANDed as numbers.
        table = bytes(int(byte == value) for byte in range(256))
        bits = int.from_bytes(data[channel::3].translate(table), "big")
        found = bits if found < 0 else found & bits
    return found.bit_count()
