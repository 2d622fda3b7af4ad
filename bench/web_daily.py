#!/usr/bin/env python3
"""The puzzle of the day in the browser build: the figure made from the date for every
date of 2024 (366 days), and the tap on the main menu's gold button to the frame that
shows today's page.

    python3 bench/web_daily.py [--days N] [--taps N] [--build-web DIR] [--chromium PATH]

Serves build-web/dist on 127.0.0.1 and opens it as a phone (390 x 844 at ratio 3) in
headless Chromium. The figures: each date's figure made by the game's own code in the
page (onestroke_daily_figure, timed with performance.now around the call), median and
worst; then taps on the gold button, each from the touch's end (the menu item answers
the finger's lift) to the end of the game frame that answered it, in which the day's
figure is made and its page built and drawn (emscripten's postMainLoop hook), with the
page's back button in between. Goal: within 300 ms of the tap.
"""
import argparse
import json
import os
import shutil
import statistics
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
sys.path.insert(0, os.path.join(ROOT, "bench"))
from cdp import Browser, ProtocolError  # noqa: E402
from web_startup import Context, serve  # noqa: E402

MAKE = """
(() => {
  const times = [], day = new Date(Date.UTC(2024, 0, 1));
  for (let i = 0; i < %d; ++i) {
    const text = day.toISOString().slice(0, 10);
    const start = performance.now();
    const hash = Module.ccall('onestroke_daily_figure', 'string', ['string'], [text]);
    times.push(performance.now() - start);
    if (hash.length !== 16) return 'no figure for ' + text;
    day.setUTCDate(day.getUTCDate() + 1);
  }
  return times;
})()
"""

RECORD = """
window.tapEnds = []; window.tapFrameEnds = []; window.tapFrameStarts = [];
document.addEventListener('touchend', function (e) { window.tapEnds.push(e.timeStamp); }, true);
Module.preMainLoop = function () { window.tapFrameStarts.push(performance.now()); };
Module.postMainLoop = function () { window.tapFrameEnds.push(performance.now()); };
"""


def nodes(root, test):
    out = []

    def walk(node):
        if test(node):
            out.append(node)
        for child in node.get("children", []):
            walk(child)
    walk(root)
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--days", type=int, default=366)
    parser.add_argument("--taps", type=int, default=10)
    parser.add_argument("--build-web", default=os.path.join(ROOT, "build-web"))
    parser.add_argument("--chromium", default="/usr/lib/chromium/chromium")
    args = parser.parse_args()
    dist = os.path.join(args.build_web, "dist")
    if not os.path.isfile(os.path.join(dist, "index.html")):
        print("web_daily: %s has no index.html: build the browser build first" % dist, file=sys.stderr)
        return 1
    server = serve(dist)
    url = "http://127.0.0.1:%d/" % server.server_address[1]
    profile = tempfile.mkdtemp(prefix="onestroke-bench-")
    browser = Browser.launch(args.chromium, profile)
    try:
        context = Context(browser)
        page = context.page
        context.start(url, "window.onestrokeStartMs")
        time.sleep(1.5)  # the menu's entrance is over
        made = page.evaluate(MAKE % args.days, timeout=300)
        if not isinstance(made, list):
            print("web_daily: %s" % made, file=sys.stderr)
            return 1
        dump = lambda: json.loads(page.evaluate("Module.UTF8ToString(Module._onestroke_dump())"))
        rect = page.evaluate("(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
                             " const c = document.getElementById('canvas'); return [r.left, r.top, r.width / c.width]; })()")

        def centre(node):
            x, y, w, h = node["box"]
            return rect[0] + (x + w / 2) * rect[2], rect[1] + (y + h / 2) * rect[2]

        def tap(point):
            page.touch("touchStart", *point)
            time.sleep(0.05)
            page.touch("touchEnd", *point)

        buttons = nodes(dump(), lambda n: n["class"] == "ImageItem" and "mp_btn_daily" in n["texture"])
        if not buttons:
            print("web_daily: no gold button on the main menu", file=sys.stderr)
            return 1
        daily = centre(buttons[0])
        page.evaluate(RECORD)
        for _ in range(args.taps):
            tap(daily)
            time.sleep(1.2)  # the fade to the page
            back = nodes(dump(), lambda n: n["class"] == "ImageItem" and "level_btn_back" in n["texture"])
            if not back:
                print("web_daily: the tap showed no page with a back button", file=sys.stderr)
                return 1
            tap(centre(back[0]))
            time.sleep(0.8)
        ends = page.evaluate("window.tapEnds")
        frame_ends = page.evaluate("window.tapFrameEnds")
        starts = page.evaluate("window.tapFrameStarts")
        context.close()
    except ProtocolError as error:
        print("web_daily: %s" % error, file=sys.stderr)
        return 1
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)
        server.shutdown()
    # Every other lift is the gold button's; the game takes it at the start of the next frame.
    latencies = []
    for lift in ends[0::2]:
        answer = [end for start, end in zip(starts, frame_ends) if start >= lift]
        if answer:
            latencies.append(answer[0] - lift)
    if len(latencies) != args.taps:
        print("web_daily: %d of %d taps were answered by a frame" % (len(latencies), args.taps), file=sys.stderr)
        return 1
    print("puzzle of the day, browser (Chromium headless): figure made for %d dates from 2024-01-01: median "
          "%.1f ms, worst %.1f ms; tap on the gold button to today's page on screen, %d taps: median %.1f ms, "
          "worst %.1f ms (goal: within 300 ms: %s)" % (len(made), statistics.median(made), max(made), len(latencies),
                                                     statistics.median(latencies), max(latencies),
                                                     "met" if max(latencies) <= 300 else "NOT met"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
