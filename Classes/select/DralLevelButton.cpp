#include "select/DralLevelButton.h"

#include "engine/Director.h"
#include "engine/TextLabel.h"
#include "engine/Texture.h"
#include "engine/TextureStore.h"
#include "layout/DralLayout.h"

using namespace engine;

namespace {

const char* const kUnlockedImage = "a/level_page/level_btn_unlocked.png";
const char* const kLockedImage = "a/level_page/level_btn_locked.png";
const char* const kNumberFont = "fonts/Piximisa.ttf";
const Rgb kNumberColor(216, 15, 162);
const Rgb kNumberPressedColor(255, 255, 255);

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
    setContentSize(m_picture->getContentSize() * scale);
    m_picture->setScale(scale);
    m_picture->setPosition(0, 0);
    addChild(m_picture);

    auto* title = TextLabel::create(text, kNumberFont, 70 * scale);
    auto* number = PushButton::create(title, nullptr);
    number->setTitleColor(kNumberColor, ButtonState::Normal);
    number->setTitleColor(kNumberPressedColor, ButtonState::Highlighted);
    number->setPosition(0, 0);
    number->addHandler(
        this, [this](RefCounted* sender, ButtonEvent event) { buttonCallback(sender, event); },
        ButtonEvent::TouchUpInside);
    addChild(number);
    return true;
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
    Texture* texture = Director::shared()->getTextureStore()->addImage(image);
    if (!texture)
        return;
    m_picture->setTexture(texture);
    Size size = texture->getContentSize();
    m_picture->setTextureRect(Rect(0, 0, size.width, size.height));
}

void DralLevelButton::buttonCallback(RefCounted*, ButtonEvent)
{
    if (m_target && m_callback)
        m_callback(this);
}
