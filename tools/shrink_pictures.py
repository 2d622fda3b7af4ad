#!/usr/bin/env python3
"""Makes the packaged pictures of the browser build smaller, in place.

    shrink_pictures.py FOLDER

Each PNG under FOLDER becomes a palette PNG (pngquant, at least quality 90 of 100 in its
own perceptual measure, so the picture stays the same to the eye) where that is smaller;
a picture that needs more colours than a palette keeps at that quality stays as it is.
Prints the sizes before and after.
"""
import os
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

# pngquant's exit codes: 98 = the result would be larger, 99 = the quality cannot be met.
KEPT = (98, 99)


def shrink(path):
    before = os.path.getsize(path)
    result = subprocess.run(["pngquant", "--quality=90-100", "--speed=1", "--strip", "--skip-if-larger",
                             "--force", "--output", path, "--", path], capture_output=True, text=True)
    if result.returncode not in (0,) + KEPT:
        return path, before, None, result.stderr.strip()
    return path, before, os.path.getsize(path), None


def main():
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        print("usage: shrink_pictures.py FOLDER", file=sys.stderr)
        return 2
    if not shutil.which("pngquant"):
        print("shrink_pictures: pngquant is missing (Debian's pngquant package)", file=sys.stderr)
        return 1
    pictures = sorted(os.path.join(d, f) for d, _, files in os.walk(sys.argv[1]) for f in files
                      if f.endswith(".png"))
    with ThreadPoolExecutor(max_workers=4) as pool:
        results = list(pool.map(shrink, pictures))
    failed = [(path, why) for path, _, after, why in results if after is None]
    for path, why in failed:
        print("shrink_pictures: %s: %s" % (path, why), file=sys.stderr)
    before = sum(r[1] for r in results)
    after = sum(r[2] or r[1] for r in results)
    print("shrink_pictures: %d pictures, %d bytes -> %d bytes" % (len(pictures), before, after))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
