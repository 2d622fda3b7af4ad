/*
 * Flattens a level record into id-ordered lists of dots and lines, which the two queries then scan
 * from the front, so the first match wins.
 */
#include "rules/LevelFigure.h"

#include "data/DralLevel.h"

const FigureDot* LevelFigure::dotWithId(int id) const
{
    for (const FigureDot& d : dots) {
        if (d.id == id) {
            return &d;
        }
    }
    return nullptr;
}

bool LevelFigure::hasOneWayLines() const
{
    for (const FigureLine& l : lines) {
        if (l.oneWay) {
            return true;
        }
    }
    return false;
}

LevelFigure LevelFigure::fromLevel(const DralLevel& level)
{
    LevelFigure figure;
    figure.levelId = level.level_id;
    figure.dots.reserve(level.dotmap.size());
    // Coordinates and line ends are copied as plain values, so later changes to the level do not
    // reach the figure.
    for (const auto& [id, dot] : level.dotmap) {
        figure.dots.push_back({id, dot->position.x, dot->position.y});
    }
    figure.lines.reserve(level.linemap.size());
    for (const auto& [id, line] : level.linemap) {
        figure.lines.push_back({id, line->d1, line->d2, line->dir});
    }
    return figure;
}
