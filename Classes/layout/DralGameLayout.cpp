#include "layout/DralGameLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// A surface counts as taller than 16:9 once its height passes 16:9 by more than this
// share: a 9:16 canvas rounded to whole pixels (320 × 569) keeps the top row.
constexpr float kTallSlack = 0.01f;
// The row under the board: its gap to the board, in button heights, and the distance
// between the middles of neighbouring buttons, in button widths.
constexpr float kRowGap = 0.3f;
constexpr float kRowSpacing = 1.75f;

}  // namespace

bool DralGameLayout::isTallSurface(const engine::Size& surface)
{
    return surface.height * 9 > surface.width * 16 * (1 + kTallSlack);
}

DralGameLayout::DralGameLayout(const engine::Size& surface, const DralGameParts& parts) : m_tall(isTallSurface(surface))
{
    const float w = surface.width, h = surface.height;
    // Back on the left of the top row, the title centred on the row's lower edge.
    const float y0 = h - parts.back.height / 2;
    const float y1 = h - parts.back.height;
    m_back = engine::Vec2(parts.back.width / 2, y0);
    m_title = engine::Vec2(w / 2, y1);
    m_levelLabel = engine::Vec2(w / 2, parts.levelLabelHeight);
    if (m_tall)
        layRowUnderBoard(surface, parts);
    else
        layTopRow(surface, parts);
}

// Hint, undo and restart at the right of the top row; the board's picture a whole-pixel
// eighth of the free height under the title; tips in the middle of the band between the
// board and the level's name.
void DralGameLayout::layTopRow(const engine::Size& surface, const DralGameParts& parts)
{
    const float w = surface.width;
    const float y0 = surface.height - parts.back.height / 2;
    m_hint = engine::Vec2(w - parts.hint.width - parts.undo.width - parts.restart.width, y0);
    m_undo = engine::Vec2(w - parts.undo.width - parts.restart.width, y0);
    m_restart = engine::Vec2(w - parts.restart.width, y0);

    const float y2 = m_title.y - parts.titleHeight / 2;
    const float g = std::trunc((y2 - parts.pictureHeight) / 8);
    m_areaBottom = y2 - parts.pictureHeight - g;
    const float labelTop = m_levelLabel.y + parts.levelLabelHeight / 2;
    m_tipSpot = engine::Vec2(w / 2, (m_areaBottom + labelTop) / 2);
}

// The board centred in the height under the title; hint, undo and restart centred in a
// row under it; tips in the middle of the band between that row and the level's name.
void DralGameLayout::layRowUnderBoard(const engine::Size& surface, const DralGameParts& parts)
{
    const float w = surface.width;
    const float y2 = m_title.y - parts.titleHeight / 2;
    m_areaBottom = (y2 - parts.pictureHeight) / 2;

    const float rowHeight = std::max({parts.hint.height, parts.undo.height, parts.restart.height});
    const float buttonWidth = std::max({parts.hint.width, parts.undo.width, parts.restart.width});
    const float rowY = m_areaBottom - rowHeight * kRowGap - rowHeight / 2;
    const float step = buttonWidth * kRowSpacing;
    m_hint = engine::Vec2(w / 2 - step, rowY);
    m_undo = engine::Vec2(w / 2, rowY);
    m_restart = engine::Vec2(w / 2 + step, rowY);

    const float labelTop = m_levelLabel.y + parts.levelLabelHeight / 2;
    m_tipSpot = engine::Vec2(w / 2, (rowY - rowHeight / 2 + labelTop) / 2);
}
