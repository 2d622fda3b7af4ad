#pragma once
// The one-stroke rules of the game, without any views, so that the game page plays
// by them and the level tools and tests replay exactly the same rules. A touch point
// selects the first dot (in ascending id) whose hit box holds it, edges included;
// the stroke starts at that dot, or grows when the first line (in ascending id)
// joining the stroke's last dot and that dot is not yet traced. Dots may be visited
// again, lines only once; the same dot never follows itself.
//
// The figure may be in any frame (level coordinates for the tools, the drawing
// area's coordinates for the game page); the hit box is given in the same frame.
#include <vector>

#include "rules/LevelFigure.h"

class StrokeRules {
public:
    enum class Step {
        None,      // the touch changed nothing
        Started,   // the stroke's first dot
        Extended,  // one more dot, reached along one more line
    };

    StrokeRules() = default;
    StrokeRules(LevelFigure figure, float boxWidth, float boxHeight);

    // Touch began or moved at a point.
    Step touch(float x, float y);
    // Takes back the last dot and, when there is one, the last traced line.
    void undo();
    void reset();

    // Every line traced: the test when a touch ends.
    bool isFinished() const { return m_addedLines.size() >= m_figure.lines.size(); }

    // Id of the dot under a point, -1 when none.
    int dotAt(float x, float y) const;
    // Id of the first line joining two dots in either direction, -1 when none.
    int lineBetween(int a, int b) const;
    bool isLineAdded(int lineId) const;
    bool isLastDot(int dotId) const { return !m_touchedDots.empty() && m_touchedDots.back() == dotId; }

    const LevelFigure& figure() const { return m_figure; }
    const std::vector<int>& touchedDots() const { return m_touchedDots; }  // in the order reached
    const std::vector<int>& addedLines() const { return m_addedLines; }    // line i joins dots i and i + 1

private:
    LevelFigure m_figure;
    float m_boxWidth = 0;
    float m_boxHeight = 0;
    std::vector<int> m_touchedDots;
    std::vector<int> m_addedLines;
};
