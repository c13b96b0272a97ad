# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""One session of the real program, for a build under ThreadSanitizer or AddressSanitizer and
UBSan (tools/check.sh window-tsan, window-asan): the questions with Backspace, the bell, Tab
and refused keys, the reveal, a and t, Pause and a key, Ctrl+F10's picture, Alt+Enter twice,
a flood of keys and a close; then a second run ended by Ctrl+Break while a sweep runs. A
sanitizer's report lands on standard error, which must stay empty, as it must for any build;
each step also checks that it did what it should, so the whole session is driven and not cut
short.
"""
import fnmatch
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True
import realwindow  # noqa: E402
import picture  # noqa: E402  (realwindow puts it on the path)
import trials_lib  # noqa: E402

# Sanitized, the program runs many times slower; every wait here is generous.
WAIT = 30
TYPED = r"1x\b7\a\t+\r0\r1\r1\r4\r"


# The share of box centres that must show the temperature map's colours once the reveal has
# gone over it (or over the altitude map again): the freezing outline and the high-ground marks
# fall on a few boxes, not always the same ones.
MOST = 0.9
# The share under which they show once the altitude sweep has painted a third of its map over
# it (where the maps' colours differ).
FEWER = 0.8
BLACK = b"\x00\x00\x00"


def revealed(shot):
    """Most box centres on screen (map size 4) are painted (marks draw black dots on some)."""
    if shot is None:
        return False
    image = picture.load(shot)
    centres = list(picture.box_centres(4))
    painted = sum(picture.pixel(image, x, y) != BLACK for _, _, x, y in centres)
    return painted >= MOST * len(centres)


def test(t):
    t.start_x()
    work = t.work
    # SDL's disk driver stands in for a sound card, so that the bell's tone runs on SDL's audio
    # thread.
    pictures_dir, config = t.path("pictures"), t.path("config")
    os.makedirs(pictures_dir)
    os.makedirs(config)
    with open(os.path.join(config, "user-dirs.dirs"), "w") as dirs:
        dirs.write(f'XDG_PICTURES_DIR="{pictures_dir}"\n')
    sound = t.path("sound.raw")
    program = trials_lib.Program(t, t.start_dialogue(
        env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": sound, "XDG_CONFIG_HOME": config}))
    # Month: 1, a refused x, Backspace, 7, the bell, Tab (eight refused blanks), a refused +, an
    # F1 and an Up (keys without a character, skipped); then the other answers, the last one not
    # yet entered.
    app = program.app
    app.type("1x")
    app.keys("BackSpace")
    app.type("7")
    app.keys("ctrl+g")
    app.keys("Tab")
    app.type("+")
    app.keys("F1", "Up", "Return")
    app.answer_questions("0", "1", "1")
    app.type("4")
    questions = trials_lib.snapshot(work, "questions", "--questions-only", "--type", TYPED)
    program.wait_for(20, lambda: trials_lib.cursor_problem(app.shot(), questions) is None,
                     lambda: f"the answers are not shown as climate-snapshot shows them: "
                             f"{trials_lib.cursor_problem(app.shot(), questions)}")
    t.say("questions: typed with Backspace, the bell, Tab and refused keys, shown as "
          "climate-snapshot shows them")
    if not os.path.exists(sound) or os.path.getsize(sound) == 0:
        realwindow.fail("the bell played nothing")

    app.keys("Return")
    program.wait_for(WAIT, program.moving, "the temperature reveal does not run")
    program.wait_for(3 * WAIT, lambda: revealed(app.shot()), "the reveal does not paint the map")
    temperature = app.shot("temperature")
    t.say("reveal: runs, and paints the map")
    app.keys("a")
    program.wait_for(WAIT,
                     lambda: trials_lib.centres_share(app.shot(), 4, temperature) < FEWER,
                     "after a the altitude sweep does not paint over the temperature map")
    program.wait_for(WAIT, program.moving, "the altitude sweep does not run after a")
    app.keys("t")
    program.wait_for(3 * WAIT,
                     lambda: trials_lib.centres_share(app.shot(), 4, temperature) >= MOST,
                     "after t the reveal does not paint the temperature map again")
    program.wait_for(WAIT, program.moving, "the reveal does not run after t")
    t.say("a and t: the maps switch and run")

    app.keys("Pause")
    program.still_picture("the picture does not stand still after Pause", seconds=WAIT)
    app.keys("x")
    program.wait_for(WAIT, program.moving,
                     "the reveal does not go on after the key that ends the pause")
    t.say("Pause and a key: suspended, then running again")

    # The picture, read from the page on the window's thread while the reveal runs.
    app.keys("ctrl+F10")

    def saved():
        lines = app.stdout().splitlines()
        return bool(lines) and os.path.isfile(lines[0]) and os.path.getsize(lines[0]) > 0
    program.wait_for(WAIT, saved, lambda: f"Ctrl+F10 saved no picture: {app.stdout()}")
    path = app.stdout().splitlines()[0]
    wanted = os.path.join(pictures_dir, "climate-map-v1-*-1r7gtp_0_1_1_4_.png")
    if not fnmatch.fnmatch(path, wanted):
        realwindow.fail(f"Ctrl+F10 saved {app.stdout()}")
    # The path is the only thing the program may print.
    os.replace(t.path("stdout"), t.path("saved-path"))
    open(t.path("stdout"), "w").close()
    t.say(f"Ctrl+F10: {os.path.basename(path)}")

    app.keys("alt+Return")
    program.wait_for(WAIT, lambda: app.size() == "1280x1024",
                     lambda: f"full screen: the window is {app.size()}")
    app.keys("alt+Return")
    program.wait_for(WAIT, lambda: app.size() == "640x480",
                     lambda: f"back from full screen: the window is {app.size()}")
    app.focus()
    t.say("Alt+Enter twice: full screen and back")

    # Forty keys as fast as xdotool sends them, more than the queue holds: the last is a t, so
    # whether or not it is dropped the map goes on.
    realwindow.xdotool(t, "key", "--delay", "0", *"bcdefghijklmnopqrsuvwxyz1234567890abcdat")
    program.wait_for(WAIT, program.moving, "the map does not run after a flood of keys")
    t.say("flood: 40 keys at once, the map goes on")
    app.close_program("closing after the session")
    t.say("close: status 0, nothing on standard error")

    # The second run: the altitude map at full size, Ctrl+Break while its sweep runs.
    app = t.start_dialogue()
    program = trials_lib.Program(t, app)
    app.answer_questions("7", "1", "0", "0", "1")
    program.wait_for(WAIT, program.moving, "the altitude sweep does not run")
    app.keys("ctrl+Pause")  # the Break key is Pause with Ctrl held
    app.wait_exit(WAIT)
    app.check_clean_end("Ctrl+Break during a sweep")
    t.say("Ctrl+Break during a sweep: status 0, nothing on standard error")


if __name__ == "__main__":
    realwindow.main(test)
