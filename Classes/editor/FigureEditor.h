#pragma once
// The figure editing of design mode, without any view: adding, moving and deleting
// dots and lines of one level, the grid of 10, the chain of an add-line drag and the
// move of the whole figure. Points come in the drawing area's coordinates (what a
// touch converts to) and are turned into level positions at the screen width the
// editor was made for, so a figure drawn on any screen is stored in the level
// coordinates every screen reads (design width 640).
//
// The edit page owns one per level it shows; it keeps layout and touches, and makes
// or drops the views after each change here.
#include <vector>

#include "engine/Types.h"

struct DralDot;
struct DralLevel;
struct DralLine;

class FigureEditor {
public:
    // What one step of an add-line drag did.
    enum class ChainStep {
        None,     // no dot under the finger, or still on the chain's last dot
        Started,  // the first dot of the chain
        Added,    // a new line from the chain's previous dot to this one
        Joined,   // those two dots are joined already; the chain goes on from here
    };
    struct ChainResult {
        ChainStep step = ChainStep::None;
        DralLine* line = nullptr;  // the new line when Added
    };
    // What a tap of the one-way tool made of a line.
    enum class Way {
        OneWay,  // two-way before: now one-way from its first dot to its second
        Turned,  // one-way the other way round now (its two ends swapped)
        TwoWay,  // both ways again
    };

    // level is not owned and must outlive the editor. hitSize is a dot's hit box, in
    // area units, centred on where the dot is shown.
    FigureEditor(DralLevel& level, float visibleWidth, const engine::Size& hitSize);

    // The grid of 10: floor snap lands on the grid point at or below (for v >= 0);
    // move snap keeps the fraction.
    static float floorSnap(float v);
    static float moveSnap(float v);

    // A point of the drawing area as a level position, and back.
    engine::Vec2 levelPointAt(const engine::Vec2& areaPoint) const;
    engine::Vec2 areaPointOf(const engine::Vec2& levelPoint) const;

    // The dot whose hit box holds the area point; the lowest id where boxes overlap.
    DralDot* dotAt(const engine::Vec2& areaPoint) const;

    // A new dot at the floor-snapped level position of the point; null (and nothing
    // made) when that is above the square area.
    DralDot* addDot(const engine::Vec2& areaPoint);
    // A dot following a finger rests at the move-snapped position; dropped, it lands
    // on the grid.
    void dragDot(DralDot& dot, const engine::Vec2& areaPoint) const;
    void dropDot(DralDot& dot, const engine::Vec2& areaPoint) const;

    // The add-line drag: where the touch begins (a dot there joins the chain, no line
    // is made), each point the finger passes, then the end of the touch.
    void chainFrom(const engine::Vec2& areaPoint);
    ChainResult chainTo(const engine::Vec2& areaPoint);
    void endChain() { m_chain.clear(); }
    const std::vector<int>& chain() const { return m_chain; }
    // Whether a line joins the two dots, in either direction.
    bool areJoined(int firstDot, int secondDot) const;

    // The line a tap at the area point means: the nearest whose bar runs within a
    // finger's reach of the point (a third of the hit box), and not on a dot's hit
    // box, where the tap belongs to the dot; null when none.
    DralLine* lineAt(const engine::Vec2& areaPoint) const;
    // One tap of the one-way tool: two-way -> one-way as drawn -> turned -> two-way.
    // A line that comes one-way from the level is first turned.
    Way turnLine(DralLine& line);
    // One tap of the twice tool: a line traced once becomes one traced twice, and back.
    // Returns whether it is traced twice now.
    bool toggleTwice(DralLine& line);

    // Detach the record from the level (it is not freed: views may still hold it).
    // False when the level has no such record.
    bool deleteDot(int dotId);
    bool deleteLine(int lineId);

    // The whole figure: moved by whole level units, then every dot onto the grid.
    void moveAll(const engine::Vec2& delta);
    void snapAll();

private:
    DralLevel& m_level;
    float m_visibleWidth;
    engine::Size m_hitSize;
    std::vector<int> m_chain;   // dot ids passed by the current add-line drag
    std::vector<int> m_turned;  // one-way lines this editor has turned once, by id
};
