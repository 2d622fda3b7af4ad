/*
 * A push button made of a title label and an optional stretched background, which turns touches
 * into control events for bound handlers. Colour follows state: each change of the enabled or
 * highlighted flag ends in applyTitleColor, which looks up the colour for getState. Size follows
 * content: a new title or margin goes through needsLayout. A press lives from onTouchBegan to its
 * end, cancellation or onExit, with m_tracking set in between, and the other touch methods ignore
 * touches outside a press.
 */
#include "engine/ControlButton.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Scale9Sprite.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"
#include "engine/platform/Log.h"

namespace engine {

ControlButton::ControlButton() = default;

ControlButton* ControlButton::create(LabelTTF* title, Scale9Sprite* background)
{
    auto* button = new ControlButton();
    return adoptOrDelete(button, button->initWithLabelAndBackgroundSprite(title, background));
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName, float fontSize)
{
    return create(LabelTTF::create(title, fontName, fontSize), nullptr);
}

bool ControlButton::initWithLabelAndBackgroundSprite(LabelTTF* title, Scale9Sprite* background)
{
    // Also catches a label that the string version of create failed to make; returning false has
    // adoptOrDelete delete the button.
    if (!title) {
        log("ControlButton: a button needs a title label");
        return false;
    }
    if (!Layer::init())
        return false;
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_titleColors[static_cast<int>(ControlState::Normal)] = title->getColor();
    m_titleColors[static_cast<int>(ControlState::Highlighted)] = title->getColor();
    m_titleColors[static_cast<int>(ControlState::Disabled)] = Color3B(126, 126, 126);
    m_background = background;
    if (m_background)
        addChild(m_background, -1);
    m_titleLabel = title;
    addChild(m_titleLabel, 1);
    // Mode, swallowing and priority are set before touches are enabled, because
    // registerWithTouchDispatcher passes the last two on.
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(true);
    setTouchPriority(kMenuHandlerPriority - 1);
    setTouchEnabled(true);
    needsLayout();
    return true;
}

// The larger of title plus margins and background wins on each axis. A 100 x 20 title with margins
// of 8 and 4 needs 116 x 28; with a 140 x 24 background the button becomes 140 x 28. The result is
// written back to the background and so is the minimum of the next layout: with a background, a
// shorter title does not shrink the button.
void ControlButton::needsLayout()
{
    Size title = m_titleLabel->getContentSize();
    Size size(title.width + 2 * m_marginH, title.height + 2 * m_marginV);
    if (m_background) {
        Size back = m_background->getContentSize();
        size.width = std::max(size.width, back.width);
        size.height = std::max(size.height, back.height);
        m_background->setContentSize(size);
        m_background->setPosition(size.width / 2, size.height / 2);
    }
    setContentSize(size);
    m_titleLabel->setPosition(size.width / 2, size.height / 2);
    applyTitleColor();
}

void ControlButton::setTitle(const std::string& text)
{
    m_titleLabel->setString(text);
    needsLayout();
}

const std::string& ControlButton::getTitle() const
{
    return m_titleLabel->getString();
}

void ControlButton::setTitleColorForState(const Color3B& color, ControlState state)
{
    m_titleColors[static_cast<int>(state)] = color;
    applyTitleColor();
}

Color3B ControlButton::getTitleColorForState(ControlState state) const
{
    return m_titleColors[static_cast<int>(state)];
}

void ControlButton::setMargins(float horizontal, float vertical)
{
    m_marginH = std::max(0.0f, horizontal);
    m_marginV = std::max(0.0f, vertical);
    needsLayout();
}

ControlState ControlButton::getState() const
{
    // Disabled wins over highlighted.
    if (!m_enabled)
        return ControlState::Disabled;
    return m_highlighted ? ControlState::Highlighted : ControlState::Normal;
}

void ControlButton::applyTitleColor()
{
    m_titleLabel->setColor(m_titleColors[static_cast<int>(getState())]);
}

void ControlButton::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // Disabling in the middle of a press drops the highlight but not the tracking, so the press
    // still gets its closing event.
    if (!enabled)
        m_highlighted = false;
    applyTitleColor();
}

void ControlButton::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted && m_enabled;
    applyTitleColor();
}

