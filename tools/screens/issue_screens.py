#!/usr/bin/env python3
"""Screenshots of the game page and its neighbours on three phone surfaces, taken
through the headless desktop binary, for looking a layout change over.

    python3 tools/screens/issue_screens.py OUTPUT_FOLDER [--bin build/bin/onestroke]
                                          [--pack build/Resources/dral_0_2.db]
                                          [--size WxH ...] [--lang en|zh]

For each surface (by default 1170x2532, a 390 x 844 CSS-pixel phone at a pixel ratio of 3
drawn edge to edge; 720x1280; 1080x2340) it writes into OUTPUT_FOLDER/WxH/ the five
below. (The browser page keeps its canvas at 9:16, so on that phone it draws 1170x2080,
laid out as 720x1280 is; 1170x2532 is the whole screen, as a canvas filling it would be.)

  stroke.png     a normal level mid-stroke: half the solution traced, the finger down
                 and the rubber band out towards the next dot
  deadend.png    a classic level after a stroke that ran into a dead end, with its tip
  wrongway.png   the first hard level, the finger trying a one-way line against its arrow
  levels.png     the classic level page on its third page (levels 41 to 60), 45 open
  lastpass.png   the last classic level passed: the pass panel saying the category is done

Each run uses a fresh data folder of its own; where to touch comes from scene dumps of
the same run (dot views are named dot:ID), the strokes from the pack's level data. Exit
0 when every screenshot was written; otherwise the failure in words and exit 1.
"""
import argparse
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DEFAULT_SIZES = ["1170x2532", "720x1280", "1080x2340"]
CLASSIC, NORMAL, HARD = 1, 2, 4


class Failure(Exception):
    pass


# --- the pack ----------------------------------------------------------------------------

def category_levels(pack, catid):
    """The category's levels in play order: a list of (dots {id: (x, y)}, lines)."""
    db = sqlite3.connect("file:%s?mode=ro" % pack, uri=True)
    try:
        rows = db.execute("select data from drallevel where catid = ? order by seq asc", (catid,)).fetchall()
    finally:
        db.close()
    levels = []
    for (data,) in rows:
        figure = json.loads(data)
        dots = {d["id"]: (d["x"], d["y"]) for d in figure["dotmap"]}
        lines = [(l["id"], l["d1"], l["d2"], bool(l.get("dir")), bool(l.get("dash"))) for l in figure["linemap"]]
        levels.append((dots, lines))
    if not levels:
        raise Failure("the pack %s has no levels in category %d" % (pack, catid))
    return levels


def moves_from(lines, used, end):
    """The lines a stroke at `end` may take next: (line index, far dot)."""
    out = []
    for i, (_, d1, d2, one_way, dash) in enumerate(lines):
        if used[i] >= (2 if dash else 1):
            continue
        if d1 == end:
            out.append((i, d2))
        elif d2 == end and not one_way:
            out.append((i, d1))
    return out


def solve(dots, lines, budget=200000):
    """A stroke over every line (twice lines twice), as dot ids; None when none is found
    within the budget of steps."""
    need = sum(2 if l[4] else 1 for l in lines)
    used = [0] * len(lines)
    path = []
    steps = [0]

    def walk(end, left):
        if left == 0:
            return True
        steps[0] += 1
        if steps[0] > budget:
            return False
        for i, far in moves_from(lines, used, end):
            used[i] += 1
            path.append(far)
            if walk(far, left - 1):
                return True
            path.pop()
            used[i] -= 1
        return False

    # A stroke over every pass starts at a dot of odd degree when there are any (a twice
    # line counts twice); each start gets the whole budget.
    degree = {d: 0 for d in dots}
    for _, d1, d2, _, dash in lines:
        degree[d1] += 2 if dash else 1
        degree[d2] += 2 if dash else 1
    for start in sorted(dots, key=lambda d: (degree[d] % 2 == 0, d)):
        path[:] = [start]
        steps[0] = 0
        if walk(start, need):
            return list(path)
    return None


