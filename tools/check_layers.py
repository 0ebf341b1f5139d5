#!/usr/bin/env python3
"""Checks that every include of the tree runs from a layer to one below it.

Each folder may include only the folders listed for it (itself included);
a release's folder sees the folders of shared code it belongs to and the
layers below, never another release's folder.  Prints every include that
breaks the rule and exits 1 when there is one.  Usage: check_layers.py [ROOT]
"""
import os
import re
import sys

BASE = {"platform"}
CORE = BASE | {"core"}
PROTOCOL = CORE | {"protocol"}

# The folders of shared code, each with what it may see besides itself.
SHARED = {
    "releases/r194a_200": PROTOCOL,
    "releases/r161_194a": PROTOCOL,
    "releases/r161_185": PROTOCOL | {"releases/r161_194a"},
    "releases/r161_177": PROTOCOL | {"releases/r161_194a", "releases/r161_185"},
    "releases/r161_173": PROTOCOL | {"releases/r161_194a", "releases/r161_185", "releases/r161_177"},
}


def shared_of(release):
    """The folders of shared code a release belongs to, by the releases they name."""
    number = {"r200": 200, "r194a": 194, "r185": 185, "r177": 177, "r173": 173, "r161": 161}[release]
    folders = set()
    for folder in SHARED:
        low, high = re.match(r"releases/r(\d+)a?_(\d+)a?$", folder).groups()
        if int(low) <= number <= int(high):
            folders.add(folder)
    return folders


def allowed():
    rules = {"platform": BASE, "core": CORE, "protocol": PROTOCOL}
    for folder, sees in SHARED.items():
        rules[folder] = sees | {folder}
    for release in ("r200", "r194a", "r185", "r177", "r173", "r161"):
        folder = "releases/" + release
        mine = shared_of(release)
        sees = set(PROTOCOL) | mine
        for f in mine:
            sees |= SHARED[f]
        rules[folder] = sees | {folder}
    return rules


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    bad = []
    for folder, sees in sorted(allowed().items()):
        path = os.path.join(root, folder)
        if not os.path.isdir(path):
            continue
        for name in sorted(os.listdir(path)):
            if not name.endswith((".h", ".cpp")):
                continue
            with open(os.path.join(path, name), encoding="utf-8") as f:
                for n, line in enumerate(f, 1):
                    m = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
                    if m and os.path.dirname(m.group(1)) not in sees:
                        bad.append(f"{folder}/{name}:{n}: includes {m.group(1)}")
    for b in bad:
        print(b)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
