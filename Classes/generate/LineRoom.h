#pragma once
// How much of a line shows between its two dots. The dots' hit boxes cover the ends of
// every line; where they nearly meet, the line is a stub hidden under the finger that
// touches either dot, on a phone a finger cannot aim along it, and a figure of such
// lines looks like a grid of dots. The hard levels keep every line's open stretch at
// least kLeast long.
#include "rules/LevelFigure.h"

class LineRoom {
public:
    // 20 units between the boxes leaves a straight line at least 42 units showing
    // between the visible dots (46 px at a phone's 720 px width): a lattice of five
    // cells across the drawing area has room, one of six (5 units between the boxes)
    // has not.
    static constexpr float kLeast = 20.0f;

    // The length of the line from a's hit box edge to b's, in level units (0 when the
    // boxes meet or overlap along it).
    static float openStretch(const FigureDot& a, const FigureDot& b);
    // The shortest open stretch of any line of the figure; the id of that line in
    // `lineId` when given (-1 when the figure has no lines, which gives a large value).
    static float least(const LevelFigure& figure, int* lineId = nullptr);
    // Whether every line's open stretch is at least kLeast, for a figure on whole units,
    // in integers only (no square root), so the answer is the same on every platform.
    // False for a dot off the whole units or a line naming a missing dot.
    static bool everyLineHasRoom(const LevelFigure& figure);
};
