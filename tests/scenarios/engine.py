# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""Runs the scenarios of scenarios.txt on one front end's driver, in process, and holds the
rules every front end's tests share: the pinned clock, the land a slow start draws, and how long
a map may take. README.md describes the table, the steps and what a driver does.

    engine.run_scenario(driver, work, NAME, cases)   runs the scenario NAME (only the cases
        whose row begins with one of CASES, when given) on DRIVER, a DriverBase; climate-snapshot's
        pictures go to WORK; raises Failure with the row, line and step that failed
    engine.run_steps(driver, work, steps, clock, typed)   steps on a front end started already

  engine.py check                  every step of the table, for every front end, is one the
                                   engine takes, with arguments it takes, and every pinned
                                   clock is one that can be pinned

climate-snapshot, the oracle, is $CLIMATE_SNAPSHOT: for each front end the one built with it.
"""
import inspect
import os
import re
import shlex
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # nothing written into the source tree
import picture  # noqa: E402  (beside this file)

TABLE = os.path.join(HERE, "scenarios.txt")
FRONT_ENDS = ("desktop", "linux", "wine")

# --- The rules -----------------------------------------------------------------------------------
# The seed is the clock's first reading, taken as soon as the clock has aligned to the start of
# a wall-clock second. Each front end starts the wall clock at a chosen second S of the day
# (libfaketime on Linux and under Wine; the page's tests keep the same rule in harness.mjs) and
# lets it run; the clock aligns to S + 1, and with S mod 5 = 2 the reading keeps its 1/18.2 s
# tick for the first 49 ms of that second. A run is pinned by its start time of day, HH:MM:SS.

# How long a program takes to start is no part of what is tested: a start slower than the pin
# allows (Wine's is often more than a second) aligns the clock to a later second, and a reading
# taken a little late in that second falls in a later tick. The land the program draws is then
# that of one of these readings, which the engine tries in order and keeps the first that
# matches, saying which; every later map of the run must be of that reading too.
LATE_SECONDS = 5
LATE_TICKS = 2
TICK_MS = 55
# A map gets the seconds its step names; a temperature map with fewer box centres left to
# reveal gets them again from then on, up to this many times the seconds in all (the reveal
# gives up the processor once a cell, so on a busy machine it slows down).
PATIENCE_CAP = 3


class Failure(Exception):
    """A step found the front end not doing what it should."""


def clock_ms(start):
    hours, minutes, seconds = (int(part) for part in start.split(":"))
    second = hours * 3600 + minutes * 60 + seconds
    if second % 5 != 2:
        raise Failure(f"start time {start}: the second of the day is not 2 mod 5")
    return (second + 1) * 1000


def seed_readings(start):
    """The readings a start at START may take its seed from: the pin's own first."""
    first = clock_ms(start)
    return [first + 1000 * second + TICK_MS * tick
            for second in range(LATE_SECONDS + 1) for tick in range(LATE_TICKS + 1)]


def reading_said(start, reading):
    """How far READING lies from the pin's own, in words."""
    late = reading - clock_ms(start)
    if late == 0:
        return "the pinned clock's seed"
    return f"the seed of a start {late} ms slower than the pin"


# --- The table -------------------------------------------------------------------------------


class Scenario:
    def __init__(self, name, fronts, line):
        self.name, self.fronts, self.line = name, fronts, line
        self.steps = []  # (fronts or None, words, line); the `with` table's body follows them
        self.columns = None
        self.rows = []  # (fronts or None, values, line)
        self.body = []


def split_words(text):
    lexer = shlex.shlex(text, posix=True, punctuation_chars=False)
    lexer.whitespace_split = True
    lexer.escape = ""  # backslashes are climate-snapshot's: \r is Enter
    lexer.commenters = ""
    return list(lexer)


def takes(fronts, front):
    """Whether FRONT takes what FRONTS name: the desktop's run in one process takes all that the
    Linux window takes, and what is the desktop's alone."""
    return front in fronts or (front == "desktop" and "linux" in fronts)


def front_filter(words, line):
    """A leading [FRONT-END ...] and the words after it."""
    if not words or not words[0].startswith("["):
        return None, words
    text = " ".join(words)
    match = re.match(r"\[([a-z ]+)\]\s*(.*)$", text)
    fronts = set(match[1].split()) if match else set()
    if not match or not fronts <= set(FRONT_ENDS):
        raise SystemExit(f"{TABLE}:{line}: '{words[0]}...' names no front ends")
    return fronts, split_words(match[2])


