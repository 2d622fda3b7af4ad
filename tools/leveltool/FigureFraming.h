#pragma once
// Where a figure sits in the drawing area. The picture spans x 20..620, y 0..600 at the
// design width, so its middle is (320, 300). A figure whose dots are off that middle looks
// carelessly hung, and one whose edge dots crowd the frame leaves the finger no room
// around them: the box around the dot centres must be centred and keep a margin of a
// visible dot's radius plus a finger's slack from the picture's edge.
#include <string>
#include <vector>

#include "LevelFigure.h"

struct FramingResult {
    const char* rule = "";  // "centred" or "margin"
    bool pass = true;
    std::string detail;  // why it failed, "" when it passed
};

struct FramingArea {
    float centreX = 320;
    float centreY = 300;
    float pictureLeft = 20;
    float pictureRight = 620;
    float pictureBottom = 0;
    float pictureTop = 600;
    float centreSlack = 4;   // units the box's middle may stray from the picture's middle
    float dotRadius = 26;    // radius of the visible dot in the dot image
    float fingerSlack = 22;  // room a finger needs beyond the visible dot
};

class FigureFraming {
public:
    // "centred" then "margin".
    static std::vector<FramingResult> check(const LevelFigure& figure, const FramingArea& area = FramingArea());
};
