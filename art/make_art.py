#!/usr/bin/env python3
"""Draws every image of the game.

Each picture is written here as an SVG (kept under art/svg/ so a change can be read
in review) and rendered with rsvg-convert to a PNG at its path under Resources/.
The PNGs are committed, so building the game needs neither Python nor rsvg-convert.

The look: candy buttons (a face with a darker base under it, so they read on the
scenes' black clear colour; pressed = face sunk onto its base, darker, inset shadow,
a little smaller), a rose palette built on (216, 15, 162), a dark plum drawing area on
which grey and rose dots stand out, pale pink cards where the game draws rose text.

Usage: python3 art/make_art.py [--sheet FILE.png] [--only SUBSTRING]
Needs rsvg-convert (librsvg2-bin) and the fonts "WenQuanYi Micro Hei"
(fonts-wqy-microhei) and "Comfortaa" (fonts-comfortaa).
"""
import argparse
import base64
import math
import os
import struct
import subprocess
import sys
import zlib
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.normpath(os.path.join(HERE, "..", "Resources"))
SVG_DIR = os.path.join(HERE, "svg")

CN_FONT = "WenQuanYi Micro Hei"
# Words in pictures (menu title, category buttons) use the face the game's own labels
# are set in (the level page title, the pass panel's message), so every word on screen
# is of one family; only the level numbers keep their rounded face.
EN_FONT = CN_FONT

# ---------------------------------------------------------------- palette
ROSE = "#D80FA2"        # the texts' rose (216, 15, 162)
ROSE_TITLE = "#AF0C84"  # the title text colour (175, 12, 132)
ROSE_LIGHT = "#F553C4"
ROSE_SIDE = "#86075F"
PINK_PALE = "#FDE3F3"
PINK_WHITE = "#FFF7FC"
PLUM_DEEP = "#1E0A1C"
PLUM = "#2C1029"
PLUM_MID = "#40183B"
PLUM_LIGHT = "#5C2A55"
GOLD = "#FFD24F"
GOLD_DEEP = "#F29B17"
WHITE = "#FFFFFF"

# Face colours of candy buttons: (top of the face, bottom of the face, base under it).
ROSE_BTN = ("#F24DBF", "#C80C96", "#7A0657")
PINK_BTN = ("#FF86CF", "#F0449F", "#A41A68")
BERRY_BTN = ("#B548CF", "#86169E", "#4E0A5E")
MUTED_BTN = ("#8A6A86", "#634660", "#38233A")
TOOL_BTN = ("#52244C", "#3A1836", "#1A0818")
RED_BADGE = ("#FF6B7A", "#E3213F", "#9E0F27")

ICON_STROKE_PX = 5.0  # every outline icon is drawn with this line width in pixels

ASSETS = []


def asset(path, w, h):
    def register(fn):
        ASSETS.append((path, w, h, fn))
        return fn
    return register


def svg_doc(w, h, body, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" '
            'xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f'<defs>{defs}</defs>{body}</svg>\n')


def vgrad(gid, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>'
                for o, c, a in [(st + (1,))[:3] for st in stops])
    return (f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">'
            f'{s}</linearGradient>')


def rgrad(gid, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    fx = cx if fx is None else fx
    fy = cy if fy is None else fy
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>'
                for o, c, a in [(st + (1,))[:3] for st in stops])
    return (f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}" fx="{fx}" fy="{fy}">'
            f'{s}</radialGradient>')


def blur_filter(fid, std):
    return (f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
            f'<feGaussianBlur stdDeviation="{std}"/></filter>')


# ---------------------------------------------------------------- shapes
def shape_el(shape, **attrs):
    a = " ".join(f'{k.replace("_", "-")}="{v}"' for k, v in attrs.items())
    kind = shape[0]
    if kind == "circle":
        _, cx, cy, r = shape
        return f'<circle cx="{cx}" cy="{cy}" r="{r}" {a}/>'
    if kind == "rrect":
        _, x, y, w, h, rx = shape
        return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" ry="{rx}" {a}/>'
    raise ValueError(kind)


def shape_box(shape):
    if shape[0] == "circle":
        _, cx, cy, r = shape
        return cx - r, cy - r, 2 * r, 2 * r
    _, x, y, w, h, _ = shape
    return x, y, w, h


def candy(shape, colors, pressed, icon_fn=None, depth=6, gloss=0.20):
    """A button face with its base. icon_fn(cx, cy, face_w, face_h, pressed) -> svg;
    gloss is the opacity of the highlight across the top of an unpressed face."""
    top, bottom, side = colors
    x, y, w, h = shape_box(shape)
    cx, cy = x + w / 2, y + h / 2
    if pressed:
        top, bottom = mix(top, bottom, 0.45), mix(bottom, "#000000", 0.18)
    defs = vgrad("face", [(0, top), (1, bottom)])
    defs += f'<clipPath id="clip">{shape_el(shape)}</clipPath>'
    defs += blur_filter("soft", 2.2)
    body = ""
    if pressed:
        # Sunk: the face sits down on its base and shrinks a little.
        sink = depth * 0.65
        body += (f'<g transform="translate({cx} {cy + sink}) scale(0.95) '
                 f'translate({-cx} {-cy})">')
        body += shape_el(shape, fill=side, transform=f"translate(0 {depth - sink})")
        body += shape_el(shape, fill="url(#face)")
        body += (f'<g clip-path="url(#clip)">'
                 + shape_el(shape, fill="none", stroke="#000000", stroke_opacity="0.35",
                            stroke_width=9, transform="translate(0 3.5)",
                            filter="url(#soft)")
                 + '</g>')
        body += shape_el(shape, fill="none", stroke="#000000", stroke_opacity="0.18",
                         stroke_width=1.5)
        if icon_fn:
            body += f'<g opacity="0.93">{icon_fn(cx, cy, w, h, True)}</g>'
        body += "</g>"
    else:
        body += shape_el(shape, fill=side, transform=f"translate(0 {depth})")
        body += shape_el(shape, fill="url(#face)")
        if gloss:
            body += (f'<g clip-path="url(#clip)"><ellipse cx="{cx}" cy="{y + h * 0.16}" '
                     f'rx="{w * 0.42}" ry="{h * 0.26}" fill="#FFFFFF" fill-opacity="{gloss}"/>'
                     '</g>')
        body += shape_el(shape, fill="none", stroke="#FFFFFF", stroke_opacity="0.35",
                         stroke_width=1.6)
        if icon_fn:
            body += icon_fn(cx, cy, w, h, False)
    return defs, body


def mix(c1, c2, t):
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02X%02X%02X" % tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


# ---------------------------------------------------------------- icons
# Icons are drawn in a box of 100 x 100 units centred on (0, 0); place() scales them
# into a face and keeps the outline width at ICON_STROKE_PX whatever the face size.

def place(cx, cy, size, draw, colour=WHITE, stroke_px=ICON_STROKE_PX, shadow=True):
    s = size / 100.0
    sw = stroke_px / s
    inner = draw(sw, colour)
    out = ""
    if shadow:
        # A faint shadow under the icon lifts it off the face.
        out += (f'<g transform="translate({cx} {cy + 1.6}) scale({s})" opacity="0.25">'
                f'{draw(sw, "#3A0028")}</g>')
    out += f'<g transform="translate({cx} {cy}) scale({s})">{inner}</g>'
    return out


