#include "rules/LevelFigure.h"

#include <algorithm>
#include <map>
#include <utility>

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

const FigureLine* LevelFigure::untraceableLine(int* repeated) const
{
    std::map<std::pair<int, int>, int> seen;  // unordered dot pair -> the first line's id
    for (const FigureLine& l : lines) {
        if (l.d1 == l.d2) {
            if (repeated)
                *repeated = -1;
            return &l;
        }
        const auto [at, added] = seen.emplace(std::make_pair(std::min(l.d1, l.d2), std::max(l.d1, l.d2)), l.id);
        if (!added) {
            if (repeated)
                *repeated = at->second;
            return &l;
        }
    }
    return nullptr;
}

LevelFigure LevelFigure::fromLevel(const DralLevel& level)
{
    LevelFigure figure;
    figure.levelId = level.level_id;
    figure.dots.reserve(level.dotmap.size());
    for (const auto& [id, dot] : level.dotmap) {
        figure.dots.push_back({id, dot->position.x, dot->position.y});
    }
    figure.lines.reserve(level.linemap.size());
    for (const auto& [id, line] : level.linemap) {
        figure.lines.push_back({id, line->d1, line->d2, line->dir});
    }
    return figure;
}
