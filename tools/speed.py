#!/usr/bin/env python3
"""Perft speed of every release against Debian's Sjeng, every leaf made.

Runs the two positions of `vesk_perft --bench --full` (the start position to
depth 5, "Kiwipete" to depth 4) through each release's board and through
Sjeng's own `perft` command, round after round, one program after the other
(interleaved, so a busy machine slows all of them alike, and in an order
that turns from round to round), and prints the
median time of each program over the rounds and its speed against Sjeng's,
and the best time of each (less disturbed by other work on the machine).

Sjeng makes and takes back every leaf too; its time is the one it prints
itself ("Time : s", hundredths of a second), which leaves out its start-up.
Ours is the time vesk_perft prints, which leaves out ours.

  tools/speed.py [--rounds N] [--sjeng PATH] [--release R ...] PERFT [PERFT ...]

PERFT is a vesk_perft program; give two (say a build of main and one of a
branch) to see them side by side in one run.  Exits 1 if a program miscounts.
"""
import argparse
import re
import statistics
import subprocess
import sys

CASES = [
    ("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 5, 4865609),
    ("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 4, 4085603),
]
RELEASES = ["200", "194a", "185", "177", "173", "161"]


def sjeng_time(sjeng):
    """Seconds Sjeng takes for both positions, as it reports them."""
    total = 0.0
    for fen, depth, leaves in CASES:
        script = f"xboard\nsetboard {fen}\nperft {depth}\nquit\n"
        out = subprocess.run([sjeng], input=script, capture_output=True, text=True,
                             timeout=300).stdout
        nodes = re.search(r"Raw nodes for depth \d+: (\d+)", out)
        secs = re.search(r"Time : ([0-9.]+)", out)
        if not nodes or not secs:
            sys.exit(f"no perft answer from {sjeng}:\n{out[-500:]}")
        if int(nodes.group(1)) != leaves:
            sys.exit(f"{sjeng} counts {nodes.group(1)} leaves, not {leaves}")
        total += float(secs.group(1))
    return total


def vesk_time(perft, release):
    """Seconds vesk_perft --bench --full takes for both positions."""
    out = subprocess.run([perft, "--release", release, "--bench", "--full"],
                         capture_output=True, text=True, timeout=300, check=True).stdout
    found = re.findall(r"depth (\d+): (\d+) leaves, ([0-9.]+) s", out)
    if len(found) != len(CASES):
        sys.exit(f"unexpected output of {perft} --release {release}:\n{out}")
    for (_, depth, leaves), (d, n, _) in zip(CASES, found):
        if int(d) != depth or int(n) != leaves:
            sys.exit(f"{perft} --release {release} counts {n} leaves at depth {d}, not {leaves}")
    return sum(float(s) for _, _, s in found)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("perft", nargs="+", help="vesk_perft program(s)")
    ap.add_argument("--rounds", type=int, default=13)
    ap.add_argument("--sjeng", default="/usr/games/sjeng")
    ap.add_argument("--release", action="append", choices=RELEASES)
    args = ap.parse_args()
    releases = args.release or RELEASES

    times = {"sjeng": []}
    for p in args.perft:
        for r in releases:
            times[(p, r)] = []
    # Every round runs each program once; the order turns by one place a
    # round, since a program run right after another is measurably slower
    # on some machines.
    jobs = ["sjeng"] + [(p, r) for r in releases for p in args.perft]
    for i in range(args.rounds):
        k = i % len(jobs)
        for job in jobs[k:] + jobs[:k]:
            if job == "sjeng":
                times["sjeng"].append(sjeng_time(args.sjeng))
            else:
                times[job].append(vesk_time(*job))
        print(f"round {i + 1} of {args.rounds} done", file=sys.stderr)

    sjeng = statistics.median(times["sjeng"])
    print(f"Full-leaf perft, start position depth 5 + Kiwipete depth 4 (8,951,212 leaves),")
    print(f"median of {args.rounds} interleaved rounds")
    best = min(times["sjeng"])
    print(f"{'program':<40} {'release':>7} {'median s':>9} {'vs Sjeng':>9} {'best s':>7} {'vs Sjeng':>9}")
    print(f"{'sjeng':<40} {'':>7} {sjeng:9.3f} {1.0:8.2f}x {best:7.3f} {1.0:8.2f}x")
    for r in releases:
        for p in args.perft:
            t = statistics.median(times[(p, r)])
            b = min(times[(p, r)])
            print(f"{p:<40} {r:>7} {t:9.3f} {sjeng / t:8.2f}x {b:7.3f} {best / b:8.2f}x")


if __name__ == "__main__":
    main()
