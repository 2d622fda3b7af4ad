#include "rules/EulerSolver.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

struct Edge {
    int lineIndex;
    int other;
};

// Adjacency in line-id order; false when a line names a missing dot.
bool buildAdjacency(const LevelFigure& f, std::map<int, std::vector<Edge>>& adj)
{
    for (size_t i = 0; i < f.lines.size(); ++i) {
        const FigureLine& l = f.lines[i];
        if (!f.dotWithId(l.d1) || !f.dotWithId(l.d2))
            return false;
        adj[l.d1].push_back({int(i), l.d2});
        if (l.d1 != l.d2)
            adj[l.d2].push_back({int(i), l.d1});
    }
    return true;
}

int startDot(const std::map<int, std::vector<Edge>>& adj, int& oddCount)
{
    oddCount = 0;
    int firstOdd = -1;
    for (const auto& [id, edges] : adj) {
        if (edges.size() % 2 == 1) {
            ++oddCount;
            if (firstOdd < 0)
                firstOdd = id;
        }
    }
    return firstOdd >= 0 ? firstOdd : adj.begin()->first;
}

}  // namespace

std::vector<int> EulerSolver::solve(const LevelFigure& f)
{
    return solveFrom(f, -1);
}

std::vector<int> EulerSolver::solveFrom(const LevelFigure& f, int from)
{
    std::map<int, std::vector<Edge>> adj;
    if (f.lines.empty() || !buildAdjacency(f, adj))
        return {};
    int oddCount = 0;
    int start = startDot(adj, oddCount);
    if (oddCount != 0 && oddCount != 2)
        return {};
    if (from >= 0) {
        // A walk over every line from a given dot: that dot must be on a line, and
        // when two dots have odd degree it must be one of them.
        auto it = adj.find(from);
        if (it == adj.end() || (oddCount == 2 && it->second.size() % 2 == 0))
            return {};
        start = from;
    }

    // Hierholzer's walk with an explicit stack; each dot remembers how far into its
    // edge list it has looked, so the whole walk is linear in the number of lines.
    std::vector<bool> used(f.lines.size(), false);
    std::map<int, size_t> next;
    std::vector<int> stack{start}, path;
    while (!stack.empty()) {
        const int v = stack.back();
        std::vector<Edge>& edges = adj[v];
        size_t& k = next[v];
        while (k < edges.size() && used[edges[k].lineIndex])
            ++k;
        if (k == edges.size()) {
            path.push_back(v);
            stack.pop_back();
        } else {
            used[edges[k].lineIndex] = true;
            stack.push_back(edges[k].other);
        }
    }
    if (path.size() != f.lines.size() + 1)
        return {};  // the figure falls apart
    std::reverse(path.begin(), path.end());
    return path;
}

bool EulerSolver::isSolution(const LevelFigure& f, const std::vector<int>& stroke)
{
    if (f.lines.empty())
        return stroke.size() <= 1;
    if (stroke.size() != f.lines.size() + 1)
        return false;
    std::set<int> traced;
    for (size_t i = 0; i + 1 < stroke.size(); ++i) {
        const int a = stroke[i], b = stroke[i + 1];
        if (a == b)
            return false;  // the game never takes the same dot twice in a row
        auto it = std::find_if(f.lines.begin(), f.lines.end(), [&](const FigureLine& l) {
            return (l.d1 == a && l.d2 == b) || (l.d1 == b && l.d2 == a);
        });
        if (it == f.lines.end() || !traced.insert(it->id).second)
            return false;
    }
    return traced.size() == f.lines.size();
}
