/*
 * Makes the text of a level category by random trial from the style's seed. generate draws a
 * target line count, buildCandidate lays out lattice points and joins them, and playable throws
 * out what the rules, the solver or the replay refuse. Survivors are scored with
 * randomStrokeSuccess and sorted, and an even spread of them is printed through figureText. One
 * Rng runs through the search, so adding, dropping or reordering a draw changes the figures that
 * follow. A dot is known by its index, and an edge is a pair with the smaller index first.
 */
#include "LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "data/EulerSolver.h"
#include "data/LevelRules.h"
#include "data/StrokeReplay.h"

namespace {

// xorshift64*: small, fast and the same on every platform.
class Rng {
public:
    // A state of zero would stay zero through every xorshift step, so seed 0 is swapped for a
    // fixed nonzero value.
    explicit Rng(uint64_t seed) : m_state(seed ? seed : 0x9e3779b97f4a7c15ULL) {}
    uint64_t next()
    {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 0x2545f4914f6cdd1dULL;
    }
    int below(int n) { return n <= 0 ? 0 : int(next() % uint64_t(n)); }
    bool chance(double p) { return double(next() >> 11) / double(1ULL << 53) < p; }
    // Fisher-Yates from the back. std::shuffle would not do: its result for the same generator can
    // differ between standard libraries.
    template <class T>
    void shuffle(std::vector<T>& v)
    {
        for (size_t i = v.size(); i > 1; --i)
            std::swap(v[i - 1], v[below(int(i))]);
    }

private:
    uint64_t m_state;
};

// Lines keep this much more room around foreign dots than the hit box needs, so a
// finger that wanders a little off a line still touches nothing else.
constexpr float kComfort = 10;

struct Point {
    int col, row;
    int x, y;
};

struct Candidate {
    LevelFigure figure;
    std::vector<std::string> names;
    std::string title;
    double score = 0;
};

// Rows are centred on x = 320 and each point has its mirror twin (x -> 640 - x) kept or
// dropped with it, so every figure is symmetric before its lines are drawn. Staggered
// lattices have one point fewer on odd rows, which sets those half a step in.
std::vector<Point> latticePoints(Rng& rng, int cols, int rows, bool staggered)
{
    const double sx = std::min(130.0, 520.0 / (cols - 1));
    const double sy = std::min(130.0, 520.0 / (rows - 1));
    const double keep = 0.7 + 0.3 * (rng.below(100) / 100.0);
    std::vector<Point> pts;
    for (int r = 0; r < rows; ++r) {
        const int n = (staggered && r % 2) ? cols - 1 : cols;
        const int y = int(std::lround(300 + sy * (r - (rows - 1) / 2.0)));
        for (int c = 0; c < n; ++c) {
            const int twin = n - 1 - c;
            // Only the left half and the middle draw; a right-hand point is added along with its
            // twin.
            if (c > twin || !rng.chance(keep))
                continue;
            // Rounded once and used with both signs, so twins add up to exactly 640, which
            // mirrorOf tests. With 6 columns, c = 0 gives 104 * -2.5 = -260, so x is 60 and 580.
            const int offset = int(std::lround(sx * (c - (n - 1) / 2.0)));
            pts.push_back({c, r, 320 + offset, y});
            if (twin != c)
                pts.push_back({twin, r, 320 - offset, y});
        }
    }
    return pts;
}

bool segmentClear(const std::vector<Point>& pts, size_t a, size_t b)
{
    for (size_t k = 0; k < pts.size(); ++k) {
        if (k == a || k == b)
            continue;
        if (LevelRules::segmentMeetsBox(float(pts[a].x), float(pts[a].y), float(pts[b].x), float(pts[b].y),
                                        float(pts[k].x), float(pts[k].y), 64 + 2 * kComfort)) {
            return false;
        }
    }
    return true;
}

// Steps between lattice points that a line may take.
std::vector<std::pair<size_t, size_t>> candidateEdges(const std::vector<Point>& pts)
{
    std::vector<std::pair<size_t, size_t>> edges;
    for (size_t a = 0; a < pts.size(); ++a) {
        for (size_t b = a + 1; b < pts.size(); ++b) {
            const int dc = std::abs(pts[a].col - pts[b].col), dr = std::abs(pts[a].row - pts[b].row);
            if (dc > 2 || dr > 2 || (dc == 2 && dr == 2))
                continue;
            const float d = std::hypot(float(pts[a].x - pts[b].x), float(pts[a].y - pts[b].y));
            // The limit acts with the spacing: a two-column step is 260 and refused at 5 columns,
            // but 208 and within it at 6.
            if (d > 240)
                continue;
            if (segmentClear(pts, a, b))
                edges.push_back({a, b});
        }
    }
    return edges;
}

// A dot on the middle column is its own mirror, as 320 + 320 = 640.
size_t mirrorOf(const std::vector<Point>& pts, size_t i)
{
    for (size_t k = 0; k < pts.size(); ++k) {
        if (pts[k].row == pts[i].row && pts[k].x + pts[i].x == 640)
            return k;
    }
    return i;
}

class Graph {
public:
    explicit Graph(size_t n) : m_parent(n)
    {
        for (size_t i = 0; i < n; ++i)
            m_parent[i] = i;
    }
    size_t root(size_t i)
    {
        while (m_parent[i] != i)
            i = m_parent[i] = m_parent[m_parent[i]];
        return i;
    }
    bool join(size_t a, size_t b)
    {
        a = root(a);
        b = root(b);
        if (a == b)
            return false;
        // The smaller root wins, so a parent's index is never above its child's and the chains
        // cannot form a loop.
        m_parent[std::max(a, b)] = std::min(a, b);
        return true;
    }

private:
    std::vector<size_t> m_parent;
};

using EdgeSet = std::set<std::pair<size_t, size_t>>;

std::vector<int> degrees(size_t n, const EdgeSet& edges)
{
    std::vector<int> deg(n, 0);
    for (const auto& e : edges) {
        ++deg[e.first];
        ++deg[e.second];
    }
    return deg;
}

// Starts at n parts and takes one off for each line that joins two of them. Callers that want
// nothing skipped pass {n, n}, which matches no edge because indices stay below n.
bool connectedWithout(size_t n, const EdgeSet& edges, std::pair<size_t, size_t> skip)
{
    Graph g(n);
    std::vector<int> deg(n, 0);
    size_t parts = n;
    for (const auto& e : edges) {
        if (e == skip)
            continue;
        ++deg[e.first];
        ++deg[e.second];
        if (g.join(e.first, e.second))
            --parts;
    }
    return parts == 1 && std::all_of(deg.begin(), deg.end(), [](int d) { return d > 0; });
}

using Edge = std::pair<size_t, size_t>;

// Mirroring can reverse the ends, so they are put back in ascending order before the pair is
// compared or stored.
Edge twinOf(const std::vector<Point>& pts, const Edge& e)
{
    const size_t a = mirrorOf(pts, e.first), b = mirrorOf(pts, e.second);
    return {std::min(a, b), std::max(a, b)};
}

// An edge and its mirror twin, toggled together to keep the figure symmetric; a single
// edge when the symmetry is given up.
std::vector<Edge> orbitOf(const std::vector<Point>& pts, const Edge& e, bool symmetric)
{
    const Edge t = twinOf(pts, e);
    if (!symmetric || t == e)
        return {e};
    return {e, t};
}

bool isAllowed(const std::vector<Edge>& allowed, const Edge& e)
{
    return std::find(allowed.begin(), allowed.end(), e) != allowed.end();
}

// Toggling every edge of the orbit; false when that would cut the figure apart.
bool toggleOrbit(size_t n, EdgeSet& edges, const std::vector<Edge>& orbit)
{
    // Worked on a copy and swapped in only when all dots are still joined, so a refused toggle
    // leaves edges as they were.
    EdgeSet next = edges;
    for (const Edge& e : orbit) {
        if (next.count(e))
            next.erase(e);
        else
            next.insert(e);
    }
    if (!connectedWithout(n, next, {n, n}))
        return false;
    edges.swap(next);
    return true;
}

int oddCount(size_t n, const EdgeSet& edges)
{
    const std::vector<int> deg = degrees(n, edges);
    return int(std::count_if(deg.begin(), deg.end(), [](int d) { return d % 2; }));
}

// Brings the number of odd dots down to `target` (0 or 2) by toggling allowed lines,
// mirror pairs first so the figure stays symmetric where it can; false when stuck.
bool mendParity(Rng& rng, const std::vector<Point>& pts, const std::vector<Edge>& allowed, EdgeSet& edges, int target)
{
    const size_t n = pts.size();
    for (int round = 0; round < 200; ++round) {
        const int odd = oddCount(n, edges);
        // Each line adds one to two degrees, so the count is always even: target 2 ends at 2 or 0,
        // target 0 only at 0.
        if (odd <= target)
            return odd == target || odd == 0;
        const bool symmetric = round < 120;
        std::vector<std::vector<Edge>> best;
        int bestOdd = odd;
        for (const Edge& e : allowed) {
            std::vector<Edge> orbit = orbitOf(pts, e, symmetric);
            if (!std::all_of(orbit.begin(), orbit.end(), [&](const Edge& o) { return isAllowed(allowed, o); }))
                continue;
            EdgeSet trial = edges;
            for (const Edge& o : orbit) {
                if (trial.count(o))
                    trial.erase(o);
                else
                    trial.insert(o);
            }
            // Toggling one line flips both its ends: two odd ends bring 4 odd dots to 2, while one
            // odd and one even end leave the count at 4. Connection is not tested here but in
            // toggleOrbit.
            const int after = oddCount(n, trial);
            if (after < bestOdd) {
                bestOdd = after;
                best.clear();
            }
            if (after == bestOdd && after < odd)
                best.push_back(orbit);
        }
        if (best.empty()) {
            if (!symmetric)
                return false;
            // The loop's ++round makes this 120, the first round that toggles single lines.
            round = 119;  // nothing symmetric helps; go on without symmetry
            continue;
        }
        // A refused toggle changes nothing, and the next round draws again from the same ties; the
        // round limit ends this.
        toggleOrbit(n, edges, best[rng.below(int(best.size()))]);
    }
    return false;
}

// Counts a to z, then aa: 0 is a, 25 is z, 26 is aa. For 26 the first pass writes a and leaves 1,
// and i-- turns that into 0 for a second a.
std::string dotName(size_t i)
{
    std::string s;
    do {
        s.insert(s.begin(), char('a' + i % 26));
        i /= 26;
    } while (i-- > 0);
    return s;
}

bool buildCandidate(const LevelGenerator::Style& style, Rng& rng, int targetLines, Candidate& out)
{
    const int cols = style.minSide + rng.below(style.maxSide - style.minSide + 1);
    const int rows = std::max(3, cols + rng.below(3) - 1);
    const bool staggered = rng.chance(0.3);
    std::vector<Point> pts = latticePoints(rng, cols, std::min(rows, style.maxSide + 1), staggered);
    if (pts.size() < 4)
        return false;
    const auto allowed = candidateEdges(pts);

    // A random spanning tree over the allowed steps, each line drawn with its mirror
    // twin, then extra mirrored lines up to the target.
    std::vector<Edge> order = allowed;
    rng.shuffle(order);
    Graph g(pts.size());
    EdgeSet edges;
    for (const Edge& e : order) {
        // Only the drawn line is tested for joining two parts. Its twin goes in regardless if
        // allowed, so the result may hold loops beyond a pure tree.
        if (g.root(e.first) == g.root(e.second))
            continue;
        for (const Edge& o : orbitOf(pts, e, true)) {
            if (!isAllowed(allowed, o))
                continue;
            edges.insert(o);
            g.join(o.first, o.second);
        }
    }
    if (!connectedWithout(pts.size(), edges, {pts.size(), pts.size()}))
        return false;
    for (const Edge& e : order) {
        // Tested before a whole pair goes in, so the count can end one past the target, and the
        // tree alone may already exceed it.
        if (int(edges.size()) >= targetLines)
            break;
        for (const Edge& o : orbitOf(pts, e, true)) {
            if (isAllowed(allowed, o))
                edges.insert(o);
        }
    }
    // Comes after the extra lines, since each new one changes two degrees. Mending adds or removes
    // lines, so the style's limits are tested after it.
    if (!mendParity(rng, pts, allowed, edges, rng.chance(0.7) ? 2 : 0))
        return false;
    if (int(edges.size()) < style.minLines || int(edges.size()) > style.maxLines)
        return false;

    out.figure = LevelFigure();
    out.names.clear();
    for (size_t i = 0; i < pts.size(); ++i) {
        out.figure.dots.push_back({int(i), float(pts[i].x), float(pts[i].y)});
        out.names.push_back(dotName(i));
    }
    for (const auto& e : edges) {
        out.figure.lines.push_back({int(out.figure.lines.size()), int(e.first), int(e.second)});
    }
    std::ostringstream title;
    title << (staggered ? "staggered " : "lattice ") << cols << "x" << rows;
    out.title = title.str();
    return true;
}

bool playable(const LevelFigure& f)
{
    if (!LevelRules::allPass(LevelRules::check(f)))
        return false;
    const std::vector<int> stroke = EulerSolver::solve(f);
    // Replayed with the plain 64 box, not the wider one used when the lines were chosen, in
    // samples 4 units apart. An empty stroke counts as unsolved.
    return !stroke.empty() && StrokeReplay::drag(f, stroke, 64, 4, nullptr);
}

std::string figureText(const Candidate& c, int levelId)
{
    std::ostringstream out;
    out << "level " << levelId << " " << c.title << "\n";
    for (size_t i = 0; i < c.figure.dots.size(); i += 4) {
        out << "dot";
        for (size_t k = i; k < std::min(i + 4, c.figure.dots.size()); ++k) {
            const FigureDot& d = c.figure.dots[k];
            out << "  " << c.names[k] << " " << int(d.x) << " " << int(d.y);
        }
        out << "\n";
    }
    // Chain consecutive lines that share an end into one path to keep the text short.
    const auto& lines = c.figure.lines;
    for (size_t i = 0; i < lines.size();) {
        out << "path " << c.names[lines[i].d1] << " " << c.names[lines[i].d2];
        int end = lines[i].d2;
        size_t k = i + 1;
        while (k < lines.size() && lines[k].d1 == end) {
            out << " " << c.names[lines[k].d2];
            end = lines[k].d2;
            ++k;
        }
        out << "\n";
        i = k;
    }
    return out.str();
}

}  // namespace

