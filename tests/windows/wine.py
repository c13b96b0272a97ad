# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""The real window's tests under Wine, on the real window's library (tests/e2e/realwindow.py):
CLIMATE_MAP and CLIMATE_SNAPSHOT are then commands that run the .exe files under Wine
(cmake/wine-run.sh), in a Wine prefix of the test's own.

    import wine

    def test(t):          # t a WineTest
        t.start_x()
        app = t.start_dialogue()
        ...

    wine.main(test)
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "e2e"))
import realwindow  # noqa: E402
import engine  # noqa: E402,F401  (tests/scenarios, which realwindow puts on the path)
import picture  # noqa: E402
from realwindow import end_words, fail, within, xdotool  # noqa: E402,F401  (for the tests)

# The system's box of an error report: a window of its own titled with the error.
ERROR_BOX_TITLE = "Unhandled Error #9"
# A PC keyboard's Pause key gives Break with Ctrl held, which Windows delivers as its own key
# (scan code 46 hexadecimal, that of Scroll Lock). Wine's X keyboard driver instead makes Ctrl
# with the X server's Pause key into Ctrl+Num Lock, the other Pause combination. The X server
# gets a key of its own for Break (Wine reads the keyboard when a program starts): ctrl+Break.
BREAK_KEYCODE = 93
TOOLS = realwindow.TOOLS + ("xmodmap", "xprop")


class WineTest(realwindow.Test):
    """A real-window test whose programs run under Wine, in a copy of the build's prefix."""

    def __init__(self, name):
        super().__init__(name)
        self.template = os.environ.get("CLIMATE_WINE_TEMPLATE")
        self.prefix = None  # the test's own, once start_x has made it
        self.prefix_home = None

    def start_x(self, screen=realwindow.SCREEN, numbers=None):
        """The test's own Wine prefix, then the display (the Wine programs of one prefix share
        one desktop, on the X server of the first). WINE_DISPLAYS=FIRST-LAST keeps the X
        server to that range of display numbers, on a machine where other X servers hold
        numbers of their own."""
        if not self.template:
            fail("CLIMATE_WINE_TEMPLATE (the build's Wine prefix) is not set")
        # The build's prefix is made on the first program run in it. The test's copy is kept
        # apart from the work folder, which a failure keeps.
        self.snapshot_help()
        self.prefix_home = tempfile.mkdtemp(prefix="climate-wine.")
        self.prefix = os.path.join(self.prefix_home, "wine")
        done = subprocess.run(["cp", "-a", self.template, self.prefix], capture_output=True,
                              text=True)
        if done.returncode != 0:
            fail(f"cannot copy the Wine prefix: {done.stderr.strip()}")
        self.environment["CLIMATE_WINEPREFIX"] = self.prefix
        if numbers is None and os.environ.get("WINE_DISPLAYS"):
            first, last = os.environ["WINE_DISPLAYS"].split("-")
            numbers = range(int(first), int(last) + 1)
        super().start_x(screen, numbers)

    def snapshot_help(self):
        subprocess.run([os.environ["CLIMATE_SNAPSHOT"], "--help"], env=self.environment,
                       stdin=subprocess.DEVNULL, capture_output=True)

    def wine(self, *command):
        """A Wine tool (wine reg, wineserver) in the test's prefix: its output, its status."""
        env = dict(self.environment, WINEPREFIX=self.prefix, WINEDEBUG="-all")
        env.pop("LD_PRELOAD", None)
        done = subprocess.run(list(command), env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True)
        return done.stdout.replace("\r", ""), done.returncode

    def x_started(self):
        """The Break key, and a first program in the prefix on the real clock: Wine's desktop of
        the prefix takes the display of the first program, and the first program run under
        libfaketime would take the prefix for an old one and update it, in a window of its
        own."""
        done = subprocess.run(["xmodmap", "-e", f"keycode {BREAK_KEYCODE} = Break"],
                              env=self.environment, capture_output=True, text=True)
        if done.returncode != 0:
            fail(f"cannot give the X server a Break key: {done.stderr.strip()}")
        self.snapshot_help()

    def start_program(self, **launch):
        """launch(), then waits for the window titled Untitled. The one start made again is one
        that Wine itself failed (cmake/wine-run.sh says what that is): a SIGSEGV in its loader
        or status 1, both before any window and without a word; or, for a program that Wine's
        "start" starts (as the desktop does), start's own status 1 with only its word on
        standard output that the program could not be made (START_FAILED). Every early end of the
        program's own says why on standard error, and a fault of its Windows code is a Windows
        exception, not a signal. It is made again once, noted in the build's Wine crash list
        (wine.crashes beside the prefix), which tools/windows_check.sh counts."""
        for made in ("first", "again"):
            app = self.launch(**launch)
            if app.find_window():
                return app
            self.keep(f"no-window-{made}", self.x.image(self.x.root))
            if app.running():
                fail("no window titled Untitled appeared within 30 s (managed: "
                     f"{realwindow.run_text(['wmctrl', '-l'], self.environment)[:300]})")
            end = app.words()
            said = realwindow.read_text(self.path("stdout")).replace("\r", "")
            if made == "again" or app.stderr() or not wine_failed(app.process.ended(), said):
                fail(f"the program ended without showing its window: {end}: "
                     f"{app.stderr()[:300]}{said[:300]}")
            print(f"Wine failed starting the program: {end}; made again", file=sys.stderr)
            with open(self.template + ".crashes", "a") as crashes:
                crashes.write(f"{utc_now()} Wine ended with {end} starting the window "
                              f"({self.name}); made again\n")
            # Its core is Wine's, not one of the program's to be found at the end.
            os.makedirs(self.path("wine-crash"), exist_ok=True)
            for core in glob.glob(os.path.join(self.path("run"), "core*")):
                shutil.move(core, self.path("wine-crash"))
            app.process.release()
            self.app = None
        return None  # not reached

    def start_dialogue(self, **launch):
        """start_program(), the 640x480 screen of the first question, and the window settled
        (settle): it takes keys from then on."""
        app = super().start_dialogue(**launch)
        settle(app)
        return app

    def finish(self, failed):
        """The program first, then the prefix's Wine server, then the rest."""
        if self.app and not self.app.process.released:
            if not self.app.running():
                print(f"--- the program had ended on its own: {self.app.words()}",
                      file=sys.stderr)
            self.app.end_now()
        if self.prefix:
            self.wine("wineserver", "-k")
        super().finish(failed)
        if self.prefix_home:
            # The runs that cmake/wine-run.sh made again in the test's prefix count with the
            # build's.
            made_again = realwindow.read_text(self.prefix + ".crashes")
            if made_again:
                with open(self.template + ".crashes", "a") as crashes:
                    crashes.write(made_again)
            shutil.rmtree(self.prefix_home, ignore_errors=True)


