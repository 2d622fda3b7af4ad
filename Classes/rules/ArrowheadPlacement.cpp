#include "rules/ArrowheadPlacement.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

struct Span {
    float from = 0;
    float to = 0;
};

float cross(float ax, float ay, float bx, float by)
{
    return ax * by - ay * bx;
}

// The part of 0..length not covered by any of the open spans `blocked`, as closed
// stretches in order. Touching a blocked span's edge is allowed: a head exactly a
// radius away keeps its distance.
std::vector<Span> freeStretches(std::vector<Span> blocked, float length)
{
    std::sort(blocked.begin(), blocked.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    std::vector<Span> out;
    float start = 0;
    for (const Span& b : blocked) {
        if (b.to <= start) {
            continue;
        }
        if (b.from > start) {
            out.push_back({start, std::min(b.from, length)});
        }
        start = std::max(start, b.to);
        if (start >= length) {
            break;
        }
    }
    if (start < length) {
        out.push_back({start, length});
    }
    // Spans of no length hold no head.
    out.erase(std::remove_if(out.begin(), out.end(), [](const Span& s) { return s.to - s.from <= 1e-4f; }), out.end());
    return out;
}

float totalLength(const std::vector<Span>& stretches)
{
    float sum = 0;
    for (const Span& s : stretches) {
        sum += s.to - s.from;
    }
    return sum;
}

// `count` heads spread over the stretches as if they were laid end to end: each head in
// the middle of an equal share of the free length, so the gaps between heads are equal
// and a crossing or a dot only pushes the row apart.
std::vector<float> spread(const std::vector<Span>& stretches, int count)
{
    const float total = totalLength(stretches);
    std::vector<float> out;
    size_t s = 0;
    float passed = 0;  // free length of the stretches before stretch s
    for (int i = 0; i < count; ++i) {
        const float at = total * (float(i) + 0.5f) / float(count);
        while (s + 1 < stretches.size() && at > passed + (stretches[s].to - stretches[s].from)) {
            passed += stretches[s].to - stretches[s].from;
            ++s;
        }
        out.push_back(std::min(stretches[s].from + (at - passed), stretches[s].to));
    }
    return out;
}

}  // namespace

ArrowheadRow ArrowheadPlacement::place(const LevelFigure& figure, std::size_t lineIndex, float dotRadius)
{
    ArrowheadRow row;
    if (lineIndex >= figure.lines.size()) {
        return row;
    }
    const FigureLine& line = figure.lines[lineIndex];
    const FigureDot* a = figure.dotWithId(line.d1);
    const FigureDot* b = figure.dotWithId(line.d2);
    if (!a || !b) {
        return row;
    }
    const float dx = b->x - a->x, dy = b->y - a->y;
    const float length = std::hypot(dx, dy);
    if (!(length > 0)) {
        return row;
    }
    const float ux = dx / length, uy = dy / length;
    const float r = std::max(0.0f, dotRadius);

    // Along the line, where a head would come within `clearance` of a dot's centre.
    auto nearDots = [&](float clearance) {
        std::vector<Span> out;
        for (const FigureDot& d : figure.dots) {
            const float wx = d.x - a->x, wy = d.y - a->y;
            const float s = wx * ux + wy * uy;
            const float h = cross(ux, uy, wx, wy);
            if (std::fabs(h) < clearance) {
                const float half = std::sqrt(clearance * clearance - h * h);
                out.push_back({s - half, s + half});
            }
        }
        return out;
    };
    // And where it would come within r of a point another line shares with this one.
    std::vector<Span> crossings;
    for (std::size_t j = 0; j < figure.lines.size(); ++j) {
        if (j == lineIndex) {
            continue;
        }
        const FigureDot* c = figure.dotWithId(figure.lines[j].d1);
        const FigureDot* e = figure.dotWithId(figure.lines[j].d2);
        if (!c || !e) {
            continue;
        }
        const float ex = e->x - c->x, ey = e->y - c->y;
        const float qx = c->x - a->x, qy = c->y - a->y;
        const float otherLength = std::hypot(ex, ey);
        const float denom = cross(dx, dy, ex, ey);
        if (std::fabs(denom) > 1e-6f * length * otherLength) {
            const float t = cross(qx, qy, ex, ey) / denom;  // along this line, 0..1
            const float u = cross(qx, qy, dx, dy) / denom;  // along the other one
            if (t >= 0 && t <= 1 && u >= 0 && u <= 1) {
                crossings.push_back({t * length - r, t * length + r});
            }
        } else if (std::fabs(cross(ux, uy, qx, qy)) < 1e-3f * std::max(1.0f, r)) {
            // On the same straight: where the two overlap, and a radius beyond.
            const float s1 = qx * ux + qy * uy;
            const float s2 = (e->x - a->x) * ux + (e->y - a->y) * uy;
            const float lo = std::max(0.0f, std::min(s1, s2)), hi = std::min(length, std::max(s1, s2));
            if (lo <= hi) {
                crossings.push_back({lo - r, hi + r});
            }
        }
    }
    auto clearOf = [&](float dotClearance) {
        std::vector<Span> blocked = nearDots(dotClearance);
        blocked.insert(blocked.end(), crossings.begin(), crossings.end());
        return freeStretches(blocked, length);
    };
    auto rowOn = [&](const std::vector<Span>& room, bool clear) {
        ArrowheadRow out;
        out.clear = clear;
        const float spacing = kSpacingInRadii * r;
        int count = kLeastHeads;
        if (spacing > 0) {
            count = std::max(kLeastHeads, int(std::floor(totalLength(room) / spacing + 0.5f)));
        }
        for (float along : spread(room, count)) {
            out.heads.push_back({a->x + ux * along, a->y + uy * along, along});
        }
        for (std::size_t i = 1; i < out.heads.size(); ++i) {
            const float gap = out.heads[i].along - out.heads[i - 1].along;
            out.spacing = i == 1 ? gap : std::min(out.spacing, gap);
        }
        return out;
    };

    // Best: the heads keep a further margin off the dots, so that a head beside a dot
    // lies wholly outside it, if the row still has room to stand apart.
    const std::vector<Span> roomy = clearOf(r * (1 + kDotMarginInRadii));
    if (!roomy.empty()) {
        ArrowheadRow best = rowOn(roomy, true);
        if (best.spacing >= kLeastSpacingInRadii * r) {
            return best;
        }
    }
    const std::vector<Span> room = clearOf(r);
    if (!room.empty()) {
        return rowOn(room, true);
    }
    // No clear stretch: off the dots at least, else anywhere along the line.
    std::vector<Span> offDots = freeStretches(nearDots(r), length);
    if (offDots.empty()) {
        offDots.push_back({0, length});
    }
    row = rowOn(offDots, false);
    return row;
}
