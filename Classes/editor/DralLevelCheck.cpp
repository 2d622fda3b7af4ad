#include "editor/DralLevelCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "data/DralLevel.h"
#include "rules/EulerSolver.h"
#include "rules/LevelFigure.h"
#include "rules/LevelLimits.h"
#include "rules/LevelRules.h"
#include "rules/StrokeReplay.h"

namespace {

// Sample spacing of the replayed drag, as leveltool's check uses.
constexpr float kDragStep = 4;

std::string format(const char* pattern, int a, int b = 0)
{
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

std::string connectedText(const RuleResult& r, bool zh)
{
    if (r.count >= 2) {
        return format(zh ? "%d 个部分没有连在一起" : "%d parts not joined", r.count);
    }
    if (r.first >= 0) {
        return format(zh ? "点 %d 不在任何线上" : "dot %d is on no line", r.first);
    }
    return zh ? "还没有线" : "no lines yet";
}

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
    const bool seenOverlapping = a && b && std::hypot(a->x - b->x, a->y - b->y) < 2 * kDralVisibleDotRadius;
    if (seenOverlapping) {
        return format(zh ? "点 %d 和点 %d 重叠" : "dots %d and %d overlap", r.first, r.second);
    }
    return format(zh ? "点 %d 和点 %d 靠得太近" : "dots %d and %d are too close together", r.first, r.second);
}

// A line that crosses a dot's visible disc passes over it; one that only grazes its hit
// box passes too close for a finger to tell the two apart.
std::string clearanceText(const LevelFigure& f, const RuleResult& r, bool zh)
{
    const FigureLine* line = nullptr;
    for (const FigureLine& l : f.lines) {
        line = l.id == r.first ? &l : line;
    }
    const FigureDot* a = line ? dotOf(f, line->d1) : nullptr;
    const FigureDot* b = line ? dotOf(f, line->d2) : nullptr;
    const FigureDot* c = dotOf(f, r.second);
    bool seenOver = true;
    if (a && b && c) {
        const float dx = b->x - a->x, dy = b->y - a->y;
        const float length2 = dx * dx + dy * dy;
        const float t = length2 > 0 ? std::clamp(((c->x - a->x) * dx + (c->y - a->y) * dy) / length2, 0.0f, 1.0f) : 0;
        seenOver = std::hypot(a->x + t * dx - c->x, a->y + t * dy - c->y) < kDralVisibleDotRadius;
    }
    if (seenOver) {
        return format(zh ? "线 %d 从点 %d 上经过" : "line %d passes over dot %d", r.first, r.second);
    }
    return format(zh ? "线 %d 离点 %d 太近" : "line %d passes too close to dot %d", r.first, r.second);
}

// A dot drawn wholly inside the picture is not off it, only too near its edge for a finger.
std::string insideText(const LevelFigure& f, const RuleResult& r, bool zh)
{
    const FigureDot* d = dotOf(f, r.first);
    const float rad = kDralVisibleDotRadius;
    const bool seenInside = d && d->x - rad >= kDralAreaPictureLeft &&
                            d->x + rad <= kDralAreaPictureLeft + kDralAreaPictureSize && d->y - rad >= 0 &&
                            d->y + rad <= kDralAreaPictureSize;
    if (seenInside) {
        return format(zh ? "点 %d 离画板边缘太近" : "dot %d is too close to the edge of the area", r.first);
    }
    return format(zh ? "点 %d 超出了画板" : "dot %d is off the drawing area", r.first);
}

std::string failureText(const LevelFigure& f, const RuleResult& r, bool zh)
{
    switch (r.rule) {
        case LevelRule::LineEnds:
            return format(zh ? "线 %d 连着不存在的点" : "line %d names a missing dot", r.first);
        case LevelRule::NoLoop:
            return format(zh ? "线 %d 的两端是同一个点" : "line %d joins a dot to itself", r.first);
        case LevelRule::UniqueLine:
            return format(zh ? "点 %d 和点 %d 之间有两条线" : "dots %d and %d are joined twice", r.first, r.second);
        case LevelRule::Connected:
            return connectedText(r, zh);
        case LevelRule::OddDegree:
            return format(zh ? "%d 个点连着奇数条线" : "%d dots with an odd number of lines", r.count);
        case LevelRule::Directions:
            return zh ? "单向线的方向让图形无法一笔画出" : "the one-way lines allow no stroke";
        case LevelRule::Spacing:
            return spacingText(f, r, zh);
        case LevelRule::Clearance:
            return clearanceText(f, r, zh);
        case LevelRule::Inside:
            return insideText(f, r, zh);
        case LevelRule::Centred:
            return zh ? "图形没有放在画板中间" : "the figure is off the middle of the area";
        case LevelRule::Margin:
            return zh ? "边上的点离画板边缘太近" : "a dot is too close to the edge of the area";
        case LevelRule::Count:
            break;
    }
    return r.detail;
}

}  // namespace

std::string DralLevelCheck::overLimit(const DralLevel& level, bool zh)
{
    const int dots = int(level.dotmap.size());
    const int lines = int(level.linemap.size());
    if (dots > kDralMaxLevelDots) {
        return format(zh ? "%d 个点：最多 %d 个" : "%d dots: at most %d", dots, kDralMaxLevelDots);
    }
    if (lines > kDralMaxLevelLines) {
        return format(zh ? "%d 条线：最多 %d 条" : "%d lines: at most %d", lines, kDralMaxLevelLines);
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
    for (const RuleResult& r : LevelRules::check(figure)) {
        if (!r.pass) {
            return {false, failureText(figure, r, zh)};
        }
    }
    const std::vector<int> stroke = EulerSolver::solve(figure);
    if (stroke.empty() || !StrokeReplay::drag(figure, stroke, PlayArea().dotSize, kDragStep, nullptr)) {
        return {false, zh ? "手指画不出这条一笔路线" : "a finger cannot follow the one stroke"};
    }
    return {true, zh ? "可以一笔画出" : "can be traced in one stroke"};
}
