#!/usr/bin/env python3
"""A browser killed right after a pass keeps it: the browser build in a real headless
Chromium, as a phone (see browser_test.py), passes a classic level and the whole browser
is killed (SIGKILL to its own process, by its id) 0, 10, 50 or 200 ms after the pass
overlay is on screen, five times at each; started again on the same profile, the game
shows the next level open every time.

    kill_test.py DIST_DIR PACK.db [--chromium PATH] [--shots DIR]

Two profiles play at once, each passing classic levels 1, 2, 3... in turn, one a kill,
so every kill must keep every pass before it too. In two kills of each five the copy of
the data folder to IndexedDB is held back (Module.onestrokeHoldSyncs) and localStorage
refuses the note, so the pass has only its durable IndexedDB note to come back from; in
the others the game runs as it does for a player. "After the pass" is the first
animation frame in which the game's scene holds the pass overlay, seen from inside the
page. Prints what each kill found; exit 0 when every kill kept its pass, otherwise the
first failure in words and exit 1.
"""
import argparse
import json
import os
import shutil
import sqlite3
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser, ProtocolError  # noqa: E402
from browser_test import (Failure, check, classic_level_page, level_button, nodes, centre,  # noqa: E402
                          one_stroke, open_tab, serve)

DELAYS_MS = (0, 10, 50, 200)
TIMES = 5
PLAYERS = 2
# The folder's copies held back and localStorage refusing: only the IndexedDB note is left.
HOLD_ALL_BUT_THE_DURABLE_NOTE = ("Module.onestrokeHoldSyncs = true; Storage.prototype.setItem = function () {"
                                 " throw new DOMException('held back by the test', 'QuotaExceededError'); }; true")
# Resolves in the first animation frame whose scene holds the pass overlay.
WATCH_FOR_THE_PASS = ("window.onestrokePassSeen = new Promise(function (resolve) {"
                      " (function look() {"
                      "  if (Module.UTF8ToString(Module._onestroke_dump()).indexOf('\"DralPassPage\"') >= 0)"
                      "   resolve(performance.now());"
                      "  else requestAnimationFrame(look);"
                      " })(); }); true")


def classic_levels(pack, count):
    """The first `count` classic levels in play order: (level id, dots, stroke)."""
    db = sqlite3.connect("file:%s?mode=ro" % pack, uri=True)
    try:
        rows = db.execute("select level_id, data from drallevel where catid = 1 order by seq asc limit ?",
                          (count,)).fetchall()
    finally:
        db.close()
    check(len(rows) == count, "the pack has %d classic levels, not %d" % (len(rows), count))
    levels = []
    for level_id, text in rows:
        data = json.loads(text)
        stroke = one_stroke([(l["d1"], l["d2"]) for l in data["linemap"]])
        check(stroke, "classic level %d has no single stroke" % level_id)
        levels.append((level_id, [d["id"] for d in data["dotmap"]], stroke))
    return levels


def play_to_the_pass(game, page, dots, stroke, level_id):
    """The stroke as one touch on the game page; returns once the overlay is in a frame."""
    play = game.wait_scene("DralGamePage")
    on_screen = {}
    for dot in dots:
        found = nodes(play, lambda n, d=dot: n.get("name") == "dot:%d" % d)
        check(len(found) == 1, "dot %d of level %d is not on the game page" % (dot, level_id))
        on_screen[dot] = game.to_css(centre(found[0]))
    page.touch("touchStart", *on_screen[stroke[0]])
    for i in range(1, len(stroke)):
        (ax, ay), (bx, by) = on_screen[stroke[i - 1]], on_screen[stroke[i]]
        for s in range(1, 9):
            page.touch("touchMove", ax + (bx - ax) * s / 8, ay + (by - ay) * s / 8)
            time.sleep(0.02)
        time.sleep(0.1)
    page.evaluate(WATCH_FOR_THE_PASS)
    page.touch("touchEnd", *on_screen[stroke[-1]])
    page.evaluate("window.onestrokePassSeen", timeout=15)


