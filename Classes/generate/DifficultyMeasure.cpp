#include "generate/DifficultyMeasure.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "generate/Rng.h"
#include "rules/EulerSolver.h"
#include "rules/MixedTrail.h"

namespace {

// Correct starts: the dots a stroke over the whole figure can start at, by dense index.
std::vector<int> startsOf(MixedTrail& trail)
{
    std::vector<int> starts;
    for (int v = 0; v < trail.dotCount(); ++v) {
        if (!trail.arcs(v).empty() && trail.canFinishFrom(v))
            starts.push_back(v);
    }
    return starts;
}

// After tracing `line` to `to`, can the untraced rest still be finished from `to`
// (honouring the one-way lines)?
bool finishes(MixedTrail& trail, int line, int to)
{
    trail.setTraced(line, true);
    const bool ok = trail.canFinishFrom(to);
    trail.setTraced(line, false);
    return ok;
}

}  // namespace

Difficulty DifficultyMeasure::measure(const LevelFigure& figure, int walks, uint64_t seed)
{
    Difficulty out;
    if (figure.lines.empty() || walks <= 0 || EulerSolver::solve(figure).empty())
        return out;
    MixedTrail g(figure);
    const std::vector<int> starts = startsOf(g);
    Rng rng(seed);
    double bits = 0;
    int stuck = 0;
    std::vector<MixedTrail::Arc> open, good;
    for (int w = 0; w < walks; ++w) {
        for (int line = 0; line < g.lineCount(); ++line)
            g.setTraced(line, false);
        int at = starts[size_t(rng.below(int(starts.size())))];
        bool blind = true;  // this stroke has not yet taken a choice that strands lines
        for (int left = g.lineCount(); left > 0; --left) {
            open.clear();
            good.clear();
            for (const MixedTrail::Arc& a : g.arcs(at)) {
                if (g.canTake(a.line, at))
                    open.push_back(a);
            }
            // From a correct start every choice kept to the lines that still finish,
            // so a single open line always finishes.
            for (const MixedTrail::Arc& a : open) {
                if (open.size() == 1 || finishes(g, a.line, a.other))
                    good.push_back(a);
            }
            if (good.size() < open.size()) {
                bits += std::log2(double(open.size()) / double(good.size()));
                // A finger choosing blindly would have taken a stranding line this often.
                if (blind && rng.below(int(open.size())) >= int(good.size())) {
                    blind = false;
                    ++stuck;
                }
            }
            const MixedTrail::Arc pick = good[size_t(rng.below(int(good.size())))];
            g.setTraced(pick.line, true);
            at = pick.other;
        }
    }
    out.traps = bits / walks;
    out.deadEndShare = double(stuck) / walks;
    out.score = out.traps + figure.lines.size() / 10.0;
    return out;
}
