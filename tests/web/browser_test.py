#!/usr/bin/env python3
"""The browser build in a real headless Chromium, as a phone: 390 x 844 CSS pixels at a
pixel ratio of 3, touch only.

    browser_test.py DIST_DIR PACK.db [--chromium PATH] [--shots DIR]

Serves a copy of DIST_DIR on 127.0.0.1, opens it on a fresh profile and plays with touch
events: Chromium's installability check finds nothing missing (manifest, icons, service
worker); main menu, classic (the audio runs after that first touch; the browser's back
button on the level page is the game's back key, which that page ignores), level 1, its
solution traced as one touch drag (the device vibrates at every step and longer at the
pass), the pass overlay; the tab is closed at once, before any IndexedDB copy of the
folder is written, and a new tab finds classic level 2 open (the pass's notes, in their
IndexedDB store and in localStorage, are replayed, and dropped from both once the copy is
written; kill_test.py kills the whole browser instead). A second tab says in words that the game is open in
another tab and starts, with that progress, when the first closes. With the network off
the page starts from its offline copy and plays level 1 to the pass panel. A second build
of the served folder (one file changed) is fetched in the background, used from the next
start, and progress is still there. The sound switch set off survives a reload and stops
the vibration; with the tab hidden the menu stops moving and moves again when shown;
upright the canvas fills the 390 x 844 phone, turned to landscape it is 9:16 at the pixel
ratio; with notch insets the canvas fills what is inside them; Escape on the main menu ends the game and the page says so. A
Chinese browser gets the Chinese menu; a browser without WebAssembly, or one refusing
storage, gets the page's words for it; one whose IndexedDB and localStorage refuse every
write (storage full) plays on and says once, in words, that progress cannot be kept; a
settings file hiding 10,000 nested '[' behind a comment holding a quote is refused at
start, which goes on to the main menu. Screenshots of the menu, the game page mid-stroke
and the pass overlay are checked for their colours at a few places. A pinch on the canvas
while a stroke is drawn zooms and scrolls nothing; one beside it zooms the page. The code
refers to no source map (none ships). Where to touch comes from the game's scene dump, the
stroke from the first classic level of the pack. Prints the start-to-menu times. Exit 0
when all holds; otherwise the first failure in words and
exit 1.
"""
import argparse
import base64
import json
import os
import shutil
import re
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "web"))
from cdp import Browser, ProtocolError  # noqa: E402
import png  # noqa: E402
import webserve  # noqa: E402

WIDTH, HEIGHT, RATIO = 390, 844, 3


class Failure(Exception):
    pass


def check(condition, text):
    if not condition:
        raise Failure(text)


# --- serving the build -----------------------------------------------------------------------

# The page is served as ./play --web serves it (tools/web/webserve.py: each file in the
# compressed form the browser accepts).
class QuietHandler(webserve.Handler):
    cache_control = "no-store"
    requests = []  # every path asked for, to tell the offline copy from the network
    down = False   # answer every request with 503, as a server that is gone

    def send_head(self):
        QuietHandler.requests.append(self.path)
        if QuietHandler.down:
            self.send_error(503)
            return None
        return super().send_head()



def serve(directory):
    return webserve.serve(directory, QuietHandler)


# --- the scene dump --------------------------------------------------------------------------

def nodes(root, test):
    found = []

    def walk(node):
        if test(node):
            found.append(node)
        for child in node.get("children", []):
            walk(child)

    if root:
        walk(root)
    return found


def has_class(root, name):
    return bool(nodes(root, lambda n: n["class"] == name))


def centre(node):
    x, y, w, h = node["box"]
    return x + w / 2, y + h / 2


def level_button(root, number):
    """(picture texture, number's centre) of the level button showing that number."""
    for button in nodes(root, lambda n: n["class"] == "DralLevelButton"):
        children = button["children"]
        for child in children:
            if child["class"] == "PushButton" and child["text"] == str(number):
                pictures = [c["texture"] for c in children if c["class"] == "Sprite"]
                return (pictures[0] if pictures else ""), centre(child)
    return None, None


# --- the first classic level and its stroke ------------------------------------------------

def level_count(pack):
    db = sqlite3.connect("file:%s?mode=ro" % pack, uri=True)
    try:
        return db.execute("select count(*) from drallevel where catid in (select catid from dralcat)").fetchone()[0]
    finally:
        db.close()


def console_texts(browser, page):
    """The text of every console message of the page so far."""
    return [" ".join(str(a.get("value", a.get("description", ""))) for a in event["args"])
            for event in browser.take_events("Runtime.consoleAPICalled", page.session)]


def check_start_order(texts, when):
    """The start's log lines in the order of the start: the two plug-ins (none in this
    build), the database, every level read and printed, and only then the main menu
    (whose sound switch says what it found) and the page's size, which the host logs
    once the start is over."""
    lines = "\n".join(texts).split("\n")
    shown = "; ".join(line for line in lines if line and not line.startswith("[level:"))
    at = -1
    for text in ("== start load analytics plugin ==", "AnalyticsUmeng not loaded", "== end load analytics plugin ==",
                 "SocialWeibo not loaded", "************** PRINT ALL DATA **************",
                 "************** END PRINT DATA **************", "is music on: ", "web: "):
        found = next((i for i in range(at + 1, len(lines)) if text in lines[i]), -1)
        check(found > at, "%s the start's log has %r missing or out of order: %s" % (when, text, shown))
        at = found
    check(not any("SDK version" in line for line in lines), "%s an analytics session without a plug-in" % when)


def first_classic_level(pack):
    db = sqlite3.connect("file:%s?mode=ro" % pack, uri=True)
    try:
        row = db.execute("select level_id, data from drallevel where catid = 1 order by seq asc limit 1").fetchone()
    finally:
        db.close()
    check(row is not None, "the pack %s has no classic level" % pack)
    data = json.loads(row[1])
    dots = {d["id"]: (d["x"], d["y"]) for d in data["dotmap"]}
    lines = [(l["d1"], l["d2"]) for l in data["linemap"]]
    return row[0], dots, lines


