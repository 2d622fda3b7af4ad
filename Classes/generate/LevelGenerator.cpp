#include "generate/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <map>
#include <set>

#include "generate/DifficultyMeasure.h"
#include "generate/FinishChance.h"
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
// Joins the parts of a figure by the optional sides, in the order given; false when
// they stay apart.
bool joinParts(std::set<Side>& edges, const std::vector<Side>& order)
{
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
    return connected(edges);
}

bool mend(std::set<Side>& edges, const std::vector<Side>& optional, Rng& rng)
{
    std::vector<Side> order = optional;
    rng.shuffle(order);
    if (!joinParts(edges, order))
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
// The lines to trace twice so that a stroke can cover the figure without adding a line
// of its own (the postman's pairing): the odd dots are paired up, all but two, by
// shortest paths along the figure's lines, and every line on an odd number of those
// paths is doubled. Each doubled line gives both its dots one more line end, so every
// paired dot turns even and every other dot on a path stays as it was. Up to
// kExactOdd odd dots the pairing is the shortest there is; beyond, the nearest pairs
// are taken first.
constexpr int kExactOdd = 14;

double sideLength(const Side& s)
{
    return std::hypot(double(s.first.first - s.second.first), double(s.first.second - s.second.second));
}

std::set<Side> postmanDoubles(const std::set<Side>& edges)
{
    std::map<Corner, std::vector<Corner>> adj;
    std::map<Corner, int> deg;
    for (const Side& e : edges) {
        adj[e.first].push_back(e.second);
        adj[e.second].push_back(e.first);
        ++deg[e.first];
        ++deg[e.second];
    }
    std::vector<Corner> odd;
    for (const auto& kv : deg) {
        if (kv.second % 2)
            odd.push_back(kv.first);
    }
    const size_t k = odd.size();
    std::set<Side> doubled;
    if (k <= 2)
        return doubled;
    // Shortest paths from every odd dot (Dijkstra over the line lengths; ties broken by
    // the corners' order, so the paths never depend on the platform).
    std::vector<std::map<Corner, double>> dist(k);
    std::vector<std::map<Corner, Corner>> via(k);
    for (size_t i = 0; i < k; ++i) {
        std::set<std::pair<double, Corner>> queue{{0.0, odd[i]}};
        dist[i][odd[i]] = 0;
        while (!queue.empty()) {
            const auto [d, at] = *queue.begin();
            queue.erase(queue.begin());
            for (const Corner& next : adj[at]) {
                const double nd = d + sideLength(sideOf(at, next));
                const auto known = dist[i].find(next);
                if (known != dist[i].end() && known->second <= nd + 1e-9)
                    continue;
                if (known != dist[i].end())
                    queue.erase({known->second, next});
                dist[i][next] = nd;
                via[i][next] = at;
                queue.insert({nd, next});
            }
        }
    }
    const auto d = [&](size_t a, size_t b) { return dist[a].count(odd[b]) ? dist[a][odd[b]] : 1e9; };
    std::vector<std::pair<size_t, size_t>> pairs;
    if (k <= size_t(kExactOdd)) {
        // best[mask][free]: the least length pairing the odd dots in `mask`, with the one
        // pair left unpaired (the stroke's ends) still to place when `free` is 1.
        const size_t full = (size_t(1) << k) - 1;
        std::vector<double> best[2];
        std::vector<int> pick[2];
        for (int f = 0; f < 2; ++f) {
            best[f].assign(full + 1, 1e18);
            pick[f].assign(full + 1, -1);
            best[f][0] = f ? 1e18 : 0;
        }
        for (size_t mask = 1; mask <= full; ++mask) {
            size_t i = 0;
            while (!(mask >> i & 1))
                ++i;
            for (int f = 0; f < 2; ++f) {
                for (size_t j = i + 1; j < k; ++j) {
                    if (!(mask >> j & 1))
                        continue;
                    const size_t rest = mask & ~(size_t(1) << i) & ~(size_t(1) << j);
                    // Pair i with j, or (once) leave both as the stroke's ends.
                    const double viaPair = best[f][rest] + d(i, j);
                    if (viaPair < best[f][mask]) {
                        best[f][mask] = viaPair;
                        pick[f][mask] = int(j);
                    }
                    if (f == 1 && best[0][rest] < best[1][mask]) {
                        best[1][mask] = best[0][rest];
                        pick[1][mask] = int(j + k);
                    }
                }
            }
        }
        size_t mask = full;
        int f = 1;
        while (mask) {
            size_t i = 0;
            while (!(mask >> i & 1))
                ++i;
            const int p = pick[size_t(f)][mask];
            if (p < 0)
                return doubled;
            const size_t j = size_t(p) % k;
            if (size_t(p) >= k)
                f = 0;
            else
                pairs.push_back({i, j});
            mask &= ~(size_t(1) << i) & ~(size_t(1) << j);
        }
    } else {
        std::vector<std::tuple<double, size_t, size_t>> all;
        for (size_t i = 0; i < k; ++i) {
            for (size_t j = i + 1; j < k; ++j)
                all.push_back({d(i, j), i, j});
        }
        std::sort(all.begin(), all.end());
        std::vector<char> used(k, 0);
        for (const auto& [len, i, j] : all) {
            if (!used[i] && !used[j]) {
                used[i] = used[j] = 1;
                pairs.push_back({i, j});
            }
        }
        // The longest pair is left as the stroke's two ends.
        if (!pairs.empty()) {
            size_t longest = 0;
            for (size_t p = 1; p < pairs.size(); ++p) {
                if (d(pairs[p].first, pairs[p].second) > d(pairs[longest].first, pairs[longest].second))
                    longest = p;
            }
            pairs.erase(pairs.begin() + long(longest));
        }
    }
    for (const auto& [i, j] : pairs) {
        if (!via[i].count(odd[j]))
            return {};
        for (Corner c = odd[j]; c != odd[i]; c = via[i][c]) {
            const Side s = sideOf(c, via[i][c]);
            if (!doubled.erase(s))
                doubled.insert(s);
        }
    }
    return doubled;
}

void mergeStraightRuns(std::set<Side>& edges, std::set<Side>* doubled = nullptr)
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
            // A run traced twice on one side and once on the other keeps its dot.
            const bool twice = doubled && doubled->count(sideOf(c, n[0]));
            if (doubled && twice != bool(doubled->count(sideOf(c, n[1]))))
                continue;
            edges.erase(sideOf(c, n[0]));
            edges.erase(sideOf(c, n[1]));
            edges.insert(sideOf(n[0], n[1]));
            if (twice) {
                doubled->erase(sideOf(c, n[0]));
                doubled->erase(sideOf(c, n[1]));
                doubled->insert(sideOf(n[0], n[1]));
            }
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

bool LevelGenerator::cellFigure(const CellPicture& p, const Pattern& pattern, uint64_t seed, LevelFigure& out,
                                bool doubling)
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
    std::set<Side> doubled;
    if (doubling) {
        // Only what joins the parts is added; the rest is the picture's own lines,
        // some traced twice.
        std::vector<Side> order = optional;
        rng.shuffle(order);
        if (!joinParts(edges, order))
            return false;
        doubled = postmanDoubles(edges);
        if (oddCount(edges) > 2 && doubled.empty())
            return false;
        mergeStraightRuns(edges, &doubled);
    } else {
        if (!mend(edges, optional, rng))
            return false;
        mergeStraightRuns(edges);
    }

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
    for (const Side& e : edges) {
        FigureLine line{int(out.lines.size()), index[e.first], index[e.second]};
        line.twice = doubled.count(e) != 0;
        out.lines.push_back(line);
    }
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

namespace {

// Whether the two lines cross somewhere other than at a dot they share.
bool linesCross(const LevelFigure& f, const FigureLine& a, const FigureLine& b)
{
    if (a.d1 == b.d1 || a.d1 == b.d2 || a.d2 == b.d1 || a.d2 == b.d2)
        return false;
    const FigureDot *p = f.dotWithId(a.d1), *q = f.dotWithId(a.d2), *r = f.dotWithId(b.d1), *t = f.dotWithId(b.d2);
    if (!p || !q || !r || !t)
        return false;
    const auto side = [](const FigureDot* o, const FigureDot* u, const FigureDot* v) {
        const double c = double(u->x - o->x) * double(v->y - o->y) - double(u->y - o->y) * double(v->x - o->x);
        return c > 0 ? 1 : c < 0 ? -1 : 0;
    };
    return side(p, q, r) * side(p, q, t) < 0 && side(r, t, p) * side(r, t, q) < 0;
}

// A one-way line shows its arrowheads along its length: one no other line crosses and
// long enough for two of them between its dots.
constexpr float kArrowLineLeast = 110;

bool roomForArrows(const LevelFigure& f, const FigureLine& l)
{
    const FigureDot *a = f.dotWithId(l.d1), *b = f.dotWithId(l.d2);
    if (!a || !b || std::hypot(a->x - b->x, a->y - b->y) < kArrowLineLeast)
        return false;
    return std::none_of(f.lines.begin(), f.lines.end(),
                        [&](const FigureLine& other) { return linesCross(f, l, other); });
}

}  // namespace

LevelGenerator::OneWayChoice LevelGenerator::withTraps(const LevelFigure& figure, size_t arrows, size_t twice,
                                                       uint64_t seed, int tries, int walks)
{
    OneWayChoice out;
    Rng rng(seed);
    LevelFigure f = figure;
    // Of the first `tries` lines of `order`, the one whose change (made on a copy of the
    // figure) lowers the finish chance most while the figure can still be finished;
    // order.size() when none can.
    const auto lowestChance = [&f, tries, walks](const std::vector<size_t>& order, const auto& change) {
        double best = 2;
        size_t bestLine = order.size();
        for (size_t t = 0; t < order.size() && t < size_t(tries); ++t) {
            LevelFigure trial = f;
            change(trial.lines[order[t]]);
            const double c = FinishChance::measure(trial, walks).chance;
            if (c > 0 && c < best) {
                best = c;
                bestLine = t;
            }
        }
        return bestLine;
    };
    for (size_t placed = 0; placed < twice; ++placed) {
        std::vector<size_t> order;
        for (size_t i = 0; i < f.lines.size(); ++i) {
            if (!f.lines[i].twice && !f.lines[i].oneWay)
                order.push_back(i);
        }
        rng.shuffle(order);
        const size_t bestLine = lowestChance(order, [](FigureLine& l) { l.twice = true; });
        if (bestLine == order.size())
            break;
        f.lines[order[bestLine]].twice = true;
        out.changed = true;
    }
    const std::vector<int> stroke = arrows ? EulerSolver::solve(f) : std::vector<int>();
    // The way the stroke crosses each line; a line it crosses both ways gets no arrow.
    std::map<std::pair<int, int>, std::pair<int, int>> way;
    std::set<std::pair<int, int>> bothWays;
    for (size_t i = 0; i + 1 < stroke.size(); ++i) {
        const std::pair<int, int> key{std::min(stroke[i], stroke[i + 1]), std::max(stroke[i], stroke[i + 1])};
        const auto known = way.find(key);
        if (known != way.end() && known->second.first != stroke[i])
            bothWays.insert(key);
        way[key] = {stroke[i], stroke[i + 1]};
    }
    for (size_t placed = 0; placed < arrows && !stroke.empty(); ++placed) {
        // Lines with room for the arrowheads first; only when there are none, any.
        std::vector<size_t> order, cramped;
        for (size_t i = 0; i < f.lines.size(); ++i) {
            const FigureLine& l = f.lines[i];
            const std::pair<int, int> key{std::min(l.d1, l.d2), std::max(l.d1, l.d2)};
            if (!l.oneWay && !l.twice && way.count(key) && !bothWays.count(key))
                (roomForArrows(f, l) ? order : cramped).push_back(i);
        }
        if (order.empty())
            order.swap(cramped);
        rng.shuffle(order);
        // Made one-way the way the stroke crosses it.
        const auto alongTheStroke = [&way](FigureLine& l) {
            const auto w = way[{std::min(l.d1, l.d2), std::max(l.d1, l.d2)}];
            l.d1 = w.first;
            l.d2 = w.second;
            l.oneWay = true;
        };
        const size_t bestLine = lowestChance(order, alongTheStroke);
        if (bestLine == order.size())
            break;
        alongTheStroke(f.lines[order[bestLine]]);
        out.changed = true;
    }
    if (!out.changed || !playable(f)) {
        out.changed = false;
        return out;
    }
    out.figure = f;
    out.score = DifficultyMeasure::measure(f).score;
    return out;
}