def dead_end(dots, lines):
    """The shortest stroke that gets stuck with lines left untraced, as dot ids."""
    need = sum(2 if l[4] else 1 for l in lines)
    frontier = [([start], [0] * len(lines)) for start in sorted(dots)]
    while frontier:
        grown = []
        for path, used in frontier:
            options = moves_from(lines, used, path[-1])
            if not options and sum(used) < need and len(path) > 1:
                return path
            for i, far in options:
                u = list(used)
                u[i] += 1
                grown.append((path + [far], u))
        frontier = grown[:5000]
    return None


def first_with(levels, test):
    for index, (dots, lines) in enumerate(levels):
        found = test(dots, lines)
        if found:
            return index, found
    raise Failure("no level in the category fits")


# --- the game ----------------------------------------------------------------------------

class Game:
    def __init__(self, binary, size, lang, work):
        self.binary, self.size, self.lang, self.work = binary, size, lang, work

    def run(self, name, lines, level=None, data=None):
        """Plays the script lines on the data folder (fresh when not given) and returns
        the folder; the run's shots and dumps land in work/name."""
        out = os.path.join(self.work, name)
        os.makedirs(out, exist_ok=True)
        data = data or tempfile.mkdtemp(prefix="data-", dir=self.work)
        script = os.path.join(out, "script.txt")
        with open(script, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        command = [self.binary, "--headless", "--size", self.size, "--lang", self.lang, "--data-dir", data,
                   "--script", script, "--screenshot-dir", out]
        if level:
            command += ["--level", "%d:%d" % level]
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if done.returncode != 0:
            raise Failure("%s at %s: the game exited %d:\n%s" % (name, self.size, done.returncode,
                                                                   done.stdout[-2000:]))
        return data

    def dump(self, name, lines, level=None, data=None):
        data = self.run(name, lines + ["dump scene"], level, data)
        with open(os.path.join(self.work, name, "scene.json"), encoding="utf-8") as f:
            return json.load(f), data


def nodes(root, test):
    found = []

    def visit(n):
        if test(n):
            found.append(n)
        for c in n.get("children", []):
            visit(c)
    visit(root)
    return found


def centre(node):
    x, y, w, h = node["box"]
    return x + w / 2, y + h / 2


def dot_places(scene):
    places = {int(n["name"][4:]): centre(n) for n in nodes(scene, lambda n: n.get("name", "").startswith("dot:"))}
    if not places:
        raise Failure("the game page shows no dots")
    return places


def at(p):
    return "%.1f %.1f" % p


def glide(a, b, steps=6):
    """Finger moves from a to b, a few frames apart."""
    out = []
    for i in range(1, steps + 1):
        t = i / steps
        out += ["move " + at((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)), "wait 0.02"]
    return out


def stroke_lines(places, path):
    out = ["down " + at(places[path[0]]), "wait 0.05"]
    for a, b in zip(path, path[1:]):
        out += glide(places[a], places[b])
    return out


# --- the five screenshots ----------------------------------------------------------------

def keep(game, name, folder):
    shot = os.path.join(game.work, name, name + ".png")
    if not os.path.exists(shot):
        raise Failure("%s at %s: the game wrote no screenshot" % (name, game.size))
    shutil.copy(shot, os.path.join(folder, name + ".png"))


def mid_stroke(game, pack, folder):
    index, path = first_with(category_levels(pack, NORMAL)[60:], lambda d, l: len(l) >= 8 and solve(d, l))
    level = (NORMAL, 60 + index)
    scene, _ = game.dump("probe-stroke", ["wait 1"], level)
    places = dot_places(scene)
    half = path[:len(path) // 2 + 1]
    a, b = places[half[-1]], places[path[len(half)]]
    toward = (a[0] + (b[0] - a[0]) * 0.45, a[1] + (b[1] - a[1]) * 0.45)
    game.run("stroke", ["wait 1"] + stroke_lines(places, half) + glide(a, toward, 3) + ["wait 0.1", "shot stroke"],
             level)
    keep(game, "stroke", folder)


def dead_end_shot(game, pack, folder):
    index, path = first_with(category_levels(pack, CLASSIC)[10:], lambda d, l: len(l) >= 6 and dead_end(d, l))
    level = (CLASSIC, 10 + index)
    scene, _ = game.dump("probe-deadend", ["wait 1"], level)
    places = dot_places(scene)
    game.run("deadend", ["wait 1"] + stroke_lines(places, path) + ["wait 0.9", "shot deadend"], level)
    keep(game, "deadend", folder)


def wrong_way(game, pack, folder):
    levels = category_levels(pack, HARD)
    index, line = first_with(levels, lambda d, l: next((x for x in l if x[3]), None))
    level = (HARD, index)
    scene, _ = game.dump("probe-wrongway", ["wait 3.5"], level)  # the one-way tip has come and gone
    places = dot_places(scene)
    _, d1, d2, _, _ = line
    # Starting at the arrow's end and heading for its start: the step the arrow refuses.
    game.run("wrongway", ["wait 3.5", "down " + at(places[d2]), "wait 0.05"] + glide(places[d2], places[d1]) +
             ["wait 0.05", "shot wrongway"], level)
    keep(game, "wrongway", folder)


def level_page(game, pack, folder):
    menu, data = game.dump("probe-menu", ["wait 1"])
    classic = nodes(menu, lambda n: n["class"] == "ImageItem" and n["texture"].startswith("a/menu_page/mp_btn_classic"))
    if not classic:
        raise Failure("no classic button on the main menu")
    db = sqlite3.connect(os.path.join(data, "dral_0_2.db"))
    try:
        db.execute("update dralcat set progress = 45 where catid = ?", (CLASSIC,))
        db.execute("update drallevel set passed = 1 where catid = ? and seq in (select seq from drallevel where "
                   "catid = ? order by seq asc limit 44)", (CLASSIC, CLASSIC))
        db.commit()
    finally:
        db.close()
    game.run("levels", ["wait 1", "tap " + at(centre(classic[0])), "wait 1.5", "shot levels"], data=data)
    keep(game, "levels", folder)


def last_pass(game, pack, folder):
    levels = category_levels(pack, CLASSIC)
    last = len(levels) - 1
    path = solve(*levels[last])
    if not path:
        raise Failure("no stroke found for the last classic level")
    scene, _ = game.dump("probe-lastpass", ["wait 1"], (CLASSIC, last))
    places = dot_places(scene)
    game.run("lastpass", ["wait 1"] + stroke_lines(places, path) + ["up " + at(places[path[-1]]), "wait 1.5",
                                                                    "shot lastpass"], (CLASSIC, last))
    keep(game, "lastpass", folder)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("output")
    parser.add_argument("--bin", default=os.path.join(ROOT, "build", "bin", "onestroke"))
    parser.add_argument("--pack", default=os.path.join(ROOT, "build", "Resources", "dral_0_2.db"))
    parser.add_argument("--size", action="append", help="WxH (may repeat)")
    parser.add_argument("--lang", default="en", choices=["en", "zh"])
    args = parser.parse_args()
    for path, what in ((args.bin, "the game binary"), (args.pack, "the level pack")):
        if not os.path.exists(path):
            print("issue_screens: %s is missing: %s (build first)" % (what, path), file=sys.stderr)
            return 1
    try:
        for size in args.size or DEFAULT_SIZES:
            folder = os.path.join(args.output, size)
            os.makedirs(folder, exist_ok=True)
            with tempfile.TemporaryDirectory(prefix="screens-") as work:
                game = Game(os.path.abspath(args.bin), size, args.lang, work)
                for take in (mid_stroke, dead_end_shot, wrong_way, level_page, last_pass):
                    take(game, args.pack, folder)
            print("issue_screens: %s: %s" % (size, ", ".join(sorted(os.listdir(folder)))))
    except Failure as failure:
        print("issue_screens: %s" % failure, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