def one_stroke(lines):
    """Every line once (Hierholzer), from an odd dot when there is one."""
    adjacent = {}
    for i, (a, b) in enumerate(lines):
        adjacent.setdefault(a, []).append((b, i))
        adjacent.setdefault(b, []).append((a, i))
    start = next((d for d, edges in adjacent.items() if len(edges) % 2), lines[0][0])
    used, stack, path = set(), [start], []
    while stack:
        v = stack[-1]
        edges = adjacent[v]
        while edges and edges[-1][1] in used:
            edges.pop()
        if not edges:
            path.append(stack.pop())
        else:
            other, i = edges.pop()
            used.add(i)
            stack.append(other)
    return path[::-1] if len(path) == len(lines) + 1 else []


# --- the game in the page ----------------------------------------------------------------------

class Game:
    def __init__(self, page, url, shots):
        self.page = page
        self.url = url
        self.shots = shots

    def open(self, fresh_load=True, bypass_cache=True):
        """A navigation (or a reload, which skips the browser's caches and the offline copy
        unless told otherwise) to the main menu's first frame; its time in ms."""
        # A mark on the old document tells it from the new one.
        self.page.evaluate("window.onestrokeOldPage = true")
        if fresh_load:
            self.page.call("Page.navigate", url=self.url)
        else:
            self.page.call("Page.reload", ignoreCache=bypass_cache)
        failed = "document.getElementById('cover') && document.getElementById('cover').className === 'failed'"
        self.page.wait_for("!window.onestrokeOldPage && (window.onestrokeStartMs || (%s && 'failed'))" % failed,
                           timeout=90, what="the main menu's first frame")
        status = self.page.evaluate("document.getElementById('status').textContent")
        why = self.page.evaluate("(window.Module && Module.onestrokeFailure) || ''")
        check(not self.page.evaluate(failed), "the page failed to start: %s%s" % (status, " (%s)" % why if why else ""))
        return self.page.evaluate("window.onestrokeStartMs")

    def dump(self):
        text = self.page.evaluate("Module.UTF8ToString(Module._onestroke_dump())")
        return json.loads(text)

    def wait_scene(self, page_class, timeout=15):
        deadline = time.monotonic() + timeout
        while True:
            root = self.dump()
            if has_class(root, page_class):
                # Transitions end before the page takes touches; let one finish.
                time.sleep(0.6)
                return self.dump()
            check(time.monotonic() < deadline, "no %s on screen after %d s" % (page_class, timeout))
            time.sleep(0.15)

    def canvas(self):
        return self.page.evaluate(
            "(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
            " const c = document.getElementById('canvas');"
            " return [r.left, r.top, r.width, r.height, c.width, c.height]; })()")

    def to_css(self, point):
        left, top, w, h, pw, ph = self.canvas()
        return left + point[0] * w / pw, top + point[1] * h / ph

    def tap(self, point):
        x, y = self.to_css(point)
        self.page.touch("touchStart", x, y)
        time.sleep(0.05)
        self.page.touch("touchEnd", x, y)

    def frame_bytes(self):
        """The page as it looks now, at CSS size, as PNG bytes (equal bytes: equal pictures)."""
        return self.page.call("Page.captureScreenshot", format="png",
                              clip={"x": 0, "y": 0, "width": WIDTH, "height": HEIGHT, "scale": 1 / RATIO})["data"]

    def shot(self, name):
        """The screenshot at full device resolution is kept; the check reads one at CSS size."""
        with open(os.path.join(self.shots, name + ".png"), "wb") as f:
            f.write(self.page.screenshot())
        small = self.page.call("Page.captureScreenshot", format="png",
                               clip={"x": 0, "y": 0, "width": WIDTH, "height": HEIGHT, "scale": 1 / RATIO})
        image = png.Image(base64.b64decode(small["data"]))
        check(image.width == WIDTH, "a CSS-size screenshot came out %d pixels wide" % image.width)
        return image


