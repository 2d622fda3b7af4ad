#!/usr/bin/env python3
"""The browser build's start against its floor, side by side in one Chromium run.

    python3 bench/web_startup.py [--rounds N] [--build-web DIR] [--chromium PATH]

Serves build-web/dist (the game) and build-web/floor (web/floor/FloorMain.cpp: a plain SDL2
WebAssembly program of the same libraries that loads one PNG and draws it) on 127.0.0.1
and opens each, in alternating order every round, as a phone (390 x 844 at ratio 3) in a
fresh browser context (a new, empty profile: no cache, no storage, no service worker),
then reloads it (the game from its offline copy, the floor from the HTTP cache after
revalidation). Times are from the navigation to the first frame each program marks
(the game's main menu, the floor's picture). Prints the medians, their ratios (goal: at
most 1.3 on a fresh profile and on a reload), the median of each round's own ratio (the
two starts of a round run back to back, so a busy machine weighs on both), when each
program's main began (what came before is the page, the downloads, the compile and,
for the game, the player's folder from IndexedDB), the time of each task of the game's
start (the page runs it a part a task and marks each), the machine's load average, and the
transfer sizes: gzip -9 of every file of each folder (what a first visit downloads) and
the bytes Chromium received.
"""
import argparse
import gzip
import os
import shutil
import statistics
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
sys.path.insert(0, os.path.join(ROOT, "tools", "web"))
from cdp import Browser, Page, ProtocolError  # noqa: E402
import webserve  # noqa: E402

WIDTH, HEIGHT, RATIO = 390, 844, 3
# (name, folder, first frame mark, main's start mark)
PROGRAMS = (("floor", "floor", "window.floorFirstFrameMs", "window.floorMainMs"),
            ("game", "dist", "window.onestrokeStartMs", "window.onestrokeMainMs"))


class Handler(webserve.Handler):
    # As a plain static host (tools/web/webserve.py, compressing what the browser accepts): the
    # browser may keep files and asks again on reload.
    cache_control = "no-cache"


def serve(folder):
    return webserve.serve(folder, Handler)


def gzip_size(folder):
    total = 0
    for d, _, files in os.walk(folder):
        for name in files:
            with open(os.path.join(d, name), "rb") as f:
                total += len(gzip.compress(f.read(), 9))
    return total


class Context:
    """A fresh browser context with one phone-sized page in it."""

    def __init__(self, browser):
        self.browser = browser
        self.id = browser.call("Target.createBrowserContext")["browserContextId"]
        target = browser.call("Target.createTarget", url="about:blank", browserContextId=self.id)["targetId"]
        session = browser.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        self.page = Page(browser, session, target)
        self.page.call("Page.enable")
        self.page.call("Network.enable")
        self.page.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=RATIO,
                       mobile=True)
        self.page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def start(self, url, mark, reload=False):
        self.page.evaluate("window.benchOldPage = true")
        if reload:
            self.page.call("Page.reload")
        else:
            self.page.call("Page.navigate", url=url)
        return self.page.wait_for("!window.benchOldPage && %s" % mark, timeout=90, what=mark)

    def close(self):
        self.browser.call("Target.disposeBrowserContext", browserContextId=self.id)


def received_bytes(browser, session, since):
    """Bytes received for the session's requests, from the Network events read so far."""
    total = 0
    while True:
        try:
            event = browser._events.get_nowait()
        except Exception:
            break
        if event.get("sessionId") == session and event.get("method") == "Network.loadingFinished":
            total += event["params"].get("encodedDataLength", 0)
    return total + since


