/*
 * Simulates a finger on a figure by feeding sampled points to the touch logic, which keeps two
 * growing lists: dots reached and lines traced. A drag plays a whole stroke through a fresh replay
 * and compares the dots list with the expected stroke after every segment. The finish test is made
 * once, after the last segment.
 */
#include "StrokeReplay.h"

#include <algorithm>
#include <cmath>

// The figure is held by reference, so it must outlive the replay.
StrokeReplay::StrokeReplay(const LevelFigure& figure, float dotSize) : m_figure(figure), m_dotSize(dotSize) {}

const FigureDot* StrokeReplay::touchedDot(float x, float y) const
{
    // The box is centred on the dot and its edges count as hits: with size 20, a dot at x 100
    // takes x from 90 to 110.
    const float h = m_dotSize / 2;
    for (const FigureDot& d : m_figure.dots) {
        if (x >= d.x - h && x <= d.x + h && y >= d.y - h && y <= d.y + h)
            return &d;
    }
    return nullptr;
}

const FigureLine* StrokeReplay::touchedLine(int a, int b) const
{
    for (const FigureLine& l : m_figure.lines) {
        if ((l.d1 == a && l.d2 == b) || (l.d1 == b && l.d2 == a))
            return &l;
    }
    return nullptr;
}

bool StrokeReplay::isLineAdded(int lineId) const
{
    return std::find(m_addedLines.begin(), m_addedLines.end(), lineId) != m_addedLines.end();
}

void StrokeReplay::touch(float x, float y)
{
    const FigureDot* d = touchedDot(x, y);
    // Several samples in a row usually fall inside the same box; repeats of the last dot are
    // dropped here.
    if (!d || (!m_touchedDots.empty() && m_touchedDots.back() == d->id))
        return;
    if (m_touchedDots.empty()) {
        m_touchedDots.push_back(d->id);
        return;
    }
    const FigureLine* line = touchedLine(m_touchedDots.back(), d->id);
    // A dot with no untraced line from the last one is ignored and the stroke stays where it was.
    // A line is thus recorded at most once, which lets the finish test compare counts.
    if (line && !isLineAdded(line->id)) {
        m_addedLines.push_back(line->id);
        m_touchedDots.push_back(d->id);
    }
}

bool StrokeReplay::drag(const LevelFigure& figure, const std::vector<int>& stroke, float dotSize, float step,
                        std::string* why)
{
    auto fail = [why](const std::string& text) {
        if (why)
            *why = text;
        return false;
    };
    if (stroke.empty())
        return fail("empty stroke");
    StrokeReplay game(figure, dotSize);
    const FigureDot* from = figure.dotWithId(stroke.front());
    if (!from)
        return fail("stroke starts at a missing dot");
    game.touch(from->x, from->y);
    for (size_t i = 1; i < stroke.size(); ++i) {
        const FigureDot* to = figure.dotWithId(stroke[i]);
        if (!to)
            return fail("stroke names a missing dot " + std::to_string(stroke[i]));
        const float dist = std::hypot(to->x - from->x, to->y - from->y);
        // Rounding up keeps samples no further apart than the step: distance 10 with step 4 gives
        // 3 samples, the last at the target dot. The minimum of 1 covers a zero distance.
        const int samples = std::max(1, int(std::ceil(dist / step)));
        for (int s = 1; s <= samples; ++s) {
            const float t = float(s) / samples;
            game.touch(from->x + (to->x - from->x) * t, from->y + (to->y - from->y) * t);
        }
        const std::vector<int>& got = game.touchedDots();
        // After segment i the stroke must hold i + 1 dots and end at the wanted one. The count
        // catches an extra dot picked up on the way even when the finger still arrives, and the
        // last dot catches a wrong one.
        if (got.size() != i + 1 || got.back() != stroke[i]) {
            return fail("dragging from dot " + std::to_string(from->id) + " to dot " + std::to_string(to->id) +
                        " left the stroke at dot " + (got.empty() ? std::string("none") : std::to_string(got.back())) +
                        " after " + std::to_string(got.size()) + " dots");
        }
        from = to;
    }
    if (!game.isGameFinished())
        return fail("not every line was traced");
    return true;
}
