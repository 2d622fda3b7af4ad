#include "generate/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "generate/DifficultyMeasure.h"
#include "generate/Rng.h"
#include "rules/DralGeometry.h"
#include "rules/EulerSolver.h"
#include "rules/LevelRules.h"
#include "rules/StrokeReplay.h"

namespace {

using CellPicture = LevelGenerator::CellPicture;

// The square the dot centres may use: the picture less the margin on every side.
constexpr float kRoom = kDralAreaPictureSize - 2 * (kDralVisibleDotRadius + kDralFingerSlack);

// ---- figures from cell pictures

using Corner = std::pair<int, int>;  // (column, row) of a cell corner, rows downwards
using Side = std::pair<Corner, Corner>;

Side sideOf(Corner a, Corner b)
{
    return a < b ? Side{a, b} : Side{b, a};
}

struct CellGraph {
    std::map<Side, int> sides;      // side -> number of cells it bounds (1 = outline)
    std::vector<Side> slashes;      // the rising diagonal of every full cell
    std::vector<Side> backslashes;  // the falling diagonal of every full cell
    std::vector<bool> checker;      // per full cell: on the light squares of a chessboard
    int cols = 0, rows = 0;
};

CellGraph cellGraph(const CellPicture& p)
{
    CellGraph g;
    g.rows = int(p.rows.size());
    for (int r = 0; r < g.rows; ++r) {
        g.cols = std::max(g.cols, int(p.rows[size_t(r)].size()));
        for (int c = 0; c < int(p.rows[size_t(r)].size()); ++c) {
            const char k = p.rows[size_t(r)][size_t(c)];
            const Corner tl{c, r}, tr{c + 1, r}, bl{c, r + 1}, br{c + 1, r + 1};
            std::vector<Side> own;
            switch (k) {
                case '#':
                    own = {sideOf(tl, tr), sideOf(bl, br), sideOf(tl, bl), sideOf(tr, br)};
                    g.slashes.push_back(sideOf(bl, tr));
                    g.backslashes.push_back(sideOf(tl, br));
                    g.checker.push_back((r + c) % 2 == 0);
                    break;
                case 'J':
                    own = {sideOf(bl, br), sideOf(tr, br), sideOf(bl, tr)};
                    break;
                case 'L':
                    own = {sideOf(bl, br), sideOf(tl, bl), sideOf(tl, br)};
                    break;
                case '7':
                    own = {sideOf(tl, tr), sideOf(tr, br), sideOf(tl, br)};
                    break;
                case 'F':
                    own = {sideOf(tl, tr), sideOf(tl, bl), sideOf(tr, bl)};
                    break;
                default:
                    break;
            }
            for (const Side& s : own)
                ++g.sides[s];
        }
    }
    return g;
}

class Parts {
public:
    explicit Parts(const std::set<Side>& edges)
    {
        for (const Side& e : edges) {
            join(e.first, e.second);
        }
    }
    Corner root(Corner c)
    {
        auto it = m_parent.find(c);
        if (it == m_parent.end()) {
            m_parent[c] = c;
            return c;
        }
        while (m_parent[c] != c)
            c = m_parent[c] = m_parent[m_parent[c]];
        return c;
    }
    bool join(Corner a, Corner b)
    {
        a = root(a);
        b = root(b);
        if (a == b)
            return false;
        m_parent[std::max(a, b)] = std::min(a, b);
        return true;
    }
    size_t count()
    {
        std::set<Corner> roots;
        for (auto& kv : m_parent)
            roots.insert(root(kv.first));
        return roots.size();
    }

private:
    std::map<Corner, Corner> m_parent;
};

int oddCount(const std::set<Side>& edges)
{
    std::map<Corner, int> deg;
    for (const Side& e : edges) {
        ++deg[e.first];
        ++deg[e.second];
    }
    int odd = 0;
    for (const auto& kv : deg)
        odd += kv.second % 2;
    return odd;
}

bool connected(const std::set<Side>& edges)
{
    return Parts(edges).count() == 1;
}

// Joins the parts of a figure (letters with holes) by inner sides, then brings the
// odd dots down to two or none by adding or removing inner sides and diagonals; the
// outline is never touched. False when that cannot be done.
bool mend(std::set<Side>& edges, const std::vector<Side>& optional, Rng& rng)
{
    std::vector<Side> order = optional;
    rng.shuffle(order);
    // Joins between dots the figure already has first, so no side reaches out to an
    // inner corner only to connect it; then any side, for parts further apart.
    std::set<Corner> present;
    for (const Side& e : edges) {
        present.insert(e.first);
        present.insert(e.second);
    }
    Parts parts(edges);
    for (bool anySide : {false, true}) {
        for (const Side& s : order) {
            if (!anySide && (!present.count(s.first) || !present.count(s.second)))
                continue;
            if (!edges.count(s) && parts.root(s.first) != parts.root(s.second)) {
                edges.insert(s);
                parts.join(s.first, s.second);
            }
        }
        if (connected(edges))
            break;
    }
    if (!connected(edges))
        return false;
    // Toggling every side of a path between two odd dots makes both even and leaves
    // every other dot's parity as it was.
    std::map<Corner, std::vector<Corner>> reach;
    for (const Side& e : order) {
        reach[e.first].push_back(e.second);
        reach[e.second].push_back(e.first);
    }
    for (int round = 0; round < 200 && oddCount(edges) > 2; ++round) {
        std::map<Corner, int> deg;
        for (const Side& e : edges) {
            ++deg[e.first];
            ++deg[e.second];
        }
        std::vector<Corner> odd;
        for (const auto& kv : deg) {
            if (kv.second % 2)
                odd.push_back(kv.first);
        }
        rng.shuffle(odd);
        bool moved = false;
        for (const Corner& from : odd) {
            std::map<Corner, Corner> cameFrom{{from, from}};
            std::vector<Corner> queue{from};
            Corner to = from;
            for (size_t q = 0; q < queue.size() && to == from; ++q) {
                for (const Corner& next : reach[queue[q]]) {
                    if (cameFrom.count(next))
                        continue;
                    cameFrom[next] = queue[q];
                    queue.push_back(next);
                    if (deg.count(next) && deg[next] % 2) {
                        to = next;
                        break;
                    }
                }
            }
            if (to == from)
                continue;
            std::set<Side> trial = edges;
            for (Corner c = to; c != from; c = cameFrom[c]) {
                const Side s = sideOf(c, cameFrom[c]);
                if (trial.count(s))
                    trial.erase(s);
                else
                    trial.insert(s);
            }
            if (!connected(trial))
                continue;
            edges.swap(trial);
            moved = true;
            break;
        }
        if (!moved)
            return false;
    }
    return oddCount(edges) <= 2;
}

// What a variant adds to a cell picture's outline.

// A dot in the middle of a straight run is a stop the picture does not need: the run
// becomes one line, so an outline shows only its corners and meeting points.
void mergeStraightRuns(std::set<Side>& edges)
{
    for (bool changed = true; changed;) {
        changed = false;
        std::map<Corner, std::vector<Corner>> adj;
        for (const Side& e : edges) {
            adj[e.first].push_back(e.second);
            adj[e.second].push_back(e.first);
        }
        for (const auto& [c, n] : adj) {
            if (n.size() != 2)
                continue;
            const int ax = n[0].first - c.first, ay = n[0].second - c.second;
            const int bx = n[1].first - c.first, by = n[1].second - c.second;
            if (ax * by - ay * bx != 0 || ax * bx + ay * by >= 0 || edges.count(sideOf(n[0], n[1])))
                continue;
            edges.erase(sideOf(c, n[0]));
            edges.erase(sideOf(c, n[1]));
            edges.insert(sideOf(n[0], n[1]));
            changed = true;
            break;
        }
    }
}

}  // namespace

