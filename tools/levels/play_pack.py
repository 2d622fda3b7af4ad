#!/usr/bin/env python3
"""Plays every level of the built pack through the real game, headless.

For each level the solution stroke printed by `leveltool verify` is dragged along its
straight lines in 4-pixel steps, at the dot positions the game itself reports in a
scene dump, and the run must end with the level marked passed and the stroke stored
as its answer. This checks the pack against the game page, not against our model of
it. Slow (about a second a level); not part of the test suite.

usage: tools/levels/play_pack.py BUILD_DIR [WIDTHxHEIGHT ...]   (default 640x1136 720x1280)
"""
import json
import math
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile


def solution_strokes(build):
    pack = os.path.join(build, 'Resources', 'dral_0_2.db')
    out = subprocess.run([os.path.join(build, 'bin', 'leveltool'), 'verify', pack],
                         capture_output=True, text=True).stdout
    # verify lists each category's levels in play order; the game opens a level by its
    # place in that order, whatever seq the pack gave it.
    places = {}
    for line in out.splitlines():
        if line.startswith('level ') and '; stroke ' in line:
            w = line.split()
            stroke_text = line.split('; stroke ')[1].split(';')[0]  # the difficulty follows
            stroke = [int(x) for x in stroke_text.split() if x != 'none']
            cat = int(w[3])
            places[cat] = places.get(cat, -1) + 1
            yield int(w[1]), cat, places[cat], stroke


def run_game(build, size, cat, index, script, work):
    data = os.path.join(work, 'data')
    shutil.rmtree(data, ignore_errors=True)
    path = os.path.join(work, 'script.txt')
    with open(path, 'w') as f:
        f.write(script)
    r = subprocess.run([os.path.join(build, 'bin', 'onestroke'), '--headless', '--size', size,
                        '--data-dir', data, '--level', '%d:%d' % (cat, index), '--script', path,
                        '--screenshot-dir', work],
                       env=dict(os.environ, SDL_AUDIODRIVER='dummy'), capture_output=True, text=True)
    return r.returncode, data


def dot_centres(dump_path):
    centres = {}

    def walk(node):
        name = node.get('name', '')
        if name.startswith('dot:'):
            x, y, w, h = node['box']
            centres[int(name[4:])] = (x + w / 2, y + h / 2)
        for child in node.get('children', []):
            walk(child)

    with open(dump_path) as f:
        walk(json.load(f))
    return centres


def drag_script(points):
    lines = ['wait 1', 'down %.2f %.2f' % points[0]]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        steps = max(1, math.ceil(math.hypot(x1 - x0, y1 - y0) / 4))
        lines += ['move %.2f %.2f' % (x0 + (x1 - x0) * k / steps, y0 + (y1 - y0) * k / steps)
                  for k in range(1, steps + 1)]
    lines += ['up %.2f %.2f' % points[-1], 'wait 0.5']
    return '\n'.join(lines) + '\n'


def play(build, size, level, work):
    level_id, cat, index, stroke = level
    run_game(build, size, cat, index, 'wait 1\ndump dots\n', work)
    centres = dot_centres(os.path.join(work, 'dots.json'))
    status, data = run_game(build, size, cat, index, drag_script([centres[i] for i in stroke]), work)
    db = sqlite3.connect(os.path.join(data, 'dral_0_2.db'))
    passed, answer = db.execute('select passed, answer from drallevel where level_id = ?',
                                (level_id,)).fetchone()
    db.close()
    got = [e['id'] for e in json.loads(answer)] if answer else None
    return status == 0 and passed == 1 and got == stroke


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build = sys.argv[1]
    sizes = sys.argv[2:] or ['640x1136', '720x1280']
    levels = list(solution_strokes(build))
    failed = 0
    with tempfile.TemporaryDirectory(prefix='onestroke-play-') as work:
        for size in sizes:
            bad = [lv[0] for lv in levels if not play(build, size, lv, work)]
            failed += len(bad)
            print('%s: %d levels played, %d failed %s' % (size, len(levels), len(bad), bad or ''))
    return 1 if failed or not levels else 0


if __name__ == '__main__':
    sys.exit(main())