def parse_table(path=TABLE):
    scenarios = {}
    current = None
    with open(path) as table:
        for number, text in enumerate(table, 1):
            stripped = text.strip()
            if not stripped or stripped.startswith("#"):
                continue
            header = re.match(r"scenario ([a-z0-9_]+):((?: [a-z]+)+)$", stripped)
            if header:
                fronts = set(header[2].split())
                if not fronts <= set(FRONT_ENDS) or header[1] in scenarios:
                    raise SystemExit(f"{path}:{number}: bad or repeated scenario")
                current = scenarios[header[1]] = Scenario(header[1], fronts, number)
                continue
            if current is None or not text[0].isspace():
                raise SystemExit(f"{path}:{number}: a step outside a scenario")
            words = split_words(stripped)
            if words[0] == "with":
                if current.columns is not None:
                    raise SystemExit(f"{path}:{number}: a second table in one scenario")
                current.columns = words[1:]
                current.row_indent = len(text) - len(text.lstrip())
                continue
            fronts, words = front_filter(words, number)
            indent = len(text) - len(text.lstrip())
            if current.columns is not None and indent > current.row_indent and not current.body:
                if len(words) != len(current.columns):
                    raise SystemExit(f"{path}:{number}: {len(words)} values for "
                                     f"{len(current.columns)} columns")
                current.rows.append((fronts, words, number))
            elif current.columns is not None:
                current.body.append((fronts, words, number))
            else:
                current.steps.append((fronts, words, number))
    return scenarios


def substitute(words, values):
    def one(word):
        return re.sub(r"\$([A-Z_]+)", lambda m: values[m[1]], word)
    return [one(word) for word in words]


def runs_of(scenario, front, cases=()):
    """The scenario for one front end as runs: each a label and its steps, from a start on."""
    def kept(fronts):
        return fronts is None or takes(fronts, front)
    steps = [(words, line) for fronts, words, line in scenario.steps if kept(fronts)]
    if scenario.columns is None:
        flat = [(scenario.name, steps)]
    else:
        flat = [(scenario.name, steps)] if steps else []
        for fronts, values, line in scenario.rows:
            if not kept(fronts) or (cases and not any(" ".join(values).startswith(case)
                                                      for case in cases)):
                continue
            named = dict(zip(scenario.columns, values))
            body = [(substitute(words, named), number)
                    for fronts, words, number in scenario.body if kept(fronts)]
            label = f"{scenario.name} {' '.join(values)}"
            if steps:
                flat[0] = (scenario.name, flat[0][1] + [(["say", label], line)] + body)
            else:
                flat.append((label, body))
    return [run for run in flat if run[1]]


# --- The driver ------------------------------------------------------------------------------


class Refused(Exception):
    """The driver could not do what it was asked, and says why."""


class DriverBase:
    """What the engine asks of a front end's driver, a Python object (README.md, "What a
    driver does"); a driver derives from this and gives every method that raises here.
    Pictures are (width, height, RGB bytes), as picture.py takes them."""

    front = None  # "linux", "wine"
    capabilities = frozenset()  # "close", "cpu", "position", "click", "whole-sweeps", ...
    environment = None  # what climate-snapshot runs with (None: the test's own)

    def has(self, capability):
        return capability in self.capabilities

    def option(self, name, default):
        """The value of a capability NAME=VALUE ("full-screen=fit"), or DEFAULT."""
        for capability in self.capabilities:
            if capability.startswith(name + "="):
                return capability.split("=", 1)[1]
        return default

    def say(self, text):
        print(text, flush=True)

    def keep(self, name, image):
        """Keeps a picture of the run as NAME, to be seen should the test fail."""

    def start(self, clock, program, size):
        """Starts the front end: CLOCK None (the time of day), "HH:MM:SS" or "still"; PROGRAM
        "map" or "demo" (the error demo); waits for its picture to be SIZE ("640x480")."""
        raise NotImplementedError

    def keys(self, *keys):
        raise NotImplementedError

    def shot(self):
        """The program's picture, or None when the front end cannot give one now."""
        raise NotImplementedError

    def screen(self):
        """The whole screen's picture, or None."""
        raise NotImplementedError

    def title(self):
        raise NotImplementedError

    def size(self):
        """The window's size, "WxH"."""
        raise NotImplementedError

    def full_screen(self):
        raise NotImplementedError

    def position(self):
        """Where the window is on the screen, (x, y) (with "position")."""
        raise Refused("no window position")

    def focus(self):
        raise NotImplementedError

    def running(self):
        raise NotImplementedError

    def end_words(self):
        """How the program ended, in words ("exit status 1"), once it has."""
        raise NotImplementedError

    def cpu(self):
        """The program's processor time so far: (ticks, ticks a second) (with "cpu")."""
        raise Refused("no processor times")

    def close(self):
        """Closes the window as a user does (with "close")."""
        raise Refused("no window to close")

    def ended(self, seconds):
        """Waits up to SECONDS for the program's end: ("exit N" or "signal N NAME", the wall
        clock when it was seen, time.time()); raises Refused when it does not end."""
        raise NotImplementedError

    def clean(self):
        """What the ended program left behind that it should not have, or None."""
        raise NotImplementedError

    def end(self):
        """Ends a run that did not stop the program (a close, and a clean end)."""
        raise NotImplementedError

    def box(self):
        """The error box: "shown", "none", or a word for anything between."""
        raise NotImplementedError

    def answer(self, key):
        """Answers the error box: a key, "click-yes" or "click-no"."""
        raise NotImplementedError


