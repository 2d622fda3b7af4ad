#include "rules/LevelFigure.h"

#include <algorithm>
#include <utility>
#include <vector>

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

bool LevelFigure::hasTwiceLines() const
{
    return std::any_of(lines.begin(), lines.end(), [](const FigureLine& l) { return l.twice; });
}

size_t LevelFigure::passCount() const
{
    size_t steps = 0;
    for (const FigureLine& l : lines) {
        steps += size_t(l.passes());
    }
    return steps;
}

const FigureLine* LevelFigure::untraceableLine(int* repeated) const
{
    // The first line, in order, that joins a dot to itself or joins two dots an earlier
    // line joins. Sorted pairs rather than a map: every level is checked at the start.
    size_t first = lines.size();
    std::vector<std::pair<std::pair<int, int>, size_t>> pairs;  // unordered dot pair, line's place
    pairs.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const FigureLine& l = lines[i];
        if (l.d1 == l.d2) {
            first = i;
            break;  // no line after it comes first
        }
        pairs.push_back({{std::min(l.d1, l.d2), std::max(l.d1, l.d2)}, i});
    }
    std::sort(pairs.begin(), pairs.end());
    size_t earlier = lines.size();  // the line the first repeat repeats
    for (size_t k = 1; k < pairs.size(); ++k) {
        // Within a pair's run the places ascend: the second is the run's first repeat.
        if (pairs[k].first == pairs[k - 1].first && (k < 2 || pairs[k - 2].first != pairs[k].first) &&
            pairs[k].second < first) {
            first = pairs[k].second;
            earlier = pairs[k - 1].second;
        }
    }
    if (first == lines.size())
        return nullptr;
    // Not a line to itself: then the run above found it, and its earlier line.
    if (repeated)
        *repeated = lines[first].d1 == lines[first].d2 ? -1 : lines[earlier].id;
    return &lines[first];
}
