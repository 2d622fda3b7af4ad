#pragma once
// The one-stroke rules of the game, without any views, so that the game page plays
// by them and the level tools and tests replay exactly the same rules. The stroke
// starts at the first dot (in ascending id) whose hit box holds the touch point,
// edges included. It grows by one step when the finger reaches a dot joined to the
// stroke's last dot by a line not yet traced (the first line, in ascending id, that
// joins the two); dots may be visited again, lines only as often as they must be, and the same dot never
// follows itself. Which of those steps the finger means is steered: a dot is taken
// when the finger is on its middle, or when it is in the dot's box and nearer the
// line to that dot than to every other line at the stroke's end; a dot whose box the
// finger only brushes while following another line is not taken. A one-way line is
// traced only from its first dot to its second; a finger that comes to its first dot
// from its second is refused, and told so once. A twice line is traced two times,
// either way (both along its arrow when it is one-way as well); going straight back
// along it is its second pass.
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
        WrongWay,  // the finger came to a dot along an untraced one-way line that
                   // leads the other way; nothing changed. Said once per arrival at
                   // that dot, not on every move inside its box.
    };

    StrokeRules() = default;
    StrokeRules(LevelFigure figure, float boxWidth, float boxHeight);

    // Touch began or moved at a point.
    Step touch(float x, float y);
    // Takes back the last dot and, when there is one, the last traced line.
    void undo();
    void reset();

    // Every line traced: the test when a touch ends.
    bool isFinished() const { return m_addedLines.size() >= m_passCount; }

    // Id of the dot under a point, -1 when none.
    int dotAt(float x, float y) const;
    // Id of the first line joining two dots in either direction, -1 when none.
    int lineBetween(int a, int b) const;
    // Traced at least once.
    bool isLineAdded(int lineId) const;
    // How many times the stroke has traced the line so far.
    int timesTraced(int lineId) const;
    // Traced as often as it must be: no step may take it again.
    bool isLineDone(int lineId) const;
    // The line a step from one dot to another would trace, -1 when the rules refuse it.
    int legalLine(int from, int to) const;
    // Whether an untraced one-way line joins the two dots leading from `to` to `from`.
    bool isAgainstOneWay(int from, int to) const;
    // The line with an id, nullptr when none.
    const FigureLine* lineWithId(int lineId) const;
    bool isLastDot(int dotId) const { return !m_touchedDots.empty() && m_touchedDots.back() == dotId; }

    const LevelFigure& figure() const { return m_figure; }
    const std::vector<int>& touchedDots() const { return m_touchedDots; }  // in the order reached
    const std::vector<int>& addedLines() const { return m_addedLines; }    // line i joins dots i and i + 1

    // The middle of a dot, where the finger means that dot whatever line it follows:
    // a circle of this share of the box's smaller side as radius.
    static constexpr float kCoreShare = 0.3f;

private:
    bool inBox(const FigureDot& d, float x, float y) const;
    bool inCore(const FigureDot& d, float x, float y) const;
    int steeredDot(float x, float y) const;
    const FigureDot* nearestAlong(const FigureDot& end, float x, float y) const;
    int refusedDot(float x, float y) const;

    LevelFigure m_figure;
    float m_boxWidth = 0;
    float m_boxHeight = 0;
    std::vector<int> m_touchedDots;
    std::vector<int> m_addedLines;
    size_t m_passCount = 0;  // steps of a finished stroke
    int m_refusedDot = -1;   // the dot a wrong-way step was last refused at, while the finger stays on it
};
