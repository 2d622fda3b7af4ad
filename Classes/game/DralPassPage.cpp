#include "game/DralPassPage.h"

#include <vector>

#include "engine/Actions.h"
#include "engine/Theatre.h"
#include "engine/TextLabel.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TouchRouter.h"
#include "engine/platform/Log.h"
#include "layout/DralLayout.h"
#include "game/DralPassPageDelegate.h"
#include "services/DralLanguage.h"
#include "layout/DralStyle.h"
#include "layout/DralTexts.h"

namespace {

const char* const kPanelImage = "a/pass_page/pass_page_bg.png";
const char* const kTitleFont = kDralFont;
constexpr float kTitleFontSize = 72;
const engine::Rgb kTitleColor = kDralRose;
constexpr float kCompleteFontSize = 28;
// The panel's tray, the well behind its buttons, begins this far under the panel's
// middle (in the panel image's pixels). A line under the title keeps clear of it: the
// title goes up by the lift and the line stands halfway between the two.
constexpr float kTrayTop = 46;
constexpr float kTitleLift = 10;
const engine::Rgb kCompleteColor = kDralDeepRose;
constexpr uint8_t kMaskOpacity = 98;
constexpr float kMaskFadeSeconds = 0.4f;
constexpr float kPopSeconds = 0.6f;
constexpr float kPopPeriod = 0.6f;
constexpr float kPopFrom = 0.1f;

}  // namespace

DralPassPage* DralPassPage::create(bool hasNextLevel, const std::string& line)
{
    DralPassPage* page = new DralPassPage(hasNextLevel, line);
    return engine::adoptOrDelete(page, page->init());
}

void DralPassPage::showWithDelegate(DralPassPageDelegate* delegate, bool hasNextLevel, const std::string& line)
{
    engine::Scene* scene = engine::Theatre::shared()->getCurrentScene();
    DralPassPage* page = scene ? create(hasNextLevel, line) : nullptr;
    if (!page) {
        engine::log("pass page: cannot be shown (no running scene or no page)");
        return;
    }
    page->m_delegate = delegate;
    scene->addChild(page);
}

bool DralPassPage::init()
{
    if (!engine::Layer::init()) {
        return false;
    }
    m_delegate = nullptr;
    const engine::Size visible = engine::Theatre::shared()->getSurfaceSize();
    const float w = visible.width;
    const float h = visible.height;
    const float a = AREA_SCALE();

    m_maskLayer = engine::ColorLayer::create(engine::Rgba(0, 0, 0, 0));
    addChild(m_maskLayer, 0);
    m_maskLayer->startAction(engine::FadeTo::create(kMaskFadeSeconds, kMaskOpacity));

    // Without the panel image the buttons are still spread over the screen's width.
    engine::Size panel(w, 0);
    m_bgSprite = engine::Sprite::create(kPanelImage);
    if (m_bgSprite) {
        m_bgSprite->setPosition(w / 2, h / 2);
        addChild(m_bgSprite);
        panel = m_bgSprite->getTextureRect().size * a;
    } else {
        engine::log("pass page: missing image %s", kPanelImage);
    }

    const bool chinese = dralIsChinese();
    const bool withLine = !m_hasNextLevel || !m_line.empty();
    // The title's lower edge on the screen's middle line, or a little above it over a line.
    const float titleBottom = h / 2 + (withLine ? kTitleLift * a : 0);
    m_titleLabel = engine::TextLabel::create(dralText(DralTextId::PassTitle, chinese), kTitleFont, kTitleFontSize);
    if (m_titleLabel) {
        m_titleLabel->setScale(a);
        m_titleLabel->setColor(kTitleColor);
        const float th = m_titleLabel->getSize().height * a;
        m_titleLabel->setPosition(w / 2, titleBottom + th / 2);
        addChild(m_titleLabel);
    }
    if (withLine)
        addCompleteLine((titleBottom + h / 2 - kTrayTop * a) / 2);

    addButtons(panel.width, panel.height);

    if (m_bgSprite) {
        m_bgSprite->setScale(kPopFrom);
        m_bgSprite->startAction(engine::SpringOut::create(engine::ScaleTo::create(kPopSeconds, a), kPopPeriod));
    }
    return true;
}

