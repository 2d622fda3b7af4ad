#!/usr/bin/env python3
"""Writes the sizes of the browser build's downloads into DIST/index.html, for the page's
progress bar: the bytes the page reads of each, which a compressing server's
Content-Length does not tell.

    download_sizes.py DIST

Replaces the page's /*@SIZES@*/{} with {"name": bytes, ...} for the code, the packaged
files and the level pack. A page without the mark is left as it is.
"""
import json
import os
import sys

DOWNLOADS = ("onestroke.wasm", "onestroke.data", "dral_0_2.db")
MARK = "/*@SIZES@*/{}"


def main():
    if len(sys.argv) != 2:
        print("usage: download_sizes.py DIST", file=sys.stderr)
        return 2
    dist = sys.argv[1]
    page = os.path.join(dist, "index.html")
    sizes = {}
    for name in DOWNLOADS:
        path = os.path.join(dist, name)
        if not os.path.isfile(path):
            print("download_sizes: %s is missing" % path, file=sys.stderr)
            return 1
        sizes[name] = os.path.getsize(path)
    with open(page, encoding="utf-8") as f:
        text = f.read()
    with open(page, "w", encoding="utf-8") as f:
        f.write(text.replace(MARK, json.dumps(sizes, sort_keys=True)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
