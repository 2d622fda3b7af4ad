/*
 * Measures how much of a figure's lines stays clear of the square boxes around their end dots. One
 * route works in floats and reports the shortest stretch with its line; the other gives a yes or
 * no in whole numbers. They part on a line whose dot is missing: the float route passes over it,
 * the integer route refuses the figure.
 */
#include "generate/LineRoom.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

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
    // With dx 30 and dy 40 the length is 50, so each box hides half * 50 / 40, a quarter more than
    // on a straight line.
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

bool LineRoom::everyLineHasRoom(const LevelFigure& figure)
{
    // open = length - length * box / m, where m is the larger component: open >= kLeast
    // exactly when length * (m - box) >= kLeast * m, squared.
    constexpr int64_t kBox = int64_t(kDralDotImageSize), kRoom = int64_t(kLeast);
    static_assert(float(kBox) == kDralDotImageSize && float(kRoom) == kLeast, "whole units");
    for (const FigureLine& l : figure.lines) {
        const FigureDot *a = figure.dotWithId(l.d1), *b = figure.dotWithId(l.d2);
        if (!a || !b || a->x != std::floor(a->x) || a->y != std::floor(a->y) || b->x != std::floor(b->x) ||
            b->y != std::floor(b->y))
            return false;
        const int64_t dx = std::llabs(int64_t(b->x) - int64_t(a->x)), dy = std::llabs(int64_t(b->y) - int64_t(a->y));
        const int64_t m = std::max(dx, dy);
        // The first test must come before the squares, which would make a negative m - kBox look
        // positive. On a straight line m * m cancels, leaving m - kBox >= kRoom.
        if (m <= kBox || (dx * dx + dy * dy) * (m - kBox) * (m - kBox) < kRoom * kRoom * m * m)
            return false;
    }
    return true;
}
