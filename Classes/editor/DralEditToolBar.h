#pragma once
// The edit page's two rows of tools under the drawing area: add, delete and move dots
// and show their positions; add and delete lines, make a line one-way or traced twice, move the whole
// figure, and the next button. Each tool is a toggle of its normal and pressed look;
// the bar shows which tool is current. What a tool does is the page's: the bar only
// calls it back.

#include "editor/DralEditMode.h"
#include "engine/MenuItem.h"
#include "engine/Types.h"

namespace engine {
class Node;
}  // namespace engine

class DralEditToolBar {
public:
    using Callback = engine::MenuCallback;
    struct Callbacks {
        Callback addDot, delDot, moveDot, showPos;
        Callback addLine, delLine, oneWay, twice, selectAll, next;
    };

    // Places the rows on `page`, row 1 hanging from the drawing area's bottom edge `ya`
    // and row 2 from row 1's; returns the bottom edge of row 2. A tool whose image is
    // missing is left out (and logged).
    float build(engine::Node* page, float ya, const Callbacks& callbacks);

    // Shows `mode`'s tool pressed and every other tool released.
    void select(DralEditMode mode);

    // The toggle of a tool; null when it is missing.
    engine::ToggleItem* getToolToggle(DralEditMode mode) const;
    engine::ToggleItem* getShowPosToggle() const { return m_showPosToggle; }

private:
    engine::ToggleItem* addTool(engine::Node* page, const char* normal, const char* pressed, const Callback& callback,
                                float& x, float y, bool measureByPressed, engine::Size* measured);

    engine::ToggleItem* m_addDotToggle = nullptr;
    engine::ToggleItem* m_delDotToggle = nullptr;
    engine::ToggleItem* m_moveDotToggle = nullptr;
    engine::ToggleItem* m_showPosToggle = nullptr;
    engine::ToggleItem* m_addLineToggle = nullptr;
    engine::ToggleItem* m_delLineToggle = nullptr;
    engine::ToggleItem* m_oneWayToggle = nullptr;
    engine::ToggleItem* m_twiceToggle = nullptr;
    engine::ToggleItem* m_selectAllToggle = nullptr;
};
