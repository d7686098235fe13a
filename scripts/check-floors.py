#!/usr/bin/env python3
"""The floors of src/game: every include runs down a floor or sideways, never up.

The floors are the table in docs/MAP.md (the indented block under "Floors of the game layer"):
one line a floor, lowest first, naming its folders under src/game; a folder's own line wins over
its parent's (level/demo sits above level). The block's last line, "upward includes allowed: N",
is how many upward includes are still tolerated while files move to their floors: the check fails
when there are more, and asks to lower N when there are fewer, so the count only falls.

The demo's own units (src/demo/) stand above every floor: an include of them from src/game counts
as upward.

It also reports the pairs of top-level folders that include each other both ways.

Usage: scripts/check-floors.py [--root DIR] [--list]   (--list prints every upward include)
"""
import argparse
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s+"game/([^"]+)"', re.M)
# The demo's units (src/demo/) stand above the whole game layer: src/game never includes them.
DEMO_INCLUDE = re.compile(r'^\s*#\s*include\s+"(demo/[^"]+)"', re.M)


def read_floors(map_text):
    """[(floor name, [folders])], allowed count; raises ValueError on a malformed table."""
    head = map_text.find("## Floors of the game layer")
    if head < 0:
        raise ValueError('docs/MAP.md has no "## Floors of the game layer" section')
    floors, allowed = [], None
    for line in map_text[head:].splitlines()[1:]:
        if line.startswith("## "):
            break
        if not line.startswith("    ") or not line.strip():
            continue
        name, _, rest = line.strip().partition(":")
        if name == "upward includes allowed":
            allowed = int(rest)
        else:
            floors.append((name.strip(), rest.split()))
    if not floors or allowed is None:
        raise ValueError("docs/MAP.md: the floors block needs its floors and an 'upward includes allowed: N' line")
    return floors, allowed


def floor_of(path, folder_floor):
    """The floor of a path under src/game (e.g. 'level/demo/X.h'): its longest listed folder."""
    parts = path.split("/")[:-1]
    for n in range(len(parts), 0, -1):
        folder = "/".join(parts[:n])
        if folder in folder_floor:
            return folder_floor[folder]
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--list", action="store_true")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    try:
        floors, allowed = read_floors(open(os.path.join(root, "docs/MAP.md"), encoding="utf-8").read())
    except (OSError, ValueError) as e:
        print(f"check-floors: {e}")
        return 2
    folder_floor = {}
    for level, (name, folders) in enumerate(floors):
        for folder in folders:
            folder_floor[folder] = (level, name)

    game = os.path.join(root, "src/game")
    upward, unplaced = [], set()
    top_pairs = defaultdict(int)  # (from, to) top-level folders
    for dirpath, _, files in os.walk(game):
        for f in sorted(files):
            if not f.endswith((".h", ".cpp")):
                continue
            rel = os.path.relpath(os.path.join(dirpath, f), game).replace(os.sep, "/")
            own = floor_of(rel, folder_floor)
            if own is None:
                unplaced.add(rel.rsplit("/", 1)[0] if "/" in rel else rel)
                continue
            text = open(os.path.join(dirpath, f), encoding="utf-8", errors="replace").read()
            for target in DEMO_INCLUDE.findall(text):
                upward.append((rel, target, own[1], "demo"))
            for target in INCLUDE.findall(text):
                theirs = floor_of(target, folder_floor)
                if theirs is None:
                    continue
                a, b = rel.split("/")[0], target.split("/")[0]
                if a != b:
                    top_pairs[(a, b)] += 1
                if theirs[0] > own[0]:
                    upward.append((rel, "game/" + target, own[1], theirs[1]))

    if unplaced:
        print("check-floors: folders on no floor (add them to the table in docs/MAP.md): " + ", ".join(sorted(unplaced)))
        return 1
    by_floors = defaultdict(int)
    for _, _, a, b in upward:
        by_floors[(a, b)] += 1
    mutual = sorted({tuple(sorted(p)) for p in top_pairs if (p[1], p[0]) in top_pairs})
    folders = sorted({p[0] for p in top_pairs} | {p[1] for p in top_pairs})
    print(f"upward includes: {len(upward)} (allowed {allowed})")
    for (a, b), n in sorted(by_floors.items(), key=lambda kv: -kv[1]):
        print(f"  {a} -> {b}: {n}")
    print(f"folder pairs including each other both ways: {len(mutual)} of {len(folders) * (len(folders) - 1) // 2}")
    if args.list:
        for rel, target, a, b in upward:
            print(f"  src/game/{rel} includes {target} ({a} -> {b})")
        for a, b in mutual:
            print(f"  {a} <-> {b} ({top_pairs[(a, b)]} / {top_pairs[(b, a)]})")
    if len(upward) > allowed:
        print(f"check-floors: {len(upward)} upward includes, more than the {allowed} allowed: "
              "include only down or sideways (run with --list to see them)")
        return 1
    if len(upward) < allowed:
        print(f"check-floors: {len(upward)} upward includes, fewer than the {allowed} allowed: "
              f"lower 'upward includes allowed' in docs/MAP.md to {len(upward)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
