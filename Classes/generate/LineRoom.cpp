#include "generate/LineRoom.h"

#include <algorithm>
#include <cmath>

#include "rules/DralGeometry.h"

float LineRoom::openStretch(const FigureDot& a, const FigureDot& b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::hypot(dx, dy);
    if (length <= 0)
        return 0;
    // A ray from a square's centre leaves it where its larger component reaches the
    // half side.
    const float half = kDralDotImageSize / 2;
    const float inBox = half * length / std::max(std::fabs(dx), std::fabs(dy));
    return std::max(0.0f, length - 2 * inBox);
}

float LineRoom::least(const LevelFigure& figure, int* lineId)
{
    float least = 1e9f;
    if (lineId)
        *lineId = -1;
    for (const FigureLine& l : figure.lines) {
        const FigureDot *a = figure.dotWithId(l.d1), *b = figure.dotWithId(l.d2);
        if (!a || !b)
            continue;
        const float open = openStretch(*a, *b);
        if (open < least) {
            least = open;
            if (lineId)
                *lineId = l.id;
        }
    }
    return least;
}
