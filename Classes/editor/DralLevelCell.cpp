#include "editor/DralLevelCell.h"

#include <algorithm>
#include <cmath>

#include "engine/Theatre.h"
#include "engine/TextLabel.h"
#include "engine/Sprite.h"
#include "engine/platform/Log.h"

namespace {
const char* const kCellImage = "a/level_list/ll_cell_bg.png";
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
        const float iw = m_bgSprite->getSize().width;
        m_bgSprite->setTextureRect(engine::Rect(0, 0, std::min(ww, iw), ch));
        m_bgSprite->setScaleX(iw < ww && iw > 0 ? ww / iw : 1.0f);
        m_bgSprite->setPosition(cw / 2, ch / 2);
        addChild(m_bgSprite);
    } else {
        engine::log("level cell: missing image %s", kCellImage);
    }

    m_levelLabel = engine::TextLabel::create("A", "Arial", 48);
    m_infoLabel = engine::TextLabel::create("A", "Arial", 24);
    if (!m_levelLabel || !m_infoLabel) {
        return false;
    }
    const float lh = m_levelLabel->getSize().height;
    m_levelLabel->setPosition(std::trunc(ch / 2), (ch - lh) / 2);
    m_levelLabel->setPivot(engine::Vec2(0, 0));
    m_levelLabel->setHorizontalAlignment(engine::HorizontalAlign::Left);
    m_levelLabel->setVerticalAlignment(engine::VerticalAlign::Center);
    m_levelLabel->setColor(engine::Rgb(216, 15, 162));
    addChild(m_levelLabel);

    m_infoLabel->setPosition(ww / 2, (ch - lh) / 2);
    m_infoLabel->setPivot(engine::Vec2(0, 0));
    m_infoLabel->setHorizontalAlignment(engine::HorizontalAlign::Left);
    m_infoLabel->setVerticalAlignment(engine::VerticalAlign::Center);
    addChild(m_infoLabel);
    m_infoLabel->setText("");
    return true;
}
