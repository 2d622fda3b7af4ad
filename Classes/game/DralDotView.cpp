/*
 * Builds the sprite of one dot with its position label, delete menu and star, and keeps the dot
 * record in step with what is shown. init makes the children and then calls setPos, which later
 * moves use as well: it places the node, rewrites the label, has the attached line views re-lay
 * themselves and stores the position in the record. Line views enter and leave through addLine and
 * delLine, and that same list decides whether a tap on delete is refused or passed to the
 * delegate.
 */
#include "game/DralDotView.h"

#include <algorithm>
#include <cstdio>

#include "data/DralDot.h"
#include "engine/Actions.h"
#include "engine/Theatre.h"
#include "engine/TextLabel.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/TextureStore.h"
#include "engine/platform/Log.h"
#include "game/DralFigureDeleteDelegate.h"
#include "layout/DralLayout.h"
#include "game/DralLineView.h"
#include "layout/PageButtons.h"
#include "services/DralLanguage.h"
#include "services/QZTipLabel.h"

namespace {

const char* const kDotGrayImage = "a/game_page/gp_dot_gray.png";
const char* const kDotRoseImage = "a/game_page/gp_dot_roseo.png";
const char* const kDotStarImage = "a/game_page/gp_dot_star.png";
const char* const kDeleteImage = "a/game_page/gp_ripple.png";
const char* const kPosFont = "Arial";
constexpr float kPosFontSize = 18;
const engine::Rgb kPosColor(255, 255, 0);
const engine::Rgb kPosShadowColor(40, 8, 34);
constexpr float kPosShadowOffset = 1.5f;
constexpr float kStarTurnSeconds = 1.36f;

// Editor only: tapping delete on a dot that still has lines is refused with this.
const char* const kDotHasLinesTipZh = "请先删除所有与圆点关联的线";
const char* const kDotHasLinesTipEn = "Delete the lines at this dot first";

}  // namespace

DralDotView* DralDotView::create(DralDot* dot, DralFigureDeleteDelegate* deleteDelegate)
{
    if (!dot) {
        engine::log("dot view: no dot given");
        return nullptr;
    }
    auto* view = new DralDotView(dot, deleteDelegate);
    bool made = view->init(kDotGrayImage);
    // Dot 12 is named dot:12.
    if (made)
        view->setName("dot:" + std::to_string(dot->id));
    else
        engine::log("dot view: cannot load %s, dot %d not shown", kDotGrayImage, dot->id);
    return engine::adoptOrDelete(view, made);
}

DralDotView::DralDotView(DralDot* dot, DralFigureDeleteDelegate* deleteDelegate)
    : m_dot(dot), m_deleteDelegate(deleteDelegate)
{}

DralDotView::~DralDotView() = default;

bool DralDotView::init(const std::string& /*file*/)
{
    if (!engine::Sprite::init(kDotGrayImage)) {
        return false;
    }
    const engine::Size content = getSize();
    // The shown size is worked out by hand because getSize gives the image's own size: 40 by 40 at
    // a scale of 1.5 is shown as 60 by 60.
    m_dotSize = content * AREA_SCALE();
    engine::log("dot view size old:%.2f,%.2f new:%.2f,%.2f", content.width, content.height, m_dotSize.width,
                m_dotSize.height);
    setScale(AREA_SCALE());

    // The text is a placeholder; setPos at the end of init writes the real coordinates.
    m_posLabel = engine::TextLabel::create("121,32", kPosFont, kPosFontSize);
    if (m_posLabel) {
        m_posLabel->setColor(kPosColor);
        m_posLabel->setPosition(m_dotSize.width / 2, m_dotSize.height / 2);
        addChild(m_posLabel);
        // Yellow alone is hard to read on the pale dot: a dark copy sits just behind it.
        m_posShadow = engine::TextLabel::create("121,32", kPosFont, kPosFontSize);
        if (m_posShadow) {
            m_posShadow->setColor(kPosShadowColor);
            m_posLabel->addChild(m_posShadow, -1);
        }
    }

    // Stays null when the image is missing, which is why later uses test it first.
    m_delMenu =
        addHiddenDeleteMenu(this, "dot view", kDeleteImage, [this](engine::RefCounted* s) { del_dot_toggled(s); });

    // Comes after the children are made, since it also fills the label and its shadow and centres
    // the delete menu.
    setPos(m_dot->position);
    showPos(false);
    return true;
}

