#include "rules/FigureLikeness.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace {

struct Shape {
    std::vector<double> x, y;                   // centred on the centroid, scaled to unit RMS radius
    std::set<std::pair<size_t, size_t>> lines;  // by dot index, smaller first
    std::vector<int> degree;
};

bool normalise(const LevelFigure& f, Shape& s)
{
    std::map<int, size_t> index;
    double cx = 0, cy = 0;
    for (const FigureDot& d : f.dots) {
        index.emplace(d.id, index.size());
        cx += d.x;
        cy += d.y;
    }
    if (f.dots.empty())
        return false;
    cx /= double(f.dots.size());
    cy /= double(f.dots.size());
    double rr = 0;
    for (const FigureDot& d : f.dots)
        rr += (d.x - cx) * (d.x - cx) + (d.y - cy) * (d.y - cy);
    const double r = std::sqrt(rr / double(f.dots.size()));
    if (r <= 0)
        return false;
    for (const FigureDot& d : f.dots) {
        s.x.push_back((d.x - cx) / r);
        s.y.push_back((d.y - cy) / r);
    }
    s.degree.assign(f.dots.size(), 0);
    for (const FigureLine& l : f.lines) {
        auto a = index.find(l.d1), b = index.find(l.d2);
        if (a == index.end() || b == index.end())
            return false;
        s.lines.insert({std::min(a->second, b->second), std::max(a->second, b->second)});
        ++s.degree[a->second];
        ++s.degree[b->second];
    }
    return true;
}

// Turning (after flipping y when `mirror`) takes a's dot `p` onto b's dot `q`; puts in
// `to` the dot of b each dot of a then lands on, one dot of b each: the first within
// the tolerance, or with `nearest` the nearest within it; with `sameDegrees` only a dot
// of the same degree will do. False when a dot of a finds none.
bool placeDots(const Shape& a, const Shape& b, size_t p, size_t q, bool mirror, double tol, bool nearest,
               bool sameDegrees, std::vector<size_t>& to)
{
    const double ay = mirror ? -a.y[p] : a.y[p];
    if (std::fabs(std::hypot(a.x[p], ay) - std::hypot(b.x[q], b.y[q])) > tol ||
        (sameDegrees && a.degree[p] != b.degree[q]))
        return false;
    const double turn = std::atan2(b.y[q], b.x[q]) - std::atan2(ay, a.x[p]);
    const double c = std::cos(turn), s = std::sin(turn);
    to.assign(a.x.size(), 0);
    std::vector<char> taken(b.x.size(), 0);
    for (size_t i = 0; i < a.x.size(); ++i) {
        const double yi = mirror ? -a.y[i] : a.y[i];
        const double x = a.x[i] * c - yi * s, y = a.x[i] * s + yi * c;
        size_t best = b.x.size();
        double bestDistance = tol;
        for (size_t k = 0; k < b.x.size(); ++k) {
            const double d = std::hypot(b.x[k] - x, b.y[k] - y);
            if (!taken[k] && d <= bestDistance) {
                best = k;
                bestDistance = d;
                if (!nearest)
                    break;
            }
        }
        if (best == b.x.size() || (sameDegrees && a.degree[i] != b.degree[best]))
            return false;
        taken[best] = 1;
        to[i] = best;
    }
    return true;
}

// The lines of a that land on lines of b under a placement of its dots.
int sharedLinesUnder(const Shape& a, const Shape& b, const std::vector<size_t>& to)
{
    int shared = 0;
    for (const auto& l : a.lines) {
        const size_t u = to[l.first], v = to[l.second];
        shared += int(b.lines.count({std::min(u, v), std::max(u, v)}));
    }
    return shared;
}

// True when that turn takes every dot and line of a onto one of b.
bool mapsOnto(const Shape& a, const Shape& b, size_t p, size_t q, bool mirror, double tol)
{
    std::vector<size_t> to;
    return placeDots(a, b, p, q, mirror, tol, false, true, to) && sharedLinesUnder(a, b, to) == int(a.lines.size());
}

bool sameShape(const Shape& a, const Shape& b, double tol)
{
    if (a.x.size() != b.x.size() || a.lines.size() != b.lines.size())
        return false;
    std::vector<int> da = a.degree, db = b.degree;
    std::sort(da.begin(), da.end());
    std::sort(db.begin(), db.end());
    if (da != db)
        return false;
    // Anchor on a's dot farthest from the centroid: it cannot sit on the centroid, so
    // the turn it fixes is well defined.
    size_t p = 0;
    for (size_t i = 1; i < a.x.size(); ++i) {
        if (std::hypot(a.x[i], a.y[i]) > std::hypot(a.x[p], a.y[p]))
            p = i;
    }
    for (size_t q = 0; q < b.x.size(); ++q) {
        if (mapsOnto(a, b, p, q, false, tol) || mapsOnto(a, b, p, q, true, tol))
            return true;
    }
    return false;
}

