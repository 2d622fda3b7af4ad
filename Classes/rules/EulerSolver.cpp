#include "rules/EulerSolver.h"

#include <algorithm>
#include <map>

#include "rules/MixedTrail.h"

namespace {

// A line as seen from one of its dots. The entries at both ends share lineIndex, the position in
// the figure's line list, so marking it used closes the line from either side.
struct Edge {
    int lineIndex;
    int other;
};

// Adjacency in line-id order, a twice line as two lines side by side (its passes are
// numbered on from the figure's lines); false when a line names a missing dot.
bool buildAdjacency(const LevelFigure& f, std::map<int, std::vector<Edge>>& adj)
{
    int secondPass = int(f.lines.size());
    for (size_t i = 0; i < f.lines.size(); ++i) {
        const FigureLine& l = f.lines[i];
        if (!f.dotWithId(l.d1) || !f.dotWithId(l.d2))
            return false;
        for (int copy = 0; copy < l.passes(); ++copy) {
            const int pass = copy == 0 ? int(i) : secondPass++;
            adj[l.d1].push_back({pass, l.d2});
            if (l.d1 != l.d2)
                adj[l.d2].push_back({pass, l.d1});
        }
    }
    return true;
}

// The map runs in ascending dot id, so the first odd dot met is the lowest. It must not be empty,
// which solve ensures by turning away figures without lines; dots without a line never get an
// entry.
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

// Marks the traced lines (by id, a twice line's once for each pass) in a trail; false
// when an id names no line or a line more often than it is traced.
bool markTraced(const LevelFigure& f, MixedTrail& trail, const std::vector<int>& tracedLineIds)
{
    for (int id : tracedLineIds) {
        const auto it = std::find_if(f.lines.begin(), f.lines.end(), [id](const FigureLine& l) { return l.id == id; });
        if (it == f.lines.end() || !trail.traceFigureLine(int(it - f.lines.begin()))) {
            return false;
        }
    }
    return true;
}

std::vector<int> dotIdsOf(const MixedTrail& trail, const std::vector<int>& indices)
{
    std::vector<int> ids;
    ids.reserve(indices.size());
    for (int i : indices) {
        ids.push_back(trail.dotId(i));
    }
    return ids;
}

// The dots a stroke over the whole figure can start at, by dense index in ascending id.
std::vector<int> startIndices(const LevelFigure& f, MixedTrail& trail)
{
    std::vector<int> order(size_t(trail.dotCount()));
    for (int i = 0; i < trail.dotCount(); ++i) {
        order[size_t(i)] = i;
    }
    // Dense indices need not follow the ids, so they are sorted by id; solveMixed relies on this
    // when it takes the front one as the lowest.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return trail.dotId(a) < trail.dotId(b); });
    std::vector<int> starts;
    if (f.lines.empty() || !trail.isValid()) {
        return starts;
    }
    for (int v : order) {
        if (!trail.arcs(v).empty() && trail.canFinishFrom(v)) {
            starts.push_back(v);
        }
    }
    return starts;
}

std::vector<int> solveMixed(const LevelFigure& f)
{
    MixedTrail trail(f);
    const std::vector<int> starts = startIndices(f, trail);
    if (starts.empty()) {
        return {};
    }
    return dotIdsOf(trail, trail.finishFrom(starts.front()));
}

}  // namespace

std::vector<int> EulerSolver::solve(const LevelFigure& f)
{
    if (f.untraceableLine())
        return {};
    if (f.hasOneWayLines())
        return solveMixed(f);
    std::map<int, std::vector<Edge>> adj;
    if (f.lines.empty() || !buildAdjacency(f, adj))
        return {};
    int oddCount = 0;
    const int start = startDot(adj, oddCount);
    if (oddCount != 0 && oddCount != 2)
        return {};

    // Hierholzer's walk with an explicit stack; each dot remembers how far into its
    // edge list it has looked, so the whole walk is linear in the number of lines.
    std::vector<bool> used(f.passCount(), false);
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
    if (path.size() != f.passCount() + 1)
        return {};  // the figure falls apart
    std::reverse(path.begin(), path.end());
    return path;
}

std::vector<int> EulerSolver::finish(const LevelFigure& f, const std::vector<int>& tracedLineIds, int atDot)
{
    if (f.untraceableLine())
        return {};
    MixedTrail trail(f);
    const int at = trail.dotIndex(atDot);
    if (at < 0 || !markTraced(f, trail, tracedLineIds))
        return {};
    return dotIdsOf(trail, trail.finishFrom(at));
}

bool EulerSolver::canFinish(const LevelFigure& f, const std::vector<int>& tracedLineIds, int atDot)
{
    if (f.untraceableLine())
        return false;
    MixedTrail trail(f);
    const int at = trail.dotIndex(atDot);
    return at >= 0 && markTraced(f, trail, tracedLineIds) && trail.canFinishFrom(at);
}

std::vector<int> EulerSolver::startDots(const LevelFigure& f)
{
    if (f.untraceableLine())
        return {};
    MixedTrail trail(f);
    return dotIdsOf(trail, startIndices(f, trail));
}

bool EulerSolver::isSolution(const LevelFigure& f, const std::vector<int>& stroke)
{
    if (f.lines.empty())
        return stroke.size() <= 1;
    if (stroke.size() != f.passCount() + 1)
        return false;
    std::map<int, int> traced;  // line id -> passes so far
    for (size_t i = 0; i + 1 < stroke.size(); ++i) {
        const int a = stroke[i], b = stroke[i + 1];
        if (a == b)
            return false;  // the game never takes the same dot twice in a row
        auto it = std::find_if(f.lines.begin(), f.lines.end(), [&](const FigureLine& l) {
            return (l.d1 == a && l.d2 == b) || (l.d1 == b && l.d2 == a);
        });
        if (it == f.lines.end() || !it->leavesFrom(a) || ++traced[it->id] > it->passes())
            return false;
    }
    return traced.size() == f.lines.size();
}
