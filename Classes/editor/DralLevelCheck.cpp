/*
 * Turns a level into a verdict and one line of text. The level passes the size bound, then the
 * drawing rules, then a solver that must find a stroke, then a replay of that stroke as a drag;
 * the first step that fails ends the check and supplies the text. The helpers before the public
 * methods only choose the wording for a failed rule and never change the verdict. Nothing is kept
 * between calls.
 */
#include "editor/DralLevelCheck.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/DralLevel.h"
#include "layout/DralTexts.h"
#include "rules/EulerSolver.h"
#include "rules/LevelFigure.h"
#include "rules/LevelLimits.h"
#include "rules/LevelRules.h"
#include "rules/StrokeReplay.h"

namespace {

// Sample spacing of the replayed drag, as leveltool's check uses.
constexpr float kDragStep = 4;

// The order matters: two or more separate parts are reported first, then a single dot that no line
// reaches, and a result naming neither means that nothing has been joined yet.
std::string connectedText(const RuleResult& r, bool zh)
{
    if (r.count >= 2) {
        return dralTextFormat(DralTextId::PartsNotJoined, zh, r.count);
    }
    if (r.first >= 0) {
        return dralTextFormat(DralTextId::DotOnNoLine, zh, r.first);
    }
    return dralText(DralTextId::NoLinesYet, zh);
}

// Null when the figure has no dot with this id, so callers test the result before using it.
const FigureDot* dotOf(const LevelFigure& f, int id)
{
    return f.dotWithId(id);
}

// The rules judge hit boxes, which reach past the dot one sees; the words say what the
// designer sees. Dots whose visible discs overlap "overlap"; dots only too near to be
// told apart by a finger are "too close".
std::string spacingText(const LevelFigure& f, const RuleResult& r, bool zh)
{
    const FigureDot* a = dotOf(f, r.first);
    const FigureDot* b = dotOf(f, r.second);
    // Two discs overlap when their centres are closer than two radii. With a radius of 10, centres
    // 19 apart overlap, while centres 20 apart only touch and count as too close. A dot that
    // cannot be found also gives the "too close" wording.
    const bool seenOverlapping = a && b && std::hypot(a->x - b->x, a->y - b->y) < 2 * kDralVisibleDotRadius;
    if (seenOverlapping) {
        return dralTextFormat(DralTextId::DotsOverlap, zh, r.first, r.second);
    }
    return dralTextFormat(DralTextId::DotsTooClose, zh, r.first, r.second);
}

// A line that crosses a dot's visible disc passes over it; one that only grazes its hit
// box passes too close for a finger to tell the two apart.
std::string clearanceText(const LevelFigure& f, const RuleResult& r, bool zh)
{
    const FigureLine* line = nullptr;
    for (const FigureLine& l : f.lines) {
        // The result names the line by id, not by position; the pointer stays null when no line
        // has that id.
        line = l.id == r.first ? &l : line;
    }
    const FigureDot* a = line ? dotOf(f, line->d1) : nullptr;
    const FigureDot* b = line ? dotOf(f, line->d2) : nullptr;
    const FigureDot* c = dotOf(f, r.second);
    // Stays true when the line or one of the dots cannot be found, so the text then says the line
    // passes over the dot.
    bool seenOver = true;
    if (a && b && c) {
        const float dx = b->x - a->x, dy = b->y - a->y;
        const float length2 = dx * dx + dy * dy;
        // Finds the point of the segment nearest to the dot, as a fraction t from a to b. For a at
        // (0,0), b at (100,0) and c at (30,8), t is 3000 / 10000 = 0.3, the nearest point is
        // (30,0) and the distance 8. The clamp keeps the point between the ends, and a line of no
        // length uses a itself instead of dividing by zero.
        const float t = length2 > 0 ? std::clamp(((c->x - a->x) * dx + (c->y - a->y) * dy) / length2, 0.0f, 1.0f) : 0;
        seenOver = std::hypot(a->x + t * dx - c->x, a->y + t * dy - c->y) < kDralVisibleDotRadius;
    }
    if (seenOver) {
        return dralTextFormat(DralTextId::LineOverDot, zh, r.first, r.second);
    }
    return dralTextFormat(DralTextId::LineNearDot, zh, r.first, r.second);
}

// A dot drawn wholly inside the picture is not off it, only too near its edge for a finger.
std::string insideText(const LevelFigure& f, const RuleResult& r, bool zh)
{
    const FigureDot* d = dotOf(f, r.first);
    const float rad = kDralVisibleDotRadius;
    // The whole disc must fit, and touching the edge still counts as inside. The picture starts at
    // its own left offset in x but at 0 in y.
    const bool seenInside = d && d->x - rad >= kDralAreaPictureLeft &&
                            d->x + rad <= kDralAreaPictureLeft + kDralAreaPictureSize && d->y - rad >= 0 &&
                            d->y + rad <= kDralAreaPictureSize;
    if (seenInside) {
        return dralTextFormat(DralTextId::DotNearEdge, zh, r.first);
    }
    return dralTextFormat(DralTextId::DotOffArea, zh, r.first);
}

// What r.first holds depends on the rule: a line's id for Clearance, whose r.second is the dot,
// but a dot's id for Spacing and Inside. A new case has to read the fields as its rule fills them.
std::string failureText(const LevelFigure& f, const RuleResult& r, bool zh)
{
    switch (r.rule) {
        case LevelRule::LineEnds:
            return dralTextFormat(DralTextId::LineMissingDot, zh, r.first);
        case LevelRule::NoLoop:
            return dralTextFormat(DralTextId::LineToItself, zh, r.first);
        case LevelRule::UniqueLine:
            return dralTextFormat(DralTextId::DotsJoinedTwice, zh, r.first, r.second);
        case LevelRule::Connected:
            return connectedText(r, zh);
        case LevelRule::OddDegree:
            return dralTextFormat(DralTextId::OddDots, zh, r.count);
        case LevelRule::Directions:
            return dralText(DralTextId::OneWayNoStroke, zh);
        case LevelRule::Spacing:
            return spacingText(f, r, zh);
        case LevelRule::Clearance:
            return clearanceText(f, r, zh);
        case LevelRule::Inside:
            return insideText(f, r, zh);
        case LevelRule::Centred:
            return dralText(DralTextId::FigureOffMiddle, zh);
        case LevelRule::Margin:
            return dralText(DralTextId::EdgeDotNearEdge, zh);
        case LevelRule::Count:
            break;
    }
    // A value without wording of its own shows the rule's detail text, which does not follow the
    // zh choice.
    return r.detail;
}

}  // namespace