const std::vector<LevelGenerator::Pattern>& LevelGenerator::patterns()
{
    static const std::vector<Pattern> kPatterns = {
        {"outline", false, 0, 0, false},
        {"cells", true, 0, 0, false},
        {"cells, some diagonals", true, 1, 0, false},
        {"cells, diagonals", true, 2, 0, false},
        {"cells, some crosses", true, 1, 1, false},
        {"cells, crosses", true, 2, 2, false},
        {"diagonals", false, 2, 0, false},
        {"crosses", false, 2, 2, false},
        {"lattice", false, 1, 1, false},
        {"cells, zigzag", true, 1, 0, true},
        // Fewer lines with as many choices: the outline with a diagonal in some cells.
        {"some diagonals", false, 1, 0, false},
        {"zigzag", false, 1, 0, true},
    };
    return kPatterns;
}

void LevelGenerator::fitToArea(LevelFigure& f)
{
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const FigureDot& d : f.dots) {
        minX = std::min(minX, d.x);
        maxX = std::max(maxX, d.x);
        minY = std::min(minY, d.y);
        maxY = std::max(maxY, d.y);
    }
    const float w = std::max(1.0f, maxX - minX), h = std::max(1.0f, maxY - minY);
    const float s = std::min(kRoom / w, kRoom / h);
    for (FigureDot& d : f.dots) {
        d.x = std::round(kDralAreaMiddleX + (d.x - (minX + maxX) / 2) * s);
        d.y = std::round(kDralAreaMiddleY + (d.y - (minY + maxY) / 2) * s);
    }
}

