/*
 * Builds one list row as a background stretched across the window with two text labels over it.
 * The labels are made once in init, and the list page writes their texts through the getters each
 * time it fills a row.
 */
#include "editor/DralLevelCell.h"

#include <algorithm>
#include <cmath>

#include "engine/Theatre.h"
#include "engine/TextLabel.h"
#include "engine/Sprite.h"
#include "engine/platform/Log.h"
#include "layout/DralLayout.h"

namespace {
const char* const kCellImage = "a/level_list/ll_cell_bg.png";
constexpr float kLevelFontSize = 48;
constexpr float kInfoFontSize = 24;
}  // namespace

DralLevelCell* DralLevelCell::create(const engine::Size& size)
{
    auto* cell = new DralLevelCell(size);
    return engine::adoptOrDelete(cell, cell->init());
}

bool DralLevelCell::init()
{
    if (!engine::ListCell::init()) {
        return false;
    }
    const float ww = engine::Theatre::shared()->getSurfaceSize().width;
    const float cw = m_cellSize.width, ch = m_cellSize.height;
    m_bgSprite = engine::Sprite::create(kCellImage);
    if (m_bgSprite) {
        // The row spans the whole window; an image narrower than the window is
        // stretched across it rather than cut off where it ends.
        // A row shrunk on a narrow screen shows the whole image, shrunk to its height.
        const float iw = m_bgSprite->getSize().width, ih = m_bgSprite->getSize().height;
        const bool shrunk = ch < ih;
        m_bgSprite->setTextureRect(engine::Rect(0, 0, std::min(ww, iw), shrunk ? ih : ch));
        // A window 800 wide with an image 640 wide gives a horizontal scale of 1.25. A row 48 high
        // with an image 96 high takes all 96 and scales them by 0.5.
        m_bgSprite->setScale(iw < ww && iw > 0 ? ww / iw : 1.0f, shrunk ? ch / ih : 1.0f);
        m_bgSprite->setPosition(cw / 2, ch / 2);
        addChild(m_bgSprite);
    } else {
        engine::log("level cell: missing image %s", kCellImage);
    }

    m_levelLabel = engine::TextLabel::create("A", "Arial", kLevelFontSize * dralNarrowScale());
    m_infoLabel = engine::TextLabel::create("A", "Arial", kInfoFontSize * dralNarrowScale());
    // A cell without both labels fails, because the list page writes to them without a null check.
    if (!m_levelLabel || !m_infoLabel) {
        return false;
    }
    const float lh = m_levelLabel->getSize().height;
    // The pivot is the label's corner, so half the spare height centres it: a row of 96 and a
    // label of 56 give 20.
    m_levelLabel->setPosition(std::trunc(ch / 2), (ch - lh) / 2);
    m_levelLabel->setPivot(engine::Vec2(0, 0));
    m_levelLabel->setHorizontalAlignment(engine::HorizontalAlign::Left);
    m_levelLabel->setVerticalAlignment(engine::VerticalAlign::Center);
    m_levelLabel->setColor(engine::Rgb(216, 15, 162));
    addChild(m_levelLabel);

    // Uses the large label's height, so both labels share one base position.
    m_infoLabel->setPosition(ww / 2, (ch - lh) / 2);
    m_infoLabel->setPivot(engine::Vec2(0, 0));
    m_infoLabel->setHorizontalAlignment(engine::HorizontalAlign::Left);
    m_infoLabel->setVerticalAlignment(engine::VerticalAlign::Center);
    addChild(m_infoLabel);
    m_infoLabel->setText("");
    return true;
}
