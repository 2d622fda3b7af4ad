#!/usr/bin/env python3
"""Prints the game's Chinese title as one SVG path, drawn from the game's own text font,
for the browser page's loading cover (web/index.html), which must show the title in its
first frame without waiting for, or depending on, a system font that draws Chinese.

    title_svg.py [FONT] [TEXT]      (Resources/fonts/Arial.ttf, 一笔画)

Prints an <svg> element: the outlines in the font's units, the y axis flipped so that
the baseline sits at the font's ascent, and a viewBox one line high and as wide as the
advances. Paste it into the page where the old one stands.
"""
import os
import sys

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def main():
    font_path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "Resources", "fonts", "Arial.ttf")
    text = sys.argv[2] if len(sys.argv) > 2 else "一笔画"
    # The game's font file is a collection; its first face is the one the game draws with.
    font = TTFont(font_path, fontNumber=0)
    glyphs, cmap = font.getGlyphSet(), font.getBestCmap()
    ascent, descent = font["hhea"].ascent, font["hhea"].descent
    x, parts = 0, []
    for char in text:
        name = cmap.get(ord(char))
        if name is None:
            sys.exit("title_svg: %s has no glyph for %r" % (font_path, char))
        pen = SVGPathPen(glyphs, ntos=lambda v: "%d" % round(v))
        glyphs[name].draw(TransformPen(pen, (1, 0, 0, -1, x, ascent)))
        parts.append(pen.getCommands())
        x += glyphs[name].width
    print('<svg class="title" viewBox="0 0 %d %d" role="img" aria-label="%s"><path fill="currentColor" d="%s"/></svg>'
          % (x, ascent - descent, text, "".join(parts)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