def stroke_attrs(sw, colour):
    return (f'fill="none" stroke="{colour}" stroke-width="{sw:.2f}" '
            'stroke-linecap="round" stroke-linejoin="round"')


def icon_back(sw, c):
    return (f'<path d="M 26 0 H -26 M -4 -24 L -28 0 L -4 24" {stroke_attrs(sw * 1.15, c)}/>')


def arc_point(r, deg):
    a = math.radians(deg)
    return r * math.cos(a), r * math.sin(a)


def circular_arrow(sw, c, clockwise=True, r=26):
    """An open ring with an arrow head at its end, pointing the way the ring turns.
    Angles are in SVG's y-down sense: growing angles turn clockwise on screen."""
    if clockwise:
        start, end, sweep, turn = 5, 300, 1, 90
    else:
        start, end, sweep, turn = 175, -120, 0, -90
    x0, y0 = arc_point(r, start)
    x1, y1 = arc_point(r, end)
    d = f"M {x0:.2f} {y0:.2f} A {r} {r} 0 1 {sweep} {x1:.2f} {y1:.2f}"
    tx, ty = math.cos(math.radians(end + turn)), math.sin(math.radians(end + turn))
    nx, ny = math.cos(math.radians(end)), math.sin(math.radians(end))
    hl, hw = 18, 13
    tip = (x1 + tx * hl * 0.6, y1 + ty * hl * 0.6)
    b1 = (x1 - tx * hl * 0.4 + nx * hw, y1 - ty * hl * 0.4 + ny * hw)
    b2 = (x1 - tx * hl * 0.4 - nx * hw, y1 - ty * hl * 0.4 - ny * hw)
    head = (f'<path d="M {tip[0]:.2f} {tip[1]:.2f} L {b1[0]:.2f} {b1[1]:.2f} '
            f'L {b2[0]:.2f} {b2[1]:.2f} Z" fill="{c}" stroke="{c}" '
            f'stroke-width="{sw * 0.5:.2f}" stroke-linejoin="round"/>')
    return f'<path d="{d}" {stroke_attrs(sw, c)}/>' + head


def icon_restart(sw, c):
    return circular_arrow(sw, c, clockwise=True, r=30)


def icon_replay(sw, c):
    return circular_arrow(sw, c, clockwise=False, r=30)


def icon_undo(sw, c):
    return (f'<path d="M -22 -10 H 8 A 20 20 0 0 1 8 30 H -14" {stroke_attrs(sw, c)}/>'
            f'<path d="M -8 -26 L -26 -10 L -8 6" {stroke_attrs(sw, c)}/>')


def icon_hint(sw, c):
    # A light bulb: a round glass, a neck, two bands of the screw base.
    glass = (f'<path d="M -9 14 C -9 6 -22 0 -22 -12 A 22 22 0 1 1 22 -12 C 22 0 9 6 9 14 Z" '
             f'{stroke_attrs(sw, c)}/>')
    base = (f'<path d="M -9 22 H 9 M -6 30 H 6" {stroke_attrs(sw, c)}/>')
    glint = f'<path d="M -10 -14 A 11 11 0 0 1 0 -24" {stroke_attrs(sw * 0.6, c)}/>'
    return glass + base + glint


def icon_grid(sw, c):
    out = ""
    for dx in (-15, 15):
        for dy in (-15, 15):
            out += (f'<rect x="{dx - 11}" y="{dy - 11}" width="22" height="22" rx="6" '
                    f'fill="{c}"/>')
    return out


def icon_play(sw, c):
    return (f'<path d="M -14 -24 L 24 0 L -14 24 Z" fill="{c}" stroke="{c}" '
            f'stroke-width="{sw * 1.6:.2f}" stroke-linejoin="round"/>')


def icon_skip_next(sw, c):
    return (f'<path d="M -22 -20 L 10 0 L -22 20 Z" fill="{c}" stroke="{c}" '
            f'stroke-width="{sw * 1.2:.2f}" stroke-linejoin="round"/>'
            f'<path d="M 22 -20 V 20" {stroke_attrs(sw * 1.2, c)}/>')


def speaker_body(c, sw):
    return (f'<path d="M -34 -11 H -20 L -2 -27 V 27 L -20 11 H -34 Z" fill="{c}" '
            f'stroke="{c}" stroke-width="{sw * 0.8:.2f}" stroke-linejoin="round"/>')


def icon_voice_on(sw, c):
    waves = ""
    for r in (14, 27):
        x0, y0 = arc_point(r, -48)
        x1, y1 = arc_point(r, 48)
        waves += (f'<path d="M {x0 + 4:.2f} {y0:.2f} A {r} {r} 0 0 1 {x1 + 4:.2f} {y1:.2f}" '
                  f'{stroke_attrs(sw, c)}/>')
    return speaker_body(c, sw) + waves


def icon_voice_off(sw, c):
    # The slash cuts a clean gap through the speaker (a mask, so the gap shows the face
    # whatever its gradient), then crosses it.
    gap = (f'<mask id="slashgap" maskUnits="userSpaceOnUse" x="-60" y="-60" width="120" '
           f'height="120"><rect x="-60" y="-60" width="120" height="120" fill="#FFFFFF"/>'
           f'<path d="M -34 -34 L 34 34" {stroke_attrs(sw * 2.8, "#000000")}/></mask>')
    speaker = speaker_body(c, sw)
    for r in (14, 27):
        x0, y0 = arc_point(r, -48)
        x1, y1 = arc_point(r, 48)
        speaker += (f'<path d="M {x0 + 4:.2f} {y0:.2f} A {r} {r} 0 0 1 {x1 + 4:.2f} '
                    f'{y1:.2f}" {stroke_attrs(sw, c)} stroke-opacity="0.45"/>')
    return (gap + f'<g mask="url(#slashgap)">{speaker}</g>'
            + f'<path d="M -34 -34 L 34 34" {stroke_attrs(sw, c)}/>')


def icon_plus(sw, c, r=24, x=0, y=0):
    return f'<path d="M {x - r} {y} H {x + r} M {x} {y - r} V {y + r}" {stroke_attrs(sw, c)}/>'


def icon_minus(sw, c, r=24, x=0, y=0):
    return f'<path d="M {x - r} {y} H {x + r}" {stroke_attrs(sw, c)}/>'


def icon_times(sw, c, r=14, x=0, y=0):
    return (f'<path d="M {x - r} {y - r} L {x + r} {y + r} M {x + r} {y - r} L {x - r} {y + r}"'
            f' {stroke_attrs(sw, c)}/>')


def dot(c, x, y, r):
    return f'<circle cx="{x}" cy="{y}" r="{r}" fill="{c}"/>'


def tool_add_dot(sw, c):
    return dot(c, -8, 8, 20) + icon_plus(sw, c, 11, 26, -24)


def tool_del_dot(sw, c):
    return dot(c, -8, 8, 20) + icon_times(sw, c, 9, 26, -24)


