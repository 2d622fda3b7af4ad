#include "rules/StrokeRules.h"

#include <algorithm>
#include <cmath>
#include <utility>

StrokeRules::StrokeRules(LevelFigure figure, float boxWidth, float boxHeight)
    : m_figure(std::move(figure)), m_boxWidth(boxWidth), m_boxHeight(boxHeight), m_passCount(m_figure.passCount())
{}

int StrokeRules::dotAt(float x, float y) const
{
    for (const FigureDot& d : m_figure.dots) {
        if (inBox(d, x, y)) {
            return d.id;
        }
    }
    return -1;
}

int StrokeRules::lineBetween(int a, int b) const
{
    for (const FigureLine& l : m_figure.lines) {
        if ((l.d1 == a && l.d2 == b) || (l.d1 == b && l.d2 == a)) {
            return l.id;
        }
    }
    return -1;
}

bool StrokeRules::isLineAdded(int lineId) const
{
    return std::find(m_addedLines.begin(), m_addedLines.end(), lineId) != m_addedLines.end();
}

int StrokeRules::timesTraced(int lineId) const
{
    return int(std::count(m_addedLines.begin(), m_addedLines.end(), lineId));
}

bool StrokeRules::isLineDone(int lineId) const
{
    const FigureLine* line = lineWithId(lineId);
    return !line || timesTraced(lineId) >= line->passes();
}

const FigureLine* StrokeRules::lineWithId(int lineId) const
{
    for (const FigureLine& l : m_figure.lines) {
        if (l.id == lineId) {
            return &l;
        }
    }
    return nullptr;
}

int StrokeRules::legalLine(int from, int to) const
{
    if (from == to) {
        return -1;
    }
    const int line = lineBetween(from, to);
    return line < 0 || isLineDone(line) || !lineWithId(line)->leavesFrom(from) ? -1 : line;
}

bool StrokeRules::isAgainstOneWay(int from, int to) const
{
    const int line = from == to ? -1 : lineBetween(from, to);
    return line >= 0 && !isLineDone(line) && !lineWithId(line)->leavesFrom(from);
}

namespace {

float distanceToSegment(float px, float py, const FigureDot& a, const FigureDot& b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

}  // namespace

bool StrokeRules::inBox(const FigureDot& d, float x, float y) const
{
    const float hw = m_boxWidth / 2, hh = m_boxHeight / 2;
    return x >= d.x - hw && x <= d.x + hw && y >= d.y - hh && y <= d.y + hh;
}

bool StrokeRules::inCore(const FigureDot& d, float x, float y) const
{
    return std::hypot(x - d.x, y - d.y) <= std::min(m_boxWidth, m_boxHeight) * kCoreShare;
}

// A finger on its way along one line often brushes the box of a dot beside it. The
// dot it means is the one whose line from the stroke's end runs nearest the finger,
// among every line at the end (traced ones too: a finger going back along a traced
// line means none of the others); a dot whose middle the finger is on is meant
// whatever the lines say.
int StrokeRules::steeredDot(float x, float y) const
{
    const FigureDot* end = m_figure.dotWithId(m_touchedDots.back());
    if (!end || inCore(*end, x, y)) {
        return -1;
    }
    int meant = -1;
    float meantCentre = 0;
    for (const FigureDot& d : m_figure.dots) {
        if (d.id == end->id || !inCore(d, x, y) || legalLine(end->id, d.id) < 0) {
            continue;
        }
        const float centre = std::hypot(x - d.x, y - d.y);
        if (meant < 0 || centre < meantCentre) {
            meant = d.id;
            meantCentre = centre;
        }
    }
    if (meant >= 0) {
        return meant;
    }
    const FigureDot* nearest = nearestAlong(*end, x, y);
    if (!nearest || !inBox(*nearest, x, y) || legalLine(end->id, nearest->id) < 0) {
        return -1;
    }
    return nearest->id;
}

// The far dot of the line at `end` that runs nearest the finger, traced or not.
const FigureDot* StrokeRules::nearestAlong(const FigureDot& end, float x, float y) const
{
    const FigureDot* nearest = nullptr;
    float nearestDistance = 0;
    for (const FigureLine& l : m_figure.lines) {
        if (l.d1 != end.id && l.d2 != end.id) {
            continue;
        }
        const FigureDot* other = m_figure.dotWithId(l.d1 == end.id ? l.d2 : l.d1);
        if (!other || other == &end) {
            continue;
        }
        const float distance = distanceToSegment(x, y, end, *other);
        if (!nearest || distance < nearestDistance) {
            nearest = other;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// The dot the finger came to along an untraced one-way line that leads the other way,
// by the same reading of the finger as a step: on the dot's middle, or in its box
// when that line is the one the finger follows. -1 when there is none.
int StrokeRules::refusedDot(float x, float y) const
{
    const FigureDot* end = m_figure.dotWithId(m_touchedDots.back());
    if (!end || inCore(*end, x, y)) {
        return -1;
    }
    for (const FigureDot& d : m_figure.dots) {
        if (d.id != end->id && inCore(d, x, y) && isAgainstOneWay(end->id, d.id)) {
            return d.id;
        }
    }
    const FigureDot* nearest = nearestAlong(*end, x, y);
    return nearest && inBox(*nearest, x, y) && isAgainstOneWay(end->id, nearest->id) ? nearest->id : -1;
}

StrokeRules::Step StrokeRules::touch(float x, float y)
{
    if (m_touchedDots.empty()) {
        const int dot = dotAt(x, y);
        if (dot < 0) {
            return Step::None;
        }
        m_touchedDots.push_back(dot);
        return Step::Started;
    }
    const int dot = steeredDot(x, y);
    if (dot < 0) {
        // A wrong-way arrival is said once; moves inside the same dot say nothing more.
        const int refused = refusedDot(x, y);
        const bool again = refused >= 0 && refused == m_refusedDot;
        m_refusedDot = refused;
        return refused < 0 || again ? Step::None : Step::WrongWay;
    }
    m_refusedDot = -1;
    m_addedLines.push_back(legalLine(m_touchedDots.back(), dot));
    m_touchedDots.push_back(dot);
    return Step::Extended;
}

void StrokeRules::undo()
{
    m_refusedDot = -1;
    if (m_touchedDots.empty()) {
        return;
    }
    m_touchedDots.pop_back();
    if (!m_addedLines.empty()) {
        m_addedLines.pop_back();
    }
}

void StrokeRules::reset()
{
    m_touchedDots.clear();
    m_addedLines.clear();
    m_refusedDot = -1;
}
