#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""climate-snapshot.exe takes file names in any script, as the Linux build does: every output,
written into folders and files with Greek, Cyrillic and CJK names (and a blank), is read back
under that name and is byte for byte the Linux tool's; so are its messages, the one naming a
file it cannot write among them.

    python3 tests/windows/file_names.py WINDOWS_SNAPSHOT LINUX_SNAPSHOT
"""
import filecmp
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import both_builds  # noqa: E402

# The folder, the files' name, whether the folder is made first (the run fails without it).
CASES = [
    ("χάρτης", "θερμοκρασία", True),
    ("карта", "высота 7", True),
    ("地図", "気温", True),
    ("Ελλάδα/ру 地", "μήνας", True),
    ("нет", "κανένα", False),
]
# Each output's option and its file's name after the name.
OUTPUTS = [("--png", ".png"), ("--page", ".page"), ("--grids", ".grids"), ("--icon", ".icon"),
           ("--gif", ".gif"), ("--legend", "-legend.png")]


def main():
    sides = both_builds.commands("file_names.py")
    with tempfile.TemporaryDirectory() as work:
        for folder, name, made in CASES:
            what = "'%s/%s'" % (folder, name)
            results = {}
            for side, program in sides.items():
                home = os.path.join(work, side)
                os.makedirs(home, exist_ok=True)
                if made:
                    os.makedirs(os.path.join(home, folder))
                # The clock and keys of a short reveal with both marks; the GIF a frame every
                # 500 boxes.
                options = ["--clock-ms", "43203000", "--type", r"7\r0\r1\r1\r2\r",
                           "--passes", "2000", "--frame-cells", "500"]
                for option, ending in OUTPUTS:
                    path = folder + "/" + name + ending
                    options += [option, "48:" + path if option == "--icon" else path]
                results[side] = both_builds.run(program, options, cwd=home)
            windows, linux = results["windows"], results["linux"]
            for stream in ("status", "out", "err"):
                if windows[stream] != linux[stream]:
                    both_builds.fail("%s: the %s differs: %r against %r" % (
                        what, stream, windows[stream][:300], linux[stream][:300]))
            err = windows["err"].decode("utf-8", "replace")
            if not made:
                if windows["status"] != b"1":
                    both_builds.fail("%s: status %s with no folder"
                                     % (what, windows["status"].decode()))
                if "'%s/%s." % (folder, name) not in err:
                    both_builds.fail("%s: the message does not name the file: %s" % (what, err))
                print("%s: not written, the same message and status on both (%s)"
                      % (what, err.splitlines()[0]))
                continue
            if windows["status"] != b"0":
                both_builds.fail("%s: status %s: %s" % (what, windows["status"].decode(), err))
            place = os.path.join(work, "windows", folder)
            for _, ending in OUTPUTS:
                ours = os.path.join(place, name + ending)
                if not os.path.isfile(ours) or os.path.getsize(ours) == 0:
                    both_builds.fail("%s: no '%s/%s%s' read back under its name"
                                     % (what, folder, name, ending))
                if not filecmp.cmp(ours, os.path.join(work, "linux", folder, name + ending),
                                   shallow=False):
                    both_builds.fail("%s: '%s%s' differs from the Linux tool's"
                                     % (what, name, ending))
            # Nothing else: no temporary file left, no name written in another code page.
            files = [f for f in os.listdir(place) if os.path.isfile(os.path.join(place, f))]
            if len(files) != len(OUTPUTS):
                both_builds.fail("%s: other files beside the outputs: %s" % (what, files))
            print("%s: %d outputs written and read back, byte-identical" % (what, len(OUTPUTS)))
    print("file names: %d cases, every output and message as on Linux" % len(CASES))
    print("PASS")


if __name__ == "__main__":
    main()