def tool_move_dot(sw, c):
    out = dot(c, 0, 0, 12)
    for ang in (0, 90, 180, 270):
        a = math.radians(ang)
        ux, uy = math.cos(a), math.sin(a)
        px, py = -uy, ux
        tip = (ux * 38, uy * 38)
        b1 = (ux * 26 + px * 9, uy * 26 + py * 9)
        b2 = (ux * 26 - px * 9, uy * 26 - py * 9)
        out += (f'<path d="M {b1[0]:.1f} {b1[1]:.1f} L {tip[0]:.1f} {tip[1]:.1f} '
                f'L {b2[0]:.1f} {b2[1]:.1f}" {stroke_attrs(sw, c)}/>')
        out += (f'<path d="M {ux * 18:.1f} {uy * 18:.1f} L {ux * 36:.1f} {uy * 36:.1f}" '
                f'{stroke_attrs(sw, c)}/>')
    return out


def tool_showpos(sw, c):
    out = f'<circle cx="0" cy="0" r="24" {stroke_attrs(sw, c)}/>' + dot(c, 0, 0, 8)
    for ang in (0, 90, 180, 270):
        ux, uy = math.cos(math.radians(ang)), math.sin(math.radians(ang))
        out += (f'<path d="M {ux * 15:.1f} {uy * 15:.1f} L {ux * 38:.1f} {uy * 38:.1f}" '
                f'{stroke_attrs(sw, c)}/>')
    return out


def two_dots_line(sw, c):
    return (f'<path d="M -26 20 L 14 -16" {stroke_attrs(sw * 1.5, c)}/>'
            + dot(c, -26, 20, 11) + dot(c, 14, -16, 11))


def tool_add_line(sw, c):
    return two_dots_line(sw, c) + icon_plus(sw, c, 10, 28, 24)


def tool_del_line(sw, c):
    return two_dots_line(sw, c) + icon_times(sw, c, 8, 28, 24)


def tool_one_way(sw, c):
    # The line of the line tools with an arrowhead on it: make a line one-way, turn it.
    out = two_dots_line(sw, c)
    out += (f'<path d="M -16 -6 L 4 -10 L -4 10 Z" fill="{c}" stroke="{c}" stroke-width="{sw * 0.9:.2f}" '
            'stroke-linejoin="round"/>')
    out += f'<path d="M 18 36 A 16 16 0 1 1 36 18" {stroke_attrs(sw * 0.8, c)}/>'
    out += f'<path d="M 36 8 L 36 19 L 26 19" {stroke_attrs(sw * 0.8, c)}/>'
    return out


def tool_twice(sw, c):
    # The line of the line tools drawn doubled with a "2" beside it: a line traced twice.
    out = (f'<path d="M -36 8 L 4 -32" {stroke_attrs(sw * 0.9, c)}/>'
           f'<path d="M -20 24 L 20 -16" {stroke_attrs(sw * 0.9, c)}/>')
    out += (f'<text x="26" y="38" font-family="{CN_FONT}, sans-serif" font-size="34" font-weight="bold" '
            f'text-anchor="middle" fill="{c}">2</text>')
    return out


def tool_select_all(sw, c):
    out = (f'<rect x="-36" y="-36" width="72" height="72" rx="12" {stroke_attrs(sw * 0.8, c)} '
           f'stroke-dasharray="{sw * 1.6:.1f} {sw * 1.5:.1f}"/>')
    out += f'<path d="M -14 12 L 0 -14 L 14 12 Z" {stroke_attrs(sw * 0.9, c)}/>'
    out += dot(c, -14, 12, 6.5) + dot(c, 0, -14, 6.5) + dot(c, 14, 12, 6.5)
    return out


def tool_save(sw, c):
    out = (f'<path d="M -30 -32 H 18 L 32 -18 V 28 A 4 4 0 0 1 28 32 H -28 A 4 4 0 0 1 -32 28 '
           f'V -28 A 4 4 0 0 1 -30 -32 Z" {stroke_attrs(sw, c)}/>')
    out += f'<rect x="-18" y="-32" width="30" height="20" rx="2" {stroke_attrs(sw * 0.9, c)}/>'
    out += f'<rect x="-18" y="6" width="36" height="26" rx="3" fill="{c}"/>'
    return out


# ---------------------------------------------------------------- button helpers
def round_button(w, h, colors, icon, pressed, icon_size=None, depth=6, icon_colour=WHITE,
                 bottom_margin=0):
    """bottom_margin leaves that much of the canvas empty under the button: the game
    page centres its instruction text on the bottom edge of its top button row."""
    r = min(w, h - depth - bottom_margin) / 2 - 3
    cx, cy = w / 2, (h - depth - bottom_margin) / 2 + 0.5
    size = icon_size or r * 1.25

    def ic(fx, fy, fw, fh, p):
        return place(fx, fy, size, icon, icon_colour)
    defs, body = candy(("circle", cx, cy, r), colors, pressed, ic, depth)
    return svg_doc(w, h, body, defs)


def tile_button(w, h, colors, icon, pressed, icon_colour, radius=18, depth=6, icon_size=None):
    m = 3
    shape = ("rrect", m, m, w - 2 * m, h - 2 * m - depth, radius)
    size = icon_size or (w - 2 * m) * 0.62

    def ic(fx, fy, fw, fh, p):
        return place(fx, fy, size, icon, WHITE if p else icon_colour, stroke_px=4.2,
                     shadow=p)
    defs, body = candy(shape, colors, pressed, ic, depth, gloss=0 if pressed else 0.20)
    return svg_doc(w, h, body, defs)


# ---------------------------------------------------------------- game page
@asset("a/game_page/gp_edit_area.png", 600, 600)
def edit_area():
    defs = rgrad("bg", [(0, "#4A1D44"), (0.7, "#35142F"), (1, "#2A0F26")], 0.5, 0.42, 0.75)
    defs += vgrad("rim", [(0, ROSE_LIGHT, 0.55), (1, ROSE, 0.25)])
    body = f'<rect x="3" y="3" width="594" height="594" rx="38" fill="url(#bg)"/>'
    # The grid follows the level coordinates: lines every 40 points of a design width of
    # 640, with the picture centred on the area (20 points of margin on each side).
    grid = ""
    for i in range(15):
        p = 20 + 40 * i
        grid += f'<path d="M {p} 12 V 588 M 12 {p} H 588"/>'
    defs += '<clipPath id="inner"><rect x="6" y="6" width="588" height="588" rx="35"/></clipPath>'
    body += (f'<g clip-path="url(#inner)" stroke="#FFFFFF" stroke-opacity="0.055" '
             f'stroke-width="1.5">{grid}</g>')
    marks = "".join(f'<circle cx="{20 + 40 * i}" cy="{20 + 40 * j}" r="2"/>'
                    for i in range(15) for j in range(15))
    body += f'<g fill="#FFFFFF" fill-opacity="0.10">{marks}</g>'
    body += (f'<rect x="4.5" y="4.5" width="591" height="591" rx="37" fill="none" '
             f'stroke="url(#rim)" stroke-width="3"/>')
    body += (f'<rect x="9" y="9" width="582" height="582" rx="32" fill="none" '
             f'stroke="#FFFFFF" stroke-opacity="0.05" stroke-width="2"/>')
    return svg_doc(600, 600, body, defs)