bool LevelGenerator::playable(const LevelFigure& f)
{
    if (!LevelRules::allPass(LevelRules::check(f)))
        return false;
    const std::vector<int> stroke = EulerSolver::solve(f);
    return !stroke.empty() && StrokeReplay::drag(f, stroke, kDralDotImageSize, 4, nullptr);
}

bool LevelGenerator::cellFigure(const CellPicture& p, const Pattern& pattern, uint64_t seed, LevelFigure& out)
{
    const CellGraph g = cellGraph(p);
    std::set<Side> edges;
    std::vector<Side> optional;
    for (const auto& [side, cells] : g.sides) {
        if (cells == 1)
            edges.insert(side);
        else
            optional.push_back(side);
    }
    if (pattern.innerSides)
        edges.insert(optional.begin(), optional.end());
    for (size_t i = 0; i < g.slashes.size(); ++i) {
        const bool light = g.checker[i];
        // The zigzag turns the diagonal in every other cell, so slopes meet at corners.
        const Side slash = (pattern.zigzag && !light) ? g.backslashes[i] : g.slashes[i];
        if (pattern.slashes == 2 || (pattern.slashes == 1 && (light || pattern.zigzag)))
            edges.insert(slash);
        if (pattern.backslashes == 2 || (pattern.backslashes == 1 && !light))
            edges.insert(g.backslashes[i]);
        optional.push_back(g.slashes[i]);
        optional.push_back(g.backslashes[i]);
    }
    // Mending may add or drop any inner side or diagonal; two diagonals of one cell
    // cross where there is no dot, which the game does not mind.
    Rng rng(seed);
    if (!mend(edges, optional, rng))
        return false;
    mergeStraightRuns(edges);

    std::map<Corner, int> index;
    out = LevelFigure();
    const float cell = std::min(kRoom / float(g.cols), kRoom / float(g.rows));
    for (const Side& e : edges) {
        for (const Corner& c : {e.first, e.second}) {
            if (index.count(c))
                continue;
            const int id = int(index.size());
            index[c] = id;
            out.dots.push_back({id, float(c.first) * cell, float(g.rows - c.second) * cell});
        }
    }
    for (const Side& e : edges)
        out.lines.push_back({int(out.lines.size()), index[e.first], index[e.second]});
    fitToArea(out);
    return true;
}

bool LevelGenerator::oneWayAlong(const LevelFigure& figure, const std::vector<int>& stroke, size_t count, Rng& rng,
                                 LevelFigure& out)
{
    std::map<std::pair<int, int>, std::pair<int, int>> way;  // line's ends -> the stroke's direction
    for (size_t i = 0; i + 1 < stroke.size(); ++i)
        way[{std::min(stroke[i], stroke[i + 1]), std::max(stroke[i], stroke[i + 1])}] = {stroke[i], stroke[i + 1]};
    out = figure;
    if (count > figure.lines.size())
        return false;
    std::vector<size_t> order(figure.lines.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    rng.shuffle(order);
    for (size_t k = 0; k < count; ++k) {
        FigureLine& l = out.lines[order[k]];
        const auto w = way.find({std::min(l.d1, l.d2), std::max(l.d1, l.d2)});
        if (w == way.end())
            return false;
        l.d1 = w->second.first;
        l.d2 = w->second.second;
        l.oneWay = true;
    }
    return true;
}

LevelGenerator::OneWayChoice LevelGenerator::withOneWayLines(const LevelFigure& figure, size_t count, uint64_t seed,
                                                             int tries)
{
    const std::vector<int> stroke = EulerSolver::solve(figure);
    Rng rng(seed);
    OneWayChoice best;
    double bestTraps = -1;
    for (int t = 0; t < tries && count > 0 && count <= figure.lines.size(); ++t) {
        LevelFigure trial;
        oneWayAlong(figure, stroke, count, rng, trial);  // a short choice still counts
        if (!playable(trial))
            continue;
        const Difficulty d = DifficultyMeasure::measure(trial);
        if (d.traps > bestTraps) {
            bestTraps = d.traps;
            best.changed = true;
            best.figure = trial;
            best.score = d.score;
        }
    }
    return best;
}
