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

    // A figure this big is a puzzle of its own only when it is more than another's
    // dots with a line or two moved: two such figures on one dot layout (turned,
    // mirrored, scaled, moved) must differ in at least a third of their lines.
    static constexpr size_t kNearCopyMinLines = 10;

    // The most lines the two figures share under any mapping of a's dots onto b's
    // (turning, mirroring, scaling, moving); -1 when the dot layouts differ.
    static int sharedLines(const LevelFigure& a, const LevelFigure& b, double tolerance = 0.1);
    // Both have kNearCopyMinLines lines or more, the same dot layout, and fewer than a
    // third of the lines of the larger differ. Identical figures are near copies too.
    static bool nearCopy(const LevelFigure& a, const LevelFigure& b, double tolerance = 0.1);
    // Every pair of near copies in the list.
    static std::vector<Pair> nearCopies(const std::vector<LevelFigure>& figures, double tolerance = 0.1);
};