# --- Pictures --------------------------------------------------------------------------------


def check(statement, *args):
    """Runs one of picture.py's statements: (problem or None, what it printed, what it noted)."""
    return getattr(picture, statement)(*args)


def count_under_box(shot, shown):
    """What shows of a visited count partly covered by a box, as SHOWN reads text row 28 from
    column 2 ("?" for a cell that is no glyph), or None when it is not that: every cell is a
    digit or a blank, or one that holds a colour of the map (text is white on black)."""
    image = picture.load(shot)
    covered = 0
    for offset, char in enumerate(shown):
        if char == "?":
            x0, y0 = (offset + 1) * 8, 27 * 16
            colours = {bytes(picture.pixel(image, x, y)) for y in range(y0, y0 + 16)
                       for x in range(x0, x0 + 8)}
            if not colours - {b"\x00\x00\x00", b"\xff\xff\xff"}:
                return None
            covered += 1
        elif not (char.isdigit() or char == " "):
            return None
    return f"'{shown.rstrip()}', {covered} cells under the box" if covered else None


def shown_on_screen(screen, factor_rule, width=640, height=480):
    """The picture that SCREEN shows scaled up, centred on black, as the driver's rule for the
    scale has it ("fit": as far as the shape allows; "whole": by the largest whole factor; a
    number: by that factor): every block of screen pixels that one picture pixel covers is of
    one colour, and the screen outside the picture is black. Returns (image, where) or raises
    Failure."""
    sw, sh, data = picture.load(screen)
    fit = min(sw / width, sh / height)
    factor = {"fit": fit, "whole": int(fit)}.get(factor_rule) or float(factor_rule)
    shown_w, shown_h = round(width * factor), round(height * factor)
    left, top = (sw - shown_w) // 2, (sh - shown_h) // 2
    where = f"picture {shown_w}x{shown_h} at {left},{top}"
    black = b"\x00\x00\x00"
    for sy in range(0, sh, 3):
        for sx in range(0, sw, 3):
            inside = left <= sx < left + shown_w and top <= sy < top + shown_h
            if not inside and picture.pixel((sw, sh, data), sx, sy) != black:
                raise Failure(f"screen pixel {sx},{sy} outside the {where} is not black")
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            # Every screen pixel whose centre maps back to this picture pixel shows its colour.
            x0, x1 = left + int(x * factor + 0.5), left + int((x + 1) * factor + 0.5) - 1
            y0, y1 = top + int(y * factor + 0.5), top + int((y + 1) * factor + 0.5) - 1
            colour = picture.pixel((sw, sh, data), x0, y0)
            if (picture.pixel((sw, sh, data), x1, y1) != colour or
                    picture.pixel((sw, sh, data), x0, y1) != colour):
                raise Failure(f"the {where} is not sharp: the pixel {x},{y} is blended")
            row += colour
        rows.append(bytes(row))
    return (width, height, b"".join(rows)), where


def panel_over(under, over, left=456, height=432):
    """UNDER with OVER's pixels right of column LEFT in the rows above HEIGHT: the panel a
    temperature reveal leaves over the map under it."""
    width, total, data = under
    rows = [data[y * width * 3:(y + 1) * width * 3] for y in range(total)]
    for y in range(height):
        rows[y] = rows[y][:left * 3] + over[2][(y * width + left) * 3:(y + 1) * width * 3]
    return width, total, b"".join(rows)


def number_item(value):
    """A number as the program prints it as an item: a sign (blank or "-"), the digits, a blank."""
    value = "0" if value == "-0" else value
    return f"{value} " if value.startswith("-") else f" {value} "


def read_grids(path):
    grids = {}
    with open(path) as file:
        for line in file:
            cell, altitude, temperature, _ = line.split()
            grids[int(cell)] = (temperature, altitude)
    return grids


def sweep_status(grids, cell):
    """The altitude sweep's status line from column 2: three number items in print zones."""
    temperature, altitude = grids[cell]
    return (f"{number_item(str(cell)):<13}{number_item(temperature):<14}"
            f"{number_item(altitude)}")


# --- Running ---------------------------------------------------------------------------------

TYPED = {"Return": r"\r", "BackSpace": r"\b", "Tab": r"\t", "ctrl+g": r"\a"}
SUSPENDS = {"Pause", "ctrl+Num_Lock"}
FRONT_END_KEYS = {"alt+Return", "ctrl+F11", "ctrl+F12"}
SNAPSHOTS = {}  # climate-snapshot's pictures made so far, by name and options


def within(seconds, condition, pause=0.1):
    """Asks CONDITION until it gives something true or SECONDS have passed; its last answer."""
    deadline = time.monotonic() + seconds
    while True:
        result = condition()
        if result or time.monotonic() >= deadline:
            return result
        time.sleep(pause)


def still(shoot):
    """A picture from SHOOT that the next one, a quarter of a second later, repeats; None when
    the pictures keep changing for 5 s."""
    shot = shoot()
    for _ in range(20):
        time.sleep(0.25)
        again = shoot()
        if shot and again and shot == again:
            return shot
        shot = again
    return None