bool LevelGenerator::styleForKey(const std::string& key, Style& s)
{
    if (key == "normal") {
        s = {"normal", 2, 1, "普通", 2001, 60, 360, 3, 5, 10, 30, 0.0, 20260201};
        return true;
    }
    if (key == "hard") {
        s = {"hard", 4, 1, "困难", 4001, 60, 360, 5, 6, 30, 64, 0.15, 20260401};
        return true;
    }
    return false;
}

double LevelGenerator::randomStrokeSuccess(const LevelFigure& f, int walks, uint64_t seed)
{
    std::map<int, std::vector<std::pair<int, int>>> adj;  // dot -> (line index, other dot)
    for (size_t i = 0; i < f.lines.size(); ++i) {
        adj[f.lines[i].d1].push_back({int(i), f.lines[i].d2});
        adj[f.lines[i].d2].push_back({int(i), f.lines[i].d1});
    }
    std::vector<int> starts;
    // A stroke over all lines must start at an odd dot if there are any; with none, the walks may
    // start at any dot on a line.
    for (const auto& [id, e] : adj) {
        if (e.size() % 2)
            starts.push_back(id);
    }
    if (starts.empty()) {
        for (const auto& kv : adj)
            starts.push_back(kv.first);
    }
    if (starts.empty() || walks <= 0)
        return 0;
    Rng rng(seed);
    int wins = 0;
    for (int w = 0; w < walks; ++w) {
        std::vector<bool> used(f.lines.size(), false);
        int at = starts[rng.below(int(starts.size()))];
        size_t traced = 0;
        for (;;) {
            std::vector<std::pair<int, int>> open;
            for (const auto& e : adj[at]) {
                if (!used[e.first])
                    open.push_back(e);
            }
            if (open.empty())
                break;
            const auto& pick = open[rng.below(int(open.size()))];
            used[pick.first] = true;
            at = pick.second;
            ++traced;
        }
        if (traced == f.lines.size())
            ++wins;
    }
    return double(wins) / walks;
}

