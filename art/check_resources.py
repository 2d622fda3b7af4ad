#!/usr/bin/env python3
"""Checks that every packaged file the game opens is in Resources/ and usable.

The game names its files by path and only finds out at run time that one is missing
(a blank sprite, a silent effect), so this looks at them all at once: each image is a
PNG of the size its layout was drawn for, the nine-slice bars are tall enough for
their caps, the particle file names an image that exists and keeps to its cap, the
click is short, the tones and the pass chime are MP3s, both string tables hold the same keys and the fonts
are real font files. Exit status 0 when all is well; otherwise one line per fault.

Usage: python3 art/check_resources.py [resources folder]
"""
import os
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

# Image paths the game opens, with the size the layouts assume.
IMAGES = {
    "a/game_page/gp_edit_area.png": (600, 600),
    "a/game_page/gp_dot_gray.png": (74, 74),
    "a/game_page/gp_dot_roseo.png": (74, 74),
    "a/game_page/gp_dot_star.png": (56, 56),
    "a/game_page/gp_line_gray.png": (40, 22),
    "a/game_page/gp_line_roseo.png": (40, 22),
    "a/game_page/gp_line_band.png": (40, 22),
    "a/game_page/gp_line_refused.png": (40, 22),
    "a/game_page/gp_ripple.png": (40, 40),
    "a/game_page/gp_line_arrow.png": (36, 36),
    "a/game_page/gp_line_twice.png": (40, 22),
    "a/game_page/gp_line_twice_mark.png": (40, 40),
    "a/level_page/level_btn_back.png": (96, 88),
    "a/level_page/level_btn_locked.png": (136, 136),
    "a/level_page/level_btn_unlocked.png": (136, 136),
    "a/level_page/page_gray_dot.png": (32, 24),
    "a/level_page/page_red_dot.png": (32, 24),
    "a/menu_page/mp_title.png": (560, 220),
    "a/menu_page/mp_title_en.png": (560, 220),
    "a/pass_page/pass_page_bg.png": (520, 420),
    "a/level_list/ll_btn_add.png": (96, 96),
    "a/level_list/ll_cell_bg.png": (640, 96),
    "a/level_page/level_mark_passed.png": (40, 40),
    "a/level_page/level_mark_nohint.png": (40, 40),
    "a/level_page/level_frame_newest.png": (136, 136),
    "a/level_list/ll_title_bg.png": (640, 96),
    "progress_indicator/progress_indicator.png": (64, 64),
}
PRESSED_PAIRS = {  # normal image -> size; the "_p" image must exist at the same size
    "a/game_page/gp_btn_hint.png": (88, 88),
    "a/game_page/gp_btn_undo.png": (88, 88),
    "a/game_page/gp_btn_restart.png": (88, 88),
    "a/level_page/level_btn_back.png": (96, 88),
    "a/level_page/level_btn_locked.png": (136, 136),
    "a/level_page/level_btn_unlocked.png": (136, 136),
    "a/menu_page/mp_btn_voice_on.png": (96, 96),
    "a/menu_page/mp_btn_voice_off.png": (96, 96),
    "a/pass_page/pp_btn_menu.png": (110, 110),
    "a/pass_page/pp_btn_replay.png": (110, 110),
    "a/pass_page/pp_btn_next.png": (110, 110),
}
for _kind in ("classic", "normal", "hard"):
    PRESSED_PAIRS[f"a/menu_page/mp_btn_{_kind}.png"] = (400, 120)
    PRESSED_PAIRS[f"a/menu_page/mp_btn_{_kind}_en.png"] = (400, 120)
for _tool in ("add_dot", "add_line", "del_dot", "del_line", "move_dot", "one_way", "twice", "save",
              "select_all", "seq", "showpos"):
    PRESSED_PAIRS[f"a/edit_page/ep_btn_{_tool}.png"] = (80, 80)

