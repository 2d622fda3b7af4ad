#include "rules/StrokeHint.h"

#include <algorithm>
#include <set>
#include <utility>

#include "rules/EulerSolver.h"

namespace {

// Traced as often as the line must be.
bool isDone(const std::vector<int>& lines, const FigureLine& line)
{
    return std::count(lines.begin(), lines.end(), line.id) >= line.passes();
}

// Two lines joining the same two dots: the game only ever takes the first.
bool hasDoubledPair(const LevelFigure& figure)
{
    std::set<std::pair<int, int>> pairs;
    for (const FigureLine& l : figure.lines) {
        if (!pairs.insert({std::min(l.d1, l.d2), std::max(l.d1, l.d2)}).second)
            return true;
    }
    return false;
}

}  // namespace

std::vector<int> StrokeHint::finish(const LevelFigure& figure, const std::vector<int>& dots,
                                    const std::vector<int>& lines)
{
    if (lines.size() >= figure.passCount())
        return {};
    std::vector<int> rest = dots.empty() ? EulerSolver::solve(figure) : EulerSolver::finish(figure, lines, dots.back());
    if (rest.empty())
        return {};
    // The solver may walk a doubled line whose first copy is traced already, which the
    // game would refuse: the whole stroke must be one the game takes.
    std::vector<int> whole = dots;
    whole.insert(whole.end(), rest.begin() + (dots.empty() ? 0 : 1), rest.end());
    if (!EulerSolver::isSolution(figure, whole))
        return {};
    return rest;
}

// Without doubled lines the solver's answer is the game's; with them the whole stroke
// is checked against the game's rules (see finish).
bool StrokeHint::canFinish(const LevelFigure& figure, const std::vector<int>& dots, const std::vector<int>& lines)
{
    if (lines.size() >= figure.passCount())
        return true;
    if (hasDoubledPair(figure))
        return !finish(figure, dots, lines).empty();
    return dots.empty() ? !EulerSolver::startDots(figure).empty() : EulerSolver::canFinish(figure, lines, dots.back());
}

// Whether the stroke's first `k` dots (and the lines between them) can be finished.
bool StrokeHint::canFinishPrefix(const LevelFigure& figure, const std::vector<int>& dots, const std::vector<int>& lines,
                                 size_t k)
{
    const std::vector<int> d(dots.begin(), dots.begin() + std::ptrdiff_t(k));
    const size_t traced = std::min(lines.size(), k > 0 ? k - 1 : 0);
    const std::vector<int> l(lines.begin(), lines.begin() + std::ptrdiff_t(traced));
    return canFinish(figure, d, l);
}

// A stroke that can be finished still can after its last step is taken back (that
// step and the old finish are a finish), so the longest finishable beginning of the
// stroke is found by halving.
int StrokeHint::stepsBack(const LevelFigure& figure, const std::vector<int>& dots, const std::vector<int>& lines)
{
    if (canFinish(figure, dots, lines))
        return 0;
    if (!canFinishPrefix(figure, dots, lines, 0))
        return -1;
    size_t good = 0, bad = dots.size();  // the first `good` dots can be finished, the first `bad` cannot
    while (bad - good > 1) {
        const size_t mid = good + (bad - good) / 2;
        if (canFinishPrefix(figure, dots, lines, mid))
            good = mid;
        else
            bad = mid;
    }
    return int(dots.size() - good);
}

StrokeHint StrokeHint::forStroke(const LevelFigure& figure, const std::vector<int>& dots, const std::vector<int>& lines)
{
    StrokeHint hint;
    if (lines.size() >= figure.passCount() && !dots.empty())
        return hint;
    const std::vector<int> rest = finish(figure, dots, lines);
    if (rest.empty()) {
        const int back = stepsBack(figure, dots, lines);
        if (back > 0) {
            hint.kind = Kind::Undo;
            hint.undoSteps = back;
        }
        return hint;
    }
    if (dots.empty()) {
        hint.kind = Kind::Start;
        hint.dot = rest.front();
        return hint;
    }
    hint.kind = Kind::NextLine;
    hint.dot = rest[1];
    for (const FigureLine& l : figure.lines) {
        if (!isDone(lines, l) &&
            ((l.d1 == dots.back() && l.d2 == hint.dot) || (l.d2 == dots.back() && l.d1 == hint.dot))) {
            hint.line = l.id;
            break;
        }
    }
    return hint;
}
