#pragma once
// Makes level figures: from pictures drawn in square and half-square cells, and one-way
// lines on a figure that has none. A cell picture becomes a figure by its cells' sides;
// harder variants (patterns) add cell diagonals and keep or drop inner sides, and a
// mending pass makes every variant one-stroke again without touching the outline. The
// figure is scaled to fill the drawing area inside its margin, centred, on whole units.
// The pack's levels come from here (leveltool's PackGenerator, from levels/drawings/),
// and so does the puzzle of the day, in the game. The same picture, pattern and seed
// always give the same figure, on every platform: the choices come from our own Rng,
// the placing from plain arithmetic and rounding.
#include <cstdint>
#include <string>
#include <vector>

#include "rules/LevelFigure.h"

class Rng;

class LevelGenerator {
public:
    struct CellPicture {
        std::string title;
        // Top row first; '#' a full cell, 'J' 'L' '7' 'F' the half cell whose right angle
        // is at the bottom right, bottom left, top right, top left; anything else empty.
        std::vector<std::string> rows;
    };

    // What a variant adds to a cell picture's outline.
    struct Pattern {
        const char* name;
        bool innerSides;
        int slashes;      // 0 none, 1 on the light squares, 2 in every full cell
        int backslashes;  // likewise
        bool zigzag;      // with slashes 1: a diagonal in every cell, turned in every other one
    };
    static const std::vector<Pattern>& patterns();

    // The figure of the picture in that pattern, placed in the drawing area (dot ids and
    // line ids 0, 1, ... in the order they were made); false when the picture falls
    // apart or no mending makes it one-stroke. `seed` drives the mending's choices.
    // With `doubling` the mending adds only the lines that join its parts and makes
    // the figure one-stroke by tracing some of its own lines twice (the shortest such
    // choice: the postman's pairing of its odd dots), so the outline stays the picture.
    static bool cellFigure(const CellPicture& picture, const Pattern& pattern, uint64_t seed, LevelFigure& out,
                           bool doubling = false);

    // Scales the figure to fill the room inside the drawing area's margin and centres it
    // on the picture's middle, in whole units.
    static void fitToArea(LevelFigure& figure);

    // Passes every rule of the pack, and a finger dragged along a solution by the game's
    // touch rules traces it.
    static bool playable(const LevelFigure& figure);

    // The figure with `count` of its lines made one-way, each pointing the way the stroke
    // `stroke` (a solution of the figure, as dot ids) crosses it, so the figure stays
    // traceable; the lines are the first `count` of a shuffle by `rng`. False when a
    // chosen line is not on the stroke (the figure then has fewer one-way lines).
    static bool oneWayAlong(const LevelFigure& figure, const std::vector<int>& stroke, size_t count, Rng& rng,
                            LevelFigure& out);

    struct OneWayChoice {
        bool changed = false;  // false: no try was playable (or count was 0); keep the figure as it was
        LevelFigure figure;
        double score = 0;  // its difficulty (DifficultyMeasure) when changed
    };
    // Of `tries` choices of lines (oneWayAlong, from a generator seeded with `seed`), the
    // playable one with the most traps.
    static OneWayChoice withOneWayLines(const LevelFigure& figure, size_t count, uint64_t seed, int tries = 6);

    // Traps set where they bite: `twice` more lines traced twice, then `arrows` one-way
    // lines, each chosen of a few tries as the one that most lowers the chance that a
    // random stroke finishes (FinishChance, sampled with `walks` strokes). A line
    // traced twice keeps every dot's count of line ends even or odd as it was, so the
    // figure stays one-stroke; the arrows point the way one stroke over the figure
    // crosses each line, so that stroke still traces it. Lines traced twice get no
    // arrow, nor do lines another line crosses or too short for two arrowheads.
    // `changed` false when nothing could be placed.
    static OneWayChoice withTraps(const LevelFigure& figure, size_t arrows, size_t twice, uint64_t seed, int tries = 8,
                                  int walks = 700);
};
