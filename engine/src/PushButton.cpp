/*
 * Turns single touches into button events and shows the state through the title's colour. An
 * accepted touch sets m_tracking, which the move, up and cancel methods require; m_highlighted
 * remembers whether the finger was last inside. Events go through fireEvents() to the bound
 * handlers, and the state is updated before each call so that handlers see the new one. Title and
 * background are child nodes that remeasure() sizes and centres.
 */
#include "engine/PushButton.h"

#include <algorithm>

#include "engine/Theatre.h"
#include "engine/TextLabel.h"
#include "engine/NineSliceSprite.h"
#include "engine/Touch.h"
#include "engine/TouchRouter.h"
#include "engine/platform/Log.h"

namespace engine {

PushButton::PushButton() = default;

PushButton* PushButton::create(TextLabel* title, NineSliceSprite* background)
{
    auto* button = new PushButton();
    return adoptOrDelete(button, button->init(title, background));
}

PushButton* PushButton::create(const std::string& title, const std::string& fontName, float fontSize)
{
    return create(TextLabel::create(title, fontName, fontSize), nullptr);
}

bool PushButton::init(TextLabel* title, NineSliceSprite* background)
{
    // The title is required because the other methods use m_titleLabel without testing it.
    if (!title) {
        log("PushButton: a button needs a title label");
        return false;
    }
    if (!Layer::init())
        return false;
    setPositionAtCorner(false);
    setPivot(Vec2(0.5f, 0.5f));
    // The highlighted colour starts equal to the normal one, so pressing shows no colour change
    // until setTitleColor() sets another.
    m_titleColors[static_cast<int>(ButtonState::Normal)] = title->getColor();
    m_titleColors[static_cast<int>(ButtonState::Highlighted)] = title->getColor();
    m_titleColors[static_cast<int>(ButtonState::Disabled)] = Rgb(126, 126, 126);
    m_background = background;
    if (m_background)
        addChild(m_background, -1);
    m_titleLabel = title;
    addChild(m_titleLabel, 1);
    setTouchMode(TouchMode::SingleTouch);
    setKeepsTouches(true);
    setTouchPriority(kMenuTouchPriority - 1);
    setTakesTouches(true);
    // Must come after the title and background are stored, since it reads both.
    remeasure();
    return true;
}

void PushButton::remeasure()
{
    Size title = m_titleLabel->getSize();
    // The button is the title plus margins on both sides, widened to the background if that is
    // larger. A 100 by 20 title with margins 10 and 5 gives 120 by 30; a 150 by 24 background
    // makes it 150 by 30.
    Size size(title.width + 2 * m_marginH, title.height + 2 * m_marginV);
    if (m_background) {
        Size back = m_background->getSize();
        size.width = std::max(size.width, back.width);
        size.height = std::max(size.height, back.height);
        m_background->setSize(size);
        m_background->setPosition(size.width / 2, size.height / 2);
    }
    setSize(size);
    m_titleLabel->setPosition(size.width / 2, size.height / 2);
    applyTitleColor();
}

const std::string& PushButton::getTitle() const
{
    return m_titleLabel->getText();
}

void PushButton::setTitleColor(const Rgb& color, ButtonState state)
{
    m_titleColors[static_cast<int>(state)] = color;
    applyTitleColor();
}

ButtonState PushButton::getState() const
{
    // Disabled wins over highlighted.
    if (!m_enabled)
        return ButtonState::Disabled;
    return m_highlighted ? ButtonState::Highlighted : ButtonState::Normal;
}

void PushButton::applyTitleColor()
{
    m_titleLabel->setColor(m_titleColors[static_cast<int>(getState())]);
}

void PushButton::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // Without this, enabling the button again would bring it back highlighted. A touch being
    // tracked goes on, but ends as UpOutside while the button is disabled.
    if (!enabled)
        m_highlighted = false;
    applyTitleColor();
}

void PushButton::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted && m_enabled;
    applyTitleColor();
}

