#pragma once
// What the game page shows and plays in answer to the stroke, apart from the stroke
// itself: the sound, tick and lighting of each step, the flash, shake, knock and double
// buzz of a step refused for its way, the shake and the undo button's pulse at a dead
// end, the pulses and tips of a hint, the chime and buzz of a pass. It decides nothing:
// the page asks the rules and tells it what to show.
#include <functional>
#include <map>
#include <string>

#include "rules/StrokeHint.h"

namespace engine {
class MenuItem;
class Node;
}  // namespace engine
class DralDotView;
class DralLineView;
class QZTipLabel;

class DralGameFeedback {
public:
    // `isTraced` says whether a line is part of the stroke, so a blinking line the
    // finger traces meanwhile stays lit. The maps are the page's and outlive this.
    DralGameFeedback(const std::map<int, DralDotView*>& dotViews, const std::map<int, DralLineView*>& lineViews,
                     std::function<bool(const DralLineView*)> isTraced);
    ~DralGameFeedback();
    DralGameFeedback(const DralGameFeedback&) = delete;
    DralGameFeedback& operator=(const DralGameFeedback&) = delete;

    // The title bar's undo button, which a dead end and an undo hint pulse; may be null.
    void setUndoButton(engine::MenuItem* undo) { m_undoButton = undo; }

    // A step the rules refused for its way: the finger came along the one-way `line`
    // against its arrows from the stroke's `end`. The line flashes, its arrows pulse,
    // the end shakes, a knock plays and the device buzzes twice. Either may be null
    // (then only what has a view is shown).
    void refuseStep(DralLineView* line, DralDotView* end);
    // The stroke reached `dot`, over `line` from `previousEnd` when it grew (both null
    // when the dot starts the stroke); it has `linesTraced` lines now, which sets the
    // step's tone.
    void showStep(DralDotView* dot, DralLineView* line, DralDotView* previousEnd, int linesTraced);
    // The stroke is stuck: the stroke's end shakes, undo pulses, a tip says how far back
    // the last point that could still be finished was.
    void showDeadEnd(DralDotView* end, int stepsBack);
    // Shows a hint; false when there is none to show.
    bool showHint(const StrokeHint& hint);
    void showPass();

private:
    static constexpr float kPulseGrowth = 1.4f;

    void shake(DralDotView* end);
    void flashRefused(DralLineView* line);
    void pulseArrows(DralLineView* line);
    void buzzTwice(engine::Node* timer);
    void pulse(engine::Node* node, float growth = kPulseGrowth);
    void pulseUndo();
    void pulseLine(int lineId);
    void showHintTip(const std::string& text);

    const std::map<int, DralDotView*>& m_dotViews;
    const std::map<int, DralLineView*>& m_lineViews;
    std::function<bool(const DralLineView*)> m_isTraced;
    engine::MenuItem* m_undoButton = nullptr;  // the page's child; null if its image is missing
    QZTipLabel* m_hintTip = nullptr;           // retained: the last hint or dead-end tip, maybe faded and gone
};