def player(number, args, url, levels, trials, report):
    """Plays levels[0], levels[1]... one a trial on one profile; trials: (delay, hold)."""
    profile = tempfile.mkdtemp(prefix="onestroke-killed-")
    log = os.path.join(args.shots, "chromium-killed-%d.log" % number)
    browser = None
    try:
        for k, (delay, hold) in enumerate(trials):
            browser = Browser.launch(args.chromium, profile, [], log)
            page, game = open_tab(browser, url, args.shots)
            game.open()
            levels_page = classic_level_page(game)
            picture, button = level_button(levels_page, k + 1)
            check(picture == "a/level_page/level_btn_unlocked.png",
                  "profile %d: classic level %d shows %s before its pass" % (number, k + 1, picture))
            if hold:
                page.evaluate(HOLD_ALL_BUT_THE_DURABLE_NOTE)
            game.tap(button)
            level_id, dots, stroke = levels[k]
            play_to_the_pass(game, page, dots, stroke, level_id)
            if delay:
                time.sleep(delay / 1000)
            browser.kill()
            browser = None

            # The next start, on the same profile: the level after it is open.
            browser = Browser.launch(args.chromium, profile, [], log)
            page, game = open_tab(browser, url, args.shots)
            game.open()
            levels_page = classic_level_page(game)
            picture, _ = level_button(levels_page, k + 2)
            kept = picture == "a/level_page/level_btn_unlocked.png"
            report.append((delay, hold, kept))
            print("kill_test: profile %d, level %d, killed %d ms after the pass%s: level %d %s"
                  % (number, k + 1, delay, " (only the IndexedDB note)" if hold else "", k + 2,
                     "open" if kept else "shows " + picture), flush=True)
            check(kept, "profile %d: killed %d ms after the pass of classic level %d%s, the next start shows level "
                  "%d as %s" % (number, delay, k + 1, " with only the IndexedDB note" if hold else "", k + 2,
                                picture))
            browser.close()
            browser = None
    finally:
        if browser:
            browser.close()
        shutil.rmtree(profile, ignore_errors=True)


def run(args):
    served = tempfile.mkdtemp(prefix="onestroke-served-")
    shutil.rmtree(served)
    shutil.copytree(args.dist, served)
    server = serve(served)
    url = "http://127.0.0.1:%d/" % server.server_address[1]
    # Every delay five times, the delays and the held-back copies spread over both players.
    plan = [(DELAYS_MS[i % len(DELAYS_MS)], i % TIMES in (1, 3)) for i in range(len(DELAYS_MS) * TIMES)]
    shares = [plan[p::PLAYERS] for p in range(PLAYERS)]
    levels = classic_levels(args.pack, max(len(s) for s in shares))
    report, failures = [], []

    def play(number):
        try:
            player(number, args, url, levels, shares[number], report)
        except (Failure, ProtocolError) as error:
            failures.append(error)

    threads = [threading.Thread(target=play, args=(p,)) for p in range(PLAYERS)]
    started = time.monotonic()
    try:
        for t in threads:
            t.start()
        for t in threads:
            t.join()
    finally:
        server.shutdown()
        shutil.rmtree(served, ignore_errors=True)
    if failures:
        raise failures[0]
    for delay in DELAYS_MS:
        kept = [k for d, _, k in report if d == delay]
        check(len(kept) == TIMES, "%d kills at %d ms, not %d" % (len(kept), delay, TIMES))
        print("kill_test: killed %3d ms after the pass: the pass kept %d of %d times" % (delay, sum(kept), len(kept)))
    print("kill_test: %d kills in %.0f s" % (len(report), time.monotonic() - started))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dist")
    parser.add_argument("pack")
    parser.add_argument("--chromium", default="/usr/lib/chromium/chromium")
    parser.add_argument("--shots", default=None)
    args = parser.parse_args()
    for path in (os.path.join(args.dist, "index.html"), os.path.join(args.dist, "onestroke.wasm"), args.pack):
        if not os.path.exists(path):
            print("kill_test: %s is missing: build the browser build first" % path, file=sys.stderr)
            return 1
    if not os.access(args.chromium, os.X_OK):
        print("kill_test: no Chromium at %s (install Debian's chromium)" % args.chromium, file=sys.stderr)
        return 1
    args.shots = args.shots or tempfile.mkdtemp(prefix="onestroke-web-shots-")
    os.makedirs(args.shots, exist_ok=True)
    try:
        run(args)
    except (Failure, ProtocolError) as error:
        print("kill_test: FAILED: %s (logs in %s)" % (error, args.shots), file=sys.stderr)
        return 1
    print("kill_test: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
