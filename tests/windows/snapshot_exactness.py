#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""The Windows build computes what the Linux build computes: climate-snapshot.exe under Wine and
the Linux climate-snapshot write byte-identical pages, PNGs, icons, GIFs, colour keys, grids,
standard output and error, and end with the same status, over a table of runs. Another compiler
and C library bring their own floor, sine, cosine, number parsing and printing: a difference in
any of them shows here first.

    python3 tests/windows/snapshot_exactness.py WINDOWS_SNAPSHOT LINUX_SNAPSHOT
"""
import filecmp
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import both_builds  # noqa: E402

# One run a line: clock (ms since midnight) | the typed answers (month, map, 32 line, dots,
# size) | display-loop passes | further options (@NAME: an output file of each side's own,
# SIZE:icon... an icon file of each side's own). Passes 10000 end a full reveal at the last
# cell; 10001 start the next round; an altitude pass is a whole sweep.
TABLE = r"""
0|1\r0\r0\r0\r1\r|10000|
43203000|7\r0\r1\r1\r1\r|10000|--icon 48:icon
43203000|7\r0\r1\r1\r1\r|10001|
86399999|12\r0\r1\r1\r1\r|10000|
12345678|8\r0\r1\r1\r1.5\r|10000|
61234567|2\r0\r1\r1\r2\r|10000|
3600055|4\r0\r1\r1\r10\r|10000|
45296789|6\r0\r0\r1\r1\r|2500|
71999000|11\r0\r1\r0\r1\r|7000|--icon 16:icon
25200000|3\r1\r0\r0\r1\r|1|
25200000|3\r1\r1\r1\r1.5\r|3|
54321000|9\r1\r0\r0\r2\r|2|
999|10\r1\r0\r0\r10\r|5|
33333333|5\r1\r1\r1\r4\r|1|
18000000|7\r0\r1\r1\r1\r|12000|--key 3000:a --key 3002:t
18000000|1\r1\r1\r1\r1\r|40|--key 2:t --key 30:A
50000000|13\r0\r1\r1\r2.5\r|10000|
50000000|2.5\r0\r1\r1\r0\r|10000|
66666666|-7\r0\r1\r1\r12\r|400|
40000000|1\ax\b7\r0\r1\r1\r3.75\r|10000|
40000000|1e1\r0\r1.0\r1\r5\r|10000|
77777777|7\r2\r1\r1\r1\r|50|--key 10:T
10000000|8\r0\r1\r1\r1\r|0|
10000000|8\r0\r1\r1\r1.25E0\r|6000|--icon 400:icon --icon 7:icon2
43203000|7\r0\r1\r1\r2\r|3000|--gif @gif --frame-cells 250 --legend @legend
54321000|9\r1\r0\r0\r1\r|3|--gif @gif
"""
OUTPUTS = ["page", "png", "grids"]


def side_options(work, side, more):
    """The further options with their files made each side's own, and those files' names."""
    options, files = [], []
    for option in more:
        icon = re.fullmatch(r"([0-9]+):(icon[0-9]*)", option)
        named = re.fullmatch(r"@([a-z]+)", option)
        if icon:
            option = "%s:%s/%s.%s" % (icon.group(1), work, side, icon.group(2))
            files.append(icon.group(2))
        elif named:
            option = "%s/%s.%s" % (work, side, named.group(1))
            files.append(named.group(1))
        options.append(option)
    return options, files


def main():
    sides = both_builds.commands("snapshot_exactness.py")
    runs = differ = 0
    with tempfile.TemporaryDirectory() as work:
        for line in TABLE.strip().splitlines():
            clock, keys, passes, more = line.split("|")
            runs += 1
            results = {}
            for side, program in sides.items():
                extra, files = side_options(work, side, more.split())
                options = ["--clock-ms", clock, "--type", keys, "--passes", passes]
                for output in OUTPUTS:
                    options += ["--" + output, "%s/%s.%s" % (work, side, output)]
                results[side] = both_builds.run(program, options + extra)
            what = "run %d (--clock-ms %s --type '%s' --passes %s%s)" % (
                runs, clock, keys, passes, " " + more if more else "")
            if results["linux"]["status"] != b"0":
                print(results["linux"]["err"].decode(errors="replace"))
                both_builds.fail("%s: the Linux build ended with status %s"
                                 % (what, results["linux"]["status"].decode()))
            for stream in ("status", "out", "err"):
                if results["windows"][stream] != results["linux"][stream]:
                    differ += 1
                    print("DIFFER: %s: %s: %r against %r" % (
                        what, stream, results["windows"][stream][:200],
                        results["linux"][stream][:200]))
            for name in OUTPUTS + files:
                ours, theirs = ("%s/%s.%s" % (work, side, name) for side in ("windows", "linux"))
                if not (os.path.exists(ours) and filecmp.cmp(ours, theirs, shallow=False)):
                    differ += 1
                    print("DIFFER: %s: %s" % (what, name))
            for name in os.listdir(work):
                os.remove(os.path.join(work, name))
    if differ:
        both_builds.fail("%d outputs differ over %d runs" % (differ, runs))
    print("snapshot exactness: %d runs, every output and status byte-identical" % runs)
    print("PASS")


if __name__ == "__main__":
    main()