void DralDotView::setPos(const engine::Vec2& p)
{
    const float w = engine::Theatre::shared()->getSurfaceSize().width;
    const engine::Vec2 q(dralAreaXAt(p.x, w), dralAreaYAt(p.y, w));
    engine::log("dv pos old:%.2f,%.2f new:%.2f,%.2f", p.x, p.y, q.x, q.y);
    // The node moves before the line views are re-laid, so they can take the new place from it.
    setPosition(q);

    if (m_posLabel) {
        char text[32];
        // The casts cut the fraction, so a dragged dot resting at 120.6 reads 120. Two ints of up
        // to 11 characters, the comma and the end mark fit in the 32 bytes.
        std::snprintf(text, sizeof text, "%d,%d", static_cast<int>(p.x), static_cast<int>(p.y));
        m_posLabel->setText(text);
        if (m_posShadow) {
            m_posShadow->setText(text);
            // Measured after setText, because the label's size changes with its text and the
            // shadow is placed from the label's centre.
            const engine::Size size = m_posLabel->getSize();
            m_posShadow->setPosition(size.width / 2 + kPosShadowOffset, size.height / 2 - kPosShadowOffset);
        }
    }
    // A line may detach itself while we re-lay, so walk a copy.
    const std::vector<DralLineView*> lines = m_lineViews;
    for (DralLineView* line : lines) {
        line->updateView();
    }

    const engine::Size content = getSize();
    engine::log("set pos dot size:%.2f,%.2f", content.width, content.height);
    if (m_delMenu) {
        m_delMenu->setPosition(content.width / 2, content.height / 2);
    }
    // Written last: during the re-lay above the record still holds the old position. When init
    // calls, p refers to this very field and the assignment changes nothing.
    m_dot->position = p;
}

void DralDotView::showPos(bool show)
{
    if (m_posLabel) {
        m_posLabel->setVisible(show);
    }
}

void DralDotView::addLine(DralLineView* line)
{
    m_lineViews.push_back(line);
}

// Takes out one entry and keeps the order of the rest; an unknown line is ignored. addLine does
// not look for duplicates, so a view added twice must be removed twice before the dot counts as
// free of lines.
void DralDotView::delLine(DralLineView* line)
{
    auto it = std::find(m_lineViews.begin(), m_lineViews.end(), line);
    if (it != m_lineViews.end()) {
        m_lineViews.erase(it);
    }
}

void DralDotView::showDelMenu()
{
    if (m_delMenu) {
        m_delMenu->setVisible(true);
    }
}

bool DralDotView::isDelMenuShown() const
{
    return m_delMenu && m_delMenu->isVisible();
}

bool DralDotView::isPosShown() const
{
    return m_posLabel && m_posLabel->isVisible();
}

void DralDotView::hideDelMenu()
{
    if (m_delMenu) {
        m_delMenu->setVisible(false);
    }
}

void DralDotView::setDotState(DralDotState state)
{
    if (state == m_dotState) {
        return;
    }
    // Stored before the image is loaded, so the state holds even if the look cannot follow, and
    // asking for the same state again returns early without another load.
    m_dotState = state;
    const char* path = state == kDralDotStateTouched ? kDotRoseImage : kDotGrayImage;
    engine::Texture* texture = engine::Theatre::shared()->getTextureStore()->loadTexture(path);
    if (texture) {
        setTexture(texture);
    } else {
        engine::log("dot view: missing image %s, dot %d keeps its look", path, getDotID());
    }
}

// m_ripple remembers a single star, so stopRipple has to come before a second start.
void DralDotView::startRipple()
{
    engine::Sprite* star = engine::Sprite::create(kDotStarImage);
    if (!star) {
        engine::log("dot view: missing image %s, no star", kDotStarImage);
        return;
    }
    const engine::Size content = getSize();
    star->setPosition(content.width / 2, content.height / 2);
    addChild(star);
    m_ripple = star;
    // A full 360 degrees ends at the angle it began with, so the repeats join without a jump; the
    // turning ends when stopRipple removes the star.
    star->startAction(engine::LoopForever::create(engine::RotateBy::create(kStarTurnSeconds, 360)));
}

void DralDotView::stopRipple()
{
    if (m_ripple) {
        m_ripple->removeFromParent();
        // Cleared so that hasRipple turns false and a second stop does nothing.
        m_ripple = nullptr;
    }
}

int DralDotView::getDotID() const
{
    return m_dot->id;
}

void DralDotView::del_dot_toggled(engine::RefCounted* /*sender*/)
{
    engine::log(" -- del dot toggled -- ");
    if (!m_lineViews.empty()) {
        QZTipLabel::showText(dralIsChinese() ? kDotHasLinesTipZh : kDotHasLinesTipEn, nullptr);
        return;
    }
    // The notice is the last step, so no member is used after it even if the delegate drops this
    // view.
    if (m_deleteDelegate) {
        m_deleteDelegate->dotDeleteToggled(this);
    }
}
