#pragma once
// How much of a line a finger can follow between its two dots. The dots' hit boxes
// cover the ends of every line; a line whose stretch between the boxes is shorter than
// a fingertip is one the player cannot see under a finger at phone size, let alone aim
// along, so the shipped figures keep every line's open stretch at least kLeast long.
#include "data/LevelFigure.h"

class LineRoom {
public:
    // Half a dot's hit box: about 40 px at a phone's 720 px width, the width of a
    // fingertip's touch.
    static constexpr float kLeast = 20.0f;

    // The length of the line from a's hit box edge to b's, in level units (0 when the
    // boxes meet or overlap along it).
    static float openStretch(const FigureDot& a, const FigureDot& b);
    // The shortest open stretch of any line of the figure; the id of that line in
    // `lineId` when given (-1 when the figure has no lines, which gives a large value).
    static float least(const LevelFigure& figure, int* lineId = nullptr);
};
