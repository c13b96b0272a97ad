# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""What the reliability trials and the window's other long tests share, on realwindow: lanes
(independent runs side by side, each in a display of its own), random moments that a seed
repeats, the land a slow start draws, and the checks of the maps on pictures in memory.

Why lanes and not several windows in one display: keys go to the one focused window, and a
window that maps takes the focus, so one display can type for one run at a time.
"""
import contextlib
import os
import random
import shutil
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True
import realwindow  # noqa: E402
from realwindow import fail  # noqa: E402

sys.path.insert(0, realwindow.SCENARIOS)
import picture  # noqa: E402

# The start time the trials pin the clock to: aligned at 12:00:03, 1/18.2 s ticks later the
# clock-seeded value is still that of --clock-ms 43203000.
TRIAL_START = "12:00:02"
IS_UNMAPPED = 0  # an X window's map state


def now():
    """The wall clock, as the program's end is stamped."""
    return time.time()


def nap_ms(ms):
    time.sleep(ms / 1000)


def moments():
    """The random moments' generator, seeded from TRIALS_SEED or else from the clock; says
    which, so that TRIALS_SEED=N repeats the moments of an earlier run. Drawn in one thread,
    in a fixed order, before any lane starts."""
    seed = int(os.environ.get("TRIALS_SEED") or time.time_ns() // 1000 % 32768)
    print(f"moments from TRIALS_SEED={seed}", flush=True)
    return random.Random(seed)


def latency_summary(latencies):
    """Latencies in milliseconds: "min/median/max over N"."""
    ordered = sorted(latencies)
    return (f"min {ordered[0]} ms, median {ordered[(len(ordered) - 1) // 2]} ms, "
            f"max {ordered[-1]} ms over {len(ordered)}")


# --- climate-snapshot ----------------------------------------------------------------------------

_MADE = {}
_MAKING = threading.Lock()


def snapshot(folder, name, *args, grids=False):
    """climate-snapshot's picture for ARGS in FOLDER/NAME.png (its grids beside it, NAME.grids,
    with GRIDS); made once however many lanes ask."""
    path = os.path.join(folder, f"{name}.png")
    key = (path, tuple(str(arg) for arg in args), grids)
    with _MAKING:
        if key in _MADE:
            return _MADE[key]
        if path in {made[0] for made in _MADE}:
            fail(f"{path} asked for twice with other options")
        command = [os.environ["CLIMATE_SNAPSHOT"], *key[1], "--png", path]
        if grids:
            command += ["--grids", path[:-4] + ".grids"]
        done = subprocess.run(command, capture_output=True, text=True,
                              stdin=subprocess.DEVNULL)
        if done.returncode != 0:
            fail(f"climate-snapshot {' '.join(key[1])} failed: {done.stderr}")
        _MADE[key] = path
        return path


_GRIDS = {}


def grid_cell(snap, cell):
    """The cell's (temperature, altitude) in the grids made beside SNAP."""
    path = snap[:-4] + ".grids"
    with _MAKING:
        if path not in _GRIDS:
            with open(path) as file:
                _GRIDS[path] = {int(words[0]): (int(words[2]), int(words[1]))
                                for words in (line.split() for line in file)}
    return _GRIDS[path].get(cell)


def seeds(work, make):
    """The land a start pinned to TRIAL_START may draw (realwindow.Seeds, one for each run):
    MAKE(ms, folder) makes a reading's pictures, in a folder of the reading's under WORK, which
    runs side by side share (snapshot makes each picture once)."""
    def made(ms):
        folder = os.path.join(work, f"seed-{ms}")
        os.makedirs(folder, exist_ok=True)
        return make(ms, folder)
    return realwindow.Seeds(TRIAL_START, made)


def await_map(program, seeds, fits, say, seconds=5):
    """Pictures of PROGRAM until FITS(picture, pictures) holds for the pictures of the reading
    in use, for SECONDS; if none does, a slow start's reading is adopted, and said. The
    pictures of the reading the map is of."""
    def fits_now(pictures):
        shot = program.picture()
        return shot is not None and fits(shot, pictures)
    if not realwindow.within(seconds, lambda: fits_now(seeds.pictures())):
        say(seeds.adopt(fits_now))
    return seeds.pictures()


def adopted(seeds, fits, say):
    """The pictures of the reading in use when FITS(pictures) holds for them (a picture that
    stands), else of the slow start's reading that it holds for, which is said."""
    if not fits(seeds.pictures()):
        say(seeds.adopt(fits))
    return seeds.pictures()


# --- Checks of pictures in memory ----------------------------------------------------------------


class BoxesWrong(realwindow.Fail):
    """Boxes shown in colours of another map."""


def _statement(name, *args):
    return getattr(picture, name)(*args)


def read_text(shot, row, column, length):
    """The LENGTH characters shown from that text cell on (rows and columns from 1); "?" for a
    cell that shows no character."""
    return picture.read_text(picture.load(shot), row, column, length)


def boxes(shot, snap):
    """(boxes shown, how many of them lead in row order without a gap) of the map's 100x100
    boxes (map size 1); BoxesWrong when one shows another colour than SNAP's."""
    problem, printed, _ = _statement("boxes", shot, snap)
    if problem:
        raise BoxesWrong(problem)
    words = printed.split()
    return int(words[1]), int(words[3])


def boxes_fit(shot, snap):
    try:
        boxes(shot, snap)
    except BoxesWrong:
        return False
    return True


def full_map(shot, snap):
    """SHOT shows every box of the map (map size 1) in SNAP's colour."""
    try:
        return shot is not None and boxes(shot, snap) == (10000, 10000)
    except BoxesWrong:
        return False


def mixed(shot, new, old):
    """How many boxes show NEW's colour of those whose colours differ between NEW and OLD, and
    how many differ; None when a box shows neither map's."""
    problem, printed, _ = _statement("mixed", shot, new, old)
    if problem:
        return None
    words = printed.split()
    return int(words[1]), int(words[3])


def reveal_painting(program, reveal, sweep):
    """The temperature reveal runs over the altitude map (map size 1): every box shows one of
    the two maps' colours, and between two pictures half a second apart more boxes take the
    reveal's (or all of them have). On a busy machine a reveal can take many seconds, so this
    does not wait for it to end."""
    first = program.picture()
    counts = first and mixed(first, reveal, sweep)
    if not counts or counts[0] == 0:
        return False
    nap_ms(500)
    second = program.picture()
    again = second and mixed(second, reveal, sweep)
    return bool(again) and (again[0] > counts[0] or again[0] == again[1])


def region_problem(a, b, x0, y0, x1, y1):
    return _statement("region", a, b, x0, y0, x1, y1)[0]


def rows_problem(a, b, y0, y1):
    return _statement("same", a, b, y0, y1)[0]


def same_problem(a, b):
    return _statement("same", a, b)[0]


def cursor_problem(shot, snap):
    """The problem with SHOT as SNAP's page with the waiting input cursor in one cell."""
    if shot is None:
        return "no picture of the window"
    return _statement("cursor", shot, snap)[0]


def cells(shot, snap, pitch, partial=False):
    """(boxes compared, boxes not shown yet) when the inner pixels of the boxes SHOT shows are
    SNAP's; (0, 0) when some are not (the map area left of the panel, above the status line)."""
    problem, printed, _ = _statement("cells", shot, snap, pitch,
                                     *(["partial"] if partial else []))
    if problem:
        return 0, 0
    words = printed.replace(",", "").split()
    return int(words[0]), int(words[4]) if partial else 0


def cells_problem(shot, snap, pitch):
    return _statement("cells", shot, snap, pitch)[0]


def count_colour(shot, colour):
    """How many pixels of SHOT are of COLOUR (R, G, B); -1 without a picture."""
    if shot is None:
        return -1
    return int(picture.count(",".join(str(c) for c in colour), shot)[1])


def centres_share(shot, scale, snap):
    """The share of the map's box centres on screen (outside the panel and the status line)
    that show SNAP's colour; marks drawn over a few boxes keep it under 1."""
    if shot is None:
        return 0
    image, expected = picture.load(shot), picture.load(snap)
    centres = list(picture.box_centres(scale))
    same = sum(picture.pixel(image, x, y) == picture.pixel(expected, x, y)
               for _, _, x, y in centres)
    return same / len(centres)


def drawn_problem(shot):
    return _statement("drawn", shot)[0]


# --- Lanes ---------------------------------------------------------------------------------------


class Program:
    """The program of one run in a lane, with the steps the long tests take."""

    def __init__(self, lane, app):
        self.lane, self.app = lane, app

    @property
    def pid(self):
        return self.app.pid

    def picture(self, name="window"):
        return self.app.shot(name)

    def keep(self, image, name):
        self.lane.keep(name, image)

    def keys(self, *keys, delay=realwindow.KEY_DELAY_MS):
        if keys:
            self.lane.xdotool("key", "--delay", str(delay), *keys)

    def type(self, text, delay=realwindow.KEY_DELAY_MS):
        if text:
            self.lane.xdotool("type", "--delay", str(delay), "--", text)

    def answer_questions(self, *answers):
        self.app.answer_questions(*answers)

    def wait_for(self, seconds, condition, problem):
        """Waits up to SECONDS for CONDITION; fails with PROBLEM (a text, or a function giving
        one) when it does not come."""
        if not realwindow.within(seconds, condition):
            fail(problem() if callable(problem) else problem)

    def moving(self):
        """Two pictures a tenth of a second apart differ."""
        return self.app.moving()

    def still_picture(self, problem, seconds=5):
        """A picture that the next one, a quarter of a second later, repeats (nothing moves);
        fails with PROBLEM when the picture keeps changing for SECONDS (5 at least)."""
        shot = realwindow.within(max(0, seconds - 5), lambda: self.app.still_shot("still"))
        if shot is None:
            fail(problem)
        return shot

    def map_begun(self):
        """The window shows a map's screen: the questions have gone from the top text row."""
        shot = self.picture()
        return shot is not None and read_text(shot, 1, 1, 8) != " Month -"

    def focused(self):
        return self.app.focused()

    def expect_running(self, when):
        self.app.expect_running(when)

    def signal(self, name):
        self.app.signal(name)

    def close(self):
        self.app.close_window()

    def close_program(self, what):
        self.app.close_program(what)

    def wait_end(self, seconds):
        """Waits for the end and lets the program go: its End."""
        end = self.app.wait_exit(seconds)
        return End(end, self.app.ended_at)

    def end_problem(self, output=True):
        """A core dump, or anything on standard error or (OUTPUT) output; None."""
        run = self.lane.path("run")
        cores = [name for name in os.listdir(run) if name.startswith("core")]
        if cores:
            return f"core dump {' '.join(sorted(cores))}"
        if output and self.app.stdout():
            return f"printed {self.app.stdout()[:300]}"
        if self.app.stderr():
            return f"stderr {self.app.stderr()[:300]}"
        return None

    def check_clean_end(self, what, end):
        self.app.check_clean_end(what)

    def unmapped_window(self):
        """The program has made its window, Untitled, and it is not mapped (no window manager
        has taken it into a frame: it is the root's child)."""
        x = self.lane.x
        for window in x.children(x.root):
            attributes = x.attributes(window)
            if attributes and attributes.map_state == IS_UNMAPPED and \
                    x.name(window) == "Untitled":
                return True
        return False

    def set_processor(self, cpu):
        """Every thread of the program on processor CPU (threads started later inherit it)."""
        for task in os.listdir(f"/proc/{self.pid}/task"):
            os.sched_setaffinity(int(task), {cpu})


class End:
    """How the program ended ("exit N", "signal N NAME [core]") and when (time.time())."""

    def __init__(self, how, at):
        self.how, self.at = how, at
        self.status = realwindow.status_code(how)
        self.words = realwindow.end_words(how)


class Lane(realwindow.Lane):
    """A lane (realwindow.side_by_side) with the steps of the long tests."""

    def xdotool(self, *arguments):
        realwindow.xdotool(self, *arguments)

    def key_down(self, key):
        self.xdotool("keydown", key)

    def key_up(self, key):
        self.xdotool("keyup", key)

    def start(self, clock=None, size=None, nohup=False, **launch):
        """The program started (realwindow's launch options; the clock pinned to CLOCK), its
        window found, SIZE ("WxH") if given, and focused; NOHUP: started through nohup, which
        ignores SIGHUP as a user's nohup does."""
        if nohup:
            launch.update(program=shutil.which("nohup"), args=[os.environ["CLIMATE_MAP"]])
        app = self.start_program(clock=clock, **launch)
        if size and not realwindow.within(10, lambda: app.size() == size):
            fail(f"the window is {app.size()}, not {size}")
        app.focus()
        return Program(self, app)

    def start_dialogue(self, **launch):
        return self.start(size="640x480", **launch)

    def launch_program(self, **launch):
        return Program(self, self.launch(**launch))

    def window_manager(self):
        return self.services[1]

    @contextlib.contextmanager
    def window_manager_stopped(self):
        """The window manager stopped (SIGSTOP) for the block, and resumed after it."""
        self.window_manager().signal("STOP")
        try:
            yield
        finally:
            self.window_manager().signal("CONT")

    def busy_loop(self, cpu):
        """A busy loop on processor CPU, owned by the lane; its Owned (release() ends it)."""
        loop = self.own("companion", ["sh", "-c", "while :; do :; done"])
        os.sched_setaffinity(loop.pid, {cpu})
        return loop


def side_by_side(t, lanes):
    """realwindow.side_by_side with these lanes."""
    realwindow.side_by_side(t, lanes, kind=Lane)