def dot_image(light, mid, dark, rim):
    # The visible dot (radius 26) sits in the middle of a larger transparent square: the
    # image's box is the dot's hit box, so a finger registers about 1.4 radii out.
    c = 37
    defs = rgrad("ball", [(0, light), (0.55, mid), (1, dark)], 0.5, 0.5, 0.5, 0.38, 0.32)
    defs += blur_filter("sh", 1.8)
    body = f'<circle cx="{c}" cy="{c + 2.5}" r="26" fill="#000000" fill-opacity="0.45" filter="url(#sh)"/>'
    body += f'<circle cx="{c}" cy="{c}" r="26" fill="url(#ball)"/>'
    body += f'<circle cx="{c}" cy="{c}" r="24.6" fill="none" stroke="{rim}" stroke-width="2.8"/>'
    body += (f'<ellipse cx="{c - 5.5}" cy="{c - 9.5}" rx="9" ry="5.5" fill="#FFFFFF" fill-opacity="0.45" '
             f'transform="rotate(-28 {c - 5.5} {c - 9.5})"/>')
    return svg_doc(74, 74, body, defs)


@asset("a/game_page/gp_dot_gray.png", 74, 74)
def dot_gray():
    return dot_image("#E4DDE2", "#A0949E", "#716672", "#EEE8EC")


@asset("a/game_page/gp_dot_roseo.png", 74, 74)
def dot_rose():
    return dot_image("#FF9FDC", "#E82BAF", "#A60A7C", "#FFD3EE")


def star_path(cx, cy, r_out, r_in, points=5, rot=-90):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / points)
        pts.append(f"{cx + r * math.cos(a):.2f} {cy + r * math.sin(a):.2f}")
    return "M " + " L ".join(pts) + " Z"


@asset("a/game_page/gp_dot_star.png", 56, 56)
def dot_star():
    defs = rgrad("glow", [(0, "#FFFFFF", 0.9), (0.45, "#FFF3C4", 0.45), (1, "#FFE08A", 0)])
    defs += rgrad("gold", [(0, "#FFF8D6"), (0.5, GOLD), (1, GOLD_DEEP)], 0.5, 0.45, 0.6)
    body = '<circle cx="28" cy="28" r="27" fill="url(#glow)"/>'
    body += (f'<path d="{star_path(28, 28, 21, 9.5)}" fill="url(#gold)" stroke="#FFFFFF" '
             'stroke-width="2.4" stroke-linejoin="round"/>')
    return svg_doc(56, 56, body, defs)


def line_image(top, mid, bottom):
    # A bar 16 px thick, centred in 22 px, with ends rounded inside the 9 px caps that
    # the nine-slice keeps unstretched.
    defs = vgrad("bar", [(0, top), (0.45, mid), (1, bottom)])
    body = '<rect x="1" y="3" width="38" height="16" rx="8" fill="url(#bar)"/>'
    body += ('<rect x="5" y="5.2" width="30" height="3.2" rx="1.6" fill="#FFFFFF" '
             'fill-opacity="0.28"/>')
    return svg_doc(40, 22, body, defs)


@asset("a/game_page/gp_line_gray.png", 40, 22)
def line_gray():
    return line_image("#BFB4BD", "#9E929C", "#7D727C")


@asset("a/game_page/gp_line_roseo.png", 40, 22)
def line_rose():
    return line_image("#FF6FCF", "#E4209F", "#B30A84")


@asset("a/game_page/gp_line_refused.png", 40, 22)
def line_refused():
    # The blink of a one-way line walked against its arrows: a hot orange-red that no
    # other bar uses, so it never reads as traced.
    return line_image("#FFA07E", "#F2542D", "#B8321A")


@asset("a/game_page/gp_line_band.png", 40, 22)
def line_band():
    # The rubber band from the last dot to the finger: half as thick as a traced line,
    # pale and see-through, so what is traced always reads as the solid rose bars.
    body = '<rect x="1" y="7" width="38" height="8" rx="4" fill="#FFC2EA" fill-opacity="0.62"/>'
    body += ('<rect x="1.75" y="7.75" width="36.5" height="6.5" rx="3.25" fill="none" stroke="#FFFFFF" '
             'stroke-opacity="0.55" stroke-width="1.5"/>')
    return svg_doc(40, 22, body)


@asset("a/game_page/gp_line_arrow.png", 36, 36)
def line_arrow():
    # The mark of a one-way line, repeated along its bar: an open chevron pointing right
    # (the line view turns it the line's way), two thick white strokes meeting at 60
    # degrees on a plum rim, so that it reads on the grey bar, on the rose one and on the
    # drawing area around them. Open and without a tail it reads as a way along the line
    # at any angle, never as a pointer on the figure; narrower than a right angle, so on a
    # diagonal its arms never lie along the grid like a corner. It is wider than the bar
    # so a finger does not hide it whole, and about 18 px long so two fit on the shortest
    # line.
    d = "M 11.5 11.5 L 23 18 L 11.5 24.5"
    body = (f'<path d="{d}" fill="none" stroke="{PLUM_DEEP}" stroke-opacity="0.9" stroke-width="8" '
            'stroke-linecap="round" stroke-linejoin="round"/>')
    body += (f'<path d="{d}" fill="none" stroke="#FFFFFF" stroke-width="4.6" stroke-linecap="round" '
             'stroke-linejoin="round"/>')
    return svg_doc(36, 36, body)


@asset("a/game_page/gp_line_twice.png", 40, 22)
def line_twice():
    # A line to be traced twice, until its first pass: the grey bar drawn doubled, two
    # rails with the drawing area showing between them, so it reads as two lines at a
    # glance; the rounded ends stay inside the 9 px caps like the plain bar's.
    defs = vgrad("rail", [(0, "#D6CBD4"), (1, "#8A7E88")])
    body = '<rect x="1" y="2" width="38" height="7" rx="3.5" fill="url(#rail)"/>'
    body += '<rect x="1" y="13" width="38" height="7" rx="3.5" fill="url(#rail)"/>'
    return svg_doc(40, 22, body, defs)


@asset("a/game_page/gp_line_twice_mark.png", 40, 40)
def line_twice_mark():
    # The badge in the middle of a twice line until its first pass: a plum "2" on a
    # white disc with a plum rim, upright at any angle, large enough to read on a phone
    # and on the grey bar, the doubled one and the drawing area alike.
    body = f'<circle cx="20" cy="20" r="18" fill="{PLUM_DEEP}" fill-opacity="0.92"/>'
    body += '<circle cx="20" cy="20" r="14.5" fill="#FFFFFF"/>'
    body += text_el(20, 28.5, "2", 24, CN_FONT, PLUM, weight="bold")
    return svg_doc(40, 40, body)


@asset("a/game_page/gp_ripple.png", 40, 40)
def ripple():
    def ic(cx, cy, w, h, p):
        return place(cx, cy, 26, lambda sw, c: icon_times(sw, c, 22), stroke_px=3.6,
                     shadow=False)
    defs, body = candy(("circle", 20, 19, 16), RED_BADGE, False, ic, depth=3)
    body = '<circle cx="20" cy="20.5" r="18.2" fill="#FFFFFF"/>' + body
    return svg_doc(40, 40, body, defs)


def game_buttons():
    for name, icon in (("hint", icon_hint), ("undo", icon_undo), ("restart", icon_restart)):
        for pressed in (False, True):
            path = f"a/game_page/gp_btn_{name}{'_p' if pressed else ''}.png"
            ASSETS.append((path, 88, 88,
                           lambda icon=icon, pressed=pressed:
                           round_button(88, 88, ROSE_BTN, icon, pressed,
                                        bottom_margin=10)))


