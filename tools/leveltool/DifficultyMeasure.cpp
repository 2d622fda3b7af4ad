#include "DifficultyMeasure.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "Rng.h"
#include "rules/EulerSolver.h"

namespace {

struct Arc {
    int line;   // index into the figure's lines
    int other;  // dense index of the dot at the far end
};

// The figure as dense adjacency lists, so a walk works on plain vectors.
class WalkGraph {
public:
    explicit WalkGraph(const LevelFigure& f)
    {
        std::map<int, int> index;
        for (const FigureDot& d : f.dots)
            index.emplace(d.id, int(index.size()));
        m_adj.resize(index.size());
        m_lines = int(f.lines.size());
        for (size_t i = 0; i < f.lines.size(); ++i) {
            const int a = index[f.lines[i].d1], b = index[f.lines[i].d2];
            m_adj[size_t(a)].push_back({int(i), b});
            m_adj[size_t(b)].push_back({int(i), a});
            m_ends.push_back({a, b});
        }
    }

    // Correct starts: the two odd dots, or every dot when all degrees are even.
    std::vector<int> starts() const
    {
        std::vector<int> odd, any;
        for (size_t i = 0; i < m_adj.size(); ++i) {
            if (m_adj[i].empty())
                continue;
            any.push_back(int(i));
            if (m_adj[i].size() % 2)
                odd.push_back(int(i));
        }
        return odd.empty() ? any : odd;
    }

    // After tracing `line` to `to`, can the untraced rest still be finished from `to`?
    // With a correct start the parity always allows it, so only reach matters: every
    // untraced line must hang together with `to`.
    bool finishes(std::vector<char>& traced, int line, int to, int left)
    {
        if (left == 0)
            return true;
        traced[size_t(line)] = 1;
        m_seen.assign(m_adj.size(), 0);
        m_stack.assign(1, to);
        m_seen[size_t(to)] = 1;
        int reached = 0;
        while (!m_stack.empty()) {
            const int at = m_stack.back();
            m_stack.pop_back();
            for (const Arc& a : m_adj[size_t(at)]) {
                if (traced[size_t(a.line)])
                    continue;
                ++reached;  // every untraced line is met from both ends
                if (!m_seen[size_t(a.other)]) {
                    m_seen[size_t(a.other)] = 1;
                    m_stack.push_back(a.other);
                }
            }
        }
        traced[size_t(line)] = 0;
        return reached == 2 * left;
    }

    const std::vector<Arc>& arcs(int dot) const { return m_adj[size_t(dot)]; }
    int lines() const { return m_lines; }

private:
    std::vector<std::vector<Arc>> m_adj;
    std::vector<std::pair<int, int>> m_ends;
    std::vector<char> m_seen;
    std::vector<int> m_stack;
    int m_lines = 0;
};

}  // namespace

Difficulty DifficultyMeasure::measure(const LevelFigure& figure, int walks, uint64_t seed)
{
    Difficulty out;
    if (figure.lines.empty() || walks <= 0 || EulerSolver::solve(figure).empty())
        return out;
    WalkGraph g(figure);
    const std::vector<int> starts = g.starts();
    Rng rng(seed);
    double bits = 0;
    int stuck = 0;
    std::vector<char> traced(size_t(g.lines()), 0);
    std::vector<Arc> open, good;
    for (int w = 0; w < walks; ++w) {
        std::fill(traced.begin(), traced.end(), 0);
        int at = starts[size_t(rng.below(int(starts.size())))];
        bool blind = true;  // this stroke has not yet taken a choice that strands lines
        for (int left = g.lines(); left > 0; --left) {
            open.clear();
            good.clear();
            for (const Arc& a : g.arcs(at)) {
                if (!traced[size_t(a.line)])
                    open.push_back(a);
            }
            for (const Arc& a : open) {
                if (open.size() == 1 || g.finishes(traced, a.line, a.other, left - 1))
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
            const Arc pick = good[size_t(rng.below(int(good.size())))];
            traced[size_t(pick.line)] = 1;
            at = pick.other;
        }
    }
    out.traps = bits / walks;
    out.deadEndShare = double(stuck) / walks;
    out.score = out.traps + figure.lines.size() / 10.0;
    return out;
}
