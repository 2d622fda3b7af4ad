#!/usr/bin/env python3
"""Mock-ups of the main screens at 640x1136, built from the committed PNGs.

For looking the art over as a player would see it: the game page with a stroke under
way (nine-slice bars stretched as the game stretches them), the pass overlay, the
level grid with open and locked tiles and their numbers, the main menu with rain, and
the editor's edit page and level list.
The layout follows the pages' own arithmetic at a width of 640; texts are set in the
bundled fonts' faces. Nothing here is used by the build.

Usage: python3 art/preview_screens.py OUTPUT_FOLDER
"""
import base64
import math
import os
import random
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.normpath(os.path.join(HERE, "..", "Resources"))
W, H = 640, 1136
CAP = 9


def image(rel):
    with open(os.path.join(RES, rel), "rb") as f:
        data = f.read()
    w, h = struct.unpack(">II", data[16:24])
    return "data:image/png;base64," + base64.b64encode(data).decode(), w, h


def put(rel, cx, cy, scale=1.0, rot=0):
    uri, w, h = image(rel)
    return (f'<image x="{cx - w * scale / 2}" y="{cy - h * scale / 2}" width="{w * scale}" '
            f'height="{h * scale}" xlink:href="{uri}" transform="rotate({rot} {cx} {cy})"/>')


def bar(rel, x0, y0, x1, y1):
    """A line image stretched between two points with its caps kept, as a nine-slice."""
    uri, w, h = image(rel)
    length = math.hypot(x1 - x0, y1 - y0)
    angle = math.degrees(math.atan2(y1 - y0, x1 - x0))
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    x, y = cx - length / 2, cy - h / 2
    pieces = [(x, CAP, 0, CAP), (x + CAP, length - 2 * CAP, CAP, w - 2 * CAP),
              (x + length - CAP, CAP, w - CAP, CAP)]
    out = f'<g transform="rotate({angle} {cx} {cy})">'
    for px, pw, vx, vw in pieces:
        out += (f'<svg x="{px}" y="{y}" width="{pw}" height="{h}" viewBox="{vx} 0 {vw} {h}" '
                f'preserveAspectRatio="none"><image width="{w}" height="{h}" '
                f'xlink:href="{uri}"/></svg>')
    return out + "</g>"


def text(x, y, t, size, fill, font="WenQuanYi Micro Hei", weight="normal"):
    return (f'<text x="{x}" y="{y}" font-family="{font}" font-size="{size}" '
            f'font-weight="{weight}" fill="{fill}" text-anchor="middle">{t}</text>')


def save(folder, name, body):
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           f'width="{W}" height="{H}"><rect width="100%" height="100%" fill="black"/>{body}</svg>')
    svg_path = os.path.join(folder, name + ".svg")
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write(svg)
    subprocess.run(["rsvg-convert", "-o", os.path.join(folder, name + ".png"), svg_path],
                   check=True)
    os.remove(svg_path)


def game_page():
    b = put("a/level_page/level_btn_back.png", 48, 44)
    b += put("a/game_page/gp_btn_hint.png", W - 2 * 88 - 44, 44)
    b += put("a/game_page/gp_btn_undo.png", W - 88 - 44, 44)
    b += put("a/game_page/gp_btn_restart.png", W - 44, 44)
    b += text(W / 2, 98, "一笔画出下面的图形", 28, "rgb(175,12,132)")
    top, bottom = 158, 758
    b += put("a/game_page/gp_edit_area.png", W / 2, top + 300)
    dots = {1: (160, 480), 2: (480, 480), 3: (480, 160), 4: (160, 160), 5: (320, 580),
            6: (320, 320)}
    lines = [(1, 2, 1), (2, 3, 1), (3, 4, 0), (4, 1, 0), (1, 5, 1), (5, 2, 0), (1, 3, 0),
             (2, 4, 0)]

    def screen(d):
        return dots[d][0], bottom - dots[d][1]
    for a, c, lit in lines:
        rel = "a/game_page/gp_line_roseo.png" if lit else "a/game_page/gp_line_gray.png"
        b += bar(rel, *screen(a), *screen(c))
    b += bar("a/game_page/gp_line_roseo.png", *screen(3), 400, bottom - 60)
    for d in dots:
        rel = "a/game_page/gp_dot_roseo.png" if d in (1, 2, 3, 5) else "a/game_page/gp_dot_gray.png"
        b += put(rel, *screen(d))
    b += put("a/game_page/gp_dot_star.png", *screen(3), rot=20)
    b += text(W / 2, H - 10, "第1关", 24, "rgb(175,12,132)")
    return b


def pass_overlay(under):
    b = under + f'<rect width="{W}" height="{H}" fill="black" fill-opacity="0.384"/>'
    b += put("a/pass_page/pass_page_bg.png", W / 2, H / 2)
    b += text(W / 2, H / 2 - 14, "过关成功", 72, "rgb(216,15,162)")
    for i, name in enumerate(("menu", "replay", "next")):
        b += put(f"a/pass_page/pp_btn_{name}.png", (W - 520) / 2 + 520 * (i + 1) / 4,
                 H / 2 + 105)
    return b


