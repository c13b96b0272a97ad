# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""Key floods: many keys at once and keys held down for seconds, while a question waits and while
the map runs. The program neither crashes nor stalls; the first 15 keys are always kept, and
the keys kept arrive in the order typed.

The floods at the question and those in the map are two programs, side by side in two displays:
the first answers after its floods and shows the map they give, the second floods its map.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True
import realwindow  # noqa: E402
import trials_lib  # noqa: E402

# The most digits an entry without a point holds.
ENTRY_DIGITS = 39


def entry_text(app):
    """What the first question's entry shows (from column 11, after " Month -? "), without the
    input cursor (read as "?") and the blanks after it."""
    shot = app.still_picture("the entry does not stand still")
    text = trials_lib.read_text(shot, 1, 11, 60).rstrip()
    return text[:-1] if text.endswith("?") else text


def in_order_subsequence(kept, typed):
    """KEPT is TYPED with some characters left out."""
    rest = iter(typed)
    return all(char in rest for char in kept)


def flood(lane, *chunks):
    """The keys of each chunk (one character a key) as fast as xdotool sends them, the chunks
    3 ms apart, all within a few milliseconds. A key comes at most once in a chunk: SDL's X11
    layer takes a release and a press of one key less than 2 ms apart for an autorepeat
    (dropped by the 1.2 layer, as the window repeats keys itself), and it also loses some
    presses of a key that come within one millisecond of each other."""
    command = []
    for chunk in chunks:
        if command:
            command += ["sleep", "0.003"]
        command += ["key", "--delay", "0", *chunk]
    lane.xdotool(*command)


def hold_until(lane, app, key, seconds, condition, problem):
    """KEY held down, repeating, until CONDITION holds (SECONDS at most); the time it took."""
    started = trials_lib.now()
    lane.key_down(key)
    try:
        app.wait_for(seconds, condition, problem)
    finally:
        lane.key_up(key)
    return trials_lib.now() - started


def question_floods(lane, work, make):
    """The floods and held keys while the first question waits, then the answers and the map."""
    app = lane.start_dialogue(clock=trials_lib.TRIAL_START)

    # Thirty digits at once while the first question waits: the entry takes one key every
    # 10 ms, so the first 15 are always kept; how many of the rest are dropped depends on how
    # many of the window's passes (one every 32 ms) the keys reach, and the unit tests hold the
    # queue's rule. No 0: any subsequence of these digits is a valid entry.
    chunks = ["123456789", "987654321", "135792468", "524"]
    digits = "".join(chunks)
    flood(lane, *chunks)
    shown = entry_text(app)
    if shown[:15] != digits[:15]:
        realwindow.fail(f"the flood's first 15 keys do not begin the entry: '{shown}' "
                        f"from '{digits}'")
    if not in_order_subsequence(shown, digits):
        realwindow.fail(f"'{shown}' is not '{digits}' in order")
    lane.say(f"{len(digits)} keys at once, {len(shown)} kept: {shown}")

    # A held Backspace repeats until the entry is empty.
    def empty():
        return trials_lib.read_text(app.picture(), 1, 11, 60).rstrip() in ("", "?")
    hold_until(lane, app, "BackSpace", 10, empty, "a held Backspace did not empty the entry")
    if entry_text(app):
        realwindow.fail(f"a held Backspace left '{entry_text(app)}'")

    # A held 1 repeats past the digits an entry without a point may hold; the rest are refused:
    # held until the entry is full, then as long again, so that as many repeats again come.
    ones = "1" * ENTRY_DIGITS

    def full():
        text = trials_lib.read_text(app.picture(), 1, 11, 60).rstrip()
        return text.rstrip("?") == ones or len(text.rstrip("?")) > ENTRY_DIGITS
    lane.key_down("1")
    try:
        started = trials_lib.now()
        app.wait_for(20, full, "a held 1 did not fill the entry")
        trials_lib.nap_ms(round((trials_lib.now() - started) * 1000))
    finally:
        lane.key_up("1")
    shown = entry_text(app)
    if shown != ones:
        realwindow.fail(f"a held 1 gave '{shown}', not {ENTRY_DIGITS} ones")
    lane.say(f"a held 1 gives the {ENTRY_DIGITS} ones that fit, and no more after "
             f"as many repeats again")
    hold_until(lane, app, "BackSpace", 10, empty, "a held Backspace did not empty the entry")
    if entry_text(app):
        realwindow.fail(f"a held Backspace left '{entry_text(app)}'")
    app.keys(*"7 Return 1 Return 0 Return 0 Return 1 Return".split(), delay=15)
    pictures = trials_lib.await_map(app, trials_lib.seeds(work, make),
                                    lambda shot, p: trials_lib.full_map(shot, p["sweep"]),
                                    lane.say)
    lane.say("after the floods the answers give their map")
    app.close_program("closing after the floods at the question")
    return pictures


