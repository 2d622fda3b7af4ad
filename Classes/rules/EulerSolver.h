#pragma once
// Finds one stroke that traces every line of a figure as often as it must be (an Euler
// path, a twice line counted as two lines between the same dots), as the list of dot
// ids the finger passes in order, one-way lines only from their first dot to their
// second. Deterministic: it starts at the lowest-id dot of odd
// degree that allows a stroke (or the lowest-id dot on a line when all degrees are
// even) and prefers lower line ids, so the same figure always gives the same stroke.
// Figures with one-way lines are solved through MixedTrail.
#include <vector>

#include "rules/LevelFigure.h"

class EulerSolver {
public:
    // Empty when no single stroke exists (no lines, a line to a missing dot, the
    // figure falls apart, more than two dots of odd degree, or the one-way lines
    // allow no order), and when the game could not trace one: a line from a dot to
    // itself, or two lines joining the same two dots (LevelFigure::untraceableLine).
    static std::vector<int> solve(const LevelFigure& figure);

    // The rest of a stroke in progress: standing on dot `atDot` with the lines of
    // `tracedLineIds` traced (a twice line's id once for each pass), the dot ids of a stroke over every other line,
    // `atDot` first (just `atDot` when nothing is left). Empty when the stroke cannot be finished, or the figure has a
    // line the game cannot trace (as for solve).
    static std::vector<int> finish(const LevelFigure& figure, const std::vector<int>& tracedLineIds, int atDot);
    static bool canFinish(const LevelFigure& figure, const std::vector<int>& tracedLineIds, int atDot);

    // The dots, in ascending id, at which a stroke over the whole figure can start; none
    // for a figure with a line the game cannot trace.
    static std::vector<int> startDots(const LevelFigure& figure);

    // Whether `stroke` traces every line of the figure as often as it must be (twice
    // lines two times, others once), going only along lines between consecutive dots
    // and one-way lines their way. Pairs joined by more than one line count as
    // the one line the game would take, and no step stays on a dot, so figures with a
    // line the game cannot trace never pass, as solve finds no stroke for them.
    static bool isSolution(const LevelFigure& figure, const std::vector<int>& stroke);
};