def game_parts(page):
    """[when the first part began, each part's ms...] (web/index.html's marks), or None
    where the page has none of them."""
    return page.evaluate("window.onestrokeStartParts && window.onestrokeStartPartsEndMs ?"
                         " [window.onestrokePartsBeganMs].concat(window.onestrokeStartParts) : null")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--build-web", default=os.path.join(ROOT, "build-web"))
    parser.add_argument("--chromium", default="/usr/lib/chromium/chromium")
    args = parser.parse_args()
    servers, urls = {}, {}
    for name, folder, _, _ in PROGRAMS:
        path = os.path.join(args.build_web, folder)
        if not os.path.isfile(os.path.join(path, "index.html")):
            print("web_startup: %s has no index.html: build the browser build first (./play --web --no-serve)" % path,
                  file=sys.stderr)
            return 1
        servers[name] = serve(path)
        urls[name] = "http://127.0.0.1:%d/" % servers[name].server_address[1]
    profile = tempfile.mkdtemp(prefix="onestroke-bench-")
    browser = Browser.launch(args.chromium, profile)
    times = {(name, kind): [] for name, _, _, _ in PROGRAMS for kind in ("fresh", "reload")}
    mains = {(name, kind): [] for name, _, _, _ in PROGRAMS for kind in ("fresh", "reload")}
    # The game's start a part a task (web/index.html): when the first began, each one's time.
    parts = {kind: [] for kind in ("fresh", "reload")}
    wire = {}
    load_before = os.getloadavg()
    try:
        for round_ in range(args.rounds):
            order = PROGRAMS if round_ % 2 == 0 else PROGRAMS[::-1]
            for name, _, mark, main_mark in order:
                context = Context(browser)
                try:
                    times[(name, "fresh")].append(context.start(urls[name], mark))
                    mains[(name, "fresh")].append(context.page.evaluate(main_mark) or 0)
                    if name == "game":
                        parts["fresh"].append(game_parts(context.page))
                    time.sleep(1)  # the game's offline copy is written in this second
                    if name not in wire:
                        wire[name] = received_bytes(browser, context.page.session, 0)
                    times[(name, "reload")].append(context.start(urls[name], mark, reload=True))
                    mains[(name, "reload")].append(context.page.evaluate(main_mark) or 0)
                    if name == "game":
                        parts["reload"].append(game_parts(context.page))
                finally:
                    context.close()
    except ProtocolError as error:
        print("web_startup: %s" % error, file=sys.stderr)
        return 1
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)
        for server in servers.values():
            server.shutdown()

    load_after = os.getloadavg()
    print("start to the first frame, Chromium headless, %d x %d at ratio %d, medians of %d rounds:"
          % (WIDTH, HEIGHT, RATIO, args.rounds))
    for kind in ("fresh", "reload"):
        game = statistics.median(times[("game", kind)])
        floor = statistics.median(times[("floor", kind)])
        print("  %-7s game %6.0f ms (%4.0f-%4.0f), floor %6.0f ms (%4.0f-%4.0f): ratio %.2f (goal at most 1.3: %s)"
              % (kind, game, min(times[("game", kind)]), max(times[("game", kind)]), floor,
                 min(times[("floor", kind)]), max(times[("floor", kind)]), game / floor,
                 "met" if game / floor <= 1.3 else "NOT met"))
        paired = statistics.median(g / f for g, f in zip(times[("game", kind)], times[("floor", kind)]))
        print("          round by round: ratio %.2f; main began at %.0f ms in the game, %.0f ms in the floor"
              % (paired, statistics.median(mains[("game", kind)]), statistics.median(mains[("floor", kind)])))
    for kind in ("fresh", "reload"):
        rounds = [p for p in parts[kind] if p]
        if not rounds:
            continue
        count = min(len(p) for p in rounds)
        each = [statistics.median(p[i] for p in rounds) for i in range(1, count)]
        print("  game's start, %-6s first part at %.0f ms, then %s ms"
              % (kind, statistics.median(p[0] for p in rounds), " / ".join("%.1f" % ms for ms in each)))
    if any(parts.values()):
        print("          (a task each: the surface, the plug-ins, the database, the level data, the main menu, "
              "the first frame)")
    print("  load average %.2f %.2f %.2f before, %.2f %.2f %.2f after" % (load_before + load_after))
    for name, folder, _, _ in PROGRAMS:
        print("  transfer %-5s %7.0f kB gzip -9 of %s/, %7.0f kB received (compressing server)"
              % (name, gzip_size(os.path.join(args.build_web, folder)) / 1000, folder, wire[name] / 1000))
    return 0


if __name__ == "__main__":
    sys.exit(main())