# Full-bleed bars: opaque edge to edge, so they need no alpha channel.
OPAQUE = {"a/level_list/ll_cell_bg.png", "a/level_list/ll_title_bg.png"}
NINE_SLICE_CAP = 9          # the line views' centre rectangle on every side
SEQ_BOX_CAPS = (28, 24)     # the editor's sequence box uses ep_btn_seq.png as a nine-slice
PARTICLE_FILE = "a/particle/rain_12.plist"
PARTICLE_BATCH_CAPACITY = 500
CLICK = "a/music/btn.wav"
TONES = [f"a/music/d{n}.mp3" for n in range(1, 9)]
PASS_CHIME = "a/music/pass.mp3"
TABLES = ["Localization/Localization_cn.xml", "Localization/Localization_en.xml"]
FONTS = ["fonts/Arial.ttf", "fonts/Piximisa.ttf"]


def png_info(path):
    """(width, height, colour type) of a PNG, or None when it is not one."""
    try:
        with open(path, "rb") as f:
            head = f.read(33)
    except OSError:
        return None
    if len(head) < 33 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    w, h = struct.unpack(">II", head[16:24])
    return w, h, head[25]


def check_image(res, rel, size, faults):
    info = png_info(os.path.join(res, rel))
    if info is None:
        faults.append(f"{rel}: missing or not a PNG")
        return
    w, h, colour_type = info
    if (w, h) != size:
        faults.append(f"{rel}: {w}x{h}, the layout expects {size[0]}x{size[1]}")
    if colour_type not in (4, 6) and rel not in OPAQUE:
        faults.append(f"{rel}: no alpha channel (colour type {colour_type})")


def check_images(res, faults):
    for rel, size in IMAGES.items():
        check_image(res, rel, size, faults)
    for rel, size in PRESSED_PAIRS.items():
        check_image(res, rel, size, faults)
        check_image(res, rel[:-4] + "_p.png", size, faults)
    for rel in ("a/game_page/gp_line_gray.png", "a/game_page/gp_line_roseo.png", "a/game_page/gp_line_band.png",
                "a/game_page/gp_line_refused.png"):
        info = png_info(os.path.join(res, rel))
        if info and (info[0] <= 2 * NINE_SLICE_CAP or info[1] <= 2 * NINE_SLICE_CAP):
            faults.append(f"{rel}: too small for caps of {NINE_SLICE_CAP} on each side")
    info = png_info(os.path.join(res, "a/edit_page/ep_btn_seq.png"))
    if info and (info[0] <= 2 * SEQ_BOX_CAPS[0] or info[1] <= 2 * SEQ_BOX_CAPS[1]):
        faults.append("a/edit_page/ep_btn_seq.png: too small for the sequence box's caps")


def check_particles(res, faults):
    path = os.path.join(res, PARTICLE_FILE)
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as e:
        faults.append(f"{PARTICLE_FILE}: unreadable ({e})")
        return
    d = root.find("dict")
    if root.tag != "plist" or d is None:
        faults.append(f"{PARTICLE_FILE}: not a property list with a dict")
        return
    kids = list(d)
    values = {}
    for key, value in zip(kids[0::2], kids[1::2]):
        if key.tag != "key" or value.tag not in ("real", "integer", "string"):
            faults.append(f"{PARTICLE_FILE}: bad entry <{key.tag}> <{value.tag}>")
            continue
        values[key.text] = value.text or ""
    texture = values.get("texture", "")
    if not texture or png_info(os.path.join(res, texture)) is None:
        faults.append(f"{PARTICLE_FILE}: texture '{texture}' is not a PNG in Resources")
    try:
        most = int(values.get("maxParticles", "0"))
        alive = float(values.get("emissionRate", "0")) * (
            float(values.get("lifespan", "0")) + float(values.get("lifespanVariance", "0")))
    except ValueError as e:
        faults.append(f"{PARTICLE_FILE}: a number does not parse ({e})")
        return
    if not 0 < most <= PARTICLE_BATCH_CAPACITY:
        faults.append(f"{PARTICLE_FILE}: maxParticles {most} outside 1..{PARTICLE_BATCH_CAPACITY}")
    if alive > most:
        faults.append(f"{PARTICLE_FILE}: about {alive:.0f} drops alive but room for {most}")


