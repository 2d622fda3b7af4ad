#!/usr/bin/env python3
"""Draws the game's own icon: the little house the pass panel shows, traced in one
stroke on the dark plum of the drawing area, its last dot under the gold star.

Writes art/icons/onestroke.svg (the icon, rounded corners, transparent outside them),
onestroke-maskable.svg (full bleed: the figure inside the middle 80 % that every
launcher mask keeps), and PNGs of both at the sizes the browser's manifest and the
desktop's icon theme use.

Usage: python3 art/make_icons.py        (needs rsvg-convert, like make_art.py, and pngquant)
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_art import GOLD, PINK_PALE, PLUM_DEEP, PLUM_LIGHT, ROSE, ROSE_LIGHT, rgrad, star_path, svg_doc  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "icons")
SIZE = 512
# The house: a square with both diagonals and a roof, one stroke from b to a... to b.
POINTS = {"a": (-1, 1), "b": (1, 1), "c": (1, -0.2), "d": (-1, -0.2), "e": (0, -1.25)}
ORDER = "abcdacedb"


def figure(scale, cx, cy):
    """The traced figure, its dots and the star, scale = half the square's width."""
    def at(key):
        x, y = POINTS[key]
        return cx + x * scale, cy + y * scale
    width = scale * 0.16
    body = ""
    for u, v in zip(ORDER, ORDER[1:]):
        (x1, y1), (x2, y2) = at(u), at(v)
        body += (f'<line x1="{x1:.1f}" y1="{y1 + width * 0.35:.1f}" x2="{x2:.1f}" y2="{y2 + width * 0.35:.1f}" '
                 f'stroke="#000000" stroke-opacity="0.35" stroke-width="{width * 1.25:.1f}" stroke-linecap="round"/>')
        body += (f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="{PINK_PALE}" '
                 f'stroke-width="{width:.1f}" stroke-linecap="round"/>')
    for key in POINTS:
        x, y = at(key)
        body += (f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{width * 1.15:.1f}" fill="{ROSE_LIGHT}" '
                 f'stroke="{ROSE}" stroke-width="{width * 0.45:.1f}"/>')
    x, y = at(ORDER[-1])
    body += (f'<path d="{star_path(x, y, width * 2.4, width * 1.05)}" fill="{GOLD}" stroke="#FFFFFF" '
             f'stroke-width="{width * 0.4:.1f}" stroke-linejoin="round"/>')
    return body


def icon(maskable):
    defs = rgrad("bg", [(0, PLUM_LIGHT), (0.7, "#35142F"), (1, PLUM_DEEP)], 0.5, 0.42, 0.75)
    if maskable:
        body = f'<rect width="{SIZE}" height="{SIZE}" fill="url(#bg)"/>'
        scale = SIZE * 0.2  # the figure and its star stay within the middle 80 %
    else:
        body = (f'<rect x="16" y="16" width="{SIZE - 32}" height="{SIZE - 32}" rx="96" fill="url(#bg)" '
                f'stroke="{ROSE}" stroke-opacity="0.6" stroke-width="8"/>')
        scale = SIZE * 0.3
    return svg_doc(SIZE, SIZE, body + figure(scale, SIZE / 2, SIZE * 0.53), defs)


def render(svg_path, png_path, size):
    subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", png_path, svg_path], check=True)
    # A palette keeps the icon as it looks at a third of the bytes (the browser fetches it).
    subprocess.run(["pngquant", "--quality=90-100", "--speed=1", "--strip", "--force", "--output", png_path,
                    "--", png_path], check=True)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, maskable, sizes in (("onestroke", False, (48, 128, 192, 256, 512)), ("onestroke-maskable", True, (512,))):
        svg_path = os.path.join(OUT, name + ".svg")
        with open(svg_path, "w") as f:
            f.write(icon(maskable))
        for size in sizes:
            render(svg_path, os.path.join(OUT, "%s-%d.png" % (name, size)), size)
    return 0


if __name__ == "__main__":
    sys.exit(main())
