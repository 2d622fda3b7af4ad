#!/usr/bin/env python3
"""Serves the browser build's static files on 127.0.0.1 and prints the address to open.

    webserve.py [--port N] DIST      serve (port 8000 by default; a free one if it is taken)
    webserve.py --sizes DIST         print each file's size, plain and gzip-compressed
"""
import argparse
import functools
import gzip
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".data": "application/octet-stream",
                             ".webmanifest": "application/manifest+json"})


def sizes(dist):
    """Every file of the build, plain and gzip -9: what a first visit downloads (the page,
    its code and packaged files, the manifest, its icons and the service worker, which keeps
    all of them for offline starts)."""
    total_plain = total_gzip = 0
    names = sorted(os.path.relpath(os.path.join(d, f), dist) for d, _, files in os.walk(dist) for f in files)
    for name in names:
        with open(os.path.join(dist, name), "rb") as f:
            data = f.read()
        packed = len(gzip.compress(data, 9))
        total_plain += len(data)
        total_gzip += packed
        print("  %-30s %9d bytes, %9d gzip-compressed" % (name, len(data), packed))
    print("  %-30s %9d bytes, %9d gzip-compressed (the first load)" % ("together", total_plain, total_gzip))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dist")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--sizes", action="store_true")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.dist, "index.html")):
        print("webserve: %s has no index.html (build it with ./play --web --no-serve)" % args.dist, file=sys.stderr)
        return 1
    if args.sizes:
        print("browser build in %s:" % args.dist)
        sizes(args.dist)
        return 0
    handler = functools.partial(Handler, directory=args.dist)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    except OSError:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    print("onestroke: open http://127.0.0.1:%d/ in a browser (Ctrl-C stops the server)" % server.server_address[1],
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
