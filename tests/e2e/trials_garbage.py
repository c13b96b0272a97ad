# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""Garbage at the five questions: letters, punctuation, control and special keys, 300
characters, huge and tiny exponents and unfinished forms. The window shows the answered rows
exactly as climate-snapshot does for the same characters, no error appears, and the map that
follows is the one of the values the entry rules give (typed plainly into climate-snapshot
with the clock pinned): the stored answers are those values.

The cases are independent and run side by side, each in its own display.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True
import realwindow  # noqa: E402
import trials_lib  # noqa: E402

BLACK = (0, 0, 0)

# 300 characters that are always refused, with one 3 among them.
REFUSED = ("bcfgijklmnpqrstuvwxyzBCFGIJKLMNPQRSTUVWXYZ!#$%()*/:;<=>?@[]^_`{|}~+, '")
LONG = (REFUSED * 5)[:299]
LONG = LONG[:150] + "3" + LONG[150:]
assert len(LONG) == 300

# A case: for each question the keys (("key", NAMES) or ("type", TEXT)) and the characters
# they give, as climate-snapshot's --type reads them; then the values the rules give, typed
# plainly, and how the map is checked.
CASES = [
    ("letters and punctuation", [
        (("type", "abc!?x7yz;:"), "abc!?x7yz;:"),  # 7
        (("type", " +,/q0"), " +,/q0"),  # 0
        (("type", '"1z"x'), '"1z"x'),  # 1
        (("type", "&HG1"), "&HG1"),  # 1
        (("type", "1e0"), "1e0"),  # 1
    ], r"7\r0\r1\r1\r1\r", "reveal"),
    # Control and special keys: control codes that are refused or ignored, Backspace as
    # Ctrl+H, the bell, keys without a character (skipped), Alt and Ctrl combinations.
    ("control keys", [
        (("key", "ctrl+a Escape Tab F1 Up Home ctrl+j ctrl+l 1 ctrl+h 1 2 BackSpace 1 ctrl+g "
                 "ctrl+Return ctrl+backslash ctrl+bracketright ctrl+minus ctrl+BackSpace "
                 "Delete alt+x ctrl+1 shift+Tab ctrl+space"),
         "\x01\x1b\\t\n\f1\\b12\\b1\\a\n\x1c\x1d\x1f\x7f "),  # 11
        (("key", "ctrl+z ctrl+bracketleft 0"), "\x1a\x1b0"),  # 0
        (("key", "ctrl+i ctrl+k 0"), "\\t\v0"),  # 0
        (("key", "Insert F12 End Next 1 ctrl+o"), "1\x0f"),  # 1
        (("key", "ctrl+c 1 ctrl+x"), "\x031\x18"),  # 1
    ], r"11\r0\r0\r1\r1\r", "reveal"),
    # Huge and tiny exponents, an unfinished one, a refused D. The map answer 1E-4 is neither
    # map: nothing is drawn until "a"; the size 4E3 is clamped to 10.
    ("exponents", [
        (("type", "12E-"), "12E-"),  # 12
        (("type", "1E-46"), "1E-46"),  # 1E-4: at 1E-46 the magnitude is below the smallest
        (("type", "1DE05"), "1DE05"),  # 1: D refused, and an exponent's leading 0 stands alone
        (("type", "9E38"), "9E38"),  # 9E3: 9E38 is beyond the largest
        (("type", "4E38"), "4E38"),  # 4E3, clamped to 10
    ], r"12\r.0001\r1\r9000\r4000\r", "sweep after a"),
    # 300 characters that are always refused, with one 3 among them, and unfinished forms.
    ("300 characters, unfinished forms", [
        (("type", LONG), LONG),  # 3
        (("type", "&O"), "&O"),  # 0
        (("type", '"&H1'), '"&H1'),  # 1
        (("type", "-."), "-."),  # 0
        (("type", "1."), "1."),  # 1
    ], r"3\r0\r1\r0\r1\r", "reveal"),
]


def send(app, step):
    how, what = step
    if how == "key":
        app.keys(*what.split(), delay=50)
    else:
        app.type(what, delay=15)


def reveal_map(work, name, clean):
    """The map of a reveal at map size 1: the boxes shown so far (with any freezing outline and
    high-ground marks) as climate-snapshot's, and once all are shown the panel too. A reveal
    takes about 10 ms, but many seconds when the machine is busy."""
    def make(ms, folder):
        return {"expected": trials_lib.snapshot(folder, "expected", "--clock-ms", ms, "--type",
                                                clean, "--passes", 10500)}

    def fits(shot, pictures):
        expected = pictures["expected"]
        compared, unshown = trials_lib.cells(shot, expected, 4, partial=True)
        if unshown == 0:
            return trials_lib.region_problem(shot, expected, 456, 0, 640, 432) is None
        return compared >= 100
    return make, fits


def sweep_map(work, name, clean):
    def make(ms, folder):
        return {"expected": trials_lib.snapshot(folder, "expected", "--clock-ms", ms, "--type",
                                                clean, "--key", "1:a", "--passes", 3)}

    def fits(shot, pictures):
        expected = pictures["expected"]
        return (trials_lib.cells_problem(shot, expected, 40) is None
                and trials_lib.region_problem(shot, expected, 456, 0, 640, 432) is None)
    return make, fits


def run_case(lane, work, name, questions, clean, kind):
    typed = "".join(chars + r"\r" for _, chars in questions)
    folder = os.path.join(work, name.replace(" ", "_").replace(",", ""))
    os.makedirs(folder, exist_ok=True)
    rows = trials_lib.snapshot(folder, "rows", "--questions-only", "--type", typed)
    make, fits = (reveal_map if kind == "reveal" else sweep_map)(work, name, clean)
    seeds = trials_lib.seeds(folder, make)
    app = lane.start_dialogue(clock=trials_lib.TRIAL_START)
    for number, (step, _) in enumerate(questions):
        send(app, step)
        if number < 4:
            app.keys("Return")
    # All five rows as climate-snapshot answers them; the window still shows the cursor.
    app.wait_for(10, lambda: trials_lib.cursor_problem(app.picture(), rows) is None,
                 lambda: f"{name}: the rows differ from climate-snapshot's for the same keys: "
                         f"{trials_lib.cursor_problem(app.picture(), rows)}")
    app.keys("Return")
    if kind == "sweep after a":
        empty = app.still_picture("the screen does not stand still after the answers")
        if trials_lib.count_colour(empty, BLACK) != 640 * 480:
            realwindow.fail("something is drawn with the map answer 1E-4")
        app.keys("a")
    trials_lib.await_map(app, seeds, fits, lane.say)
    lane.say(f"the rows as climate-snapshot's; the map that of {clean}")
    app.close_program(name)


def test(t):
    work = t.work
    trials_lib.side_by_side(t, [
        (name, lambda lane, case=(name, questions, clean, kind): run_case(lane, work, *case))
        for name, questions, clean, kind in CASES])


if __name__ == "__main__":
    realwindow.main(test)
