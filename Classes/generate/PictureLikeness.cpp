/*
 * Draws a figure, scaled about the middle of its dots, into bit rasters for eight turns and
 * mirrors, then compares two such drawings by ink and by dots. Only the first drawing's turns are
 * tried, against the second's turn 0, which already covers every way the two can lie to each
 * other. The pair search draws each figure once and reuses the result in all its comparisons.
 */
#include "generate/PictureLikeness.h"

#include <algorithm>
#include <bitset>
#include <cmath>

namespace {

using Raster = PictureLikeness::Drawn::Raster;
constexpr int kSize = PictureLikeness::kSize;
// The figure's larger side spans this many pixels, centred in the raster.
constexpr double kSpan = 56;
// A dot within this many pixels of another counts as the same dot.
constexpr double kDotReach = 2.5;

// Bit px of word py is the pixel. The range test has to guard the shift, since shifting by a
// negative count or by 64 and more is undefined.
void plot(Raster& r, double x, double y)
{
    const int px = int(std::lround(x)), py = int(std::lround(y));
    if (px >= 0 && px < kSize && py >= 0 && py < kSize)
        r[size_t(py)] |= uint64_t(1) << px;
}

int count(const Raster& r)
{
    int n = 0;
    for (uint64_t row : r)
        n += int(std::bitset<64>(row).count());
    return n;
}

// One pixel grows into a 3 by 3 block. Bits shifted past either end of a word are lost, so ink at
// one side never wraps round to the other.
Raster widened(const Raster& r)
{
    Raster out{};
    for (int y = 0; y < kSize; ++y) {
        const uint64_t row = r[size_t(y)] | (r[size_t(y)] << 1) | (r[size_t(y)] >> 1);
        for (int dy = -1; dy <= 1; ++dy) {
            const int to = y + dy;
            if (to >= 0 && to < kSize)
                out[size_t(to)] |= row;
        }
    }
    return out;
}

int shared(const Raster& a, const Raster& near)
{
    int n = 0;
    for (size_t y = 0; y < a.size(); ++y)
        n += int(std::bitset<64>(a[y] & near[y]).count());
    return n;
}

// Turn `t` (quarter turns, mirrored from 4 on) of a point centred on the origin.
std::pair<double, double> turned(double x, double y, int t)
{
    // The mirror comes before the turns: for t = 5 the point (3, 1) becomes (-3, 1), then (-1,
    // -3).
    if (t >= 4)
        x = -x;
    for (int k = 0; k < t % 4; ++k) {
        const double nx = -y;
        y = x;
        x = nx;
    }
    return {x, y};
}

// Several dots of a may hit the same dot of b, so a high share one way doesn't bound the other;
// alike asks both ways.
double dotShare(const std::vector<std::pair<float, float>>& a, const std::vector<std::pair<float, float>>& b)
{
    if (a.empty())
        return 1;
    int hit = 0;
    for (const auto& p : a) {
        for (const auto& q : b) {
            if (std::hypot(p.first - q.first, p.second - q.second) <= kDotReach) {
                ++hit;
                break;
            }
        }
    }
    return double(hit) / double(a.size());
}

}  // namespace

PictureLikeness::Drawn PictureLikeness::draw(const LevelFigure& f)
{
    Drawn d{};
    if (f.dots.empty())
        return d;
    float minX = f.dots[0].x, maxX = minX, minY = f.dots[0].y, maxY = minY;
    for (const FigureDot& p : f.dots) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const double cx = (minX + maxX) / 2.0, cy = (minY + maxY) / 2.0;
    // The floor of 1 keeps a figure whose dots all coincide from dividing by zero.
    const double scale = kSpan / std::max(1.0, double(std::max(maxX - minX, maxY - minY)));
    // The middle is 31.5, so the longer side runs from 3.5 to 59.5 and even the widened ink stays
    // inside the raster.
    const double mid = (kSize - 1) / 2.0;
    for (int t = 0; t < 8; ++t) {
        const auto at = [&](const FigureDot& p) {
            const auto q = turned((p.x - cx) * scale, (p.y - cy) * scale, t);
            return std::make_pair(q.first + mid, q.second + mid);
        };
        Raster& ink = d.ink[size_t(t)];
        ink.fill(0);
        for (const FigureLine& l : f.lines) {
            const FigureDot *a = f.dotWithId(l.d1), *b = f.dotWithId(l.d2);
            if (!a || !b)
                continue;
            const auto p = at(*a), q = at(*b);
            const double len = std::hypot(q.first - p.first, q.second - p.second);
            // Samples lie at most half a pixel apart, so a line leaves no gaps; at least one step
            // keeps s / steps defined when both ends coincide.
            const int steps = std::max(1, int(std::ceil(len * 2)));
            for (int s = 0; s <= steps; ++s) {
                const double k = double(s) / steps;
                plot(ink, p.first + (q.first - p.first) * k, p.second + (q.second - p.second) * k);
            }
        }
        d.near[size_t(t)] = widened(ink);
        for (const FigureDot& p : f.dots) {
            const auto q = at(p);
            d.dots[size_t(t)].push_back({float(q.first), float(q.second)});
        }
    }
    d.inkCount = count(d.ink[0]);
    return d;
}

bool PictureLikeness::alike(const Drawn& a, const Drawn& b)
{
    // Figures without ink match nothing, not even each other. Past this point both have dots, so
    // neither ratio below divides by zero.
    if (a.inkCount == 0 || b.inkCount == 0)
        return false;
    // Nine tenths of each on the other needs inks of much the same amount.
    const double inkRatio = double(std::min(a.inkCount, b.inkCount)) / std::max(a.inkCount, b.inkCount);
    const double dotRatio =
        double(std::min(a.dots[0].size(), b.dots[0].size())) / double(std::max(a.dots[0].size(), b.dots[0].size()));
    // A cheap way out before the eight turns. The bar is 0.72, looser than kShare because widened
    // ink forgives some difference: 70 pixels against 100 stop here, 75 go on.
    if (inkRatio < kShare * 0.8 || dotRatio < kShare * 0.8)
        return false;
    for (size_t t = 0; t < 8; ++t) {
        // Ink goes first because it costs a pass over 64 words, while the dot test compares every
        // dot with the other's until one is near.
        if (shared(a.ink[t], b.near[0]) < kShare * a.inkCount || shared(b.ink[0], a.near[t]) < kShare * b.inkCount)
            continue;
        if (dotShare(a.dots[t], b.dots[0]) >= kShare && dotShare(b.dots[0], a.dots[t]) >= kShare)
            return true;
    }
    return false;
}

// Pairs come ordered by first, then second index. Three figures all alike give three pairs, not
// one group.
std::vector<PictureLikeness::Pair> PictureLikeness::alikePairs(const std::vector<LevelFigure>& figures)
{
    std::vector<Drawn> drawn;
    drawn.reserve(figures.size());
    for (const LevelFigure& f : figures)
        drawn.push_back(draw(f));
    std::vector<Pair> out;
    for (size_t i = 0; i < drawn.size(); ++i) {
        for (size_t j = i + 1; j < drawn.size(); ++j) {
            if (alike(drawn[i], drawn[j]))
                out.push_back({i, j});
        }
    }
    return out;
}
