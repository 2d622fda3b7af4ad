#!/usr/bin/env python3
"""Tap to frame in the browser build: how long after a touch the frame that answers it is
done, over 30 taps on the main menu's sound switch (each tap turns the sound over, plays a
click and writes the settings).

    python3 bench/web_tap.py [--taps N] [--build-web DIR] [--chromium PATH]

Serves build-web/dist on 127.0.0.1 and opens it as a phone (390 x 844 at ratio 3) in
headless Chromium. For each tap the page records the touch's own time stamp; the game's
loop runs at the browser's animation frames and takes the events waiting at the start of
each, so the answer is the first game frame that ends after the touch (emscripten's
postMainLoop hook, after the frame's drawing was handed to the canvas). Prints the median
and the worst of (end of that frame - touch), that frame's own time, and the frame
interval (the median time between animation frames). Goal: every tap answered by the next
animation frame, which ends within one frame interval of its start.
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

# Each touch's time stamp, and the end of every game frame (with the frames' start times,
# for the interval).
RECORD = """
window.tapTouches = []; window.tapFrameEnds = []; window.tapFrameStarts = [];
document.addEventListener('touchstart', function (e) { window.tapTouches.push(e.timeStamp); }, true);
Module.preMainLoop = function () { window.tapFrameStarts.push(performance.now()); };
Module.postMainLoop = function () { window.tapFrameEnds.push(performance.now()); };
"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--taps", type=int, default=30)
    parser.add_argument("--build-web", default=os.path.join(ROOT, "build-web"))
    parser.add_argument("--chromium", default="/usr/lib/chromium/chromium")
    args = parser.parse_args()
    dist = os.path.join(args.build_web, "dist")
    if not os.path.isfile(os.path.join(dist, "index.html")):
        print("web_tap: %s has no index.html: build the browser build first" % dist, file=sys.stderr)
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
        menu = json.loads(page.evaluate("Module.UTF8ToString(Module._onestroke_dump())"))
        toggles = []

        def walk(node):
            if node["class"] == "ToggleItem":
                toggles.append(node)
            for child in node.get("children", []):
                walk(child)
        walk(menu)
        if not toggles:
            print("web_tap: no sound switch on the main menu", file=sys.stderr)
            return 1
        x, y, w, h = toggles[0]["box"]
        rect = page.evaluate("(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
                             " const c = document.getElementById('canvas'); return [r.left, r.top, r.width / c.width]; })()")
        cx, cy = rect[0] + (x + w / 2) * rect[2], rect[1] + (y + h / 2) * rect[2]
        page.evaluate(RECORD)
        for _ in range(args.taps):
            page.touch("touchStart", cx, cy)
            time.sleep(0.05)
            page.touch("touchEnd", cx, cy)
            time.sleep(0.25)
        touches = page.evaluate("window.tapTouches")
        ends = page.evaluate("window.tapFrameEnds")
        starts = page.evaluate("window.tapFrameStarts")
        context.close()
    except ProtocolError as error:
        print("web_tap: %s" % error, file=sys.stderr)
        return 1
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)
        server.shutdown()
    latencies, works = [], []
    for touch in touches:
        # SDL queues the touch when the browser hands it over; the game takes it at the start
        # of the next frame, so that frame answers it.
        answer = [(start, end) for start, end in zip(starts, ends) if start >= touch]
        if answer:
            latencies.append(answer[0][1] - touch)
            works.append(answer[0][1] - answer[0][0])
    interval = statistics.median(b - a for a, b in zip(starts, starts[1:]))
    if len(latencies) != args.taps:
        print("web_tap: %d of %d taps were answered by a frame" % (len(latencies), args.taps), file=sys.stderr)
        return 1
    # The wait for the next animation frame is up to one interval wherever the loop runs at
    # animation frames; what the game adds is the answering frame's own time.
    print("tap to frame, browser (Chromium headless), %d taps on the sound switch: median %.1f ms, worst %.1f ms "
          "(touch to the end of the frame that answers it, the next animation frame); that frame's own time: "
          "median %.1f ms, worst %.1f ms; frame interval %.1f ms (goal: answered by the next frame, within one "
          "interval of it: %s)" % (len(latencies), statistics.median(latencies), max(latencies),
                                   statistics.median(works), max(works), interval,
                                   "met" if max(works) <= interval else "NOT met"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
