#!/usr/bin/env python3
"""Search speed of two vesk_bench builds, run interleaved.

    tools/bench_compare.py OLD_BENCH NEW_BENCH [--rounds N] [--release R ...]

For every release the two programs run one after the other, N rounds (the
order alternates each round, so a busy spell on the machine falls on both),
and the table shows the median nodes per second of each and their ratio,
by wall time (the benchmark's figure) and by the CPU time of the process,
and the best run of each (on a busy machine the best run is the one least
disturbed by other work).
The node totals of both must agree: a different total means the search
itself changed, and the script says so and exits 1.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys

RELEASES = ["200", "194a", "185", "177", "173", "161"]
TOTAL = re.compile(r"total (\d+) nodes, ([\d.]+) s, (\d+) nodes/s")


def run(bench, release):
    """Node total, nodes per second of wall time (the benchmark's own
    figure) and nodes per second of the process's CPU time."""
    proc = subprocess.Popen([bench, "--release", release], stdout=subprocess.PIPE, text=True)
    out = proc.stdout.read()
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    m = TOTAL.search(out)
    if proc.returncode != 0 or not m:
        sys.exit(f"{bench} --release {release}: no total line")
    nodes = int(m.group(1))
    return nodes, int(m.group(3)), nodes / max(usage.ru_utime + usage.ru_stime, 1e-6)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--release", action="append", choices=RELEASES)
    a = ap.parse_args()
    ok = True
    print(f"{'release':>8} {'nodes':>10} {'old nps':>10} {'new nps':>10} {'new/old':>8}"
          f" {'old cpu-nps':>12} {'new cpu-nps':>12} {'new/old':>8}"
          f" {'old best':>10} {'new best':>10} {'new/old':>8}")
    for r in a.release or RELEASES:
        old, new, old_cpu, new_cpu = [], [], [], []
        nodes = set()
        for i in range(a.rounds):
            pair = [(a.old, old, old_cpu), (a.new, new, new_cpu)]
            for bench, wall, cpu in pair if i % 2 == 0 else reversed(pair):
                n, nps, cpu_nps = run(bench, r)
                nodes.add((bench, n))
                wall.append(nps)
                cpu.append(cpu_nps)
        totals = {n for _, n in nodes}
        mo, mn = statistics.median(old), statistics.median(new)
        co, cn = statistics.median(old_cpu), statistics.median(new_cpu)
        bo, bn = max(old), max(new)
        note = "" if len(totals) == 1 else "  NODE TOTALS DIFFER: " + str(sorted(nodes))
        ok = ok and len(totals) == 1
        print(f"{r:>8} {min(totals):>10} {mo:>10.0f} {mn:>10.0f} {mn / mo:>7.2f}x"
              f" {co:>12.0f} {cn:>12.0f} {cn / co:>7.2f}x"
              f" {bo:>10.0f} {bn:>10.0f} {bn / bo:>7.2f}x{note}", flush=True)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