def map_floods(lane, work, make):
    app = lane.start_dialogue(clock=trials_lib.TRIAL_START)
    app.keys(*"7 Return 1 Return 0 Return 0 Return 1 Return".split(), delay=15)
    pictures = trials_lib.await_map(app, trials_lib.seeds(work, make),
                                    lambda shot, p: trials_lib.full_map(shot, p["sweep"]),
                                    lane.say)
    reveal, sweep = pictures["reveal"], pictures["sweep"]
    lane.say("the altitude map runs")

    def painting():
        return trials_lib.reveal_painting(app, reveal, sweep)

    def swept():
        return trials_lib.full_map(app.picture(), sweep)

    # 40 keys at once during a sweep: 14 keys that do nothing, a t, 24 more and an a. How many
    # wait and how many are dropped depends on how many of the window's event passes they reach
    # (the unit tests hold the queue's rule: a full queue drops the key); here the map neither
    # crashes nor stalls, and runs on as the t or as the a kept last left it.
    flood(lane, "bcdefghijklmnotpqrsuvwxyz0123", "4567890bcda")
    app.wait_for(10, lambda: painting() or swept(), "after a flood of 40 keys neither map runs")
    if swept():
        flood(lane, "t")
        app.wait_for(5, painting, "t did not switch to the reveal")
    lane.say("40 keys at once during a sweep, and the map runs on")

    # Fifteen keys during a reveal and during a sweep: all kept, and taken in order.
    flood(lane, "tbcdefghijklmna")
    app.wait_for(5, swept, "of t, 13 keys and a, the a was not taken last")
    flood(lane, "abcdefghijklmnt")
    app.wait_for(5, painting, "15 keys during a sweep: the last one, a t, was lost")
    lane.say("15 keys at once, all taken in order")

    # Held keys repeat for seconds while the map runs.
    lane.key_down("a")
    trials_lib.nap_ms(2500)
    lane.key_up("a")
    app.wait_for(5, swept, "a held a did not leave the temperature map")
    lane.key_down("t")
    trials_lib.nap_ms(2500)
    lane.key_up("t")
    app.wait_for(5, painting, "a held t did not leave the altitude map")
    app.wait_for(5, app.moving, "the reveal does not go on after the held keys")
    lane.say("an a and a t held for 2.5 s each switch the map, and it goes on")
    app.close_program("closing after the floods")


def test(t):
    work = t.work

    def make(ms, folder):
        return {"sweep": trials_lib.snapshot(folder, "sweep", "--clock-ms", ms, "--type",
                                             r"7\r1\r0\r0\r1\r", "--passes", 2),
                "reveal": trials_lib.snapshot(folder, "reveal", "--clock-ms", ms, "--type",
                                              r"7\r0\r0\r0\r1\r", "--passes", 10500)}
    trials_lib.side_by_side(t, [
        ("question", lambda lane: question_floods(lane, work, make)),
        ("map", lambda lane: map_floods(lane, work, make))])


if __name__ == "__main__":
    realwindow.main(test)