// A level exactly at a bound passes. When both bounds are exceeded, only the dots are reported.
std::string DralLevelCheck::overLimit(const DralLevel& level, bool zh)
{
    const int dots = int(level.dotmap.size());
    const int lines = int(level.linemap.size());
    if (dots > kDralMaxLevelDots) {
        return dralTextFormat(DralTextId::TooManyDots, zh, dots, kDralMaxLevelDots);
    }
    if (lines > kDralMaxLevelLines) {
        return dralTextFormat(DralTextId::TooManyLines, zh, lines, kDralMaxLevelLines);
    }
    return "";
}

DralLevelCheck::Verdict DralLevelCheck::check(const DralLevel& level, bool zh)
{
    std::string over = overLimit(level, zh);
    if (!over.empty()) {
        return {false, over};
    }
    const LevelFigure figure = level.figure();
    // The results are read in the order the rules return them, so the first failure is the one
    // shown even when several rules fail.
    for (const RuleResult& r : LevelRules::check(figure)) {
        if (!r.pass) {
            return {false, failureText(figure, r, zh)};
        }
    }
    const std::vector<int> stroke = EulerSolver::solve(figure);
    // The empty test comes first, so the replay only ever gets a stroke to follow. No solution and
    // a stroke that cannot be dragged share one text.
    if (stroke.empty() || !StrokeReplay::drag(figure, stroke, PlayArea().dotSize, kDragStep, nullptr)) {
        return {false, dralText(DralTextId::FingerCannotFollow, zh)};
    }
    return {true, dralText(DralTextId::Traceable, zh)};
}