void ControlButton::addTargetWithActionForControlEvents(Ref* target, const ControlHandler& handler, ControlEvent events)
{
    if (!handler)
        return;
    // Bindings are not checked for duplicates: the same handler added twice is called twice.
    m_bindings.push_back(Binding{target, handler, events});
}

void ControlButton::removeTargetWithActionForControlEvents(Ref* target, ControlEvent events)
{
    const unsigned drop = static_cast<unsigned>(events);
    for (auto it = m_bindings.begin(); it != m_bindings.end();) {
        if (it->target == target) {
            // Clears only the given events. A binding that still has others stays, and one left
            // with none is erased below.
            it->events = static_cast<ControlEvent>(static_cast<unsigned>(it->events) & ~drop);
        }
        if (static_cast<unsigned>(it->events) == 0)
            it = m_bindings.erase(it);
        else
            ++it;
    }
}

void ControlButton::sendActionsForControlEvents(ControlEvent events)
{
    // A handler may unbind others or drop the button: call over a copy, keep us alive.
    std::vector<Binding> bindings = m_bindings;
    retain();
    // Goes through the events bit by bit from the lowest, so if several are sent at once, all
    // handlers get the first event before any gets the second. As the loop runs over the copy, a
    // handler unbound on the way is still called this time.
    for (unsigned bit = 1; bit <= static_cast<unsigned>(ControlEvent::TouchCancel); bit <<= 1) {
        ControlEvent event = static_cast<ControlEvent>(bit);
        if (!hasControlEvent(events, event))
            continue;
        for (const Binding& b : bindings) {
            if (hasControlEvent(b.events, event))
                b.handler(this, event);
        }
    }
    release();
}

bool ControlButton::isTouchInside(const Touch* touch) const
{
    Vec2 p = convertTouchToNodeSpace(touch);
    const Size& size = getContentSize();
    // The touch is already in the button's own space, so the rectangle starts at 0, 0 wherever the
    // button stands.
    return Rect(0, 0, size.width, size.height).containsPoint(p);
}

bool ControlButton::isShownOnScreen() const
{
    // One invisible ancestor is enough to hide the button, even though its own flag says visible.
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible())
            return false;
    }
    return isRunning();
}

void ControlButton::registerWithTouchDispatcher()
{
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), isSwallowsTouches());
}

bool ControlButton::onTouchBegan(Touch* touch)
{
    // A second finger is refused while the first one is tracked.
    if (m_tracking || !m_enabled || !isShownOnScreen() || !isTouchInside(touch))
        return false;
    m_tracking = true;
    // The state changes before the event goes out, here and in the other touch methods, so
    // handlers see the new one.
    setHighlighted(true);
    sendActionsForControlEvents(ControlEvent::TouchDown);
    return true;
}

void ControlButton::onTouchMoved(Touch* touch)
{
    if (!m_tracking)
        return;
    // m_highlighted still tells where the finger was at the last move, so comparing it with
    // `inside` separates entering and leaving from staying. A button disabled during the press
    // reports DragOutside wherever the finger is.
    bool inside = m_enabled && isTouchInside(touch);
    if (inside && !m_highlighted) {
        setHighlighted(true);
        sendActionsForControlEvents(ControlEvent::DragEnter);
    } else if (inside) {
        sendActionsForControlEvents(ControlEvent::DragInside);
    } else if (m_highlighted) {
        setHighlighted(false);
        sendActionsForControlEvents(ControlEvent::DragExit);
    } else {
        sendActionsForControlEvents(ControlEvent::DragOutside);
    }
}

void ControlButton::onTouchEnded(Touch* touch)
{
    if (!m_tracking)
        return;
    // The press is closed before handlers run, so one that takes the button off the stage finds
    // nothing left to undo.
    m_tracking = false;
    setHighlighted(false);
    bool inside = m_enabled && isTouchInside(touch);
    sendActionsForControlEvents(inside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

void ControlButton::onTouchCancelled(Touch*)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEvent::TouchCancel);
}

void ControlButton::onExit()
{
    // A press cut short by leaving the stage ends silently, with no TouchCancel, and its later
    // touches are ignored.
    m_tracking = false;
    setHighlighted(false);
    Layer::onExit();
}

std::string ControlButton::dumpText() const
{
    return m_titleLabel->getString();
}

}  // namespace engine
