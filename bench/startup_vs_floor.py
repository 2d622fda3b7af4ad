#!/usr/bin/env python3
"""Start-up against its floor, side by side in one run.

Times, in alternating pairs so that a busy spell of the machine hits both alike:
  game:  build/bin/onestroke --headless with a script of one line, "shot first":
         from the start of the process to the first menu frame saved, and its exit;
  floor: build/bin/floor_sdl, a plain SDL2 program that loads one PNG and one label,
         draws them and saves the frame.
Both save their frame with the same PNG writer (the engine's), so the ratio compares
the starts, not PNG encoders. Both are warm (one untimed run each first; the game's data
folder already holds its copy of the level pack). Prints the medians and their ratio
(goal: at most 1.3, headless and in a window), and checks that the game's first shot shows the menu
rather than a black frame. --window does the same in a window (a display is needed;
Xvfb will do). --smoke runs each side once, to show the benchmark still runs.

    python3 bench/startup_vs_floor.py [--rounds N] [--build DIR] [--window] [--smoke] [--other DIR]

--other DIR times the game of a second build (the tree before a change) in the same
turns, against the same floor, so that before and after meet the same load.
"""
import argparse
import os
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def png_rows(path):
    """The rows of an 8-bit RGB or RGBA PNG, unfiltered, as bytes, and the channels."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError("unexpected PNG format")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + pred) & 255
        rows.append(bytes(line))
        previous = line
    return rows, channels


def lit_share(path):
    """Share of pixels that are not black."""
    rows, channels = png_rows(path)
    lit = total = 0
    for row in rows[::8]:
        for x in range(0, len(row) - 2, channels * 8):
            total += 1
            lit += row[x] + row[x + 1] + row[x + 2] > 30
    return lit / max(1, total)


def timed(command):
    start = time.perf_counter()
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    elapsed = (time.perf_counter() - start) * 1000
    if done.returncode != 0:
        sys.exit("failed (%d): %s" % (done.returncode, " ".join(command)))
    return elapsed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=21)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--window", action="store_true", help="in a window rather than headless")
    parser.add_argument("--smoke", action="store_true", help="one round, figures not judged")
    parser.add_argument("--other", help="a second build whose game is timed in the same turns")
    args = parser.parse_args()
    if args.smoke:
        args.rounds = 1
    game = os.path.join(args.build, "bin", "onestroke")
    floor = os.path.join(args.build, "bin", "floor_sdl")
    other = os.path.join(args.other, "bin", "onestroke") if args.other else None
    for binary in (game, floor) + ((other,) if other else ()):
        if not os.path.exists(binary):
            sys.exit("%s is missing: cmake --build build --target onestroke floor_sdl" % binary)

    with tempfile.TemporaryDirectory(prefix="onestroke-start-") as tmp:
        script = os.path.join(tmp, "first.txt")
        with open(script, "w") as f:
            f.write("shot first\n")
        shots = os.path.join(tmp, "shots")
        surface = ["--size", "720x1280"] if args.window else ["--headless"]
        game_cmd = [game] + surface + ["--lang", "en", "--data-dir", os.path.join(tmp, "data"), "--script",
                                       script, "--screenshot-dir", shots]
        floor_cmd = [floor] + (["--window"] if args.window else []) + [os.path.join(ROOT, "Resources"),
                                                                        os.path.join(tmp, "floor.png")]
        env_note = "SDL_AUDIODRIVER=%s" % os.environ.get("SDL_AUDIODRIVER", "(unset)")
        # The other build on a data folder of its own, so neither finds the other's notes.
        other_cmd = [other if a == game else a for a in game_cmd] if other else None
        if other_cmd:
            other_cmd[other_cmd.index(os.path.join(tmp, "data"))] = os.path.join(tmp, "other-data")

        # Not counted: the first start copies the level pack, the second examines that
        # copy and notes it as sound; a warm start is the third and any after it.
        for command in [game_cmd, game_cmd, floor_cmd] + ([other_cmd, other_cmd] if other_cmd else []):
            timed(command)
        games, floors, others = [], [], []
        for _ in range(args.rounds):
            games.append(timed(game_cmd))
            floors.append(timed(floor_cmd))
            if other_cmd:
                others.append(timed(other_cmd))
        share = lit_share(os.path.join(shots, "first.png"))

    g, fl = statistics.median(games), statistics.median(floors)
    ratio = g / fl
    goal = 1.3
    mode = "in a window" if args.window else "headless"
    print("start to first menu frame, %s, warm; medians of %d alternating runs (%s)" % (mode, args.rounds, env_note))
    print("  game  (onestroke, script 'shot first'):          %7.1f ms  (min %.1f, max %.1f)" %
          (g, min(games), max(games)))
    print("  floor (floor_sdl: one PNG, one label, one frame): %7.1f ms  (min %.1f, max %.1f)" %
          (fl, min(floors), max(floors)))
    if others:
        o = statistics.median(others)
        print("  other (%s):  %7.1f ms  (min %.1f, max %.1f), ratio %.2f" %
              (args.other, o, min(others), max(others), o / fl))
    if args.smoke:
        print("  ratio %.2f (a smoke run: not judged)" % ratio)
    else:
        print("  ratio %.2f (goal <= %.2f: %s)" % (ratio, goal, "met" if ratio <= goal else "NOT met"))
    print("  first shot: %.0f%% of the frame lit (%s)" % (share * 100, "the menu" if share > 0.02 else "BLACK"))
    if share <= 0.02:
        sys.exit("the game's first frame is black")


if __name__ == "__main__":
    main()