def level_page():
    b = put("a/level_page/level_btn_back.png", 48, 44)
    b += text(W / 2, 64, "关卡", 60, "rgb(216,15,162)")
    tile = 136
    margin = (W - 4 * tile) // 2
    centre = H - (H - 88) * 7 / 12
    for j in range(20):
        row, col = divmod(j, 4)
        x = margin + (col + 0.5) * tile
        y = centre - 2.5 * tile + (row + 0.5) * tile
        locked = j >= 7
        b += put("a/level_page/level_btn_locked.png" if locked
                 else "a/level_page/level_btn_unlocked.png", x, y)
        colour = "white" if j == 2 else "rgb(216,15,162)"  # button 3 shown pressed
        b += text(x, y + 25, str(j + 1), 70, colour, font="Comfortaa", weight="bold")
    for i in range(3):
        rel = "a/level_page/page_red_dot.png" if i == 0 else "a/level_page/page_gray_dot.png"
        b += put(rel, W / 2 - 32 + i * 32, H - 24)
    return b


def menu_page(lang):
    suffix = "_en" if lang == "en" else ""
    y = 0.08 * H
    b = put(f"a/menu_page/mp_title{suffix}.png", W / 2, y + 110)
    y += 220 + 0.03 * H
    gap = (H - y - 360) // 8
    for kind in ("classic", "normal", "hard"):
        y += gap
        b += put(f"a/menu_page/mp_btn_{kind}{suffix}.png", W / 2, y + 60)
        y += 120
    b += put("a/menu_page/mp_btn_voice_on.png", 48, H - 48)
    rnd = random.Random(3)
    uri, w, h = image("a/particle/rain_drop.png")
    for _ in range(120):
        x, yy = rnd.uniform(0, W), rnd.uniform(0, H)
        b += (f'<image x="{x}" y="{yy}" width="{w}" height="{h}" opacity="{rnd.uniform(0.35, 0.6)}"'
              f' xlink:href="{uri}" transform="rotate(-8 {x} {yy})"/>')
    return b


def edit_page():
    b = put("a/level_list/ll_title_bg.png", W / 2, 48)
    b += put("a/level_page/level_btn_back.png", 48, 48)
    b += put("a/edit_page/ep_btn_save.png", W - 40, 48)
    b += text(W / 2, 70, "经典", 60, "white")
    b += text(W / 2, 90, "id:12 [320,480]", 24, "rgb(255,255,0)")
    top = H - 330 - 600
    b += put("a/game_page/gp_edit_area.png", W / 2, top + 300)
    b += put("a/edit_page/ep_btn_seq.png", W - 80, 176)
    b += text(W - 80, 188, "3", 36, "rgb(216,15,162)")
    dots = [(200, 450), (440, 450), (320, 200)]
    for i, (x0, y0) in enumerate(dots):
        x1, y1 = dots[(i + 1) % 3]
        b += bar("a/game_page/gp_line_gray.png", x0, top + 600 - y0, x1, top + 600 - y1)
        mx, my = (x0 + x1) / 2, top + 600 - (y0 + y1) / 2
        b += put("a/game_page/gp_ripple.png", mx, my)
    for x, y in dots:
        b += put("a/game_page/gp_dot_gray.png", x, top + 600 - y)
        b += text(x, top + 600 - y + 6, f"{x},{y}", 18, "rgb(255,255,0)")
    row1 = ["add_dot", "del_dot", "move_dot", "showpos"]
    row2 = ["add_line", "del_line", "select_all", "seq"]
    for r, names in enumerate((row1, row2)):
        for i, name in enumerate(names):
            pressed = "_p" if name in ("del_line", "showpos") else ""
            b += put(f"a/edit_page/ep_btn_{name}{pressed}.png", 40 + 80 * i,
                     H - 290 + 80 * r)
    return b


def level_list():
    b = ""
    for i in range(11):
        y = 96 + 48 + 96 * i
        b += put("a/level_list/ll_cell_bg.png", W / 2, y)
        b += (f'<text x="48" y="{y + 16}" font-family="WenQuanYi Micro Hei" font-size="48" '
              f'fill="rgb(216,15,162)">level{i + 1}</text>')
        b += (f'<text x="320" y="{y + 16}" font-family="WenQuanYi Micro Hei" font-size="24" '
              f'fill="white">level_id:{100 + i} seq:{i + 1}</text>')
    b += put("a/level_list/ll_title_bg.png", W / 2, 48)
    b += put("a/level_page/level_btn_back.png", 48, 48)
    b += text(W / 2, 70, "经典", 60, "white")
    b += put("a/level_list/ll_btn_add.png", W - 48, 48)
    return b


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    game = game_page()
    save(folder, "game", game)
    save(folder, "pass", pass_overlay(game))
    save(folder, "levels", level_page())
    save(folder, "menu", menu_page("cn"))
    save(folder, "menu_en", menu_page("en"))
    save(folder, "edit", edit_page())
    save(folder, "list", level_list())
    print("screens written to", folder)


if __name__ == "__main__":
    main()
