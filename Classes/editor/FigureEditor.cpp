/*
 * Turns points of the drawing area into level positions and edits one level's dot and line records
 * with them. A new or moved dot goes through levelPointAt and then a snap; hit tests go the other
 * way, mapping stored positions out with areaPointOf and measuring there. Two tools keep state
 * between calls: an add-line drag runs chainFrom, repeated chainTo and then endChain, and turnLine
 * remembers which lines it has swapped.
 */
#include "editor/FigureEditor.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "rules/DralGeometry.h"
#include "data/DralLevel.h"

using engine::Vec2;

namespace {

// The last digit of the whole part, with the sign of v: 127.6 gives 7, -3.5 gives -3.
double truncMod10(float v)
{
    return std::fmod(std::trunc(static_cast<double>(v)), 10.0);
}

Vec2 floorSnapped(const Vec2& p)
{
    return Vec2(FigureEditor::floorSnap(p.x), FigureEditor::floorSnap(p.y));
}

Vec2 moveSnapped(const Vec2& p)
{
    return Vec2(FigureEditor::moveSnap(p.x), FigureEditor::moveSnap(p.y));
}

// The point is projected onto the segment and t is clamped to 0..1, so past an end the distance is
// to that end: for a segment (0,0)-(10,0), (5,3) is 3 away and (13,4) is 5. Two ends on one spot
// leave t at 0, which avoids a division by zero.
float distanceToSegment(const Vec2& p, const Vec2& a, const Vec2& b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    const float t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace

FigureEditor::FigureEditor(DralLevel& level, float visibleWidth, const engine::Size& hitSize)
    : m_level(level), m_visibleWidth(visibleWidth), m_hitSize(hitSize)
{}

// 127.6 loses its 7 and becomes 120.6, then the floor gives 120; moveSnap stops at 120.6.
float FigureEditor::floorSnap(float v)
{
    return static_cast<float>(std::floor(v - truncMod10(v)));
}

float FigureEditor::moveSnap(float v)
{
    return static_cast<float>(v - truncMod10(v));
}

// The views show a level position scaled by the area scale and shifted right; a
// touch is undone the same way, so on a screen wider than 640 the stored position is
// where the dot is seen, not the touch's pixels.
Vec2 FigureEditor::levelPointAt(const Vec2& areaPoint) const
{
    const float scale = dralAreaScaleAt(m_visibleWidth);
    const float shift = dralAreaXAt(0, m_visibleWidth);
    return Vec2((areaPoint.x - shift) / scale, areaPoint.y / scale);
}

Vec2 FigureEditor::areaPointOf(const Vec2& levelPoint) const
{
    return Vec2(dralAreaXAt(levelPoint.x, m_visibleWidth), dralAreaYAt(levelPoint.y, m_visibleWidth));
}

DralDot* FigureEditor::dotAt(const Vec2& areaPoint) const
{
    for (const auto& [id, dot] : m_level.dotmap) {
        if (!dot) {
            continue;
        }
        const Vec2 c = areaPointOf(dot->position);
        const engine::Rect box(c.x - m_hitSize.width / 2, c.y - m_hitSize.height / 2, m_hitSize.width,
                               m_hitSize.height);
        if (box.containsPoint(areaPoint)) {
            return dot;
        }
    }
    return nullptr;
}

DralLine* FigureEditor::lineAt(const Vec2& areaPoint) const
{
    if (dotAt(areaPoint)) {
        return nullptr;
    }
    const float reach = std::min(m_hitSize.width, m_hitSize.height) / 3;
    DralLine* nearest = nullptr;
    float nearestDistance = 0;
    for (const auto& [id, line] : m_level.linemap) {
        // A null line gets end() twice, so the one test below covers a null line, an unknown dot
        // id and a null dot.
        auto a = line ? m_level.dotmap.find(line->d1) : m_level.dotmap.end();
        auto b = line ? m_level.dotmap.find(line->d2) : m_level.dotmap.end();
        if (a == m_level.dotmap.end() || b == m_level.dotmap.end() || !a->second || !b->second) {
            continue;
        }
        const float d =
            distanceToSegment(areaPoint, areaPointOf(a->second->position), areaPointOf(b->second->position));
        if (d <= reach && (!nearest || d < nearestDistance)) {
            nearest = line;
            nearestDistance = d;
        }
    }
    return nearest;
}

FigureEditor::Way FigureEditor::turnLine(DralLine& line)
{
    const auto turned = std::find(m_turned.begin(), m_turned.end(), line.id);
    if (!line.dir) {
        line.dir = true;
        return Way::OneWay;
    }
    // The swap outlives the cycle: a two-way line from 3 to 7 becomes one-way 3 to 7, then 7 to 3,
    // then two-way with d1 still 7, so the next round starts as 7 to 3.
    if (turned == m_turned.end()) {
        std::swap(line.d1, line.d2);
        m_turned.push_back(line.id);
        return Way::Turned;
    }
    m_turned.erase(turned);
    line.dir = false;
    return Way::TwoWay;
}

bool FigureEditor::toggleTwice(DralLine& line)
{
    line.dash = !line.dash;
    return line.dash;
}

// Only the top of the square area bounds a new dot: the square is as high as the
// screen is wide.
DralDot* FigureEditor::addDot(const Vec2& areaPoint)
{
    const Vec2 p = floorSnapped(levelPointAt(areaPoint));
    // Tested after the snap: at width 640 and a scale of 1, a touch at y 645 snaps to 640 and
    // still passes.
    if (areaPointOf(p).y > m_visibleWidth) {
        return nullptr;
    }
    auto* dot = new DralDot();
    dot->position = p;
    m_level.addDot(dot);
    return dot;
}

void FigureEditor::dragDot(DralDot& dot, const Vec2& areaPoint) const
{
    dot.position = moveSnapped(levelPointAt(areaPoint));
}

void FigureEditor::dropDot(DralDot& dot, const Vec2& areaPoint) const
{
    dot.position = floorSnapped(levelPointAt(areaPoint));
}

// Appends without clearing, so endChain has to run between two drags, or the next one would go on
// from the old last dot.
void FigureEditor::chainFrom(const Vec2& areaPoint)
{
    if (DralDot* dot = dotAt(areaPoint)) {
        m_chain.push_back(dot->id);
    }
}

// The new line runs from the dot just reached (d1) back to the one before (d2).
FigureEditor::ChainResult FigureEditor::chainTo(const Vec2& areaPoint)
{
    const DralDot* dot = dotAt(areaPoint);
    if (!dot || (!m_chain.empty() && m_chain.back() == dot->id)) {
        return {};
    }
    // Pushed before the join test, so the chain moves on even where no line is made: with 4 and 7
    // joined, a drag over 4, 7, 9 gives Joined, then a new line with d1 9 and d2 7.
    m_chain.push_back(dot->id);
    if (m_chain.size() == 1) {
        return {ChainStep::Started, nullptr};
    }
    const int reached = m_chain.back();
    const int before = m_chain[m_chain.size() - 2];
    if (areJoined(reached, before)) {
        return {ChainStep::Joined, nullptr};
    }
    auto* line = new DralLine(reached, before);
    m_level.addLine(line);
    return {ChainStep::Added, line};
}

bool FigureEditor::areJoined(int firstDot, int secondDot) const
{
    for (const auto& [id, line] : m_level.linemap) {
        if (line &&
            ((line->d1 == firstDot && line->d2 == secondDot) || (line->d1 == secondDot && line->d2 == firstDot))) {
            return true;
        }
    }
    return false;
}

bool FigureEditor::deleteDot(int dotId)
{
    auto it = m_level.dotmap.find(dotId);
    if (it == m_level.dotmap.end()) {
        return false;
    }
    m_level.delDot(it->second);
    return true;
}

bool FigureEditor::deleteLine(int lineId)
{
    auto it = m_level.linemap.find(lineId);
    if (it == m_level.linemap.end()) {
        return false;
    }
    m_level.delLine(it->second);
    return true;
}

void FigureEditor::moveAll(const Vec2& delta)
{
    for (auto& [id, dot] : m_level.dotmap) {
        if (dot) {
            dot->position = dot->position + delta;
        }
    }
}

// Dots snap one by one, so spacing can change: x 18 and 21 become 10 and 20, while 12 and 17 both
// land on 10.
void FigureEditor::snapAll()
{
    for (auto& [id, dot] : m_level.dotmap) {
        if (dot) {
            dot->position = floorSnapped(dot->position);
        }
    }
}