class Run:
    """One run of a front end: from its start to its end, and what the steps learnt on the way."""

    def __init__(self, driver, work, label):
        self.driver, self.work, self.label = driver, work, label
        self.clock = None
        self.seed = None  # the reading the land is drawn from, once a map showed it
        self.typed = ""  # what the dialogue got, as climate-snapshot --type reads it
        self.swallow = False  # the next key ends a pause and reaches nobody
        self.running = False
        self.map = None  # the map the window should show: kind, scale, snapshot, grids
        self.paused = None
        self.suspended = False  # by Pause, until the next key
        self.standing = None  # the picture taken before full screen
        self.pictures = {}  # the pictures taken, by name

    def say(self, text):
        self.driver.say(f"{self.label}: {text}" if self.label else text)

    def skip(self, step, why):
        self.say(f"not on {self.driver.front}: {' '.join(step)} ({why})")

    # --- helpers ---------------------------------------------------------------------------

    def path(self, name):
        return os.path.join(self.work, f"{name}.png")

    def shot(self, name="window"):
        """The front end's picture, kept as NAME; None when it cannot give one."""
        try:
            image = self.driver.shot()
        except Refused:
            image = None
        if image:
            self.pictures[name] = image
            self.driver.keep(name, image)
        return image

    def must_shot(self, name="window"):
        shot = self.shot(name)
        if not shot:
            raise Failure(f"no picture of the front end: {self.state()}")
        return shot

    def state(self):
        """Whether the program runs, or how it ended, in words."""
        return "it runs" if self.driver.running() else f"it ended: {self.driver.end_words()}"

    def snapshot(self, name, *args, grids=False):
        """climate-snapshot's picture for ARGS (and its grids), made once for all runs."""
        key = (name,) + args + (grids,)
        if key not in SNAPSHOTS:
            environment = self.driver.environment or os.environ
            command = [environment["CLIMATE_SNAPSHOT"], *[str(arg) for arg in args],
                       "--png", self.path(name)]
            if grids:
                command += ["--grids", os.path.join(self.work, f"{name}.grids")]
            done = subprocess.run(command, capture_output=True, text=True, env=environment,
                                  stdin=subprocess.DEVNULL)
            if done.returncode != 0:
                raise Failure(f"climate-snapshot {' '.join(command[1:])} failed: {done.stderr}")
            SNAPSHOTS[key] = self.path(name)
        return SNAPSHOTS[key]

    def questions_snapshot(self, typed):
        return self.snapshot("questions-" + re.sub(r"[^0-9a-z]", "_", typed)[:60],
                             "--questions-only", "--type", typed)

    def send_keys(self, keys):
        keys = [key for word in keys for key in word.split(",") if key and key != "-"]
        for key in keys:
            if key in FRONT_END_KEYS:
                continue  # the window's own: it neither reaches the logic nor ends a pause
            if key not in SUSPENDS:
                self.suspended = False
                self.standing = None  # the logic may change the picture now
            if self.swallow:
                self.swallow = False
            elif key in SUSPENDS:
                self.swallow = True
            elif self.typed.count(r"\r") == 5:
                pass  # the dialogue is over: what comes now is for the map
            elif len(key) == 1:
                self.typed += "\\\\" if key == "\\" else key
            elif key in TYPED:
                self.typed += TYPED[key]
        if keys:
            self.driver.keys(*keys)

    def answers(self):
        return self.typed.split(r"\r")

    def moving(self):
        first = self.shot("moving1")
        time.sleep(0.1)
        second = self.shot("moving2")
        return bool(first and second) and first != second

    def still_shot(self, name):
        """A picture that the next one, a quarter of a second later, repeats; None when the
        picture keeps changing for 5 s."""
        return still(lambda: self.shot(name))

    def until_shot(self, seconds, problem_of):
        """Pictures until one for which PROBLEM_OF gives None, for SECONDS; then None, or else
        the problem with the last picture."""
        last = [None]

        def shown():
            shot = self.shot()
            last[0] = problem_of(shot) if shot else f"no picture: {self.state()}"
            return last[0] is None
        return None if within(seconds, shown) else last[0]

    def expect_running(self, when):
        if not self.driver.running():
            raise Failure(f"the program ended {when}: {self.driver.end_words()}")

    def ticks(self, seconds):
        before = self.driver.cpu()
        time.sleep(seconds)
        after = self.driver.cpu()
        return after[0] - before[0], after[1]

    def map_matches(self, shot):
        """The problem with SHOT as a picture of the current map, or None."""
        kind = "centres" if self.map["kind"].startswith("temperature") else "sweep"
        return check(kind, shot, self.map["scale"], self.map["snapshot"])[0]

    def await_map(self, seconds, kind, candidates):
        """Pictures until one shows the map of one of CANDIDATES as `picture KIND` compares
        them; (what picture.py said, the index of that candidate). A temperature map that gets
        fewer centres left to reveal earns more time, up to PATIENCE_CAP times SECONDS."""
        now = time.monotonic()
        deadline, cap, fewest = now + seconds, now + PATIENCE_CAP * seconds, None
        while True:
            shot = self.shot()
            if shot:
                problem, place, said = check(kind, shot, self.map["scale"], *candidates)
                if problem is None:
                    return said, int(place) - 1
                differ = re.match(r"differ (\d+)$", place)
                if differ and (fewest is None or int(differ[1]) < fewest):
                    fewest = int(differ[1])
                    deadline = min(time.monotonic() + seconds, cap)
            if time.monotonic() >= deadline:
                raise Failure(f"the front end does not show climate-snapshot's map: "
                              f"{problem if shot else self.state()}")
            time.sleep(0.1)

    # --- the steps ----------------------------------------------------------------------------

    def step(self, words):
        name, args = words[0], words[1:]
        method = getattr(self, "do_" + name, None)
        if method is None:
            raise Failure(f"no step '{name}'")
        method(*args)

    def do_say(self, *text):
        self.driver.say(" ".join(text))

    def do_start(self, *options):
        demo = "demo" in options
        clock = next((o.split("=", 1)[1] for o in options if o.startswith("clock=")), None)
        if clock and clock != "still":
            clock_ms(clock)
        self.clock, self.typed, self.swallow, self.map = clock, "", False, None
        self.seed = None
        self.driver.start(clock, "demo" if demo else "map",
                          "640x400" if clock == "still" else "640x480")
        self.running = True

    def do_title(self, expected):
        title = self.driver.title()
        if title != expected:
            raise Failure(f"the title is '{title}', not '{expected}'")

    def do_keys(self, *keys):
        self.send_keys(keys)

    def do_answers(self, *answers):
        keys = []
        for answer in (part for word in answers for part in word.split(",") if part != "-"):
            keys += list(answer) + ["Return"]
        self.send_keys(keys)

    def do_wait(self, seconds):
        time.sleep(float(seconds))

    def do_running(self, seconds="0"):
        time.sleep(float(seconds))
        self.expect_running(f"after {self.typed or 'its start'}")

    def do_size(self, expected):
        if not within(10, lambda: self.driver.size() == expected):
            raise Failure(f"the window is {self.driver.size()}, not {expected}")

    def do_questions(self, typed):
        expected = self.questions_snapshot(typed)
        problem = self.until_shot(10, lambda shot: check("cursor", shot, expected)[0])
        if problem:
            raise Failure(f"the front end does not show the answers {typed} as climate-snapshot "
                          f"does: {problem}")
        self.say(f"the answers {typed} as climate-snapshot draws them")

    def do_region(self, typed, x0, y0, x1, y1):
        expected = self.questions_snapshot(typed)
        problem = self.until_shot(
            10, lambda shot: check("region", shot, expected, x0, y0, x1, y1)[0])
        if problem:
            raise Failure(f"pixels {x0},{y0} to {x1},{y1} are not climate-snapshot's for "
                          f"{typed}: {problem}")
        self.say(f"pixels {x0},{y0} to {x1},{y1} as climate-snapshot draws {typed}")

    def do_map(self, kind, seconds="30"):
        seconds = float(seconds)
        if not self.clock or self.clock == "still":
            raise Failure("a map step needs a start with a pinned clock")
        answers = self.answers()
        scale = answers[4] if len(answers) > 4 else "1"
        typed = self.typed + ("" if self.typed.endswith(r"\r") else r"\r")
        name = f"{kind}-{re.sub(r'[^0-9]', '_', typed)}"
        if kind in ("temperature", "altitude"):
            passes = 10001 if kind == "temperature" else 2
            readings = [self.seed] if self.seed else seed_readings(self.clock)
            candidates = [self.snapshot(f"{name}-{ms}", "--clock-ms", ms, "--type", typed,
                                        "--passes", passes) for ms in readings]
            self.map = {"kind": kind, "scale": scale}
            compared, found = self.await_map(seconds, "centres" if kind == "temperature"
                                             else "sweep", candidates)
            self.seed = ms = readings[found]
            expected = self.snapshot(f"{name}-{ms}", "--clock-ms", ms, "--type", typed,
                                     "--passes", passes, grids=True)
            self.map.update(snapshot=expected, grids=expected[:-4] + ".grids")
            compared += f", {reading_said(self.clock, ms)}"
            if kind == "temperature" and scale == "1":
                problem = check("region", self.pictures["window"], expected, 456, 0, 640,
                                432)[0]
                if problem:
                    raise Failure(f"the panel is not the snapshot's: {problem}")
                compared += ", and the panel"
            self.say(f"the {kind} map of {typed}: {compared}")
        elif kind == "altitude-over" and self.map and self.map["kind"].startswith("temperature"):
            # The altitude map as a start on it shows it, under the panel the temperature
            # reveal left: of the cells that tie for an extreme the first met stays, and the
            # reveal met them in another order than the sweep.
            swept = answers[:1] + ["1"] + answers[2:]
            alone = self.snapshot(f"altitude-alone-{self.seed}", "--clock-ms", self.seed,
                                  "--type", r"\r".join(swept), "--passes", 2)
            composed = panel_over(picture.load(alone), picture.load(self.map["snapshot"]))
            self.map = dict(self.map, kind=kind, temperature=self.map["snapshot"],
                            snapshot=composed)
            self.say(f"switched to the altitude map: "
                     f"{self.await_map(seconds, 'sweep', [composed])[0]}")
        elif kind == "temperature-over" and self.map and self.map["kind"] == "altitude-over":
            self.say(self.await_reveal(seconds))
            self.map = dict(self.map, kind=kind, snapshot=self.map["temperature"])
        else:
            raise Failure(f"no map '{kind}' here")

    def await_reveal(self, seconds):
        """Until the window shows every box centre of the temperature map, each picture shows
        every box centre either as the altitude map has it or as the temperature map has it:
        the boxes are revealed over the altitude map; more boxes revealed earn more time."""
        altitude, temperature = self.map["snapshot"], self.map["temperature"]
        now = time.monotonic()
        deadline, cap, most, seen = now + seconds, now + PATIENCE_CAP * seconds, -1, []
        total = 0  # the boxes whose centres differ between the maps, as a look counts them
        while True:
            shot = self.must_shot()
            if check("centres", shot, 1, temperature)[0] is None:
                if not seen:
                    return "every box centre as in the temperature map at the first look"
                return ("every box centre as in the temperature map; before that, of the "
                        f"{total} boxes whose centres differ between the maps, revealed: "
                        f"{', '.join(seen)}")
            problem, counts, _ = check("between", shot, 1, altitude, temperature)
            if problem:
                raise Failure(f"a box that is neither map's: {problem}")
            revealed, total = (int(n) for n in counts.split())
            seen.append(str(revealed))
            if revealed > most:
                most = revealed
                deadline = min(time.monotonic() + seconds, cap)
            if time.monotonic() >= deadline:
                raise Failure(f"the reveal over the altitude map stopped at {revealed} of {total}")

    def picture_problem(self, shot):
        """The problem with SHOT as the picture the front end should show now: while a map
        runs, the map; while the logic stands (suspended, or no map running) and has had no
        key since, the picture taken before full screen, pixel for pixel."""
        if self.map and not self.suspended:
            return self.map_matches(shot)
        if not self.standing:
            return None
        return check("same", shot, self.standing)[0]

    def screen(self, name):
        try:
            image = self.driver.screen()
        except Refused:
            image = None
        if not image:
            raise Failure(f"no picture of the screen: {self.state()}")
        self.driver.keep(name, image)
        return image

    def do_full_screen(self):
        self.standing = self.must_shot("before-full-screen")
        screen_size = self.screen("screen-before")[:2]
        if self.driver.has("position"):
            self.position = self.driver.position()
        self.driver.keys("alt+Return")
        if not within(10, self.driver.full_screen):
            raise Failure(f"Alt+Enter did not fill the screen: the window is "
                          f"{self.driver.size()}")
        if self.driver.has("position") and not within(5, lambda: self.driver.position()
                                                      == (0, 0)):
            raise Failure(f"in full screen the window is at {self.driver.position()}")
        rule = self.driver.option("full-screen", "fit")
        found = []

        def shown():
            """The problem with the screen as a picture of the window, or None."""
            try:
                screen = self.screen("screen")
                image, where = shown_on_screen(screen, rule)
            except Failure as problem:
                return str(problem)
            problem = self.picture_problem(image)
            found[:] = [where, screen[:2]]
            return f"{where}: {problem}" if problem else None
        if not within(10, lambda: shown() is None):
            raise Failure(f"the full screen does not show the picture: {shown()}")
        where, size = found
        if size != screen_size:
            raise Failure(f"the screen changed from {screen_size} to {size} in full screen")
        shown_what = "map" if self.map and not self.suspended else "picture"
        self.say(f"full screen: the {shown_what} scaled ({rule}), {where}, centred on black"
                 + (", the window at 0,0" if self.driver.has("position") else "")
                 + f", the screen {size[0]}x{size[1]} as before")

    def do_window(self):
        self.driver.keys("alt+Return")
        if not within(10, lambda: not self.driver.full_screen()):
            raise Failure("a second Alt+Enter did not leave full screen")
        self.do_size("640x480")
        if self.driver.has("position"):
            back = within(5, lambda: self.driver.position() == self.position)
            if not back:
                raise Failure(f"the window came back at {self.driver.position()}, not "
                              f"{self.position}")
        self.driver.focus()
        problem = self.until_shot(10, self.picture_problem)
        if problem:
            raise Failure(f"the picture is not shown again after full screen: {problem}")
        self.say("back from full screen" + (" where it was" if self.driver.has("position") else "")
                 + (", showing the map" if self.map and not self.suspended else
                    ", showing what it showed" if self.standing else ""))

    def do_pause(self, key="Pause"):
        self.send_keys([key])
        self.paused = self.still_shot("paused")
        if not self.paused:
            raise Failure(f"the picture does not stand still after {key}")
        blank = check("drawn", self.paused)[0]
        if blank:
            raise Failure(f"after {key} the picture shows {blank}")
        self.suspended = True

    def do_status(self, kind):
        shot = self.paused
        if kind in ("visited", "visited-over"):
            shown = check("text", shot, 28, 2, 40)[1]
            visited = re.match(r" (\d+) ", shown)
            # Above scale 1 the reveal's lowest boxes reach text row 28, and a pause may take
            # effect between a box and the count printed after it: then that box covers the
            # count, rightly, and what shows of the line is digits, blanks and the box.
            if not visited and kind == "visited" and self.boxes_reach_status_line():
                covered = count_under_box(shot, shown)
                if covered:
                    self.say(f"suspended after a box over the count: {covered}")
                    return
            if not visited or int(visited[1]) > 10000:
                raise Failure(f"suspended, the status line shows '{shown}', not a visited count")
            if kind == "visited-over":
                # The last sweep ended with cell 10000; the count is printed over its number.
                tail = sweep_status(read_grids(self.map["grids"]), 10000)[13:]
                if shown[13:13 + len(tail)] != tail:
                    raise Failure(f"the status line shows '{shown}', not a visited count over "
                                  f"'{tail}'")
            self.say(f"suspended with {visited[1]} cells visited: '{shown.rstrip()}'")
            return
        if kind != "sweep" or not self.map or "altitude" not in self.map["kind"]:
            raise Failure(f"no status '{kind}' here")
        problem, _, said = check("sweep", shot, self.map["scale"], self.map["snapshot"])
        if problem:
            raise Failure(f"suspended, the picture is not the snapshot's altitude map: {problem}")
        scale = int(self.map["scale"])
        if scale >= 10:
            self.say(f"suspended: {said} (its boxes cover the status line)")
            return
        shown = check("text", shot, 28, 2, 40)[1]
        cell = shown.split()[0] if shown.split() else ""
        if not cell.isdigit() or not 1 <= int(cell) <= (100 // scale) ** 2:
            raise Failure(f"the status line '{shown}' does not start with a cell of the sweep")
        expected = sweep_status(read_grids(self.map["grids"]), int(cell))
        if shown[:len(expected)] != expected:
            raise Failure(f"the status line shows '{shown}', not '{expected}'")
        self.say(f"suspended: {said}; at cell {cell}, status line '{expected}'")

    def boxes_reach_status_line(self):
        """Whether the running map's boxes (pitch 4 * scale from pixel 5, one pitch in, 100
        rows) reach down into text row 28."""
        try:
            scale = float(self.map["scale"]) if self.map else 1
        except ValueError:
            return True  # an answer in another notation: it may well be
        return 5 + 4 * scale * 101 >= 27 * 16

    def do_resume(self, key="x"):
        self.send_keys([key])
        if self.map and "altitude" in self.map["kind"] and self.driver.has("whole-sweeps"):
            return self.skip(["resume", key], "each picture shows a whole sweep: nothing moves")
        if not within(5, self.moving):
            raise Failure(f"the logic did not go on after the key {key}")

    def do_unswitched(self):
        """For a second and a half after the key that ended a pause, the temperature map
        stays: that key reached nobody."""
        for _ in range(5):
            time.sleep(0.3)
            problem = self.map_matches(self.must_shot())
            if problem:
                raise Failure(f"the key that ended the pause reached the program: {problem}")
        self.say("the key that ended the pause switched nothing")

    def do_busy(self):
        if not self.driver.has("cpu"):
            return self.skip(["busy"], "no processor times")
        ticks, hz = self.ticks(0.5)
        if ticks < hz // 5 and not within(10, lambda: self.ticks(0.5)[0] >= hz // 5):
            raise Failure("the logic does not seem to run")
        self.say(f"running: {self.ticks(1)[0]} ticks in 1 s")

    def do_idle(self):
        cpu = self.driver.has("cpu")
        if cpu:
            hz = self.ticks(0)[1]
            if not within(10, lambda: self.ticks(0.5)[0] <= hz // 20):
                raise Failure("the suspension did not stop the logic")
        first = self.must_shot("idle1")
        ticks, hz = self.ticks(2) if cpu else (time.sleep(2), 0)
        second = self.must_shot("idle2")
        if cpu and ticks > hz // 5:
            raise Failure(f"the logic ran while suspended ({ticks} ticks in 2 s)")
        # A blank window stands still too, and proves nothing.
        problem = check("same", first, second)[0] or check("drawn", first)[0]
        if problem:
            raise Failure(f"the picture changed while suspended, or shows nothing: {problem}")
        self.say("suspended: the picture stood for 2 s" + (f", {ticks} ticks" if cpu else ""))

    def ended(self, sent, seconds, want):
        try:
            how, at = self.driver.ended(seconds)
        except Refused as reason:
            raise Failure(f"the program did not end: {reason}")
        self.running = False
        latency = round((at - sent) * 1000)
        if how != f"exit {want}":
            raise Failure(f"{how.replace('exit', 'exit status')}, not exit status {want}")
        return how, latency

    def do_stop(self, how, bound=None):
        if how == "close" and not self.driver.has("close"):
            return self.skip(["stop", how], "no window to close")
        self.expect_running(f"before {how}")
        sent = time.time()
        if how == "close":
            self.driver.close()
        else:
            self.driver.keys(how)
        latency = self.ended(sent, 10, 0)[1]
        problem = self.driver.clean()
        if problem:
            raise Failure(f"{how}: {problem}")
        self.say(f"{how}: status 0 after {latency} ms")
        if bound and latency > float(bound) * 1000:
            raise Failure(f"{how} took {latency} ms, over {float(bound) * 1000:.0f} ms")

    def do_ends(self, status):
        end, latency = self.ended(time.time(), 10, status)
        self.say(f"ended: {end} after {latency} ms")

    def do_error(self):
        self.driver.keys("e")
        if not within(10, lambda: self.driver.box() == "shown"):
            raise Failure("no error box after the error")

    def do_answer(self, key):
        self.driver.answer(key)

    def do_box(self, state):
        if state == "none":
            if self.driver.box() != "none":
                raise Failure("an error box before any error")
        elif not within(10, lambda: self.driver.box()
                        == ("shown" if state == "shown" else "none")):
            raise Failure(f"the box is not {state}")

    def do_shot(self, name):
        self.must_shot(name)

    def do_unchanged(self, name, y0, y1):
        problem = check("same", self.must_shot(), self.pictures[name], y0, y1)[0]
        if problem:
            raise Failure(f"rows {y0} to {y1} changed since the picture '{name}': {problem}")

    def do_continued(self, count):
        def problem_of(shot):
            shown = check("text", shot, 3, 11, 3)[1]
            return None if shown == f" {count} " else f"row 3 shows '{shown}'"
        problem = self.until_shot(10, problem_of)
        if problem:
            raise Failure(f"the logic did not go on after Yes: {problem}")
        self.say(f"the logic went on: Continued: {count}")


def run_scenario(driver, work, name, cases=()):
    """Runs the scenario NAME of the table on DRIVER (only the cases whose row begins with one
    of CASES, when given), climate-snapshot's pictures made in WORK; raises Failure."""
    scenarios = parse_table()
    if name not in scenarios or not takes(scenarios[name].fronts, driver.front):
        raise Failure(f"no scenario '{name}' for {driver.front}")
    runs = runs_of(scenarios[name], driver.front, cases)
    if not runs:
        raise Failure(f"{name}: no run for {driver.front}"
                      + (f" among the cases {' '.join(cases)}" if cases else ""))
    os.makedirs(work, exist_ok=True)
    for label, steps in runs:
        run = Run(driver, work, label)
        try:
            for words, line in steps:
                run.step(words)
        except Failure as failure:
            # What is left of the run the test's end ends, saying how the program was then.
            raise Failure(f"{label} (scenarios.txt line {line}, {' '.join(words)}): "
                          f"{failure}") from None
        if run.running:
            driver.end()


def run_steps(driver, work, steps, clock=None, typed=""):
    """Runs STEPS (each a step of the table, as text) on a front end DRIVER has started
    already, the clock pinned at CLOCK and the answers TYPED (as climate-snapshot --type
    reads them) so far; raises Failure."""
    os.makedirs(work, exist_ok=True)
    run = Run(driver, work, "")
    run.running, run.clock, run.typed = True, clock, typed
    for step in steps:
        run.step(split_words(step))


def check_table():
    """The problems of the table, one a line: steps the engine does not take, arguments they
    do not take, variables no column names, clocks that cannot be pinned."""
    problems = []
    for scenario in parse_table().values():
        for front in (front for front in FRONT_ENDS if takes(scenario.fronts, front)):
            try:
                runs = runs_of(scenario, front)
            except KeyError as unknown:
                problems.append(f"{scenario.name}: no column {unknown}")
                continue
            if not runs:
                problems.append(f"{scenario.name}: nothing to run on {front}")
            for _, steps in runs:
                for words, line in steps:
                    method = getattr(Run, "do_" + words[0], None)
                    try:
                        if method is None:
                            raise TypeError(f"no step '{words[0]}'")
                        inspect.signature(method).bind(None, *words[1:])
                        for word in words[1:]:
                            if word.startswith("clock=") and word != "clock=still":
                                clock_ms(word.split("=", 1)[1])
                    except (TypeError, ValueError, Failure) as problem:
                        problems.append(f"scenarios.txt line {line} ({scenario.name}): "
                                        f"{' '.join(words)}: {problem}")
    return sorted(set(problems))


def main():
    if sys.argv[1:] == ["check"]:
        problems = check_table()
        print(*problems, sep="\n", file=sys.stderr)
        return 1 if problems else 0
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main())
