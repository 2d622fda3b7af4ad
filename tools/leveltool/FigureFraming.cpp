/*
 * Reduces a figure to the box around its dot centres, then judges the box's middle and its
 * tightest gap to the frame separately, so one failure doesn't hide the other.
 */
#include "FigureFraming.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

struct Box {
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// Starts from the first dot, not from zero, which would stretch the box to the origin; the figure
// must have a dot, so check() returns early on an empty one.
Box boxOf(const LevelFigure& f)
{
    Box b{f.dots.front().x, f.dots.front().x, f.dots.front().y, f.dots.front().y};
    for (const FigureDot& d : f.dots) {
        b.minX = std::min(b.minX, d.x);
        b.maxX = std::max(b.maxX, d.x);
        b.minY = std::min(b.minY, d.y);
        b.maxY = std::max(b.maxY, d.y);
    }
    return b;
}

std::string number(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

}  // namespace

std::vector<FramingResult> FigureFraming::check(const LevelFigure& f, const FramingArea& area)
{
    FramingResult centred{"centred", true, ""};
    FramingResult margin{"margin", true, ""};
    if (f.dots.empty())
        return {centred, margin};  // "connected" judges an empty figure
    const Box b = boxOf(f);
    const float cx = (b.minX + b.maxX) / 2, cy = (b.minY + b.maxY) / 2;
    // Each axis is judged alone and the slack itself still passes: by default a middle at 324,296
    // is accepted.
    if (std::fabs(cx - area.centreX) > area.centreSlack || std::fabs(cy - area.centreY) > area.centreSlack) {
        centred.pass = false;
        centred.detail = "middle at " + number(cx) + "," + number(cy) + ", not within " + number(area.centreSlack) +
                         " of " + number(area.centreX) + "," + number(area.centreY);
    }
    // By default 26 + 22 = 48, so centres may span x 68 to 572 and y 48 to 552, limits included.
    const float need = area.dotRadius + area.fingerSlack;
    // Negative when a dot centre lies outside the picture.
    const float room = std::min(
        {b.minX - area.pictureLeft, area.pictureRight - b.maxX, b.minY - area.pictureBottom, area.pictureTop - b.maxY});
    if (room < need) {
        margin.pass = false;
        margin.detail = "an edge dot is " + number(room) + " from the frame, less than " + number(need);
    }
    return {centred, margin};
}
