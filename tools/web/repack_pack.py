#!/usr/bin/env python3
"""Rewrites a level pack in place with larger database pages, for the browser build's
download.

    repack_pack.py PACK.db [PAGE_SIZE]     (default 16384)

The same tables, rows and values: SQLite's VACUUM at a new page size. The pack's level
texts are long, so with 4 kB pages many of them spill onto overflow pages, each with its
own header and a half-empty tail; 16 kB pages hold most levels whole and the file
compresses about a tenth smaller (83 -> 74 kB gzip -9). The script compares every row
before and after and fails, leaving the file as it was, if anything differs.
"""
import os
import shutil
import sqlite3
import sys


def contents(path):
    db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    try:
        return list(db.iterdump())
    finally:
        db.close()


def main():
    if len(sys.argv) not in (2, 3) or not os.path.isfile(sys.argv[1]):
        print("usage: repack_pack.py PACK.db [PAGE_SIZE]", file=sys.stderr)
        return 2
    path = sys.argv[1]
    page_size = int(sys.argv[2]) if len(sys.argv) == 3 else 16384
    if page_size < 512 or page_size > 65536 or page_size & (page_size - 1):
        print("repack_pack: the page size must be a power of two from 512 to 65536", file=sys.stderr)
        return 2
    before = contents(path)
    size_before = os.path.getsize(path)
    temp = path + ".repack"
    shutil.copyfile(path, temp)
    db = sqlite3.connect(temp)
    try:
        db.execute("pragma page_size = %d" % page_size)
        db.execute("vacuum")
    finally:
        db.close()
    if contents(temp) != before:
        os.remove(temp)
        print("repack_pack: %s reads differently after VACUUM; left as it was" % path, file=sys.stderr)
        return 1
    os.replace(temp, path)
    print("repack_pack: %s: %d-byte pages, %d -> %d bytes" % (os.path.basename(path), page_size, size_before,
                                                            os.path.getsize(path)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
