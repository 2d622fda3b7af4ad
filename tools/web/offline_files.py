#!/usr/bin/env python3
"""Writes the browser build's service worker: the list of the build's files and a version
named after their content, into DIST/sw.js from the template web/sw.js.

    offline_files.py TEMPLATE DIST

Every file under DIST but sw.js itself is listed (paths relative to DIST, with /). The
version is a digest of every listed name and its bytes, so a changed file (or a new or a
removed one) makes a new version, and an unchanged build the same one.
"""
import hashlib
import json
import os
import sys


def build_files(dist):
    names = []
    for folder, _, files in os.walk(dist):
        for name in files:
            relative = os.path.relpath(os.path.join(folder, name), dist).replace(os.sep, "/")
            if relative != "sw.js":
                names.append(relative)
    return sorted(names)


def version(dist, names):
    digest = hashlib.sha256()
    for name in names:
        with open(os.path.join(dist, name), "rb") as f:
            data = f.read()
        digest.update(b"%s\0%d\0" % (name.encode("utf-8"), len(data)))
        digest.update(data)
    return "onestroke-" + digest.hexdigest()[:16]


def main():
    if len(sys.argv) != 3:
        print("usage: offline_files.py TEMPLATE DIST", file=sys.stderr)
        return 2
    template, dist = sys.argv[1], sys.argv[2]
    names = build_files(dist)
    if "index.html" not in names:
        print("offline_files: %s has no index.html" % dist, file=sys.stderr)
        return 1
    with open(template, encoding="utf-8") as f:
        text = f.read()
    text = text.replace("@VERSION@", version(dist, names)).replace("@FILES@", json.dumps(names))
    with open(os.path.join(dist, "sw.js"), "w", encoding="utf-8") as f:
        f.write(text)
    print("offline_files: %s, %d files" % (version(dist, names), len(names)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
