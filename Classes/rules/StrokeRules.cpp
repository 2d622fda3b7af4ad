#include "rules/StrokeRules.h"

#include <algorithm>
#include <utility>

StrokeRules::StrokeRules(LevelFigure figure, float boxWidth, float boxHeight)
    : m_figure(std::move(figure)), m_boxWidth(boxWidth), m_boxHeight(boxHeight)
{}

int StrokeRules::dotAt(float x, float y) const
{
    const float hw = m_boxWidth / 2, hh = m_boxHeight / 2;
    for (const FigureDot& d : m_figure.dots) {
        if (x >= d.x - hw && x <= d.x + hw && y >= d.y - hh && y <= d.y + hh) {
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

StrokeRules::Step StrokeRules::touch(float x, float y)
{
    const int dot = dotAt(x, y);
    if (dot < 0 || isLastDot(dot)) {
        return Step::None;
    }
    if (m_touchedDots.empty()) {
        m_touchedDots.push_back(dot);
        return Step::Started;
    }
    const int line = lineBetween(m_touchedDots.back(), dot);
    if (line < 0 || isLineAdded(line)) {
        return Step::None;
    }
    m_addedLines.push_back(line);
    m_touchedDots.push_back(dot);
    return Step::Extended;
}

void StrokeRules::undo()
{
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
}