# What Wine's "start" says, with status 1, when the process it made died before its start had
# run any of the program: Wine's loader crashed in it, without an exit status of its own, which
# Wine's process creation reports as an internal error. The program's own early end has a
# status of its own and a word on its standard error (or in its box).
START_FAILED = ("Application could not be started, or no application associated with the "
                "specified file.\nShellExecuteEx failed: Internal error.\n")


def wine_failed(end, said=""):
    """Whether END ("exit N", "signal N NAME [core]") with SAID on standard output (nothing
    on standard error) is how Wine's own start fails."""
    words = (end or "").split()
    if said:
        return words[:2] == ["exit", "1"] and said.strip() == START_FAILED.strip()
    return words[:2] in (["exit", "1"], ["signal", "11"])


def utc_now():
    return time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime())


def active_window(test):
    """The window the window manager has made active (_NET_ACTIVE_WINDOW), or None."""
    text = realwindow.run_text(["xprop", "-root", "-notype", "_NET_ACTIVE_WINDOW"],
                               test.environment)
    try:
        return int(text.rsplit(" ", 1)[-1], 16)
    except ValueError:
        return None


def drawn(image):
    """The picture shows something: not every pixel black."""
    return image is not None and image[2].strip(b"\0") != b""


def settle(app, seconds=10):
    """Waits until the program's window takes keys. Wine hands a key to the window it has
    made the foreground one, which it does as the program's own thread handles the focus the
    window manager gives the window; keys before that are lost. That thread handles its X
    events in order, so keys sent once the window manager has made the window active, the X
    server has given it the focus and the program has drawn its first screen (its thread is
    past making the window, in its event loop) come after the focus, and reach it."""
    settle_window(app.test, app.wid, seconds, lambda: drawn(app.shot("settling")))


def settle_window(test, window, seconds=10, drawn_yet=None):
    """Waits until WINDOW (another of Wine's windows: the error box, the console, a dialog)
    takes keys: made active by the window manager, the input focus in it, and DRAWN_YET()
    when given (settle says why)."""
    def ready():
        return ((drawn_yet is None or drawn_yet())
                and test.x.within_window(window, test.x.focus())
                and active_window(test) == window)
    test.focus_window(window, seconds)
    if not within(seconds, ready, 0.05):
        test.screen()
        fail(f"the window {window} did not settle within {seconds} s (drawn: "
             f"{drawn_yet is None or drawn_yet()}, focused: "
             f"{test.x.within_window(window, test.x.focus())}, active window: "
             f"{active_window(test)})")


def window_matching(test, pattern, seconds=10):
    """The id of a visible window whose whole title PATTERN (a regular expression) matches,
    waiting up to SECONDS; None."""
    try:
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                f"^{pattern}$"], capture_output=True, text=True,
                               timeout=seconds, env=test.environment).stdout.split()
    except subprocess.TimeoutExpired:
        found = []
    return int(found[0]) if found else None


def error_box_window(test):
    """The system's box of an error report, when one is up; None."""
    return test.find_window(ERROR_BOX_TITLE, 0)


class WineDriver(realwindow.LinuxDriver):
    """The scenario engine's driver under Wine: the Linux window's, but for what differs."""

    front = "wine"
    # Full screen is a borderless window over the screen, the picture at the largest whole
    # scale (the screen's mode stays). No box to click: the error box is the system's own.
    capabilities = frozenset({"close", "cpu", "position", "full-screen=whole"})

    def settled(self):
        settle(self.app)

    def x_key(self, key):
        """Ctrl+Break is a key of its own here (BREAK_KEYCODE)."""
        return key

    def box(self):
        return "shown" if error_box_window(self.test) else "none"

    def answer(self, key):
        """The key goes to the box, which has the focus once it is up."""
        box = error_box_window(self.test)
        if box:
            settle_window(self.test, box)
        self.keys(key)

    def clean(self):
        """A clean end leaves no box behind either."""
        problem = super().clean()
        if not problem and error_box_window(self.test):
            problem = "the box outlived the program"
        return problem


def main(test, tools=TOOLS, name=None):
    """realwindow.main, TEST given a WineTest."""
    realwindow.main(test, tools, name, kind=WineTest)


def holds(statement, *pictures):
    """Whether picture.py's STATEMENT holds for the PICTURES (in memory or files)."""
    problem, _, _ = getattr(picture, statement)(*pictures)
    return problem is None


def shows_typed(app, expected):
    """The window shows EXPECTED (climate-snapshot's page of the questions), the one character
    cell of the waiting input cursor apart."""
    image = app.shot()
    return image is not None and holds("cursor", image, expected)
