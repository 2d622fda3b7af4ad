#!/usr/bin/env python3
"""Lighthouse's audit of the browser build beside its floor, in its default mobile run.

    python3 bench/web_lighthouse.py [--rounds N] [--build-web DIR] [--lighthouse PATH]
                                    [--chromium PATH] [--smoke]

Serves build-web/dist (the game) and build-web/floor (the start-up floor of
bench/web_startup.py) on 127.0.0.1 through tools/web/webserve.py's compressing handler, as
./play --web serves the game, and runs Lighthouse (pinned: tools/deps.sh installs it from
npm into the cache) on each in turn, in its default mobile emulation: a mid-range phone
on a slow 4G link, the page's load simulated from a trace of the real one. Prints, for
each, the medians over the rounds of the performance score, first and largest
contentful paint, total blocking time, the worst possible input delay, the speed index
and the layout shift; for the game also the accessibility, best-practices and SEO
scores; then the game's paints against the floor's and the goals (performance at least
0.9, the first paint within 1.5 times the floor's, total blocking time at most 200 ms,
the other three scores 1.0). --smoke runs one round of the performance audit only, to
show the benchmark still runs; its figures are not judged. Prints the machine's load
average, which Lighthouse's simulated timings take in (they scale what it observed).
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools", "web"))
import webserve  # noqa: E402

CATEGORIES = ("performance", "accessibility", "best-practices", "seo")
# (audit, label, unit): the figures printed for each page.
AUDITS = (("first-contentful-paint", "first contentful paint", "ms"),
          ("largest-contentful-paint", "largest contentful paint", "ms"),
          ("total-blocking-time", "total blocking time", "ms"),
          ("max-potential-fid", "worst input delay", "ms"),
          ("speed-index", "speed index", "ms"),
          ("cumulative-layout-shift", "layout shift", ""))
CHROMIUM_FLAGS = ("--headless=new --use-angle=swiftshader --enable-unsafe-swiftshader --mute-audio "
                  "--disable-background-networking --disable-component-update --disable-sync")


class Handler(webserve.Handler):
    cache_control = "no-cache"


def default_lighthouse():
    root = os.environ.get("ONESTROKE_WEB_DEPS") or os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache"), "onestroke", "webdeps")
    return os.path.join(root, "lighthouse-12.2.3", "node_modules", ".bin", "lighthouse")


def audit(lighthouse, chromium, url, categories, out_dir, name):
    """One Lighthouse run: {audit or "score:<category>": value}, or None with the reason."""
    report = os.path.join(out_dir, name + ".json")
    flags = CHROMIUM_FLAGS + (" --no-sandbox" if os.geteuid() == 0 else "")
    command = [lighthouse, url, "--quiet", "--output=json", "--output-path=" + report,
               "--only-categories=" + ",".join(categories), "--chrome-flags=" + flags,
               "--max-wait-for-load=60000"]
    env = dict(os.environ, CHROME_PATH=chromium)
    done = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240)
    if done.returncode != 0 or not os.path.isfile(report):
        return None, done.stdout.decode("utf-8", "replace")[-2000:]
    with open(report, encoding="utf-8") as f:
        data = json.load(f)
    if data.get("runtimeError"):
        return None, str(data["runtimeError"])
    figures = {}
    for key, _, _ in AUDITS:
        value = data["audits"].get(key, {}).get("numericValue")
        if value is not None:
            figures[key] = value
    for category in categories:
        score = data["categories"].get(category, {}).get("score")
        if score is not None:
            figures["score:" + category] = score
    return figures, ""


def median(runs, key):
    values = [r[key] for r in runs if key in r]
    return statistics.median(values) if values else None


def show(value, unit):
    if value is None:
        return "none"
    return "%.0f %s" % (value, unit) if unit else "%.3f" % value


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--build-web", default=os.path.join(ROOT, "build-web"))
    parser.add_argument("--lighthouse", default=default_lighthouse())
    parser.add_argument("--chromium", default="/usr/lib/chromium/chromium")
    parser.add_argument("--smoke", action="store_true", help="one round of the performance audit, not judged")
    args = parser.parse_args()
    if not os.path.exists(args.lighthouse):
        print("web_lighthouse: no Lighthouse at %s (tools/deps.sh installs it: ./test or . tools/deps.sh && "
              "onestroke_lighthouse)" % args.lighthouse, file=sys.stderr)
        return 1
    pages = (("floor", "floor"), ("game", "dist"))
    servers, urls = [], {}
    for name, folder in pages:
        path = os.path.join(args.build_web, folder)
        if not os.path.isfile(os.path.join(path, "index.html")):
            print("web_lighthouse: %s has no index.html: build the browser build first (./play --web --no-serve)" % path,
                  file=sys.stderr)
            return 1
        servers.append(webserve.serve(path, Handler))
        urls[name] = "http://127.0.0.1:%d/" % servers[-1].server_address[1]
    rounds = 1 if args.smoke else args.rounds
    runs = {name: [] for name, _ in pages}
    out_dir = tempfile.mkdtemp(prefix="onestroke-lighthouse-")
    load_before = os.getloadavg()
    try:
        for round_ in range(rounds):
            order = pages if round_ % 2 == 0 else pages[::-1]
            for name, _ in order:
                categories = ("performance",) if args.smoke or name == "floor" else CATEGORIES
                figures, why = audit(args.lighthouse, args.chromium, urls[name], categories, out_dir,
                                     "%s-%d" % (name, round_))
                if figures is None:
                    print("web_lighthouse: Lighthouse failed on the %s:\n%s" % (name, why), file=sys.stderr)
                    return 1
                runs[name].append(figures)
    finally:
        for server in servers:
            server.shutdown()
        shutil.rmtree(out_dir, ignore_errors=True)
    load_after = os.getloadavg()

    print("Lighthouse 12.2.3, mobile (simulated slow 4G, 4x slower processor), medians of %d round%s:"
          % (rounds, "" if rounds == 1 else "s"))
    for name, _ in pages:
        scores = "performance %s" % show(median(runs[name], "score:performance"), "")
        if name == "game" and not args.smoke:
            scores += ", " + ", ".join("%s %s" % (c, show(median(runs[name], "score:" + c), ""))
                                       for c in CATEGORIES[1:])
        print("  %-5s %s" % (name, scores))
        print("        " + ", ".join("%s %s" % (label, show(median(runs[name], key), unit))
                                     for key, label, unit in AUDITS))
    game_fcp = median(runs["game"], "first-contentful-paint")
    floor_fcp = median(runs["floor"], "first-contentful-paint")
    game_lcp = median(runs["game"], "largest-contentful-paint")
    performance = median(runs["game"], "score:performance")
    tbt = median(runs["game"], "total-blocking-time")
    fcp_ratio = game_fcp / floor_fcp if game_fcp and floor_fcp else None
    print("  game against floor: first paint %s times the floor's, largest paint %s"
          % ("%.2f" % fcp_ratio if fcp_ratio else "n/a", show(game_lcp, "ms")))
    print("  load average %.2f %.2f %.2f before, %.2f %.2f %.2f after" % (load_before + load_after))
    if args.smoke:
        print("  (a smoke run: not judged)")
        return 0
    goals = [("performance at least 0.9", performance is not None and performance >= 0.9),
             ("first paint within 1.5 times the floor's", fcp_ratio is not None and fcp_ratio <= 1.5),
             ("a largest contentful paint", game_lcp is not None),
             ("total blocking time at most 200 ms", tbt is not None and tbt <= 200)]
    goals += [("%s 1.0" % c, median(runs["game"], "score:" + c) == 1) for c in CATEGORIES[1:]]
    print("  goals: " + "; ".join("%s: %s" % (text, "met" if met else "NOT met") for text, met in goals))
    return 0


if __name__ == "__main__":
    sys.exit(main())
