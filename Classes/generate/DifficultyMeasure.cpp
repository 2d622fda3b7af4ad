#include "generate/DifficultyMeasure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// Follows the strokes and hands every choice that needed luck to `luck(open, good)`:
// `open` lines a player could take, `good` of them still finishing. False when the
// figure has no stroke to follow; `stuck` counts strokes a blind finger strands.
// `goOn(walksDone)` after each stroke may end the walk early.
template <class Luck, class GoOn>
bool walkStrokes(const LevelFigure& figure, int walks, uint64_t seed, Luck luck, GoOn goOn, int& stuck)
{
    stuck = 0;
    if (figure.lines.empty() || walks <= 0 || EulerSolver::solve(figure).empty())
        return false;
    MixedTrail g(figure);
    const std::vector<int> starts = startsOf(g);
    Rng rng(seed);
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
                luck(open.size(), good.size());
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
        if (!goOn(w + 1))
            break;
    }
    return true;
}

}  // namespace

Difficulty DifficultyMeasure::measure(const LevelFigure& figure, int walks, uint64_t seed)
{
    Difficulty out;
    double bits = 0;
    int stuck = 0;
    const auto luck = [&bits](size_t open, size_t good) { bits += std::log2(double(open) / double(good)); };
    if (!walkStrokes(
            figure, walks, seed, luck, [](int) { return true; }, stuck))
        return out;
    out.traps = bits / walks;
    out.deadEndShare = double(stuck) / walks;
    out.score = out.traps + figure.lines.size() / 10.0;
    return out;
}

int64_t DifficultyMeasure::log2Fixed(uint32_t n)
{
    if (n < 2)
        return 0;
    int whole = 0;
    while ((n >> (whole + 1)) != 0)
        ++whole;
    // x = n / 2^whole in [1, 2), with 62 bits after the point; each squaring gives one
    // more bit of the fraction: when x*x reaches 2 the bit is 1 and x*x is halved.
    constexpr int kPoint = 62;
    unsigned __int128 x = (static_cast<unsigned __int128>(n) << kPoint) >> whole;
    const unsigned __int128 two = static_cast<unsigned __int128>(2) << kPoint;
    int64_t fraction = 0;
    for (int bit = 0; bit < kLogBits; ++bit) {
        x = (x * x) >> kPoint;
        fraction <<= 1;
        if (x >= two) {
            x >>= 1;
            fraction |= 1;
        }
    }
    return (int64_t(whole) << kLogBits) | fraction;
}

int64_t DifficultyMeasure::exactScore(const LevelFigure& figure, int walks, uint64_t seed)
{
    return exactScoreWithin(figure, INT64_MIN, INT64_MAX, walks, seed);
}

int64_t DifficultyMeasure::exactScoreWithin(const LevelFigure& figure, int64_t low, int64_t high, int walks,
                                            uint64_t seed)
{
    int64_t bits = 0;  // in units of 2^-kLogBits
    int stuck = 0;
    const auto luck = [&bits](size_t open, size_t good) {
        bits += log2Fixed(uint32_t(open)) - log2Fixed(uint32_t(good));
    };
    const int64_t perLines = int64_t(figure.lines.size()) * 100000;  // a tenth a line, in millionths
    // Millionths of the mean of `sum` bits over `count` strokes.
    const auto mean = [](int64_t sum, int count) {
        return int64_t((static_cast<__int128>(sum) * 1000000) / (static_cast<__int128>(count) << kLogBits));
    };
    const auto goOn = [&](int done) {
        // Bits only add up, so the strokes so far already bound the mean from below.
        if (high != INT64_MAX && perLines + mean(bits, walks) >= high)
            return false;
        if (low == INT64_MIN || (done != walks / 8 && done != walks / 4 && done != walks / 2))
            return true;
        // A figure whose first strokes needed far less luck than the band asks will not
        // reach it: after an eighth of the strokes even three times their mean stays
        // below it, after a quarter twice, after a half one and a half times.
        const int64_t sofar = mean(bits, done);
        const int64_t widened = done == walks / 8 ? 3 * sofar : done == walks / 4 ? 2 * sofar : sofar * 3 / 2;
        return perLines + widened >= low;
    };
    if (!walkStrokes(figure, walks, seed, luck, goOn, stuck))
        return 0;
    return perLines + mean(bits, walks);
}
