#pragma once
// Plays a stroke on a figure by the game page's touch rules, without any views: a
// touch point selects the first dot (in ascending id) whose hit box holds it; the
// stroke starts at that dot, or grows when the first line (in ascending id) joining
// the stroke's last dot and that dot is not yet traced. A drag is a run of sampled
// points, so a line that crosses a third dot's box can light a line the player
// never meant to draw -- exactly what a replay along the straight lines shows.
#include <string>
#include <vector>

#include "LevelFigure.h"

class StrokeReplay {
public:
    StrokeReplay(const LevelFigure& figure, float dotSize);

    // Touch began or moved at a level point.
    void touch(float x, float y);
    // The game's completion test at touch end: as many traced lines as lines.
    bool isGameFinished() const { return m_addedLines.size() >= m_figure.lines.size(); }

    const std::vector<int>& touchedDots() const { return m_touchedDots; }
    const std::vector<int>& addedLines() const { return m_addedLines; }

    // Drags a finger through the dots of `stroke`: down on the first, then straight to
    // each next one in samples `step` apart. True when the game would have taken
    // exactly that stroke and counted the level as passed when the finger lifts;
    // otherwise `why` says where it went wrong.
    static bool drag(const LevelFigure& figure, const std::vector<int>& stroke, float dotSize, float step,
                     std::string* why);

private:
    const FigureDot* touchedDot(float x, float y) const;
    const FigureLine* touchedLine(int a, int b) const;
    bool isLineAdded(int lineId) const;

    const LevelFigure& m_figure;
    float m_dotSize;
    std::vector<int> m_touchedDots;  // dot ids in the order reached
    std::vector<int> m_addedLines;   // line ids in the order traced
};