std::string LevelGenerator::generate(const Style& style)
{
    Rng rng(style.seed);
    std::vector<Candidate> pool;
    std::set<std::string> seen;
    // The cap of 50 tries per wanted candidate, 18000 for 360, ends the search when a style yields
    // too few; the pool is then smaller.
    for (int attempt = 0; int(pool.size()) < style.candidates && attempt < style.candidates * 50; ++attempt) {
        const int target = style.minLines + rng.below(style.maxLines - style.minLines + 1);
        Candidate c;
        if (!buildCandidate(style, rng, target, c) || !playable(c.figure))
            continue;
        // Level id 0 for all, so equal figures with equal titles give equal text and the repeat is
        // dropped.
        const std::string text = figureText(c, 0);
        if (!seen.insert(text).second)
            continue;
        const double success = randomStrokeSuccess(c.figure, 2000, rng.next());
        // Each halving of the success rate adds 1, and so do 8 more lines: 0.25 with 16 lines
        // scores 2 + 2 = 4. The floor of 1/4000 lies below one win in 2000, so a figure with no
        // wins gets about 12 from this term rather than infinity.
        c.score = -std::log2(std::max(success, 1.0 / 4000)) + c.figure.lines.size() / 8.0;
        pool.push_back(std::move(c));
    }
    // Ties keep the order in which they were found; std::sort would leave that order to the
    // library.
    std::stable_sort(pool.begin(), pool.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score < b.score; });

    std::ostringstream out;
    out << "# " << style.key << " levels, written by `leveltool generate " << style.key
        << "`; regenerate instead of editing.\n"
        << "picture a/game_page/gp_edit_area.png 600 600\n"
        << "picture a/game_page/gp_dot_gray.png 64 64\n"
        << "category " << style.catid << " " << style.progress << " " << style.name << "\n";
    // Spread the picks evenly over the kept part of the pool, easiest first.
    const size_t first = std::min(pool.size(), size_t(style.skipEasiest * pool.size()));
    const size_t span = pool.size() - first;
    const int keep = std::min<int>(style.count, int(span));
    for (int i = 0; i < keep; ++i) {
        // With a hard pool of 360, first is 54 and span 306: i = 0 picks 54, i = 1 picks 54 + 5 =
        // 59 and i = 59 picks 359. keep never exceeds span, so no figure is picked twice; a keep
        // of 1 would divide by zero and takes the first.
        const size_t pick = first + (keep > 1 ? size_t(std::lround(double(i) * (span - 1) / (keep - 1))) : 0);
        out << "\n" << figureText(pool[pick], style.firstLevelId + i);
    }
    return out.str();
}
