/*
 * Judges a level figure against eleven separate rules, some about its graph (line ends,
 * connection, degrees, directions) and some about its layout in a play area. Each rule is a
 * function that stops at the first fault it finds and returns one result, with the ids or count
 * behind it and a text for a report. The checks keep no state, so they can run alone or in any
 * order. Where a figure breaks one rule in a way that would muddle another, the second skips that
 * part or passes, leaving the report to the first.
 */
#include "rules/LevelRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

#include "rules/EulerSolver.h"

namespace {

// What `first` and `second` hold depends on the rule: a line id, a dot id, or a line and then a
// dot; -1 means there is none to name.
RuleResult failed(LevelRule rule, std::string detail, int first = -1, int second = -1, int count = 0)
{
    RuleResult r;
    r.rule = rule;
    r.pass = false;
    r.detail = std::move(detail);
    r.first = first;
    r.second = second;
    r.count = count;
    return r;
}

// Sets only the rule, so a pass rests on the defaults of RuleResult, which allPass reads.
RuleResult passed(LevelRule rule)
{
    RuleResult r;
    r.rule = rule;
    return r;
}

// Bounds of the dots' centres; the size of a dot's picture is not added.
struct DotBox {
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// Needs at least one dot, since the bounds start from the first; both callers return early on an
// empty figure.
DotBox boxOfDots(const LevelFigure& f)
{
    DotBox b{f.dots.front().x, f.dots.front().x, f.dots.front().y, f.dots.front().y};
    for (const FigureDot& d : f.dots) {
        b.minX = std::min(b.minX, d.x);
        b.maxX = std::max(b.maxX, d.x);
        b.minY = std::min(b.minY, d.y);
        b.maxY = std::max(b.maxY, d.y);
    }
    return b;
}

// %g drops trailing zeros, so 320 reads "320" and 12.5 reads "12.5", where std::to_string would
// print six decimals.
std::string number(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

std::string lineText(const FigureLine& l)
{
    return "line " + std::to_string(l.id) + " (" + std::to_string(l.d1) + "-" + std::to_string(l.d2) + ")";
}

// Smallest-id root of a union-find forest.
int findRoot(std::map<int, int>& parent, int id)
{
    while (parent[id] != id) {
        // Points the id at its grandparent while walking up, which shortens later walks without
        // changing any root.
        parent[id] = parent[parent[id]];
        id = parent[id];
    }
    return id;
}

}  // namespace

// The short names are the ones the comments below use, as in "ends". Count is no rule and falls
// through to "?".
const char* LevelRules::ruleName(LevelRule rule)
{
    switch (rule) {
        case LevelRule::LineEnds:
            return "ends";
        case LevelRule::NoLoop:
            return "loop";
        case LevelRule::UniqueLine:
            return "unique";
        case LevelRule::Connected:
            return "connected";
        case LevelRule::OddDegree:
            return "odd";
        case LevelRule::Directions:
            return "oneway";
        case LevelRule::Spacing:
            return "spacing";
        case LevelRule::Clearance:
            return "clear";
        case LevelRule::Inside:
            return "inside";
        case LevelRule::Centred:
            return "centred";
        case LevelRule::Margin:
            return "margin";
        case LevelRule::Count:
            break;
    }
    return "?";
}

// Runs every rule even after a failure, so the list always has eleven results, in the order of
// ruleName's cases.
std::vector<RuleResult> LevelRules::check(const LevelFigure& f, const PlayArea& area)
{
    return {checkLineEnds(f),     checkNoLoop(f),        checkUniqueLine(f),    checkConnected(f),
            checkOddDegree(f),    checkDirections(f),    checkSpacing(f, area), checkClearance(f, area),
            checkInside(f, area), checkCentred(f, area), checkMargin(f, area)};
}

bool LevelRules::allPass(const std::vector<RuleResult>& results)
{
    return std::all_of(results.begin(), results.end(), [](const RuleResult& r) { return r.pass; });
}

// `size` is the full side of both squares: two half sides meet when the centres are one side
// apart. Touching counts as overlap, so with size 74, centres 74 apart on both axes overlap, while
// 75 apart on either axis do not.
bool LevelRules::boxesOverlap(float ax, float ay, float bx, float by, float size)
{
    return std::fabs(ax - bx) <= size && std::fabs(ay - by) <= size;
}

bool LevelRules::segmentMeetsBox(float px, float py, float qx, float qy, float cx, float cy, float size)
{
    // Clip the segment's parameter range against both slabs of the square.
    const float h = size / 2;
    // The part of the segment still inside, as fractions of the way from p to q. For (0,0) to
    // (100,0) and a box of size 74 at (50,30), the x slab 13 to 87 leaves 0.13 to 0.87; y stays at
    // 0, within -7 to 67, so they meet.
    float t0 = 0, t1 = 1;
    const float p[2] = {px, py};
    const float d[2] = {qx - px, qy - py};
    const float lo[2] = {cx - h, cy - h};
    const float hi[2] = {cx + h, cy + h};
    for (int axis = 0; axis < 2; ++axis) {
        // Parallel to this slab: the division below would be by zero, so the start point alone
        // decides. A segment of no length is tested as a point this way.
        if (d[axis] == 0) {
            if (p[axis] < lo[axis] || p[axis] > hi[axis])
                return false;
            continue;
        }
        float ta = (lo[axis] - p[axis]) / d[axis];
        float tb = (hi[axis] - p[axis]) / d[axis];
        // A segment running towards lower coordinates meets the high side first, so the two are
        // put in order.
        if (ta > tb)
            std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1)
            return false;
    }
    return true;
}

RuleResult LevelRules::checkLineEnds(const LevelFigure& f)
{
    for (const FigureLine& l : f.lines) {
        if (!f.dotWithId(l.d1) || !f.dotWithId(l.d2)) {
            return failed(LevelRule::LineEnds, lineText(l) + " names a missing dot", l.id);
        }
    }
    return passed(LevelRule::LineEnds);
}

RuleResult LevelRules::checkNoLoop(const LevelFigure& f)
{
    for (const FigureLine& l : f.lines) {
        if (l.d1 == l.d2)
            return failed(LevelRule::NoLoop, lineText(l) + " joins a dot to itself", l.id);
    }
    return passed(LevelRule::NoLoop);
}

// The pair is sorted, so 3-5 and 5-3 count as the same line whatever their directions. The result
// carries the two dot ids, not the line ids.
RuleResult LevelRules::checkUniqueLine(const LevelFigure& f)
{
    std::map<std::pair<int, int>, int> seen;  // unordered dot pair -> first line id
    for (const FigureLine& l : f.lines) {
        auto key = std::make_pair(std::min(l.d1, l.d2), std::max(l.d1, l.d2));
        auto it = seen.find(key);
        if (it != seen.end()) {
            return failed(LevelRule::UniqueLine, lineText(l) + " repeats line " + std::to_string(it->second), key.first,
                          key.second);
        }
        seen.emplace(key, l.id);
    }
    return passed(LevelRule::UniqueLine);
}

// Joins the dots of each line into sets and then asks whether all dots share one root. Directions
// are ignored here; checkDirections deals with them.
RuleResult LevelRules::checkConnected(const LevelFigure& f)
{
    if (f.lines.empty())
        return failed(LevelRule::Connected, "no lines");
    if (f.dots.empty())
        return failed(LevelRule::Connected, "no dots");
    std::map<int, int> parent;
    std::set<int> onLine;
    for (const FigureDot& d : f.dots)
        parent[d.id] = d.id;
    for (const FigureLine& l : f.lines) {
        // findRoot reads the map with [], which would add an unknown id with parent 0, so such
        // lines must be left out before it is called.
        if (!parent.count(l.d1) || !parent.count(l.d2))
            continue;  // judged by "ends"
        onLine.insert(l.d1);
        onLine.insert(l.d2);
        int a = findRoot(parent, l.d1), b = findRoot(parent, l.d2);
        // Hanging the larger root under the smaller keeps the lowest id of each set as its root.
        if (a != b)
            parent[std::max(a, b)] = std::min(a, b);
    }
    for (const FigureDot& d : f.dots) {
        if (!onLine.count(d.id)) {
            return failed(LevelRule::Connected, "dot " + std::to_string(d.id) + " is on no line", d.id);
        }
    }
    // One root for each separate piece; the number goes out as the result's count. Lone dots have
    // already failed above, so every piece here has a line.
    std::set<int> roots;
    for (const FigureDot& d : f.dots) {
        roots.insert(findRoot(parent, d.id));
    }
    int root = findRoot(parent, f.dots.front().id);
    for (const FigureDot& d : f.dots) {
        if (findRoot(parent, d.id) != root) {
            return failed(LevelRule::Connected,
                          "dot " + std::to_string(d.id) + " is cut off from dot " + std::to_string(f.dots.front().id),
                          d.id, f.dots.front().id, int(roots.size()));
        }
    }
    return passed(LevelRule::Connected);
}

// A stroke enters and leaves a dot in pairs except at its two ends, so none or two dots may be
// odd. A square with one diagonal has two dots of degree 3 and passes; with both diagonals all
// four are odd and it fails.
RuleResult LevelRules::checkOddDegree(const LevelFigure& f)
{
    std::map<int, int> degree;
    for (const FigureLine& l : f.lines) {
        // A twice line adds 2 at each end, so it never changes which dots are odd.
        degree[l.d1] += l.passes();
        degree[l.d2] += l.passes();
    }
    std::string odd;
    int count = 0;
    for (const auto& [id, deg] : degree) {
        if (deg % 2 == 1) {
            ++count;
            odd += (odd.empty() ? "" : ",") + std::to_string(id);
        }
    }
    if (count == 0 || count == 2)
        return passed(LevelRule::OddDegree);
    return failed(LevelRule::OddDegree, std::to_string(count) + " dots of odd degree: " + odd, -1, -1, count);
}

// Judged only where the figure could be traced if every line went both ways, so a
// report names the one-way lines only when they are what stands in the way.
RuleResult LevelRules::checkDirections(const LevelFigure& f)
{
    if (!f.hasOneWayLines() || !checkLineEnds(f).pass || !checkNoLoop(f).pass || !checkUniqueLine(f).pass ||
        !checkConnected(f).pass || !checkOddDegree(f).pass)
        return passed(LevelRule::Directions);
    // One possible start is enough: the solver lists the dots a whole stroke can begin at.
    if (!EulerSolver::startDots(f).empty())
        return passed(LevelRule::Directions);
    int oneWay = 0;
    for (const FigureLine& l : f.lines)
        oneWay += l.oneWay ? 1 : 0;
    return failed(LevelRule::Directions,
                  "no stroke traces every line with its " + std::to_string(oneWay) + " one-way lines their way", -1, -1,
                  oneWay);
}

// Compares each pair of dots once and reports the first that overlaps.
RuleResult LevelRules::checkSpacing(const LevelFigure& f, const PlayArea& area)
{
    for (size_t i = 0; i < f.dots.size(); ++i) {
        for (size_t j = i + 1; j < f.dots.size(); ++j) {
            const FigureDot &a = f.dots[i], &b = f.dots[j];
            if (boxesOverlap(a.x, a.y, b.x, b.y, area.dotSize)) {
                return failed(LevelRule::Spacing,
                              "dots " + std::to_string(a.id) + " and " + std::to_string(b.id) + " overlap", a.id, b.id);
            }
        }
    }
    return passed(LevelRule::Spacing);
}

RuleResult LevelRules::checkClearance(const LevelFigure& f, const PlayArea& area)
{
    for (const FigureLine& l : f.lines) {
        const FigureDot* a = f.dotWithId(l.d1);
        const FigureDot* b = f.dotWithId(l.d2);
        if (!a || !b)
            continue;  // judged by "ends"
        // A line always meets the boxes of its own two ends, so those are skipped; any other dot
        // it touches would look as if it were on the line.
        for (const FigureDot& c : f.dots) {
            if (c.id == l.d1 || c.id == l.d2)
                continue;
            if (segmentMeetsBox(a->x, a->y, b->x, b->y, c.x, c.y, area.dotSize)) {
                return failed(LevelRule::Clearance, lineText(l) + " passes over dot " + std::to_string(c.id), l.id,
                              c.id);
            }
        }
    }
    return passed(LevelRule::Clearance);
}

// Tests dot centres with the edges included, so a dot exactly on maxX is inside.
RuleResult LevelRules::checkInside(const LevelFigure& f, const PlayArea& area)
{
    for (const FigureDot& d : f.dots) {
        if (d.x < area.minX || d.x > area.maxX || d.y < area.minY || d.y > area.maxY) {
            return failed(LevelRule::Inside,
                          "dot " + std::to_string(d.id) + " at " + std::to_string(int(d.x)) + "," +
                              std::to_string(int(d.y)) + " is off the area",
                          d.id);
        }
    }
    return passed(LevelRule::Inside);
}

// Uses the middle of the bounds, not the average of the dots: x positions 100, 120 and 500 give
// 300, not 240. Each axis has its own slack test.
RuleResult LevelRules::checkCentred(const LevelFigure& f, const PlayArea& area)
{
    if (f.dots.empty())
        return passed(LevelRule::Centred);  // judged by "connected"
    const DotBox b = boxOfDots(f);
    const float cx = (b.minX + b.maxX) / 2, cy = (b.minY + b.maxY) / 2;
    if (std::fabs(cx - area.middleX) <= area.centreSlack && std::fabs(cy - area.middleY) <= area.centreSlack)
        return passed(LevelRule::Centred);
    return failed(LevelRule::Centred, "middle at " + number(cx) + "," + number(cy) + ", not within " +
                                          number(area.centreSlack) + " of " + number(area.middleX) + "," +
                                          number(area.middleY));
}

RuleResult LevelRules::checkMargin(const LevelFigure& f, const PlayArea& area)
{
    if (f.dots.empty())
        return passed(LevelRule::Margin);
    const DotBox b = boxOfDots(f);
    // The smallest gap from the bounds to the four sides of the picture, whose bottom is at y 0.
    // With left 20, width and height 600, x from 60 to 580 and y from 50 to 570, the gaps are 40,
    // 40, 50 and 30, so room is 30. It goes negative when a dot lies outside the picture.
    const float room = std::min({b.minX - area.pictureLeft, area.pictureLeft + area.pictureWidth - b.maxX, b.minY,
                                 area.pictureHeight - b.maxY});
    if (room >= area.edgeRoom)
        return passed(LevelRule::Margin);
    return failed(LevelRule::Margin,
                  "an edge dot is " + number(room) + " from the frame, less than " + number(area.edgeRoom));
}