game_buttons()


# ---------------------------------------------------------------- level page
def back_button(pressed):
    w, h, depth = 96, 88, 6
    # Kept clear of the canvas bottom, where the game page's instruction text starts.
    shape = ("rrect", 6, 3, 84, 70, 30)

    def ic(cx, cy, fw, fh, p):
        return place(cx, cy, 50, icon_back)
    defs, body = candy(shape, ROSE_BTN, pressed, ic, depth)
    return svg_doc(w, h, body, defs)


ASSETS.append(("a/level_page/level_btn_back.png", 96, 88, lambda: back_button(False)))
ASSETS.append(("a/level_page/level_btn_back_p.png", 96, 88, lambda: back_button(True)))


def padlock(x, y, s, colour, keyhole):
    # A small padlock whose body's top-left corner is at (x, y), s wide.
    h = s * 0.78
    sw = s * 0.16
    shackle = (f'<path d="M {x + s * 0.25} {y} V {y - s * 0.22} A {s * 0.25} {s * 0.25} 0 0 1 '
               f'{x + s * 0.75} {y - s * 0.22} V {y}" fill="none" stroke="{colour}" '
               f'stroke-width="{sw}" stroke-linecap="round"/>')
    body = f'<rect x="{x}" y="{y}" width="{s}" height="{h}" rx="{s * 0.18}" fill="{colour}"/>'
    hole = (f'<circle cx="{x + s / 2}" cy="{y + h * 0.42}" r="{s * 0.1}" fill="{keyhole}"/>'
            f'<rect x="{x + s / 2 - s * 0.045}" y="{y + h * 0.42}" width="{s * 0.09}" '
            f'height="{h * 0.3}" rx="{s * 0.04}" fill="{keyhole}"/>')
    return shackle + body + hole


def level_tile(locked, pressed):
    w = h = 136
    depth = 8
    shape = ("rrect", 6, 5, 124, 118, 30)
    if locked:
        # Dim plum: a locked level reads as not yet open, the rose number the game
        # draws still shows, and the yellow notice that a tap on it brings up (centred
        # on the screen, over the tiles) stays legible.
        colors = ("#8F888D", "#6E686C", "#3E3A3D")
    else:
        colors = (PINK_WHITE, "#F9D2EA", ROSE_SIDE)

    def deco(cx, cy, fw, fh, p):
        out = ""
        # A soft inner ring frames the number the game draws in the middle.
        out += (f'<rect x="{6 + 7}" y="{5 + 7}" width="{124 - 14}" height="{118 - 14}" rx="24" '
                f'fill="none" stroke="{"#FFFFFF" if locked else ROSE}" stroke-opacity="{0.18 if locked else 0.22}" '
                f'stroke-width="2.5"/>')
        if locked:
            # A dark badge with a white padlock in the top corner, clear at a glance; the
            # game draws the number over locked tiles too, in the middle.
            out += '<circle cx="108" cy="30" r="18" fill="#2E2A2D" stroke="#FFFFFF" stroke-width="2.5"/>'
            out += padlock(100.5, 28, 15, "#FFFFFF", "#2E2A2D")
        return out
    defs, body = candy(shape, colors, pressed, deco, depth, gloss=0.09 if locked else 0.20)
    body = (body.replace('stroke="#FFFFFF" stroke-opacity="0.35" stroke-width="1.6"',
                         f'stroke="{ROSE}" stroke-opacity="{0.35 if locked else 0.55}" '
                         'stroke-width="2.5"'))
    return svg_doc(w, h, body, defs)


for _locked in (False, True):
    for _pressed in (False, True):
        _name = "locked" if _locked else "unlocked"
        ASSETS.append((f"a/level_page/level_btn_{_name}{'_p' if _pressed else ''}.png", 136, 136,
                       lambda l=_locked, p=_pressed: level_tile(l, p)))


# Marks the level page lays over a tile: a tick once the level is passed, a star once
# it was passed without a hint, and a frame round the newest open level. The badges
# take the tile's top corners, where a locked tile has its padlock.
@asset("a/level_page/level_mark_passed.png", 40, 40)
def mark_passed():
    return svg_doc(40, 40, '<circle cx="20" cy="20" r="17" fill="#2FA84F" stroke="#FFFFFF" stroke-width="2.5"/>'
                   '<path d="M 11 20.5 L 17.5 27 L 29 14" fill="none" stroke="#FFFFFF" stroke-width="4.2" '
                   'stroke-linecap="round" stroke-linejoin="round"/>')


@asset("a/level_page/level_mark_nohint.png", 40, 40)
def mark_nohint():
    return svg_doc(40, 40, f'<circle cx="20" cy="20" r="17" fill="{GOLD_DEEP}" stroke="#FFFFFF" stroke-width="2.5"/>'
                   f'<path d="{star_path(20, 21, 12, 5.2)}" fill="{GOLD}" stroke="#FFFFFF" stroke-width="1.2" '
                   'stroke-linejoin="round"/>')


@asset("a/level_page/level_frame_newest.png", 136, 136)
def frame_newest():
    body = (f'<rect x="4" y="3" width="128" height="122" rx="32" fill="none" stroke="{GOLD}" '
            'stroke-width="7" filter="url(#glow)"/>'
            f'<rect x="4" y="3" width="128" height="122" rx="32" fill="none" stroke="{GOLD}" stroke-width="4.5"/>')
    return svg_doc(136, 136, body, blur_filter("glow", 3.0))


def page_dot(fill, rim):
    body = (f'<circle cx="16" cy="12" r="7" fill="{fill}"/>'
            f'<circle cx="16" cy="12" r="6.2" fill="none" stroke="{rim}" stroke-opacity="0.6" '
            'stroke-width="1.4"/>')
    return svg_doc(32, 24, body)


@asset("a/level_page/page_gray_dot.png", 32, 24)
def page_gray():
    return page_dot("#6F5F6C", "#9A8896")


@asset("a/level_page/page_red_dot.png", 32, 24)
def page_red():
    return page_dot(ROSE, "#FF9ADB")


# ---------------------------------------------------------------- menu page
def text_el(x, y, text, size, font, fill, anchor="middle", weight="normal", extra=""):
    family = f"{font}, {CN_FONT}, sans-serif"
    esc = text.replace("&", "&amp;").replace("<", "&lt;")
    return (f'<text x="{x}" y="{y}" font-family="{family}" font-size="{size}" '
            f'font-weight="{weight}" text-anchor="{anchor}" fill="{fill}" {extra}>{esc}</text>')


