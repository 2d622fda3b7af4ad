#!/usr/bin/env python3
"""Cuts the packaged fonts down to the characters the game can show.

    subset_fonts.py --pack PACK.db --out DIR --text FILE... [--numbers-only NAME...] -- FONT...
    subset_fonts.py --strip-layout FONT...

The characters: every character of the given text files (the game's code and its
localization files), the category names of the level pack, printable ASCII and the
Latin-1 letters; a font named by --numbers-only (its file name) shows only numbers (the
level buttons' font) and keeps the ten digits. Each FONT is written under DIR with its own
file name (of a collection, its first face, as a single font); a font lacking some of the
characters keeps what it has. Prints one line a font with the sizes.

--strip-layout rewrites each FONT in place without the OpenType layout tables (GDEF, GPOS,
GSUB) and the vertical metrics: a text renderer with no shaper (the browser build's
SDL_ttf, without HarfBuzz) never reads them, so the glyphs it draws are the same.
"""
import argparse
import os
import sqlite3
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def shown_characters(text_files, pack):
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars.update(chr(c) for c in range(0xA0, 0x100))
    for path in text_files:
        with open(path, encoding="utf-8", errors="replace") as f:
            chars.update(f.read())
    db = sqlite3.connect("file:%s?mode=ro" % pack, uri=True)
    try:
        for (name,) in db.execute("select catname from dralcat"):
            chars.update(name or "")
    finally:
        db.close()
    # Layout controls and the replacement mark of an undecodable byte are never drawn.
    return "".join(sorted(c for c in chars if c.isprintable() and c != "\ufffd"))


# Read only by a shaper (layout) or in vertical text, neither of which the browser has.
UNSHAPED_TABLES = ("GDEF", "GPOS", "GSUB", "vhea", "vmtx")


def strip_layout(paths):
    for path in paths:
        before = os.path.getsize(path)
        font = TTFont(path)
        for tag in UNSHAPED_TABLES:
            if tag in font:
                del font[tag]
        temp = path + ".new"
        font.save(temp)
        os.replace(temp, path)
        print("subset_fonts: %s: without layout tables, %d -> %d bytes"
              % (os.path.basename(path), before, os.path.getsize(path)))
    return 0


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "--strip-layout":
        return strip_layout(sys.argv[2:])
    parser = argparse.ArgumentParser()
    parser.add_argument("--pack", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--text", nargs="+", required=True)
    parser.add_argument("--numbers-only", nargs="*", default=[])
    parser.add_argument("fonts", nargs="+")
    args = parser.parse_args()

    all_text = shown_characters(args.text, args.pack)
    os.makedirs(args.out, exist_ok=True)
    options = subset.Options()
    options.notdef_outline = True
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.drop_tables += ["FFTM"]  # a build timestamp, of no use to the renderer
    for path in args.fonts:
        target = os.path.join(args.out, os.path.basename(path))
        # A collection gives its first face, the one the game's text renderer opens.
        with open(path, "rb") as f:
            collection = f.read(4) == b"ttcf"
        font = TTFont(path, fontNumber=0) if collection else TTFont(path)
        text = "0123456789" if os.path.basename(path) in args.numbers_only else all_text
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=text)
        subsetter.subset(font)
        temp = target + ".new"
        font.save(temp)
        os.replace(temp, target)
        print("subset_fonts: %s: %d characters, %d -> %d bytes"
              % (os.path.basename(path), len(text), os.path.getsize(path), os.path.getsize(target)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