def near(colour, expected, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


def check_colours(image, name, places):
    """places: (what, (x, y) in CSS pixels, test of the colour)."""
    for what, (x, y), test, wanted in places:
        colour = image.pixel(x, y)
        check(test(colour), "%s screenshot: %s at (%d, %d) is %s, wanted %s" % (name, what, x, y, colour, wanted))


def pinkish(c):
    return c[0] > 150 and c[0] - c[1] > 60 and c[2] > 60


def purple(c):
    return c[2] > 120 and c[0] > 80 and c[1] < 90


def grey(c):
    return max(c) - min(c) < 40 and min(c) > 120


def light(c):
    return min(c) > 200


def dark(c):
    return max(c) < 40


# --- the test ------------------------------------------------------------------------------------

# navigator.vibrate, recorded: a headless browser has no motor to ask.
RECORD_VIBRATION = ("Object.defineProperty(navigator, 'vibrate', {configurable: true, value: function (p) {"
                    " (window.onestrokeBuzzes = window.onestrokeBuzzes || []).push(p); return true; }});")
NOTES = "localStorage.getItem('onestroke-pass-notes')"
# How many pass notes the IndexedDB store holds (once the page has made it).
STORED_NOTES = ("new Promise(function (resolve) { var r = indexedDB.open('onestroke-notes');"
                " r.onsuccess = function () { var db = r.result;"
                "  if (!db.objectStoreNames.contains('notes')) { db.close(); resolve(-1); return; }"
                "  var c = db.transaction(['notes']).objectStore('notes').count();"
                "  c.onsuccess = function () { db.close(); resolve(c.result); }; }; })")


def open_tab(browser, url, shots):
    page = browser.new_page()
    page.call("Page.enable")
    page.call("Runtime.enable")
    page.call("Page.addScriptToEvaluateOnNewDocument", source=RECORD_VIBRATION)
    phone(browser, page, "en-US,en")
    return page, Game(page, url, shots)


def close_tab(browser, page):
    browser.call("Target.closeTarget", targetId=page.target)


def classic_level_page(game):
    menu = game.wait_scene("DralMenuPage")
    classic = nodes(menu, lambda n: n["class"] == "ImageItem"
                    and n["texture"].startswith("a/menu_page/mp_btn_classic"))
    check(classic, "no classic button on the main menu")
    game.tap(centre(classic[0]))
    return game.wait_scene("DralLevelPage")


def check_level_two_open(game, when):
    levels = classic_level_page(game)
    picture2, second = level_button(levels, 2)
    check(picture2 == "a/level_page/level_btn_unlocked.png", "%s level 2 shows %s, not open" % (when, picture2))
    return second


def check_level_one_starred(game, when):
    """On the level page now shown: level 1, passed without a hint, shows both its tick
    and its star."""
    levels = game.wait_scene("DralLevelPage")
    for button in nodes(levels, lambda n: n["class"] == "DralLevelButton"):
        if any(c["class"] == "PushButton" and c["text"] == "1" for c in button["children"]):
            shown = [c["texture"] for c in button["children"] if c["class"] == "Sprite" and c["visible"]]
            for mark, what in (("a/level_page/level_mark_passed.png", "tick"),
                               ("a/level_page/level_mark_nohint.png", "no-hint star")):
                check(mark in shown, "%s level 1 shows no %s (its pictures: %s)" % (when, what, shown))
            return
    check(False, "%s no level button 1 on the level page" % when)


def trace_level(game, page, dots, stroke, level_id, shots=True):
    """On the game page of the level: the stroke as one touch, down on the first dot, small
    moves along every line, up on the last; returns the pass overlay's dump."""
    play = game.wait_scene("DralGamePage")
    on_screen = {}
    for dot in dots:
        found = nodes(play, lambda n, d=dot: n.get("name") == "dot:%d" % d)
        check(len(found) == 1, "dot %d of level %d is not on the game page" % (dot, level_id))
        on_screen[dot] = game.to_css(centre(found[0]))
    x, y = on_screen[stroke[0]]
    page.touch("touchStart", x, y)
    middle = len(stroke) // 2
    for i in range(1, len(stroke)):
        (ax, ay), (bx, by) = on_screen[stroke[i - 1]], on_screen[stroke[i]]
        for s in range(1, 9):
            page.touch("touchMove", ax + (bx - ax) * s / 8, ay + (by - ay) * s / 8)
            time.sleep(0.02)
        time.sleep(0.1)
        if i == middle and shots:
            image = game.shot("stroke")
            # The traced lines take the stroke's pink; the rest of the figure is still grey.
            def midpoint(a, b):
                return (on_screen[a][0] + on_screen[b][0]) / 2, (on_screen[a][1] + on_screen[b][1]) / 2
            check_colours(image, "mid-stroke", [
                ("the first traced line", midpoint(stroke[0], stroke[1]), pinkish, "pink"),
                ("the last line, not traced yet", midpoint(stroke[-2], stroke[-1]), grey, "grey"),
            ])
            check(has_class(game.dump(), "DralGamePage") and not has_class(game.dump(), "DralPassPage"),
                  "the level ended half-way through the stroke")
    page.touch("touchEnd", *on_screen[stroke[-1]])
    return game.wait_scene("DralPassPage")


# Where the page is zoomed or scrolled to: the visual viewport's scale and offset, and
# the page's own scroll.
VIEWPORT = "[visualViewport.scale, visualViewport.offsetLeft, visualViewport.offsetTop, scrollX, scrollY]"


def finger(number, point):
    return {"x": point[0], "y": point[1], "id": number, "radiusX": 4, "radiusY": 4, "force": 1}


def two_fingers(page, starts, ends, steps=10):
    """Two fingers down at starts (two points, CSS pixels), each moved in a straight line
    to its point of ends, then both lifted."""
    for s in range(steps + 1):
        t = s / steps
        points = [finger(i + 1, (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
                  for i, (a, b) in enumerate(zip(starts, ends))]
        page.call("Input.dispatchTouchEvent", type="touchStart" if s == 0 else "touchMove", touchPoints=points)
        time.sleep(0.02)
    page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    time.sleep(0.5)


def check_pinches(game, page, stroke):
    """The page can be zoomed, but not from the canvas: a pinch there, one finger drawing a
    stroke on classic level 1 and a second spreading away from it, zooms and scrolls
    nothing, and the game page carries on; a pinch beside the canvas (turned to landscape,
    where it has bars beside it) zooms the page."""
    levels = classic_level_page(game)
    _, first = level_button(levels, 1)
    game.tap(first)
    play = game.wait_scene("DralGamePage")
    a, b = [game.to_css(centre(nodes(play, lambda n, d=d: n.get("name") == "dot:%d" % d)[0])) for d in stroke[:2]]
    page.touch("touchStart", *a)
    for s in range(1, 5):
        page.touch("touchMove", a[0] + (b[0] - a[0]) * s / 8, a[1] + (b[1] - a[1]) * s / 8)
        time.sleep(0.02)
    held = (a[0] + (b[0] - a[0]) / 2, a[1] + (b[1] - a[1]) / 2)
    left, top, w, h, _, _ = game.canvas()

    def inside(x, y):
        return min(max(x, left + 10), left + w - 10), min(max(y, top + 10), top + h - 10)

    # The stroke's finger goes on being finger 1; finger 2 comes down in the middle.
    middle = (left + w / 2, top + h / 2)
    two_fingers(page, (held, middle), (inside(held[0] - w * 0.2, held[1] - h * 0.2),
                                       inside(middle[0] + w * 0.3, middle[1] + h * 0.3)))
    check(page.evaluate(VIEWPORT) == [1, 0, 0, 0, 0],
          "a pinch on the canvas during a stroke zoomed or moved the page: %s" % page.evaluate(VIEWPORT))
    check(has_class(game.dump(), "DralGamePage"), "after a pinch on the canvas the game page is gone")
    # Upright the canvas is the whole phone; turned, it leaves bars beside it to pinch in.
    page.call("Emulation.setDeviceMetricsOverride", width=HEIGHT, height=WIDTH, deviceScaleFactor=RATIO,
              mobile=True)
    page.wait_for("document.getElementById('canvas').getBoundingClientRect().left > 100", timeout=10,
                  what="the canvas laid out again after a rotation")
    left, top, w, h, _, _ = game.canvas()
    check(left > 60, "turned, the canvas leaves no room beside it for a pinch (left %.1f)" % left)
    two_fingers(page, ((left / 2, WIDTH / 2 - 10), (left / 2, WIDTH / 2 + 10)),
                ((left / 2, WIDTH / 2 - 120), (left / 2, WIDTH / 2 + 120)))
    scale = page.evaluate("visualViewport.scale")
    check(scale > 1.2, "a pinch beside the canvas did not zoom the page (scale %s): page zoom is off" % scale)


def offline_version(page):
    """The cache names of the offline copy, once a service worker controls the page."""
    page.wait_for("navigator.serviceWorker.controller && navigator.serviceWorker.controller.state === 'activated'",
                  timeout=30, what="the service worker controlling the page")
    return page.evaluate("caches.keys()")


def built_version(folder):
    with open(os.path.join(folder, "sw.js"), encoding="utf-8") as f:
        return re.search(r'const VERSION = "([^"]+)"', f.read()).group(1)


DAILY_FIGURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "daily", "daily_figures.txt")


def check_daily_figures(page):
    """Every date of the table gives in the browser the figure it gives natively: the
    same hash of the figure's canonical text (tests/daily/DailyPuzzleTest.cpp)."""
    with open(DAILY_FIGURES) as f:
        table = [line.split() for line in f if line.strip() and not line.startswith("#")]
    check(len(table) >= 19, "the table of dates %s has %d dates" % (DAILY_FIGURES, len(table)))
    got = page.evaluate("(%s).map(d => Module.ccall('onestroke_daily_figure', 'string', ['string'], [d]))"
                        % json.dumps([day for day, _ in table]), timeout=120)
    wrong = ["%s: %s, not %s" % (day, hash_, want) for (day, want), hash_ in zip(table, got) if hash_ != want]
    check(not wrong, "the browser build makes other puzzles of the day than the desktop: %s" % "; ".join(wrong))


def wasm_custom_sections(path):
    """The names of a WebAssembly module's custom sections."""
    with open(path, "rb") as f:
        data = f.read()

    def leb(at):
        value = shift = 0
        while True:
            byte = data[at]
            at += 1
            value |= (byte & 0x7F) << shift
            shift += 7
            if byte < 0x80:
                return value, at

    names, at = [], 8
    while at < len(data):
        section = data[at]
        size, at = leb(at + 1)
        if section == 0:
            length, start = leb(at)
            names.append(data[start:start + length].decode("utf-8", "replace"))
        at += size
    return names


def check_no_source_maps(dist):
    """A reference to a source map the build does not ship is a failed download in every
    browser's developer tools and in an audit: none in the code or its module."""
    with open(os.path.join(dist, "onestroke.js"), encoding="utf-8") as f:
        check("sourceMappingURL" not in f.read(), "onestroke.js refers to a source map")
    check("sourceMappingURL" not in wasm_custom_sections(os.path.join(dist, "onestroke.wasm")),
          "onestroke.wasm refers to a source map")


def run(args):
    check_no_source_maps(args.dist)
    level_id, dots, lines = first_classic_level(args.pack)
    stroke = one_stroke(lines)
    check(stroke, "classic level %d has no single stroke" % level_id)

    # A copy is served, so the test can make a second build of it.
    served = tempfile.mkdtemp(prefix="onestroke-served-")
    shutil.rmtree(served)
    shutil.copytree(args.dist, served)
    server = serve(served)
    url = "http://127.0.0.1:%d/" % server.server_address[1]
    profile = tempfile.mkdtemp(prefix="onestroke-chromium-")
    browser = Browser.launch(args.chromium, profile, [], os.path.join(args.shots, "chromium.log"))
    try:
        page, game = open_tab(browser, url, args.shots)

        # First load: a fresh profile, nothing stored yet.
        first_ms = game.open()
        # Every start prints every level; the page hands the printout to the console as
        # one message, not one a line.
        time.sleep(0.3)
        texts = console_texts(browser, page)
        check_start_order(texts, "on a fresh profile,")
        printouts = [t for t in texts if "PRINT ALL DATA" in t]
        check(len(printouts) == 1 and "END PRINT DATA" in printouts[0],
              "the start's level printout came in %d console messages, not one" % len(printouts))
        check(printouts[0].count("[level:") == level_count(args.pack),
              "the start printed %d levels of the pack's %d" % (printouts[0].count("[level:"), level_count(args.pack)))
        check(page.evaluate("navigator.maxTouchPoints") > 0, "the page does not see a touch screen")
        left, top, w, h, pw, ph = game.canvas()
        check(abs(w - WIDTH) < 1 and abs(h - HEIGHT) < 1,
              "the canvas is %.1f x %.1f CSS pixels, not the whole %d x %d phone" % (w, h, WIDTH, HEIGHT))
        check(pw == round(w * RATIO) and ph == round(h * RATIO),
              "the canvas draws %d x %d pixels for %.1f x %.1f CSS pixels at ratio %d" % (pw, ph, w, h, RATIO))
        check(page.evaluate("document.documentElement.scrollHeight <= window.innerHeight"), "the page scrolls")

        menu = game.wait_scene("DralMenuPage")
        check_daily_figures(page)
        classic = nodes(menu, lambda n: n["class"] == "ImageItem"
                        and n["texture"].startswith("a/menu_page/mp_btn_classic"))
        check(classic, "no classic button on the main menu")
        hard = nodes(menu, lambda n: n["class"] == "ImageItem" and n["texture"].startswith("a/menu_page/mp_btn_hard"))
        check(hard, "no hard button on the main menu")
        image = game.shot("menu")
        cx, cy = game.to_css(centre(classic[0]))
        hx, hy = game.to_css(centre(hard[0]))
        check_colours(image, "menu", [
            ("the classic button", (cx + 20, cy + 15), pinkish, "pink"),
            ("the hard button", (hx + 20, hy + 15), purple, "purple"),
            ("the background below the buttons", (WIDTH / 2, hy + h * 0.1), dark, "dark"),
        ])
        if top > 2:
            check_colours(image, "menu", [("the letterbox above the canvas", (WIDTH / 2, top / 2), dark, "black")])

        # Installable: Chromium's own check finds the manifest, its icons and the service
        # worker in order.
        check(offline_version(page) == [built_version(served)],
              "the offline copy is %s, not this build's %s" % (offline_version(page), built_version(served)))
        errors = page.call("Page.getInstallabilityErrors")["installabilityErrors"]
        check(not errors, "Chromium finds the page not installable: %s" % errors)
        manifest = page.call("Page.getAppManifest")
        check(not manifest.get("errors"), "the manifest has errors: %s" % manifest.get("errors"))

        game.tap(centre(classic[0]))
        levels = game.wait_scene("DralLevelPage")
        # The tap's sound opened the audio device inside the gesture, so it plays.
        page.wait_for("Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running'",
                      timeout=10, what="the audio running after the first touch")
        # The browser's back button is the game's back key: the level page ignores it, and
        # the page stays.
        page.evaluate("history.back()")
        time.sleep(0.5)
        check(has_class(game.dump(), "DralLevelPage"), "the browser's back button left the level page")
        picture, first = level_button(levels, 1)
        check(first is not None, "no level button 1 on the level page")
        picture2, _ = level_button(levels, 2)
        check(picture2 == "a/level_page/level_btn_locked.png", "a fresh start shows level 2 as %s" % picture2)
        game.tap(first)
        # Nothing reaches IndexedDB from here on in this tab: the pass must come back from
        # its note alone.
        page.evaluate("Module.onestrokeHoldSyncs = true; window.onestrokeBuzzes = []")
        syncs_before = page.evaluate("Module.onestrokeSyncs")
        passed = trace_level(game, page, dots, stroke, level_id)
        image = game.shot("pass")
        overlay = nodes(passed, lambda n: n["class"] == "Sprite" and n["texture"] == "a/pass_page/pp_btn_next.png")
        check(overlay, "the pass overlay has no next button")
        x, y, w, h = overlay[0]["box"]
        check_colours(image, "pass", [
            ("the next button's face", game.to_css((x + w * 0.25, y + h * 0.5)), pinkish, "pink"),
            ("the next button's arrow", game.to_css((x + w * 0.5, y + h * 0.5)), light, "white"),
        ])
        buzzes = page.evaluate("window.onestrokeBuzzes")
        check(len(buzzes) == len(stroke) + 1 and len(set(buzzes[:-1])) == 1 and buzzes[-1] > buzzes[0],
              "the vibrations of a %d-dot stroke and its pass were %s" % (len(stroke), buzzes))
        check(page.evaluate("Module.onestrokeSyncs") == syncs_before and page.evaluate(NOTES),
              "no note of the pass in localStorage, or an IndexedDB copy written after it")
        stored_notes = page.evaluate(STORED_NOTES)
        check(stored_notes == 1, "the IndexedDB store holds %s notes, not the pass's one" % stored_notes)

        # The tab closed right after the pass: a new one finds level 2 open, and the note
        # goes once the copy with the pass is in IndexedDB.
        close_tab(browser, page)
        page, game = open_tab(browser, url, args.shots)
        second_ms = game.open()
        time.sleep(0.3)
        check_start_order(console_texts(browser, page), "in a new tab on the stored copy,")
        check_level_two_open(game, "after the tab was closed right after the pass,")
        check_level_one_starred(game, "after the tab was closed right after the pass,")
        page.wait_for("Module.onestrokeSyncs > 0 && !Module.onestrokeSyncBusy && !%s" % NOTES, timeout=10,
                      what="the replayed pass written to IndexedDB and its note dropped")
        page.wait_for("(%s).then(function (n) { return n === 0; })" % STORED_NOTES, timeout=10,
                      what="the replayed pass's note dropped from its IndexedDB store")

        # A second tab waits with words while the first runs, and plays on with the same
        # progress once the first has closed.
        other, other_game = open_tab(browser, url, args.shots)
        other.call("Page.navigate", url=url)
        text = other.wait_for("window.Module && Module.onestrokeWaitingForTab && "
                              "document.getElementById('status').textContent", timeout=60,
                              what="the second tab's words for a game open in another tab")
        check("another tab" in text, "the second tab says: %s" % text)
        time.sleep(1)
        check(not other.evaluate("window.onestrokeStartMs"), "the second tab started beside the first")
        close_tab(browser, page)
        page, game = other, other_game
        page.wait_for("window.onestrokeStartMs", timeout=60, what="the second tab starting after the first closed")
        check_level_two_open(game, "in the tab that took over,")

        # Offline: the page starts from its own copy and plays level 1 to the pass panel.
        page.call("Network.enable")
        page.call("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                  uploadThroughput=-1)
        served_before = len(QuietHandler.requests)
        QuietHandler.down = True
        offline_ms = game.open(fresh_load=False, bypass_cache=False)
        levels = classic_level_page(game)
        _, first = level_button(levels, 1)
        game.tap(first)
        trace_level(game, page, dots, stroke, level_id, shots=False)
        QuietHandler.down = False
        # Only the browser's own look for a newer service worker may try the network (it is
        # not the page's, so the page's network emulation does not hold it back).
        asked = [p for p in QuietHandler.requests[served_before:] if p != "/sw.js"]
        check(not asked, "the page asked the network for %s while offline" % asked)
        page.call("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                  uploadThroughput=-1)

        # A second build (one file changed): fetched in the background on the next start,
        # used from the one after, and the progress made before it is still there.
        first_version = built_version(served)
        with open(os.path.join(served, "index.html"), encoding="utf-8") as f:
            html = f.read()
        with open(os.path.join(served, "index.html"), "w", encoding="utf-8") as f:
            f.write(html.replace("</body>", "<!-- the second build -->\n</body>"))
        subprocess.run([sys.executable, os.path.join(args.source, "tools", "web", "offline_files.py"),
                        os.path.join(args.source, "web", "sw.js"), served], check=True, stdout=subprocess.DEVNULL)
        second_version = built_version(served)
        check(second_version != first_version, "a changed file kept the version %s" % first_version)
        game.open(fresh_load=False, bypass_cache=False)
        check("the second build" not in page.evaluate("document.body.innerHTML"),
              "the second build was used at once, not from the next start")
        page.wait_for("caches.keys().then(k => k.length === 1 && k[0] === '%s')" % second_version, timeout=30,
                      what="the second build taking over, the first one's cache dropped")
        game.open(fresh_load=False, bypass_cache=False)
        check("the second build" in page.evaluate("document.body.innerHTML"), "the next start is not the second build")
        check_level_two_open(game, "after the second build came,")

        # The sound switch: off, reload, still off (on screen and in the stored settings).
        game.open(fresh_load=False)
        menu = game.wait_scene("DralMenuPage")
        toggle = nodes(menu, lambda n: n["class"] == "ToggleItem")
        check(toggle, "no sound switch on the main menu")
        check(toggle[0]["texture"].endswith("voice_on.png"), "the sound starts as %s" % toggle[0]["texture"])
        syncs = page.evaluate("Module.onestrokeSyncs")
        game.tap(centre(toggle[0]))
        page.wait_for("Module.onestrokeSyncs > %d && !Module.onestrokeSyncBusy" % syncs, timeout=10,
                      what="the sound setting's write to IndexedDB")
        stored = page.evaluate("Module.FS.readFile('/data/settings.json', {encoding: 'utf8'})")
        game.open(fresh_load=False)
        menu = game.wait_scene("DralMenuPage")
        toggle = nodes(menu, lambda n: n["class"] == "ToggleItem")
        check(toggle and toggle[0]["texture"].endswith("voice_off.png"),
              "after a reload the sound switch shows %s" % (toggle[0]["texture"] if toggle else "nothing"))
        check(page.evaluate("Module.FS.readFile('/data/settings.json', {encoding: 'utf8'})") == stored,
              "the stored settings changed across the reload")
        levels = classic_level_page(game)
        _, first = level_button(levels, 1)
        game.tap(first)
        page.evaluate("window.onestrokeBuzzes = []")
        trace_level(game, page, dots, stroke, level_id, shots=False)
        check(not page.evaluate("window.onestrokeBuzzes.length"), "the device vibrated with the sound off")
        game.open(fresh_load=False)
        menu = game.wait_scene("DralMenuPage")

        # Hiding the tab sends the game to the background: the rain on the menu stops until
        # the tab is shown again.
        def moving():
            first = game.frame_bytes()
            time.sleep(0.4)
            return game.frame_bytes() != first

        def set_hidden(hidden):
            page.evaluate("Object.defineProperty(document, 'hidden', {configurable: true, get: () => %s});"
                          "document.dispatchEvent(new Event('visibilitychange'))" % ("true" if hidden else "false"))
            time.sleep(0.2)

        check(moving(), "the main menu's rain does not move")
        set_hidden(True)
        check(not moving(), "the game kept drawing with the tab hidden")
        set_hidden(False)
        check(moving(), "the game did not come back when the tab was shown")

        # A rotation: the canvas stays 9:16, in the middle, at the pixel ratio.
        page.call("Emulation.setDeviceMetricsOverride", width=HEIGHT, height=WIDTH, deviceScaleFactor=RATIO,
                  mobile=True)
        page.wait_for("document.getElementById('canvas').width === Math.round(%d * 9 / 16 * %d)" % (WIDTH, RATIO),
                      timeout=10, what="the canvas laid out again after a rotation")
        left, top, w, h, pw, ph = game.canvas()
        check(abs(h - WIDTH) < 1 and abs(w / h - 9 / 16) < 0.01 and abs(left - (HEIGHT - w) / 2) < 1,
              "after a rotation the canvas is %.1f x %.1f at (%.1f, %.1f)" % (w, h, left, top))
        check(ph == round(h * RATIO), "after a rotation the canvas draws %d pixels for %.1f" % (ph, h))
        check(has_class(game.dump(), "DralMenuPage"), "the rotation lost the main menu")

        # A phone with a notch and a home bar: the canvas stays inside the safe area.
        top_inset, bottom_inset = 47, 34
        page.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=RATIO,
                  mobile=True)
        page.call("Emulation.setSafeAreaInsetsOverride", insets={"top": top_inset, "bottom": bottom_inset,
                                                                 "left": 0, "right": 0})
        page.wait_for("(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
                      " return r.top >= %d && r.bottom <= %d; })()" % (top_inset, HEIGHT - bottom_inset),
                      timeout=10, what="the canvas inside the safe area")
        left, top, w, h, pw, ph = game.canvas()
        check(abs(w - WIDTH) < 1 and abs(h - (HEIGHT - top_inset - bottom_inset)) < 1 and ph == round(h * RATIO),
              "inside the safe area the canvas is %.1f x %.1f drawing %d pixels high" % (w, h, ph))
        page.call("Emulation.setSafeAreaInsetsOverride", insets={})

        # Escape is the back key: on the main menu it ends the game, and the page says so.
        page.call("Input.dispatchKeyEvent", type="rawKeyDown", key="Escape", code="Escape",
                  windowsVirtualKeyCode=27, nativeVirtualKeyCode=27)
        page.call("Input.dispatchKeyEvent", type="keyUp", key="Escape", code="Escape",
                  windowsVirtualKeyCode=27, nativeVirtualKeyCode=27)
        page.wait_for("document.getElementById('cover').className === '' && "
                      "document.getElementById('status').textContent === 'The game has ended.'", timeout=10,
                      what="the ended page after Escape on the main menu")

        close_tab(browser, page)
        page, game = open_tab(browser, url, args.shots)
        game.open()
        check_pinches(game, page, stroke)

        print("browser_test: start to main menu: %.0f ms on first load, %.0f ms in a new tab, %.0f ms offline"
              % (first_ms, second_ms, offline_ms))
        print("browser_test: level %d traced in %d moves; progress and the sound switch kept across reloads"
              % (level_id, len(stroke) - 1))
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)
    try:
        other_browsers(args, url)
    finally:
        server.shutdown()
        shutil.rmtree(served, ignore_errors=True)


def phone(browser, page, languages):
    """The page as a phone's: its size, pixel ratio and touch screen, and its languages."""
    page.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=RATIO, mobile=True)
    page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    agent = browser.call("Browser.getVersion")["userAgent"]
    page.call("Emulation.setUserAgentOverride", userAgent=agent, acceptLanguage=languages)


def other_browsers(args, url):
    """A Chinese browser gets the Chinese game; one without WebAssembly or WebGL, or refusing
    storage, gets words, not a blank page; on a slow network the page shows the title and a
    moving bar until the game starts; with storage full the game plays on and says once that
    progress cannot be kept; a hostile settings file does not stop the start."""
    refuse_storage = ("Object.defineProperty(window, 'indexedDB', {value: {open: function () {"
                      " throw new DOMException('refused', 'SecurityError'); }}});")
    # WebGL there but refused, as a browser with it turned off or a blocked GPU does: the
    # game's own start fails and the page says why.
    refuse_webgl = ("(function (get) { HTMLCanvasElement.prototype.getContext = function (type, options) {"
                    " return /webgl/.test(type) ? null : get.call(this, type, options); };"
                    " })(HTMLCanvasElement.prototype.getContext);")
    # Storage full: every write to IndexedDB and to localStorage throws, reads work.
    storage_full = ("(function () { function full() {"
                    " throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); }"
                    " Storage.prototype.setItem = full; IDBObjectStore.prototype.put = full;"
                    " IDBObjectStore.prototype.add = full; })();")
    # A slow phone: the code is instantiated a second and a half late, long after the
    # player's folder has been read from IndexedDB.
    slow_code = ("(() => { const instantiate = WebAssembly.instantiate.bind(WebAssembly);"
                 " WebAssembly.instantiate = (...args) => new Promise(r => setTimeout(r, 1500))"
                 ".then(() => instantiate(...args)); })();")
    injected = {"no-wasm": "delete window.WebAssembly;", "no-storage": refuse_storage, "no-webgl": refuse_webgl,
                "storage-full": storage_full, "slow-code": slow_code}
    wanted_words = {"no-wasm": "WebAssembly", "no-storage": "IndexedDB", "no-webgl": "WebGL"}
    level_id, dots, lines = first_classic_level(args.pack)
    stroke = one_stroke(lines)
    for what in ("chinese", "no-wasm", "no-storage", "no-webgl", "slow-network", "storage-full", "deep-settings",
                 "slow-code"):
        profile = tempfile.mkdtemp(prefix="onestroke-chromium-")
        browser = Browser.launch(args.chromium, profile, [], os.path.join(args.shots, "chromium-%s.log" % what))
        try:
            page = browser.new_page()
            page.call("Page.enable")
            phone(browser, page, "zh-CN,zh" if what == "chinese" else "en-US,en")
            if what in injected:
                page.call("Page.addScriptToEvaluateOnNewDocument", source=injected[what])
            elif what == "slow-network":
                # About 2 MB/s: the files take seconds to come.
                page.call("Network.enable")
                page.call("Network.emulateNetworkConditions", offline=False, latency=40,
                          downloadThroughput=2000000, uploadThroughput=-1)
            page.call("Page.navigate", url=url)
            if what == "slow-network":
                cover = ("document.getElementById('cover') && document.getElementById('cover').className === '' && "
                         "getComputedStyle(document.getElementById('cover')).display !== 'none' && "
                         "document.querySelector('#cover h1').textContent")
                title = page.wait_for(cover, timeout=30, what="the title while the files download")
                check("One Stroke" in title, "while loading the page shows %r" % title)
                fill = "parseFloat(document.getElementById('fill').style.width) || 0"
                early = page.evaluate(fill)
                page.wait_for("%s > %f || window.onestrokeStartMs" % (fill, early), timeout=30,
                              what="the bar moving while the files download")
                page.wait_for("window.onestrokeStartMs", timeout=90, what="the game after a slow download")
                # It fades over the game's first frame, then leaves.
                page.wait_for("document.getElementById('cover').className === 'hidden'", timeout=5,
                              what="the cover gone from over the started game")
            elif what == "storage-full":
                # The game goes on, and the player is told once, in words, that nothing is kept.
                page.call("Runtime.enable")
                game = Game(page, url, args.shots)
                page.wait_for("window.onestrokeStartMs", timeout=90, what="the game with storage refused")
                levels = classic_level_page(game)
                _, first = level_button(levels, 1)
                game.tap(first)
                passed = trace_level(game, page, dots, stroke, level_id, shots=False)
                text = page.wait_for("document.getElementById('notice').className === 'shown' && "
                                     "document.getElementById('notice').textContent", timeout=10,
                                     what="the words for storage that keeps nothing")
                check("progress cannot be kept" in text, "with storage refused the page says: %s" % text)
                game.shot("storage-full")
                replay = nodes(passed, lambda n: n["class"] == "Sprite"
                               and n["texture"] == "a/pass_page/pp_btn_replay.png")
                check(replay, "the pass overlay has no replay button")
                game.tap(centre(replay[0]))
                time.sleep(0.8)
                trace_level(game, page, dots, stroke, level_id, shots=False)
                time.sleep(0.5)
                check(page.evaluate("Module.onestrokeStorageWarnings") == 1,
                      "told %s times that progress cannot be kept" % page.evaluate("Module.onestrokeStorageWarnings"))
            elif what == "deep-settings":
                # A settings file of '// "', a line feed and 10,000 '[': the start refuses it
                # before the JSON library would go that deep (and throw where nothing catches).
                page.call("Runtime.enable")
                game = Game(page, url, args.shots)
                page.wait_for("window.onestrokeStartMs", timeout=90, what="the first start")
                syncs = page.evaluate("Module.onestrokeSyncs")
                page.evaluate("Module.FS.writeFile('/data/settings.json', '// \"\\n' + '['.repeat(10000));"
                              " Module.onestrokeSync(); true")
                page.wait_for("Module.onestrokeSyncs > %d && !Module.onestrokeSyncBusy" % syncs, timeout=10,
                              what="the hostile settings file written to IndexedDB")
                browser.take_events("Runtime.consoleAPICalled", page.session)
                game.open(fresh_load=False)
                menu = game.wait_scene("DralMenuPage")
                check(menu, "no main menu after a start with the hostile settings file")
                time.sleep(0.3)
                said = "\n".join(console_texts(browser, page))
                check("settings.json is unreadable (nested deeper than 100 levels), starting empty" in said,
                      "the start with the hostile settings file did not say it refused it")
                try:
                    page.wait_for("document.getElementById('cover').className === 'hidden'", timeout=5,
                                  what="the cover gone")
                except ProtocolError:
                    raise Failure("the page shows its cover over the game: %s (%s)"
                                  % (page.evaluate("document.getElementById('status').textContent"),
                                     page.evaluate("(window.Module && Module.onestrokeFailure) || ''")))
            elif what == "slow-code":
                # Twice: the first visit makes the folder, the reload reads it before the
                # code is there; both reach the main menu.
                game = Game(page, url, args.shots)
                page.wait_for("window.onestrokeStartMs || document.getElementById('cover').className === 'failed'",
                              timeout=90, what="the first start with slow code")
                check(page.evaluate("!!window.onestrokeStartMs"), "with slow code the first start failed: %s (%s)"
                      % (page.evaluate("document.getElementById('status').textContent"),
                         page.evaluate("(window.Module && Module.onestrokeFailure) || ''")))
                game.wait_scene("DralMenuPage")
                time.sleep(1.0)
                game.open(fresh_load=False)
                game.wait_scene("DralMenuPage")
            elif what == "chinese":
                page.wait_for("window.onestrokeStartMs", timeout=90, what="the main menu in a Chinese browser")
                game = Game(page, url, args.shots)
                menu = game.wait_scene("DralMenuPage")
                textures = [n["texture"] for n in nodes(menu, lambda n: n["class"] == "ImageItem")]
                check("a/menu_page/mp_btn_classic.png" in textures,
                      "a Chinese browser's main menu shows %s, not the Chinese buttons" % textures)
            else:
                text = page.wait_for("document.getElementById('cover') && "
                                     "document.getElementById('cover').className === 'failed' && "
                                     "document.getElementById('status').textContent", timeout=30,
                                     what="the page's words for a browser with %s" % what)
                check(wanted_words[what] in text, "%s: the page says: %s" % (what, text))
        finally:
            browser.close()
            shutil.rmtree(profile, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dist")
    parser.add_argument("pack")
    # The browser itself rather than Debian's wrapper script, which only adds desktop flags.
    parser.add_argument("--chromium", default="/usr/lib/chromium/chromium")
    parser.add_argument("--shots", default=None)
    # The source tree: its tools/web/offline_files.py makes the second build.
    parser.add_argument("--source", default=os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                          "..", "..")))
    args = parser.parse_args()
    for path in (os.path.join(args.dist, "index.html"), os.path.join(args.dist, "onestroke.wasm"), args.pack):
        if not os.path.exists(path):
            print("browser_test: %s is missing: build the browser build first" % path, file=sys.stderr)
            return 1
    if not os.access(args.chromium, os.X_OK):
        print("browser_test: no Chromium at %s (install Debian's chromium)" % args.chromium, file=sys.stderr)
        return 1
    args.shots = args.shots or tempfile.mkdtemp(prefix="onestroke-web-shots-")
    os.makedirs(args.shots, exist_ok=True)
    try:
        run(args)
    except (Failure, ProtocolError) as error:
        print("browser_test: FAILED: %s (screenshots in %s)" % (error, args.shots), file=sys.stderr)
        return 1
    print("browser_test: passed (screenshots in %s)" % args.shots)
    return 0


if __name__ == "__main__":
    sys.exit(main())