// The last level of a category: a line under the title, in the band above the
// buttons' tray, says the category is done; another page's line stands there instead.
void DralPassPage::addCompleteLine(float y)
{
    const float a = AREA_SCALE();
    const std::string text = !m_line.empty() ? m_line : dralText(DralTextId::CategoryComplete);
    m_completeLabel = engine::TextLabel::create(text, kTitleFont, kCompleteFontSize);
    if (!m_completeLabel)
        return;
    m_completeLabel->setScale(a);
    m_completeLabel->setColor(kCompleteColor);
    m_completeLabel->setPosition(engine::Theatre::shared()->getSurfaceSize().width / 2, y);
    addChild(m_completeLabel);
}

void DralPassPage::addButtons(float panelWidth, float panelHeight)
{
    const engine::Size visible = engine::Theatre::shared()->getSurfaceSize();
    const float x0 = (visible.width - panelWidth) / 2;
    struct Button {
        const char* normal;
        const char* pressed;
        void (DralPassPage::*callback)(engine::RefCounted*);
    };
    std::vector<Button> buttons = {
        {"a/pass_page/pp_btn_menu.png", "a/pass_page/pp_btn_menu_p.png", &DralPassPage::main_page_toggled},
        {"a/pass_page/pp_btn_replay.png", "a/pass_page/pp_btn_replay_p.png", &DralPassPage::replay_toggled},
    };
    if (m_hasNextLevel) {
        buttons.push_back(
            {"a/pass_page/pp_btn_next.png", "a/pass_page/pp_btn_next_p.png", &DralPassPage::next_level_toggled});
    }

    m_menu = engine::Menu::create();
    for (size_t i = 0; i < buttons.size(); ++i) {
        const Button& b = buttons[i];
        auto callback = b.callback;
        engine::ImageItem* item = engine::ImageItem::create(
            b.normal, b.pressed, [this, callback](engine::RefCounted* s) { (this->*callback)(s); });
        if (!item) {
            engine::log("pass page: missing image %s, button left out", b.normal);
            continue;
        }
        item->setScale(AREA_SCALE());
        // Three buttons take the quarters of the panel; the two of a category's last
        // level take its thirds, so no empty place is left beside them.
        const float slots = m_hasNextLevel ? 4 : 3;
        item->setPosition(x0 + float(i + 1) * panelWidth / slots, 0);
        m_menu->addChild(item);
    }
    // Buttons a quarter of the panel's height below the middle of the screen.
    m_menu->setPosition(0, visible.height / 2 - panelHeight / 4);
    addChild(m_menu);
}

void DralPassPage::onEnterStage()
{
    engine::Layer::onEnterStage();
    engine::Theatre::shared()->getTouchRouter()->addSingleTouchHandler(this, 0, true);
}

void DralPassPage::onExitStage()
{
    engine::Theatre::shared()->getTouchRouter()->removeHandler(this);
    engine::Layer::onExitStage();
}

bool DralPassPage::onTouchDown(engine::Touch* /*touch*/)
{
    // Claimed and kept: nothing under the overlay is touched.
    return true;
}

void DralPassPage::main_page_toggled(engine::RefCounted* /*sender*/)
{
    if (m_delegate) {
        m_delegate->mainPageButtonToggled();
    }
    // Kept last because leaving the parent may destroy this page, so no member may be touched
    // after it. It also runs without a delegate, so the press still closes the overlay.
    removeFromParent();
}

void DralPassPage::replay_toggled(engine::RefCounted* /*sender*/)
{
    if (m_delegate) {
        m_delegate->replayButtonToggled();
    }
    removeFromParent();
}

void DralPassPage::next_level_toggled(engine::RefCounted* /*sender*/)
{
    // The delegate replaces the whole scene, overlay included.
    if (m_delegate) {
        // Without a delegate the press does nothing and the overlay stays, unlike the other two
        // choices.
        m_delegate->nextLevelButtonToggled();
    }
}