def title_image(lang):
    w, h = 560, 220
    defs = vgrad("ink", [(0, "#FF9EDC"), (0.5, ROSE), (1, ROSE_TITLE)])
    defs += blur_filter("glow", 6)
    body = ""
    if lang == "cn":
        main, size, font, base, weight = "一笔画", 132, CN_FONT, 140, "normal"
        sub, sub_size, sub_font = "一笔连出所有线", 30, CN_FONT
        spacing = 'letter-spacing="10"'
    else:
        main, size, font, base, weight = "One Stroke", 82, EN_FONT, 128, "bold"
        sub, sub_size, sub_font = "Draw every line in one stroke", 27, EN_FONT
        spacing = ""
    cx = w / 2
    # Motif: a little figure of three dots drawn in one stroke, over the title's top.
    motif_pts = [(78, 40), (112, 18), (146, 40)] if lang == "cn" else [(64, 34), (94, 14), (124, 34)]
    body += (f'<path d="M {motif_pts[0][0]} {motif_pts[0][1]} L {motif_pts[1][0]} {motif_pts[1][1]} '
             f'L {motif_pts[2][0]} {motif_pts[2][1]} Z" fill="none" stroke="{ROSE_LIGHT}" '
             'stroke-width="5" stroke-linejoin="round" stroke-linecap="round"/>')
    for i, (px, py) in enumerate(motif_pts):
        body += f'<circle cx="{px}" cy="{py}" r="7.5" fill="{WHITE if i else ROSE_LIGHT}"/>'
    sx = 528 if lang == "cn" else 512
    body += (f'<path d="{star_path(sx, 28, 15, 6.5)}" fill="{GOLD}" stroke="#FFFFFF" '
             'stroke-width="2" stroke-linejoin="round"/>')
    body += (f'<path d="{star_path(sx + 12, 62, 7, 3)}" fill="{GOLD}" fill-opacity="0.85"/>')
    stroke_text = lambda stroke, sw, fill, dy=0, filt="": text_el(
        cx, base + dy, main, size, font, fill, weight=weight,
        extra=f'{spacing} stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round" '
              f'paint-order="stroke" {filt}')
    body += stroke_text(ROSE, 10, ROSE, 0, 'filter="url(#glow)" opacity="0.55"')
    body += stroke_text("#5E0744", 16, "#5E0744", 7)
    body += stroke_text("#FFFFFF", 10, "url(#ink)")
    body += text_el(cx, base, main, size, font, "url(#ink)", weight=weight, extra=spacing)
    # The subtitle on a soft pill.
    pill_w = 330 if lang == "cn" else 430
    body += (f'<rect x="{cx - pill_w / 2}" y="170" width="{pill_w}" height="42" rx="21" '
             f'fill="{PLUM_MID}" stroke="{ROSE}" stroke-opacity="0.45" stroke-width="2"/>')
    body += text_el(cx, 201 if lang == "cn" else 199, sub, sub_size, sub_font, PINK_PALE,
                    weight="normal" if lang == "cn" else "bold",
                    extra='letter-spacing="3"' if lang == "cn" else "")
    return svg_doc(w, h, body, defs)


ASSETS.append(("a/menu_page/mp_title.png", 560, 220, lambda: title_image("cn")))
ASSETS.append(("a/menu_page/mp_title_en.png", 560, 220, lambda: title_image("en")))


def figure_badge(kind, cx, cy, colour):
    """The little one-stroke figure at the left of a category button."""
    if kind == "classic":
        pts = [(0, -15), (15, 11), (-15, 11)]
        edges = [(0, 1), (1, 2), (2, 0)]
    elif kind == "normal":
        pts = [(-13, -13), (13, -13), (13, 13), (-13, 13)]
        edges = [(0, 1), (1, 2), (2, 3), (3, 0), (0, 2)]
    else:
        pts = [arc_point(16, -90 + 72 * i) for i in range(5)]
        edges = [(0, 2), (2, 4), (4, 1), (1, 3), (3, 0)]
    d = " ".join(f"M {cx + pts[a][0]:.1f} {cy + pts[a][1]:.1f} L {cx + pts[b][0]:.1f} "
                 f"{cy + pts[b][1]:.1f}" for a, b in edges)
    out = (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="3.4" '
           'stroke-linecap="round"/>')
    for px, py in pts:
        out += f'<circle cx="{cx + px:.1f}" cy="{cy + py:.1f}" r="4.6" fill="{colour}"/>'
    return out


def category_button(kind, lang, pressed):
    w, h, depth = 400, 120, 9
    colors = {"classic": PINK_BTN, "normal": ROSE_BTN, "hard": BERRY_BTN}[kind]
    label = {("classic", "cn"): "经典", ("normal", "cn"): "普通", ("hard", "cn"): "困难",
             ("classic", "en"): "Classic", ("normal", "en"): "Normal",
             ("hard", "en"): "Hard"}[(kind, lang)]
    shape = ("rrect", 8, 6, 384, 96, 48)

    def content(cx, cy, fw, fh, p):
        out = (f'<circle cx="62" cy="{cy}" r="32" fill="#FFFFFF" fill-opacity="0.22"/>'
               + figure_badge(kind, 62, cy + 1, WHITE))
        tx = cx + 22
        if lang == "cn":
            t = lambda fill, dy, extra="": text_el(
                tx, cy + 18 + dy, label, 50, CN_FONT, fill,
                extra=f'letter-spacing="14" stroke="{fill}" stroke-width="1.6" {extra}')
        else:
            t = lambda fill, dy, extra="": text_el(tx, cy + 15 + dy, label, 44, EN_FONT, fill,
                                                   weight="bold", extra=extra)
        out += f'<g opacity="0.35">{t(colors[2], 2.5)}</g>' + t(WHITE, 0)
        # Difficulty pips on the right: one, two or three.
        n = {"classic": 1, "normal": 2, "hard": 3}[kind]
        for i in range(3):
            px = 336 + i * 15
            out += (f'<circle cx="{px}" cy="{cy}" r="5" fill="#FFFFFF" '
                    f'fill-opacity="{0.95 if i < n else 0.28}"/>')
        return out
    defs, body = candy(shape, colors, pressed, content, depth)
    return svg_doc(w, h, body, defs)


for _kind in ("classic", "normal", "hard"):
    for _lang in ("cn", "en"):
        for _pressed in (False, True):
            _path = (f"a/menu_page/mp_btn_{_kind}{'_en' if _lang == 'en' else ''}"
                     f"{'_p' if _pressed else ''}.png")
            ASSETS.append((_path, 400, 120,
                           lambda k=_kind, l=_lang, p=_pressed: category_button(k, l, p)))

for _pressed in (False, True):
    _suffix = "_p" if _pressed else ""
    ASSETS.append((f"a/menu_page/mp_btn_voice_on{_suffix}.png", 96, 96,
                   lambda p=_pressed: round_button(96, 96, ROSE_BTN, icon_voice_on, p)))
    ASSETS.append((f"a/menu_page/mp_btn_voice_off{_suffix}.png", 96, 96,
                   lambda p=_pressed: round_button(96, 96, MUTED_BTN, icon_voice_off, p)))


GOLD_BTN = ("#FFD24F", "#F29B17", "#9A5406")


def icon_calendar(cx, cy, colour, mark):
    """A leaf of a calendar: two rings on top, a grid of days, one day ticked."""
    out = (f'<rect x="{cx - 24}" y="{cy - 19}" width="48" height="42" rx="7" fill="{colour}"/>'
           f'<rect x="{cx - 24}" y="{cy - 19}" width="48" height="12" rx="6" fill="{mark}" fill-opacity="0.9"/>')
    for rx in (-12, 12):
        out += (f'<rect x="{cx + rx - 3}" y="{cy - 26}" width="6" height="14" rx="3" fill="{colour}" '
                f'stroke="{mark}" stroke-width="1.6"/>')
    for row in range(2):
        for col in range(3):
            x, y = cx - 14 + col * 14, cy + 2 + row * 11
            out += f'<circle cx="{x}" cy="{y}" r="3.2" fill="{mark}" fill-opacity="0.55"/>'
    out += (f'<path d="M {cx + 6} {cy + 12} l 5 5 l 10 -12" fill="none" stroke="{ROSE}" '
            'stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>')
    return out


