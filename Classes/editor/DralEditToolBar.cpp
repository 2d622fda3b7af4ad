#include "editor/DralEditToolBar.h"

#include "engine/Sprite.h"
#include "engine/platform/Log.h"
#include "layout/DralLayout.h"
#include "layout/PageButtons.h"

using engine::Size;

namespace {

const char* const kNextImage = "a/edit_page/ep_btn_seq.png";
const char* const kNextPressedImage = "a/edit_page/ep_btn_seq_p.png";

}  // namespace

// One tool: a toggle of two image items (item 0 its normal look, item 1 its pressed
// look), placed edge to edge after the buttons before it in its row by their widths
// as drawn. (Spaced by their unscaled widths, the buttons drawn at the width scale
// part on a narrow screen, the row of five running past a 320-pixel screen's right
// edge, and overlap on a wide one, the first running past the left edge from 720
// up.) Returns the toggle (null when an image is missing) and measures the item named
// for its row, scaled.
engine::ToggleItem* DralEditToolBar::addTool(engine::Node* page, const char* normal, const char* pressed,
                                             const Callback& callback, float& x, float y, bool measureByPressed,
                                             Size* measured)
{
    const float k = dralWidthScale();
    engine::ImageItem* off = engine::ImageItem::create(normal, normal);
    engine::ImageItem* on = engine::ImageItem::create(pressed, pressed);
    if (!off || !on) {
        engine::log("edit page: missing image %s, tool left out", off ? pressed : normal);
        return nullptr;
    }
    off->setScale(k);
    on->setScale(k);
    const Size size = (measureByPressed ? on : off)->getSize() * k;
    if (measured) {
        *measured = size;
    }
    engine::ToggleItem* toggle = engine::ToggleItem::create(callback, {off, on});
    placeInMenu(page, toggle, x + size.width / 2, y);
    x += size.width;
    return toggle;
}

float DralEditToolBar::build(engine::Node* page, float ya, const Callbacks& callbacks)
{
    const float k = dralWidthScale();
    engine::Sprite* probe = engine::Sprite::create("a/edit_page/ep_btn_add_dot_p.png");
    const float h11 = (probe ? probe->getSize().height : 80) * k;
    const float r1 = ya - h11 / 2;
    float x = 0;
    Size s14;
    m_addDotToggle = addTool(page, "a/edit_page/ep_btn_add_dot.png", "a/edit_page/ep_btn_add_dot_p.png",
                             callbacks.addDot, x, r1, true, nullptr);
    m_delDotToggle = addTool(page, "a/edit_page/ep_btn_del_dot.png", "a/edit_page/ep_btn_del_dot_p.png",
                             callbacks.delDot, x, r1, true, nullptr);
    m_moveDotToggle = addTool(page, "a/edit_page/ep_btn_move_dot.png", "a/edit_page/ep_btn_move_dot_p.png",
                              callbacks.moveDot, x, r1, true, nullptr);
    m_showPosToggle = addTool(page, "a/edit_page/ep_btn_showpos.png", "a/edit_page/ep_btn_showpos_p.png",
                              callbacks.showPos, x, r1, true, &s14);
    if (s14.height == 0) {
        s14.height = h11;
    }

    engine::Sprite* probe2 = engine::Sprite::create("a/edit_page/ep_btn_add_line.png");
    const float h15 = (probe2 ? probe2->getSize().height : 80) * k;
    const float r2 = r1 - s14.height / 2 - h15 / 2;
    x = 0;
    m_addLineToggle = addTool(page, "a/edit_page/ep_btn_add_line.png", "a/edit_page/ep_btn_add_line_p.png",
                              callbacks.addLine, x, r2, false, nullptr);
    m_delLineToggle = addTool(page, "a/edit_page/ep_btn_del_line.png", "a/edit_page/ep_btn_del_line_p.png",
                              callbacks.delLine, x, r2, false, nullptr);
    m_oneWayToggle = addTool(page, "a/edit_page/ep_btn_one_way.png", "a/edit_page/ep_btn_one_way_p.png",
                             callbacks.oneWay, x, r2, false, nullptr);
    m_twiceToggle = addTool(page, "a/edit_page/ep_btn_twice.png", "a/edit_page/ep_btn_twice_p.png", callbacks.twice, x,
                            r2, false, nullptr);
    m_selectAllToggle = addTool(page, "a/edit_page/ep_btn_select_all.png", "a/edit_page/ep_btn_select_all_p.png",
                                callbacks.selectAll, x, r2, false, nullptr);
    engine::ImageItem* next = pageImageButton("edit page", kNextImage, kNextPressedImage, callbacks.next, k);
    placeInMenu(page, next, x + pageScaledSize(next, k).width / 2, r2);
    return r2 - h15 / 2;
}

engine::ToggleItem* DralEditToolBar::getToolToggle(DralEditMode mode) const
{
    switch (mode) {
        case kDralEditModeAddDot:
            return m_addDotToggle;
        case kDralEditModeDelDot:
            return m_delDotToggle;
        case kDralEditModeMoveDot:
            return m_moveDotToggle;
        case kDralEditModeAddLine:
            return m_addLineToggle;
        case kDralEditModeDelLine:
            return m_delLineToggle;
        case kDralEditModeSelectAll:
            return m_selectAllToggle;
        case kDralEditModeOneWay:
            return m_oneWayToggle;
        case kDralEditModeTwice:
            return m_twiceToggle;
    }
    return nullptr;
}

void DralEditToolBar::select(DralEditMode mode)
{
    for (engine::ToggleItem* t : {m_addDotToggle, m_delDotToggle, m_moveDotToggle, m_addLineToggle, m_delLineToggle,
                                  m_selectAllToggle, m_oneWayToggle, m_twiceToggle}) {
        if (t) {
            t->setSelectedIndex(0);
        }
    }
    if (engine::ToggleItem* t = getToolToggle(mode)) {
        t->setSelectedIndex(1);
    }
}