# WAV encodings the game's WAV reader (SDL's) decodes: PCM and the two ADPCMs.
WAV_PCM, WAV_MS_ADPCM, WAV_IMA_ADPCM = 1, 2, 0x11


def wav_milliseconds(path):
    """The length of a WAV file from its chunks, of any encoding SDL reads (Python's wave
    module knows only PCM; the committed short sounds are IMA ADPCM)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError("not a RIFF WAVE file")
    chunks = {}
    at = 12
    while at + 8 <= len(data):
        tag, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        chunks.setdefault(tag, data[at + 8:at + 8 + size])
        at += 8 + size + (size & 1)
    if b"fmt " not in chunks or b"data" not in chunks:
        raise ValueError("no fmt or data chunk")
    fmt = chunks[b"fmt "]
    encoding, channels, rate, _, block, bits = struct.unpack("<HHIIHH", fmt[:16])
    if encoding == WAV_PCM:
        frames = len(chunks[b"data"]) // max(1, channels * bits // 8)
    elif encoding in (WAV_MS_ADPCM, WAV_IMA_ADPCM):
        if b"fact" in chunks:
            frames = struct.unpack("<I", chunks[b"fact"][:4])[0]
        else:
            per_block = struct.unpack("<H", fmt[18:20])[0]
            frames = len(chunks[b"data"]) // block * per_block
    else:
        raise ValueError(f"encoding {encoding:#x}, which the game's WAV reader does not decode")
    return 1000.0 * frames / rate


def check_sounds(res, faults):
    try:
        ms = wav_milliseconds(os.path.join(res, CLICK))
        if ms >= 80:
            faults.append(f"{CLICK}: {ms:.0f} ms, a click should be under 80 ms")
    except (OSError, ValueError, struct.error) as e:
        faults.append(f"{CLICK}: unreadable ({e})")
    for rel in TONES + [PASS_CHIME]:
        path = os.path.join(res, rel)
        try:
            with open(path, "rb") as f:
                head = f.read(3)
        except OSError:
            faults.append(f"{rel}: missing")
            continue
        # An MP3 starts with an ID3 tag or a frame sync.
        if not (head == b"ID3" or (len(head) >= 2 and head[0] == 0xFF and head[1] & 0xE0 == 0xE0)):
            faults.append(f"{rel}: not an MP3")
    check_tones_distinct(res, faults)


def check_tones_distinct(res, faults):
    contents = []
    for rel in TONES:
        try:
            with open(os.path.join(res, rel), "rb") as f:
                contents.append(f.read())
        except OSError:
            return
    if len(set(contents)) != len(contents):
        faults.append("a/music: two dot tones are the same file")


def check_tables(res, faults):
    keys = []
    for rel in TABLES:
        try:
            root = ET.parse(os.path.join(res, rel)).getroot()
        except (OSError, ET.ParseError) as e:
            faults.append(f"{rel}: unreadable ({e})")
            return
        entries = [(e.get("key"), e.get("value")) for e in root]
        for k, v in entries:
            if not k or v is None:
                faults.append(f"{rel}: an entry lacks its key or value")
        keys.append([k for k, _ in entries])
    if len(keys) == 2 and sorted(keys[0]) != sorted(keys[1]):
        only = set(keys[0]) ^ set(keys[1])
        faults.append(f"string tables differ in keys: {sorted(only)}")


def check_fonts(res, faults):
    for rel in FONTS:
        try:
            with open(os.path.join(res, rel), "rb") as f:
                tag = f.read(4)
        except OSError:
            faults.append(f"{rel}: missing")
            continue
        if tag not in (b"\x00\x01\x00\x00", b"true", b"ttcf", b"OTTO"):
            faults.append(f"{rel}: not a TrueType/OpenType font")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    res = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "Resources")
    faults = []
    for check in (check_images, check_particles, check_sounds, check_tables, check_fonts):
        check(res, faults)
    for f in faults:
        print(f)
    print("resources: %d faults" % len(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