def daily_button(lang, pressed):
    """The main menu's way into the puzzle of the day: a gold candy button with a
    calendar leaf, the words, and a pale pill on the right where the game writes the
    streak."""
    w, h, depth = 400, 104, 8
    label = "每日一题" if lang == "cn" else "Daily"
    shape = ("rrect", 8, 6, 384, 82, 41)

    def content(cx, cy, fw, fh, p):
        out = (f'<circle cx="58" cy="{cy}" r="29" fill="#FFFFFF" fill-opacity="0.24"/>'
               + icon_calendar(58, cy + 2, WHITE, GOLD_BTN[2]))
        tx = 167
        if lang == "cn":
            t = lambda fill, dy: text_el(tx, cy + 12 + dy, label, 34, CN_FONT, fill,
                                         extra=f'letter-spacing="3" stroke="{fill}" stroke-width="1.2"')
        else:
            t = lambda fill, dy: text_el(tx, cy + 13 + dy, label, 38, EN_FONT, fill, weight="bold")
        out += f'<g opacity="0.4">{t(GOLD_BTN[2], 2.5)}</g>' + t(WHITE, 0)
        # The streak's pill: the game writes "3 days" / "连续 3 天" on it.
        out += (f'<rect x="246" y="{cy - 22}" width="132" height="44" rx="22" fill="{PLUM}" '
                'fill-opacity="0.55"/>')
        return out
    defs, body = candy(shape, GOLD_BTN, pressed, content, depth)
    return svg_doc(w, h, body, defs)


def icon_calendar_outline(sw, c):
    """The calendar's icon button: a leaf with its rings and a grid of days."""
    out = (f'<rect x="-36" y="-28" width="72" height="64" rx="10" {stroke_attrs(sw, c)}/>'
           f'<path d="M -36 -10 H 36 M -18 -40 V -18 M 18 -40 V -18" {stroke_attrs(sw, c)}/>')
    for row in range(2):
        for col in range(3):
            out += f'<circle cx="{-20 + col * 20}" cy="{6 + row * 17}" r="5" fill="{c}"/>'
    return out


for _pressed in (False, True):
    ASSETS.append((f"a/menu_page/mp_btn_calendar{'_p' if _pressed else ''}.png", 96, 96,
                   lambda p=_pressed: round_button(96, 96, GOLD_BTN, icon_calendar_outline, p)))

for _lang in ("cn", "en"):
    for _pressed in (False, True):
        _path = f"a/menu_page/mp_btn_daily{'_en' if _lang == 'en' else ''}{'_p' if _pressed else ''}.png"
        ASSETS.append((_path, 400, 104, lambda l=_lang, p=_pressed: daily_button(l, p)))


# ---------------------------------------------------------------- pass page
@asset("a/pass_page/pass_page_bg.png", 520, 420)
def pass_panel():
    w, h = 520, 420
    defs = vgrad("card", [(0, PINK_WHITE), (0.55, "#FFEAF6"), (1, "#FBD3EC")])
    defs += vgrad("band", [(0, "#F24DBF"), (1, "#C80C96")])
    defs += '<clipPath id="cardclip"><rect x="8" y="8" width="504" height="396" rx="42"/></clipPath>'
    body = '<rect x="8" y="16" width="504" height="396" rx="42" fill="#86075F"/>'
    body += '<rect x="8" y="8" width="504" height="396" rx="42" fill="url(#card)"/>'
    # A rose crown band across the top holding the finished figure.
    body += ('<g clip-path="url(#cardclip)"><path d="M 0 0 H 520 V 86 Q 260 132 0 86 Z" '
             'fill="url(#band)"/>'
             '<path d="M 0 86 Q 260 132 0 86" fill="none"/>'
             '<ellipse cx="260" cy="18" rx="240" ry="30" fill="#FFFFFF" fill-opacity="0.16"/>'
             '</g>')
    # A finished figure of our own in the band: a little house traced in one stroke, its
    # lines lit rose-white and a gold star spinning on the last dot, with sparks.
    pts = {"a": (222, 88), "b": (298, 88), "c": (298, 52), "d": (222, 52), "e": (260, 20)}
    order = "abcdacedb"
    for u, v in zip(order, order[1:]):
        (x1, y1), (x2, y2) = pts[u], pts[v]
        body += (f'<line x1="{x1}" y1="{y1 + 3}" x2="{x2}" y2="{y2 + 3}" stroke="#7A0657" '
                 'stroke-opacity="0.35" stroke-width="9" stroke-linecap="round"/>')
        body += (f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="#FFE3F5" stroke-width="7" '
                 'stroke-linecap="round"/>')
    for k, (x, y) in pts.items():
        body += f'<circle cx="{x}" cy="{y}" r="8" fill="#FFFFFF" stroke="#E82BAF" stroke-width="3"/>'
    body += (f'<path d="{star_path(298, 88, 16, 7)}" fill="{GOLD}" stroke="#FFFFFF" '
             'stroke-width="3" stroke-linejoin="round"/>')
    for x, y, r in ((170, 40, 5), (350, 34, 4.5), (182, 86, 3.5), (340, 78, 3.5), (150, 66, 3),
                    (372, 60, 3)):
        body += (f'<path d="M {x} {y - 2.4 * r} L {x + r * 0.6} {y - r * 0.6} L {x + 2.4 * r} {y} '
                 f'L {x + r * 0.6} {y + r * 0.6} L {x} {y + 2.4 * r} L {x - r * 0.6} {y + r * 0.6} '
                 f'L {x - 2.4 * r} {y} L {x - r * 0.6} {y - r * 0.6} Z" fill="#FFF3C0"/>')
    # Confetti dots in the palette around the message.
    for x, y, r, c in ((44, 150, 5, ROSE_LIGHT), (480, 160, 6, GOLD), (62, 228, 4, GOLD),
                       (462, 236, 4.5, ROSE_LIGHT), (34, 340, 4, "#B548CF"),
                       (488, 330, 5, "#B548CF")):
        body += f'<circle cx="{x}" cy="{y}" r="{r}" fill="{c}" fill-opacity="0.75"/>'
    body += ('<rect x="9.5" y="9.5" width="501" height="393" rx="40.5" fill="none" '
             f'stroke="{ROSE}" stroke-opacity="0.5" stroke-width="3"/>')
    # A faint well behind the buttons.
    body += ('<rect x="44" y="256" width="432" height="124" rx="62" fill="#F7C4E4" '
             'fill-opacity="0.45"/>')
    return svg_doc(w, h, body, defs)


for _name, _icon in (("menu", icon_grid), ("replay", icon_replay), ("next", icon_play)):
    for _pressed in (False, True):
        ASSETS.append((f"a/pass_page/pp_btn_{_name}{'_p' if _pressed else ''}.png", 110, 110,
                       lambda i=_icon, p=_pressed: round_button(110, 110, ROSE_BTN, i, p,
                                                                depth=7)))


