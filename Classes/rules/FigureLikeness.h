#pragma once
// Whether two levels show the same figure: the same dots and lines after turning,
// mirroring, scaling and moving one of them. A player who has drawn a square with one
// diagonal has learnt nothing new from a diamond with one diagonal, so the pack keeps
// only one of them.
#include <string>
#include <vector>

#include "rules/LevelFigure.h"

class FigureLikeness {
public:
    // `tolerance` is in units of the figures' root-mean-square dot distance from their
    // centroid; dots this close after the mapping count as the same dot.
    static bool same(const LevelFigure& a, const LevelFigure& b, double tolerance = 0.1);

    struct Pair {
        size_t first = 0, second = 0;  // indexes into the list, first < second
    };
    // Every pair of figures in the list that are the same figure.
    static std::vector<Pair> repeats(const std::vector<LevelFigure>& figures, double tolerance = 0.1);
};
