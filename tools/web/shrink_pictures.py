#!/usr/bin/env python3
"""Makes the packaged pictures of the browser build smaller, in place.

    shrink_pictures.py FOLDER

Each PNG under FOLDER becomes a palette PNG (pngquant, at least quality 90 of 100 in its
own perceptual measure, so the picture stays the same to the eye) where that is smaller;
a picture that needs more colours than a palette keeps at that quality stays as it is.
Then zopflipng packs each file again without changing a pixel (a more thorough deflate
and the best row filters; about 8 % off the pictures) where that is smaller.
Prints the sizes before and after.

    shrink_pictures.py --lossless FILE...   only the second step, on the files named
"""
import os
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

# pngquant's exit codes: 98 = the result would be larger, 99 = the quality cannot be met.
KEPT = (98, 99)


def repack(path):
    """zopflipng's lossless pass; None when it worked (kept or not), else why not."""
    temp = path + ".zopfli.png"
    # Filter types: none, the smallest per row, and zopfli's own search; -y overwrites.
    result = subprocess.run(["zopflipng", "-y", "--filters=0me", path, temp], capture_output=True, text=True)
    if result.returncode != 0:
        if os.path.exists(temp):
            os.remove(temp)
        return result.stderr.strip() or result.stdout.strip() or "zopflipng failed"
    if os.path.getsize(temp) < os.path.getsize(path):
        os.replace(temp, path)
    else:
        os.remove(temp)
    return None


def shrink(path, lossy=True):
    before = os.path.getsize(path)
    if lossy:
        result = subprocess.run(["pngquant", "--quality=90-100", "--speed=1", "--strip", "--skip-if-larger",
                                 "--force", "--output", path, "--", path], capture_output=True, text=True)
        if result.returncode not in (0,) + KEPT:
            return path, before, None, result.stderr.strip()
    why = repack(path)
    if why:
        return path, before, None, why
    return path, before, os.path.getsize(path), None


def main():
    lossy = not (len(sys.argv) > 2 and sys.argv[1] == "--lossless")
    if lossy and (len(sys.argv) != 2 or not os.path.isdir(sys.argv[1])):
        print("usage: shrink_pictures.py FOLDER | --lossless FILE...", file=sys.stderr)
        return 2
    for tool, package in (("pngquant", "pngquant"), ("zopflipng", "zopfli")):
        if not shutil.which(tool):
            print("shrink_pictures: %s is missing (Debian's %s package)" % (tool, package), file=sys.stderr)
            return 1
    if lossy:
        pictures = sorted(os.path.join(d, f) for d, _, files in os.walk(sys.argv[1]) for f in files
                          if f.endswith(".png"))
    else:
        pictures = sys.argv[2:]
    with ThreadPoolExecutor(max_workers=4) as pool:
        results = list(pool.map(lambda path: shrink(path, lossy), pictures))
    failed = [(path, why) for path, _, after, why in results if after is None]
    for path, why in failed:
        print("shrink_pictures: %s: %s" % (path, why), file=sys.stderr)
    before = sum(r[1] for r in results)
    after = sum(r[2] or r[1] for r in results)
    print("shrink_pictures: %d pictures, %d bytes -> %d bytes" % (len(pictures), before, after))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