# ---------------------------------------------------------------- edit page and level list
TOOLS = {"add_dot": tool_add_dot, "add_line": tool_add_line, "del_dot": tool_del_dot,
         "del_line": tool_del_line, "move_dot": tool_move_dot, "save": tool_save,
         "select_all": tool_select_all, "seq": icon_skip_next, "showpos": tool_showpos,
         "one_way": tool_one_way, "twice": tool_twice}

for _name, _icon in TOOLS.items():
    for _pressed in (False, True):
        # The pressed image is also the "selected" image of the tool toggles, so it is a
        # rose tile: the tool in use is plain to see.
        ASSETS.append((f"a/edit_page/ep_btn_{_name}{'_p' if _pressed else ''}.png", 80, 80,
                       lambda i=_icon, p=_pressed: tile_button(
                           80, 80, ROSE_BTN if p else TOOL_BTN, i, p, "#F7B3E0")))


@asset("a/level_list/ll_btn_add.png", 96, 96)
def list_add():
    return round_button(96, 96, ROSE_BTN, lambda sw, c: icon_plus(sw * 1.1, c, 24), False)


@asset("a/level_list/ll_cell_bg.png", 640, 96)
def list_cell():
    # Uniform from left to right: the list widens the sprite's texture rectangle to the
    # window width, so whatever lies past the image's right edge must look the same.
    defs = vgrad("row", [(0, "#341332"), (0.5, "#2C1029"), (1, "#240B22")])
    body = '<rect x="0" y="0" width="640" height="96" fill="url(#row)"/>'
    body += '<rect x="0" y="0" width="640" height="1.5" fill="#FFFFFF" fill-opacity="0.07"/>'
    body += f'<rect x="0" y="92" width="640" height="2" fill="{ROSE}" fill-opacity="0.35"/>'
    body += f'<rect x="0" y="94" width="640" height="2" fill="{PLUM_DEEP}"/>'
    return svg_doc(640, 96, body, defs)


@asset("a/level_list/ll_title_bg.png", 640, 96)
def list_title():
    defs = vgrad("bar", [(0, PLUM_LIGHT), (1, PLUM_MID)])
    body = '<rect x="0" y="0" width="640" height="96" fill="url(#bar)"/>'
    body += '<rect x="0" y="0" width="640" height="40" fill="#FFFFFF" fill-opacity="0.05"/>'
    body += f'<rect x="0" y="90" width="640" height="6" fill="{ROSE}"/>'
    body += f'<rect x="0" y="88" width="640" height="2" fill="#FF8AD6" fill-opacity="0.6"/>'
    return svg_doc(640, 96, body, defs)


# ---------------------------------------------------------------- spinner and rain
@asset("progress_indicator/progress_indicator.png", 64, 64)
def spinner():
    # A ring whose arc brightens toward its head; the game spins the whole image.
    body = f'<circle cx="32" cy="32" r="24" fill="none" stroke="{PLUM_LIGHT}" stroke-width="7"/>'
    segments = 28
    for i in range(segments):
        a0 = -90 + i * 300 / segments
        a1 = a0 + 300 / segments + 0.8
        x0, y0 = arc_point(24, a0)
        x1, y1 = arc_point(24, a1)
        t = (i + 1) / segments
        colour = mix("#5C2A55", ROSE, min(1, t * 1.3))
        body += (f'<path d="M {32 + x0:.2f} {32 + y0:.2f} A 24 24 0 0 1 {32 + x1:.2f} '
                 f'{32 + y1:.2f}" fill="none" stroke="{colour}" stroke-width="7" '
                 f'stroke-opacity="{0.25 + 0.75 * t:.2f}"/>')
    hx, hy = arc_point(24, 210)
    body += f'<circle cx="{32 + hx:.2f}" cy="{32 + hy:.2f}" r="5.2" fill="#FF8AD6"/>'
    return svg_doc(64, 64, body)


@asset("a/particle/rain_drop.png", 6, 28)
def rain_drop():
    # White, so the particle colour tints it; faint tail on top, round head at the bottom
    # (the particle system keeps the image's top-to-bottom axis along the fall).
    defs = vgrad("streak", [(0, "#FFFFFF", 0), (0.6, "#FFFFFF", 0.6), (1, "#FFFFFF", 1)])
    body = '<rect x="1.5" y="0" width="3" height="27.5" rx="1.5" fill="url(#streak)"/>'
    body += '<circle cx="3" cy="25" r="2.4" fill="#FFFFFF"/>'
    return svg_doc(6, 28, body, defs)


# ---------------------------------------------------------------- rendering
def render(item):
    path, w, h, fn = item
    svg = fn()
    svg_path = os.path.join(SVG_DIR, path[:-4] + ".svg")
    png_path = os.path.join(RES, path)
    os.makedirs(os.path.dirname(svg_path), exist_ok=True)
    os.makedirs(os.path.dirname(png_path), exist_ok=True)
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write(svg)
    subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-o", png_path, svg_path],
                   check=True)
    got = png_size(png_path)
    if got != (w, h):
        raise RuntimeError(f"{path}: rendered {got}, expected {(w, h)}")
    return path


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def contact_sheet(out_png, items):
    """All images on black and on the game's plum, with their names, for a look-over."""
    cols, cell_w, cell_h, pad = 6, 260, 200, 10
    rows = (len(items) + cols - 1) // cols
    W, H = cols * cell_w, rows * cell_h
    body = f'<rect width="{W}" height="{H}" fill="#000000"/>'
    for i, (path, w, h, _) in enumerate(items):
        x0, y0 = (i % cols) * cell_w, (i // cols) * cell_h
        with open(os.path.join(RES, path), "rb") as f:
            data = base64.b64encode(f.read()).decode()
        scale = min(1.0, (cell_w - 2 * pad) / w, (cell_h - 40) / h)
        dw, dh = w * scale, h * scale
        if i % 2:
            body += (f'<rect x="{x0 + 2}" y="{y0 + 2}" width="{cell_w - 4}" '
                     f'height="{cell_h - 4}" fill="#12060F"/>')
        body += (f'<image x="{x0 + (cell_w - dw) / 2:.1f}" y="{y0 + 8 + (cell_h - 40 - dh) / 2:.1f}" '
                 f'width="{dw:.1f}" height="{dh:.1f}" xlink:href="data:image/png;base64,{data}"/>')
        body += text_el(x0 + cell_w / 2, y0 + cell_h - 12, path.split("/")[-1], 13, "DejaVu Sans",
                        "#BBBBBB")
    svg_path = os.path.join(SVG_DIR, "_contact_sheet.svg")
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write(svg_doc(W, H, body))
    subprocess.run(["rsvg-convert", "-o", out_png, svg_path], check=True)
    os.remove(svg_path)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--sheet", help="also write a contact sheet of every image to this PNG")
    ap.add_argument("--only", help="render only the images whose path contains this")
    args = ap.parse_args()
    items = [a for a in ASSETS if not args.only or args.only in a[0]]
    paths = [a[0] for a in ASSETS]
    dupes = {p for p in paths if paths.count(p) > 1}
    if dupes:
        sys.exit(f"images defined twice: {sorted(dupes)}")
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        for path in pool.map(render, items):
            pass
    print(f"{len(items)} images written under {RES}")
    if args.sheet:
        contact_sheet(args.sheet, items)
        print("contact sheet:", args.sheet)


if __name__ == "__main__":
    main()
