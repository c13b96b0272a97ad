# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""bash bench/soak.sh [MINUTES]: the real window for MINUTES (default 10; 30 for a release) in
a virtual X server, switching between the altitude and the temperature map every 10 s. Every
10 s it samples the program's resident memory, its threads, the processor time it took since
the last sample, and the map region, which must show climate-snapshot's map for the same clock
and answers; at the end it closes the window. The targets: resident memory and threads flat
after the first minute (no sample above the one at 1:00 by more than 1%), every map as
climate-snapshot paints it, and status 0 on closing. Status 1 when a target is missed.

CLIMATE_MAP and CLIMATE_SNAPSHOT name the programs (default: build/ of the tree, as
`bash tools/dev.sh test` builds it). SOAK_SAMPLES=FILE keeps the samples there, tab-separated.
"""
import os
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import realwindow  # noqa: E402
import picture  # noqa: E402  (realwindow puts the scenarios' folder on the path)
from realwindow import fail, within  # noqa: E402

PERIOD = 10
START = "12:00:02"
TYPED = {"altitude": r"7\r1\r0\r0\r1\r", "temperature": r"7\r0\r0\r0\r1\r"}
PASSES = {"altitude": 2, "temperature": 10100}


def status_field(pid, field):
    with open(f"/proc/{pid}/status") as status:
        return next(int(line.split()[1]) for line in status if line.startswith(field + ":"))


def soak(t, minutes):
    t.start_x()
    seeds = realwindow.Seeds(START, lambda ms: {
        kind: t.snapshot(f"{kind}-{ms}", "--clock-ms", ms, "--type", TYPED[kind], "--passes",
                         PASSES[kind]) for kind in TYPED})

    def shows(kind, pictures=None):
        shot = app.shot()
        return bool(shot) and picture.cells(shot, (pictures or seeds.pictures())[kind])[0] is None

    app = t.start_dialogue(clock=START)
    app.answer_questions("7", "1", "0", "0", "1")
    if not within(10, lambda: shows("altitude")):
        t.say(seeds.adopt(lambda pictures: shows("altitude", pictures)))
    hz = os.sysconf("SC_CLK_TCK")
    samples = os.environ.get("SOAK_SAMPLES") or t.path("samples.tsv")
    rows = []
    t.say(f"soak: {minutes} min, a sample and a map switch every {PERIOD} s (pid {app.pid})")
    t.say(f"{'time':>8} {'map':<12} {'RSS kB':>8} {'threads':>8} {'CPU':>6} map region")
    started = last = time.monotonic()
    last_ticks, kind, misses = app.cpu_ticks(), "altitude", 0
    next_at, end_at = started, started + minutes * 60
    while next_at < end_at:
        next_at += PERIOD
        time.sleep(max(0, next_at - time.monotonic()))
        app.expect_running("during the soak")
        now, ticks = time.monotonic(), app.cpu_ticks()
        rss, threads = status_field(app.pid, "VmRSS"), status_field(app.pid, "Threads")
        cpu = round(100 * (ticks - last_ticks) / hz / (now - last))
        last, last_ticks = now, ticks
        shown = shows(kind)
        if not shown:
            misses += 1
            t.keep(f"miss-{misses}", app.shot())
        seconds = int(now - started)
        rows.append((seconds, kind, rss, threads, cpu, shown))
        t.say(f"{seconds // 60:5d}:{seconds % 60:02d} {kind:<12} {rss:8d} {threads:8d} "
              f"{cpu:5d}% {'yes' if shown else 'no'}")
        # The other map until the next sample.
        kind = "temperature" if kind == "altitude" else "altitude"
        app.type(kind[0])
    app.close_program("closing after the soak")
    with open(samples, "w") as file:
        file.write("seconds\tmap\trss_kb\tthreads\tcpu_percent\tmap_as_snapshot\n")
        for row in rows:
            file.write("\t".join(str(value) for value in row[:5])
                       + f"\t{'yes' if row[5] else 'no'}\n")
    return summary(rows, minutes, misses)


def summary(rows, minutes, misses):
    later = [row for row in rows if row[0] >= 60]
    if not later:
        fail("the soak ended before its first minute")
    base_rss, base_threads = later[0][2], later[0][3]
    rss = [row[2] for row in later]
    threads = [row[3] for row in later]
    growth = 100 * (max(rss) - base_rss) / base_rss
    shown = sum(1 for row in rows if row[5])
    print(f"soak of {minutes} min, {len(rows)} samples:")
    print(f"  resident memory after the first minute: {base_rss / 1024:.1f} MB at 1:00, "
          f"{min(rss) / 1024:.1f} to {max(rss) / 1024:.1f} MB, {rss[-1] / 1024:.1f} MB at the "
          f"end; growth {growth:.2f}% (target <= 1%)")
    print(f"  threads after the first minute: {base_threads} at 1:00, {min(threads)} to "
          f"{max(threads)}, {threads[-1]} at the end (target: no growth)")
    print(f"  processor: {sum(row[4] for row in rows) / len(rows):.0f}% of a core on average")
    print(f"  map region as climate-snapshot paints it: {shown} of {len(rows)} samples")
    print("  closing: status 0, nothing on standard error")
    problems = [what for what, missed in (
        (f"resident memory grew {growth:.2f}%", growth > 1),
        (f"threads grew to {max(threads)}", max(threads) > base_threads),
        (f"{misses} samples did not show the map", misses > 0)) if missed]
    if problems:
        fail(", ".join(problems))


def main():
    minutes = sys.argv[1] if len(sys.argv) > 1 else "10"
    if not minutes.isdigit() or int(minutes) < 1 or len(sys.argv) > 2:
        print("usage: bash bench/soak.sh [MINUTES]", file=sys.stderr)
        sys.exit(2)
    for variable in ("CLIMATE_MAP", "CLIMATE_SNAPSHOT"):
        name = variable.lower().replace("_", "-")
        os.environ.setdefault(variable, os.path.join(ROOT, "build", name))
        if not os.access(os.environ[variable], os.X_OK):
            print(f"no {os.environ[variable]}: run bash tools/dev.sh test first", file=sys.stderr)
            sys.exit(2)
    realwindow.main(lambda t: soak(t, int(minutes)), name="soak")


if __name__ == "__main__":
    main()
