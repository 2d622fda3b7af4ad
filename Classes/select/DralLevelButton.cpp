#include "select/DralLevelButton.h"

#include "engine/Theatre.h"
#include "engine/TextLabel.h"
#include "engine/Texture.h"
#include "engine/TextureStore.h"
#include "layout/DralLayout.h"
#include "layout/DralStyle.h"

using namespace engine;

namespace {

const char* const kUnlockedImage = "a/level_page/level_btn_unlocked.png";
const char* const kLockedImage = "a/level_page/level_btn_locked.png";
const char* const kNumberFont = kDralNumberFontFile;
const Rgb kNumberColor = kDralRose;
const Rgb kNumberPressedColor(255, 255, 255);
constexpr float kNumberFontSize = 70;
// The number keeps to the middle of the tile: at most this share of its width, so the
// corner badges (36 of the tile's 136, from 8 in) stay clear of it.
constexpr float kNumberWidthShare = 0.5f;
const char* const kPassedMark = "a/level_page/level_mark_passed.png";
const char* const kNoHintMark = "a/level_page/level_mark_nohint.png";
const char* const kNewestFrame = "a/level_page/level_frame_newest.png";
// Centre of a corner badge from the tile's centre, in tile pixels (136 a side): the
// padlock's place on a locked tile.
constexpr float kBadgeX = 40;
constexpr float kBadgeY = 38;

}  // namespace

DralLevelButton* DralLevelButton::create(const std::string& normalImage, const std::string& pressedImage,
                                         const std::string& text)
{
    auto* button = new DralLevelButton();
    // A failed build leaves an empty button rather than no button: the page's grid
    // keeps one entry per level either way.
    button->initWithImage(normalImage, pressedImage, text);
    return engine::adoptOrDelete(button, true);
}

bool DralLevelButton::initWithImage(const std::string& normalImage, const std::string&, const std::string& text)
{
    if (!Layer::init())
        return false;
    const float scale = AREA_SCALE();

    m_picture = Sprite::create(normalImage);
    if (!m_picture)
        m_picture = Sprite::create();
    setSize(m_picture->getSize() * scale);
    m_picture->setScale(scale);
    m_picture->setPosition(0, 0);
    addChild(m_picture);

    auto* title = TextLabel::create(text, kNumberFont, kNumberFontSize * scale);
    // Text does not shrink exactly with its size (whole pixels, hinting): a few tries.
    const float widest = getSize().width * kNumberWidthShare;
    for (int tries = 0; title && tries < 4 && title->getSize().width > widest; ++tries)
        title->setFontSize(title->getFontSize() * widest / title->getSize().width * 0.97f);
    auto* number = PushButton::create(title, nullptr);
    number->setTitleColor(kNumberColor, ButtonState::Normal);
    number->setTitleColor(kNumberPressedColor, ButtonState::Highlighted);
    number->setPosition(0, 0);
    number->addHandler(
        this, [this](RefCounted* sender, ButtonEvent event) { buttonCallback(sender, event); }, ButtonEvent::Tap);
    addChild(number, 1);  // over the picture and any mark or frame added later
    m_number = number;
    return true;
}

float DralLevelButton::getNumberFontSize() const
{
    return m_number && m_number->getTitleLabel() ? m_number->getTitleLabel()->getFontSize() : 0;
}

void DralLevelButton::setNumberFontSize(float size)
{
    if (!m_number || !m_number->getTitleLabel() || size <= 0 || size == getNumberFontSize())
        return;
    m_number->getTitleLabel()->setFontSize(size);
    m_number->remeasure();  // the part of the tile that takes a tap follows the number
}

// A badge in one of the tile's top corners (side -1 left, 1 right), made when first
// needed.
Sprite* DralLevelButton::cornerMark(Sprite*& mark, const char* image, float side)
{
    if (!mark) {
        mark = Sprite::create(image);
        if (!mark)
            return nullptr;
        const float scale = AREA_SCALE();
        mark->setScale(scale);
        mark->setPosition(side * kBadgeX * scale, kBadgeY * scale);
        addChild(mark);
    }
    return mark;
}

void DralLevelButton::setMarks(bool passed, bool withoutHint)
{
    if (passed || m_passedMark) {
        if (Sprite* mark = cornerMark(m_passedMark, kPassedMark, 1))
            mark->setVisible(passed);
    }
    if (withoutHint || m_noHintMark) {
        if (Sprite* mark = cornerMark(m_noHintMark, kNoHintMark, -1))
            mark->setVisible(withoutHint);
    }
}

void DralLevelButton::setNewest(bool newest)
{
    if (!newest && !m_newestFrame)
        return;
    if (!m_newestFrame) {
        m_newestFrame = Sprite::create(kNewestFrame);
        if (!m_newestFrame)
            return;
        m_newestFrame->setScale(AREA_SCALE());
        m_newestFrame->setPosition(0, 0);
        addChild(m_newestFrame);  // over the picture; the number is drawn over both
    }
    m_newestFrame->setVisible(newest);
}

void DralLevelButton::setTarget(Node* target, DralLevelButtonCallback callback)
{
    m_target = target;
    m_callback = std::move(callback);
}

void DralLevelButton::setState(TextButtonState state)
{
    const char* image = nullptr;
    if (state == kTextButtonStateUnlocked)
        image = kUnlockedImage;
    else if (state == kTextButtonStateLocked)
        image = kLockedImage;
    if (!image || !m_picture)
        return;
    Texture* texture = Theatre::shared()->getTextureStore()->loadTexture(image);
    if (!texture)
        return;
    m_picture->setTexture(texture);
    Size size = texture->getSize();
    m_picture->setTextureRect(Rect(0, 0, size.width, size.height));
}

void DralLevelButton::buttonCallback(RefCounted*, ButtonEvent)
{
    if (m_target && m_callback)
        m_callback(this);
}
