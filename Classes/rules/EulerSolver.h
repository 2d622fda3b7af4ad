#pragma once
// Finds one stroke that traces every line of a figure exactly once (an Euler path),
// as the list of dot ids the finger passes in order. Deterministic: it starts at the
// lowest-id dot of odd degree (or the lowest-id dot on a line when all degrees are
// even) and prefers lower line ids, so the same figure always gives the same stroke.
#include <vector>

#include "rules/LevelFigure.h"

class EulerSolver {
public:
    // Empty when no single stroke exists (no lines, a line to a missing dot, the
    // figure falls apart, or more than two dots of odd degree).
    static std::vector<int> solve(const LevelFigure& figure);
    // The same, for a stroke that must start at dot `from` (any dot when negative);
    // empty when no single stroke over every line starts there.
    static std::vector<int> solveFrom(const LevelFigure& figure, int from);

    // Whether `stroke` traces every line of the figure exactly once, going only along
    // lines between consecutive dots. Pairs joined by more than one line count as
    // the one line the game would take, so such figures never pass.
    static bool isSolution(const LevelFigure& figure, const std::vector<int>& stroke);
};