void PushButton::addHandler(RefCounted* target, const ButtonHandler& handler, ButtonEvent events)
{
    if (!handler)
        return;
    m_bindings.push_back(Binding{target, handler, events});
}

void PushButton::removeHandler(RefCounted* target, ButtonEvent events)
{
    const unsigned drop = static_cast<unsigned>(events);
    for (auto it = m_bindings.begin(); it != m_bindings.end();) {
        if (it->target == target) {
            // Only the named events are taken away: a binding for Down and Tap keeps Down when Tap
            // is removed, and is erased once no event is left.
            it->events = static_cast<ButtonEvent>(static_cast<unsigned>(it->events) & ~drop);
        }
        if (static_cast<unsigned>(it->events) == 0)
            it = m_bindings.erase(it);
        else
            ++it;
    }
}

void PushButton::fireEvents(ButtonEvent events)
{
    // A handler may unbind others or drop the button: call over a copy, keep us alive.
    std::vector<Binding> bindings = m_bindings;
    retain();
    // Walks the event bits from lowest to highest, with Cancel as the last one; an event value
    // above Cancel would not be delivered. Because of the copy, a handler unbound during this call
    // may still run once.
    for (unsigned bit = 1; bit <= static_cast<unsigned>(ButtonEvent::Cancel); bit <<= 1) {
        ButtonEvent event = static_cast<ButtonEvent>(bit);
        if (!hasHandlerFor(events, event))
            continue;
        for (const Binding& b : bindings) {
            if (hasHandlerFor(b.events, event))
                b.handler(this, event);
        }
    }
    // This may delete the button, so callers must not touch members after fireEvents() returns.
    release();
}

bool PushButton::containsTouch(const Touch* touch) const
{
    Vec2 p = touchToLocal(touch);
    const Size& size = getSize();
    return Rect(0, 0, size.width, size.height).containsPoint(p);
}

bool PushButton::isShownOnScreen() const
{
    // A hidden ancestor hides the button too, though its own flag still says visible.
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible())
            return false;
    }
    return isOnStage();
}

void PushButton::registerTouchHandler()
{
    Theatre::shared()->getTouchRouter()->addSingleTouchHandler(this, getTouchPriority(), keepsTouches());
}

bool PushButton::onTouchDown(Touch* touch)
{
    // While one touch is tracked a second is refused, so there is one press at a time.
    if (m_tracking || !m_enabled || !isShownOnScreen() || !containsTouch(touch))
        return false;
    m_tracking = true;
    setHighlighted(true);
    fireEvents(ButtonEvent::Down);
    return true;
}

void PushButton::onTouchMove(Touch* touch)
{
    if (!m_tracking)
        return;
    // The old highlight tells crossing from staying. Sliding out fires MoveOut once and then
    // MoveOutside; coming back fires MoveIn once and then MoveInside.
    bool inside = m_enabled && containsTouch(touch);
    if (inside && !m_highlighted) {
        setHighlighted(true);
        fireEvents(ButtonEvent::MoveIn);
    } else if (inside) {
        fireEvents(ButtonEvent::MoveInside);
    } else if (m_highlighted) {
        setHighlighted(false);
        fireEvents(ButtonEvent::MoveOut);
    } else {
        fireEvents(ButtonEvent::MoveOutside);
    }
}

void PushButton::onTouchUp(Touch* touch)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    setHighlighted(false);
    // Worked out before any handler runs, as a handler could move or disable the button.
    bool inside = m_enabled && containsTouch(touch);
    fireEvents(inside ? ButtonEvent::Tap : ButtonEvent::UpOutside);
}

void PushButton::onTouchCancel(Touch*)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    setHighlighted(false);
    fireEvents(ButtonEvent::Cancel);
}

void PushButton::onExitStage()
{
    // Leaving the stage in mid-touch ends the press without an event. If m_tracking stayed set,
    // onTouchDown() would refuse every later touch.
    m_tracking = false;
    setHighlighted(false);
    Layer::onExitStage();
}

std::string PushButton::dumpText() const
{
    return m_titleLabel->getText();
}

}  // namespace engine