// The lines a shares with b when that turn takes every dot of a onto the nearest dot of
// b; -1 when a dot finds none. Degrees do not matter: the layout is the dots alone.
int sharedUnder(const Shape& a, const Shape& b, size_t p, size_t q, bool mirror, double tol)
{
    std::vector<size_t> to;
    return placeDots(a, b, p, q, mirror, tol, true, false, to) ? sharedLinesUnder(a, b, to) : -1;
}

// Dots sorted by their distance from the centroid: layouts that match have these
// within the tolerance one by one, which turns most pairs away before any mapping.
std::vector<double> radii(const Shape& s)
{
    std::vector<double> r;
    for (size_t i = 0; i < s.x.size(); ++i)
        r.push_back(std::hypot(s.x[i], s.y[i]));
    std::sort(r.begin(), r.end());
    return r;
}

int sharedShape(const Shape& a, const Shape& b, double tol)
{
    if (a.x.size() != b.x.size())
        return -1;
    const std::vector<double> ra = radii(a), rb = radii(b);
    for (size_t i = 0; i < ra.size(); ++i) {
        if (std::fabs(ra[i] - rb[i]) > tol)
            return -1;
    }
    size_t p = 0;
    for (size_t i = 1; i < a.x.size(); ++i) {
        if (std::hypot(a.x[i], a.y[i]) > std::hypot(a.x[p], a.y[p]))
            p = i;
    }
    int best = -1;
    for (size_t q = 0; q < b.x.size(); ++q) {
        for (bool mirror : {false, true})
            best = std::max(best, sharedUnder(a, b, p, q, mirror, tol));
    }
    return best;
}

bool nearShape(const Shape& a, const Shape& b, double tol)
{
    const size_t most = std::max(a.lines.size(), b.lines.size());
    if (std::min(a.lines.size(), b.lines.size()) < FigureLikeness::kNearCopyMinLines)
        return false;
    const int shared = sharedShape(a, b, tol);
    return shared >= 0 && 3 * (most - size_t(shared)) < most;
}

// Every pair inside each group that `alike` accepts, in ascending order: figures are
// only compared with the others of their group.
template <typename Key, typename Alike>
std::vector<FigureLikeness::Pair> pairsWithinGroups(const std::map<Key, std::vector<size_t>>& groups, Alike alike)
{
    std::vector<FigureLikeness::Pair> out;
    for (const auto& group : groups) {
        const std::vector<size_t>& members = group.second;
        for (size_t i = 0; i < members.size(); ++i) {
            for (size_t j = i + 1; j < members.size(); ++j) {
                if (alike(members[i], members[j]))
                    out.push_back({members[i], members[j]});
            }
        }
    }
    std::sort(out.begin(), out.end(), [](const FigureLikeness::Pair& l, const FigureLikeness::Pair& r) {
        return std::tie(l.first, l.second) < std::tie(r.first, r.second);
    });
    return out;
}

}  // namespace

int FigureLikeness::sharedLines(const LevelFigure& a, const LevelFigure& b, double tolerance)
{
    Shape sa, sb;
    return normalise(a, sa) && normalise(b, sb) ? sharedShape(sa, sb, tolerance) : -1;
}

bool FigureLikeness::nearCopy(const LevelFigure& a, const LevelFigure& b, double tolerance)
{
    Shape sa, sb;
    return normalise(a, sa) && normalise(b, sb) && nearShape(sa, sb, tolerance);
}

std::vector<FigureLikeness::Pair> FigureLikeness::nearCopies(const std::vector<LevelFigure>& figures, double tolerance)
{
    std::vector<Shape> shapes(figures.size());
    std::map<size_t, std::vector<size_t>> byDots;
    for (size_t i = 0; i < figures.size(); ++i) {
        if (normalise(figures[i], shapes[i]) && shapes[i].lines.size() >= kNearCopyMinLines)
            byDots[shapes[i].x.size()].push_back(i);
    }
    return pairsWithinGroups(byDots, [&](size_t a, size_t b) { return nearShape(shapes[a], shapes[b], tolerance); });
}

bool FigureLikeness::same(const LevelFigure& a, const LevelFigure& b, double tolerance)
{
    Shape sa, sb;
    return normalise(a, sa) && normalise(b, sb) && sameShape(sa, sb, tolerance);
}

std::vector<FigureLikeness::Pair> FigureLikeness::repeats(const std::vector<LevelFigure>& figures, double tolerance)
{
    // Only figures with the same counts and degrees can match; compare within those groups.
    std::vector<Shape> shapes(figures.size());
    std::vector<bool> ok(figures.size());
    std::map<std::vector<int>, std::vector<size_t>> groups;
    for (size_t i = 0; i < figures.size(); ++i) {
        ok[i] = normalise(figures[i], shapes[i]);
        if (!ok[i])
            continue;
        std::vector<int> key = shapes[i].degree;
        std::sort(key.begin(), key.end());
        key.push_back(int(shapes[i].lines.size()));
        groups[key].push_back(i);
    }
    return pairsWithinGroups(groups, [&](size_t a, size_t b) { return sameShape(shapes[a], shapes[b], tolerance); });
}
